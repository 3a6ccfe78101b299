/*
 * Draws each prop afresh from its arguments, with no state between calls, so the same clip and
 * time give the same picture. The vehicles pick their motion by comparing the clip name, and a
 * name that matches nothing gets the gentle idle movement. Shapes are painted back to front, so
 * the order of the calls decides what covers what.
 */
#include "scenes/prop_looks.h"

#include <cmath>
#include <vector>

namespace ps {
namespace {
constexpr Color kOutline = kPropOutline;
}  // namespace

// The truck's drawing: a toy pickup that bobs as it drives, puffs exhaust, and blinks its
// headlight and wiggles its antenna while it stands.
void PaintTruck(const Painter& p, const std::string& clip, float t, bool facesLeft) {
  // The shapes are written once, facing right; flipping x here mirrors all that follows, because
  // both later painters derive from this one.
  Painter l = facesLeft ? p.Local(Affine::ScaleBy({-1, 1})) : p;
  bool driving = clip == "Forward" || clip == "Backward";
  float bob = driving ? 0.03f * std::sin(t * 18.0f) : 0.015f * std::sin(t * 3.0f);
  Painter b = l.Local(Vec2{0, bob});
  Color body{232, 86, 60, 255}, cab{250, 184, 60, 255}, glass{170, 220, 250, 255};
  b.FillRoundedBox({-0.15f, 0.0f}, {1.5f, 0.42f}, 0.1f, body);
  b.StrokeRoundedBox({-0.15f, 0.0f}, {1.5f, 0.42f}, 0.1f, 0.05f, kOutline);
  b.FillRoundedBox({0.38f, 0.36f}, {0.5f, 0.4f}, 0.08f, cab);
  b.FillRoundedBox({0.44f, 0.4f}, {0.26f, 0.22f}, 0.04f, glass);
  b.StrokeRoundedBox({0.38f, 0.36f}, {0.5f, 0.4f}, 0.08f, 0.05f, kOutline);
  // Headlight: blinks in idle 2.
  bool lit = !(clip == "Idle 2" && std::fmod(t, 1.2f) < 0.15f);
  b.FillCircle({0.62f, 0.02f}, 0.06f, lit ? Color{255, 244, 170, 255} : Color{120, 110, 80, 255});
  // Antenna: wiggles in idle 3.
  float sway = clip == "Idle 3" ? 12.0f * std::sin(t * 9.0f) : 4.0f * std::sin(t * 2.0f);
  Vec2 base{0.2f, 0.56f};
  Vec2 tip = base + Rotate({0.0f, 0.35f}, sway);
  b.DrawLine(base, tip, 0.03f, kOutline);
  b.FillCircle(tip, 0.05f, Color{236, 70, 70, 255});
  // Exhaust puffs while driving and in idle 4.
  if (driving || clip == "Idle 4") {
    for (int i = 0; i < 3; ++i) {
      // Adding i / 3 keeps the puffs a third of a cycle apart. At t = 0 the phases are 0, 1/3 and
      // 2/3, giving alphas 170, 113 and 56, so each puff fades out before it restarts at the
      // exhaust. They are drawn with l rather than b, so the smoke does not bob with the body.
      float phase = std::fmod(t * (driving ? 2.5f : 1.2f) + i / 3.0f, 1.0f);
      Color smoke{160, 160, 170, static_cast<uint8_t>(170 * (1.0f - phase))};
      l.FillCircle({-0.95f - phase * 0.5f, -0.08f + phase * 0.3f}, 0.06f + phase * 0.1f, smoke);
    }
  }
}

void PaintSpaceCar(const Painter& p, const std::string& clip, float t, bool facesLeft) {
  Painter l = facesLeft ? p.Local(Affine::ScaleBy({-1, 1})) : p;
  float hover = 0.04f * std::sin(t * (clip == "Forward" || clip == "Backward" ? 10.0f : 2.5f));
  Painter b = l.Local(Vec2{0, hover});
  b.FillRoundedBox({0, 0}, {1.3f, 0.4f}, 0.15f, Color{110, 200, 255, 255});
  b.StrokeRoundedBox({0, 0}, {1.3f, 0.4f}, 0.15f, 0.05f, kOutline);
  b.FillCircle({0.1f, 0.3f}, 0.28f, Color{210, 240, 255, 200});
  b.StrokeCircle({0.1f, 0.3f}, 0.28f, 0.04f, kOutline);
  // The pilot: looks around in idle 2, blinks in idle 3.
  float look = clip == "Idle 2" ? 0.06f * std::sin(t * 3.0f) : 0.0f;
  // Painted after the translucent canopy so the face keeps its full colour; the eye below adds the
  // same look offset and moves with it.
  b.FillCircle({0.12f + look, 0.3f}, 0.12f, Color{255, 220, 180, 255});
  bool blink = clip == "Idle 3" && std::fmod(t, 1.5f) < 0.15f;
  if (!blink) b.FillCircle({0.17f + look, 0.32f}, 0.025f, kOutline);
  // The length swings between 0.07 and 0.23, so the jet never shrinks to nothing or turns inside
  // the hull.
  float flame = 0.15f + 0.08f * std::sin(t * 30.0f);
  Vec2 jet[] = {{-0.65f, 0.08f}, {-0.65f, -0.08f}, {-0.65f - flame, 0.0f}};
  b.FillConvexPolygon(jet, Color{255, 160, 60, 230});
}

void PaintSpikes(const Painter& p, float radius) {
  std::vector<Vec2> star;
  // Even points lie on the full radius and odd ones at 0.7 of it, 22.5 degrees apart, which makes
  // eight spikes. The outline is concave, hence FillPolygon rather than the convex fill used
  // elsewhere.
  for (int i = 0; i < 16; ++i) {
    float r = (i % 2 == 0) ? radius : radius * 0.7f;
    float a = i * (360.0f / 16.0f);
    star.push_back(Rotate({r, 0.0f}, a));
  }
  p.FillPolygon(star, Color{222, 60, 60, 255});
  p.StrokePolygon(star, 0.05f, kOutline);
  p.FillCircle({0, 0}, radius * 0.25f, Color{120, 30, 30, 255});
}

}  // namespace ps
