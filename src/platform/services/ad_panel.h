// The on-screen "video" of the local advertising SDK (window runs): a panel over the whole
// screen with a countdown and a close button. It covers the game in both senses: the input
// guard takes the frame's pointer input away from everything after it, and AdOverlay draws it
// above everything drawn before it.
#pragma once

#include "platform/engine.h"
#include "platform/gui.h"
#include "platform/render/renderer.h"

namespace ps {

class LocalAds;
class Input;

// Output pixels, origin top-left, y down.
struct AdPanelLayout {
  GuiRect video;  // the playing "video"
  GuiRect close;  // the close button, top-right; at least 120 px on a 1080-wide screen
};
AdPanelLayout LayoutAdPanel(Vec2 screenSize);

// While a video shows: a press on the close button asks `ads` to close it, and the frame's
// pointer input is replaced by a released pointer so the game under the panel sees no touch.
// Returns whether the panel covered the input. Call in the input phase, before the UI system.
bool GuardAdInput(LocalAds& ads, Input& input, Vec2 screenSize);

// Draws the panel while a video shows. Add it after every other drawing system, so it is on top.
class AdOverlay : public EngineSystem {
 public:
  explicit AdOverlay(const LocalAds& ads) : ads_(ads) {}
  void Render(Renderer& renderer) override;

 private:
  const LocalAds& ads_;
};

}  // namespace ps
