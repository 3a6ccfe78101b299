/*
 * Puts a full-screen rewarded-video panel over the game and withholds input from what lies beneath
 * while the ad shows. Drawing and hit testing both take their rectangles from one layout function,
 * so the close button responds where it is drawn as long as both get the same screen size. The
 * input guard replaces the current frame, so it has to run before other code reads that frame.
 * Playback time and the showing state belong to the ads object; the overlay only reads them.
 */
#include "platform/services/ad_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input.h"
#include "platform/render/draw.h"
#include "platform/services/local_ads.h"

namespace ps {
namespace {

// Half-open test: the left and top edges count as inside, the right and bottom edges do not.
bool Contains(const GuiRect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

Rect ToRect(const GuiRect& r) {
  return {r.x, r.y, r.width, r.height};
}

}  // namespace

// On a 400 x 800 screen the close button is 48 px at (340, 12) and the video 360 x 202.5. At 1600
// x 900 the 0.6 height cap cuts 810 to 540, so the video is then wider than 16:9.
AdPanelLayout LayoutAdPanel(Vec2 screen) {
  AdPanelLayout l;
  float margin = screen.x * 0.03f;
  float button = std::max(screen.x * 0.12f, 48.0f);
  l.close = {screen.x - margin - button, margin, button, button};
  float videoWidth = screen.x * 0.9f;
  float videoHeight = std::min(videoWidth * 9.0f / 16.0f, screen.y * 0.6f);
  l.video = {(screen.x - videoWidth) * 0.5f, (screen.y - videoHeight) * 0.5f, videoWidth, videoHeight};
  return l;
}

// Returns true while the panel covers the game, including on the frame where the close button is
// pressed.
bool GuardAdInput(LocalAds& ads, Input& input, Vec2 screenSize) {
  if (!ads.Showing()) return false;
  const InputFrame& frame = input.Frame();
  // Input is in screen pixels with the origin at the bottom-left; the panel is laid out top-down.
  Vec2 topDown{frame.pointerPosition.x, screenSize.y - frame.pointerPosition.y};
  if (frame.pointerPressed && Contains(LayoutAdPanel(screenSize).close, topDown)) ads.RequestClose();
  // A release still goes through: a widget pressed before the video began must not stay held.
  InputFrame covered;
  covered.pointerReleased = frame.pointerReleased;
  covered.pointerPosition = frame.pointerPosition;
  input.SetFrame(covered);
  return true;
}

void AdOverlay::Render(Renderer& r) {
  if (!ads_.Showing()) return;
  Vec2 screen = r.OutputSize();
  AdPanelLayout l = LayoutAdPanel(screen);
  Rect video = ToRect(l.video);
  FillRect(r, {0, 0, screen.x, screen.y}, {12, 12, 18, 255});

  // The "video": colour bands drifting across the frame, so it visibly plays.
  float played = ads_.VideoSeconds() - ads_.SecondsLeft();
  constexpr int kBands = 6;
  for (int i = 0; i < kBands; ++i) {
    float phase = played * 0.8f + static_cast<float>(i) * 1.1f;
    // The sine keeps each channel between 20 and 200, so the cast to a byte cannot overflow.
    auto channel = [&](float offset) { return static_cast<uint8_t>(110 + 90 * std::sin(phase + offset)); };
    // The extra pixel of width overlaps the next band and hides rounding seams.
    Rect band{video.x + video.width * static_cast<float>(i) / kBands, video.y, video.width / kBands + 1.0f,
              video.height};
    FillRect(r, band, {channel(0.0f), channel(2.1f), channel(4.2f), 255});
  }
  StrokeRect(r, video, std::max(2.0f, screen.x * 0.004f), {240, 240, 240, 255});
  if (ads_.VideoSeconds() > 0.0f) {
    float done = std::clamp(played / ads_.VideoSeconds(), 0.0f, 1.0f);
    float barHeight = std::max(6.0f, screen.x * 0.012f);
    Rect track{video.x, video.y + video.height + barHeight, video.width, barHeight};
    FillRoundedRect(r, track, barHeight * 0.5f, {70, 70, 80, 255});
    // Never narrower than the bar is high, so the rounded ends keep their shape at zero progress.
    FillRoundedRect(r, {track.x, track.y, std::max(barHeight, track.width * done), barHeight},
                    barHeight * 0.5f, {250, 200, 40, 255});
  }

  int textHeight = std::max(16, static_cast<int>(screen.x * 0.05f));
  auto h = static_cast<float>(textHeight);
  DrawTextInRect(r, "Rewarded video", {video.x, video.y - h * 2.2f, video.width, h * 1.6f}, textHeight,
                 kWhite, true);
  // Rounded up, so 0.2 s left still reads 1.
  int secondsLeft = static_cast<int>(std::ceil(ads_.SecondsLeft()));
  DrawTextInRect(r, "Reward in " + std::to_string(secondsLeft) + " s",
                 {video.x, video.y + video.height + h * 1.4f, video.width, h * 1.6f}, textHeight,
                 {220, 220, 220, 255}, true);

  Rect close = ToRect(l.close);
  FillCircle(r, close.Centre(), close.width * 0.5f, {60, 60, 70, 255});
  StrokeCircle(r, close.Centre(), close.width * 0.5f, std::max(2.0f, close.width * 0.04f), kWhite);
  float arm = close.width * 0.2f;
  float thickness = std::max(3.0f, close.width * 0.08f);
  Vec2 c = close.Centre();
  DrawLine(r, {c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, thickness, kWhite);
  DrawLine(r, {c.x + arm, c.y - arm}, {c.x - arm, c.y + arm}, thickness, kWhite);
}

}  // namespace ps
