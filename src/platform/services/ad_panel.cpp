#include "platform/services/ad_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input.h"
#include "platform/render/renderer.h"
#include "platform/services/local_ads.h"

namespace ps {
namespace {

bool Contains(const GuiRect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void FillQuad(Renderer& r, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color, TextureId texture = 0) {
  const Vertex v[4] = {{a, color, {0, 0}}, {b, color, {1, 0}}, {c, color, {1, 1}}, {d, color, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawTriangles(v, idx, texture);
}

void FillRect(Renderer& r, const GuiRect& rect, Color color, TextureId texture = 0) {
  FillQuad(r, {rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x + rect.width, rect.y + rect.height},
           {rect.x, rect.y + rect.height}, color, texture);
}

void DrawBar(Renderer& r, Vec2 from, Vec2 to, float width, Color color) {
  Vec2 d = to - from;
  float len = d.Length();
  if (len <= 0.0f) return;
  Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
  FillQuad(r, from + n, to + n, to - n, from - n, color);
}

// One line of text centred on `centre`; nothing without a font.
void DrawTextCentred(Renderer& r, const std::string& text, Vec2 centre, int pixelHeight, Color color) {
  TextImage t = r.Text(text, pixelHeight, true);
  if (!t.texture) return;
  auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  FillRect(r, {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, color, t.texture);
}

}  // namespace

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
  FillRect(r, {0, 0, screen.x, screen.y}, {12, 12, 18, 255});

  // The "video": slow colour bands drifting across the frame, so it visibly plays.
  float played = ads_.VideoSeconds() - ads_.SecondsLeft();
  constexpr int kBands = 6;
  for (int i = 0; i < kBands; ++i) {
    float phase = played * 0.8f + static_cast<float>(i) * 1.1f;
    auto channel = [&](float offset) { return static_cast<uint8_t>(110 + 90 * std::sin(phase + offset)); };
    GuiRect band{l.video.x + l.video.width * static_cast<float>(i) / kBands, l.video.y,
                 l.video.width / kBands + 1.0f, l.video.height};
    FillRect(r, band, {channel(0.0f), channel(2.1f), channel(4.2f), 255});
  }
  if (ads_.VideoSeconds() > 0.0f) {
    float done = std::clamp(played / ads_.VideoSeconds(), 0.0f, 1.0f);
    float barHeight = std::max(6.0f, screen.x * 0.01f);
    FillRect(r, {l.video.x, l.video.y + l.video.height, l.video.width * done, barHeight},
             {250, 200, 40, 255});
  }

  int textHeight = std::max(16, static_cast<int>(screen.x * 0.05f));
  DrawTextCentred(r, "Rewarded video", {screen.x * 0.5f, l.video.y - textHeight * 1.5f}, textHeight,
                  {255, 255, 255, 255});
  int secondsLeft = static_cast<int>(std::ceil(ads_.SecondsLeft()));
  DrawTextCentred(r, "Reward in " + std::to_string(secondsLeft) + " s",
                  {screen.x * 0.5f, l.video.y + l.video.height + textHeight * 1.8f}, textHeight,
                  {220, 220, 220, 255});

  FillRect(r, l.close, {60, 60, 70, 255});
  float inset = l.close.width * 0.3f;
  float thickness = std::max(3.0f, l.close.width * 0.09f);
  Vec2 a{l.close.x + inset, l.close.y + inset};
  Vec2 b{l.close.x + l.close.width - inset, l.close.y + l.close.height - inset};
  DrawBar(r, a, b, thickness, {255, 255, 255, 255});
  DrawBar(r, {b.x, a.y}, {a.x, b.y}, thickness, {255, 255, 255, 255});
}

}  // namespace ps
