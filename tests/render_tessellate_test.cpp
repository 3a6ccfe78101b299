// Geometry of the tessellator: coverage, widths, caps, polygons, and the camera mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/painter.h"
#include "platform/render/renderers.h"
#include "platform/render/tessellate.h"

namespace ps {
namespace {

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Whether a point is covered by a triangle of the mesh whose vertices are all opaque enough
// (so the fringe does not count as the shape).
bool Covered(const Mesh& m, Vec2 p, int minAlpha = 1) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                 &c = m.vertices[m.indices[i + 2]];
    if (std::max({a.color.a, b.color.a, c.color.a}) < minAlpha) continue;
    if (InTriangle(p, a.position, b.position, c.position)) return true;
  }
  return false;
}

void ExpectFinite(const Mesh& m) {
  for (const Vertex& v : m.vertices) {
    ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  }
  for (int i : m.indices) {
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(m.vertices.size()));
  }
}

float TriangleAreaSum(std::span<const Vec2> pts, const std::vector<int>& idx) {
  float sum = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    sum += std::fabs(Cross(pts[idx[i + 1]] - pts[idx[i]], pts[idx[i + 2]] - pts[idx[i]])) * 0.5f;
  return sum;
}

float PolygonArea(std::span<const Vec2> pts) {
  float a = 0;
  for (size_t i = 0; i < pts.size(); ++i) a += Cross(pts[i], pts[(i + 1) % pts.size()]);
  return std::fabs(a) * 0.5f;
}

constexpr ColorGradient kBlack{{0, 0, 0, 255}, {0, 0, 0, 255}};

TEST(RenderTessellate, RepeatedPointsGiveFiniteGaplessStrokes) {
  // Mouse strokes repeat points (a held, unmoving pointer) and double back on themselves.
  const std::vector<std::vector<Vec2>> strokes = {
      {{0, 0}, {0, 0}, {40, 0}, {40, 0}, {40, 0}, {80, 30}, {80, 30}},
      {{10, 10}, {60, 10}, {10, 10.0001f}, {60, 10.0002f}},  // full reversals
      {{0, 0}, {30, 0}, {30, 0.0002f}, {30, 30}, {0, 30}},   // a near-duplicate at a corner
  };
  for (float feather : {0.0f, 1.0f}) {
    for (const auto& pts : strokes) {
      Mesh m;
      AddPolyline(m, pts, 12, 12, kBlack, LineCap::kRound, feather);
      ExpectFinite(m);
      // Every point within the core of the stroke is covered, including across joins.
      for (size_t i = 1; i < pts.size(); ++i) {
        Vec2 a = pts[i - 1], b = pts[i];
        float len = Distance(a, b);
        if (len < 1e-3f) continue;
        Vec2 d = (b - a) / len, n{-d.y, d.x};
        for (float s = 0; s <= len; s += 0.5f)
          for (float off : {-5.4f, -2.0f, 0.0f, 2.0f, 5.4f}) {
            Vec2 p = a + d * s + n * off;
            EXPECT_TRUE(Covered(m, p, 255)) << "feather " << feather << " gap at " << p.x << "," << p.y;
          }
      }
    }
  }
  // All points the same: a dot of the stroke's width, as the physics has a disc there.
  Mesh dot;
  const Vec2 same[3] = {{5, 5}, {5, 5}, {5, 5}};
  AddPolyline(dot, same, 10, 10, kBlack, LineCap::kRound, 0);
  ExpectFinite(dot);
  EXPECT_TRUE(Covered(dot, {9.5f, 5}));
  EXPECT_FALSE(Covered(dot, {10.5f, 5}));
}

TEST(RenderTessellate, WidthRunsFromStartToEndAlongTheLength) {
  // 100 pixels long, 10 wide at the start and 2 at the end; the repeat at x=50 must not skew it.
  const Vec2 pts[4] = {{0, 0}, {50, 0}, {50, 0}, {100, 0}};
  Mesh m;
  AddPolyline(m, pts, 10, 2, kBlack, LineCap::kButt, 0);
  struct Case {
    float x, halfWidth;
  };
  for (Case c : {Case{10, 4.6f}, Case{25, 4.0f}, Case{50, 3.0f}, Case{75, 2.0f}, Case{95, 1.2f}}) {
    EXPECT_TRUE(Covered(m, {c.x, c.halfWidth - 0.05f})) << c.x;
    EXPECT_TRUE(Covered(m, {c.x, -(c.halfWidth - 0.05f)})) << c.x;
    EXPECT_FALSE(Covered(m, {c.x, c.halfWidth + 0.05f})) << c.x;
  }
  // Colours follow the same parameter: the vertex at the middle is half-way through the gradient.
  Mesh g;
  AddPolyline(g, pts, 4, 4, {{0, 0, 0, 255}, {200, 0, 0, 255}}, LineCap::kButt, 0);
  for (const Vertex& v : g.vertices)
    if (std::fabs(v.position.x - 50) < 0.01f) {
      EXPECT_NEAR(v.color.r, 100, 1);
    }
}

TEST(RenderTessellate, RoundCapsReachHalfTheWidthPastTheEnds) {
  const Vec2 pts[2] = {{0, 0}, {100, 0}};
  for (float feather : {0.0f, 1.0f}) {
    Mesh m;
    AddPolyline(m, pts, 10, 6, kBlack, LineCap::kRound, feather);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex& v : m.vertices)
      if (v.color.a > 0) minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    // The opaque core ends half a feather inside the true edge.
    EXPECT_NEAR(minX, -5 + feather * 0.5f, 0.05f);
    EXPECT_NEAR(maxX, 103 - feather * 0.5f, 0.05f);
    EXPECT_TRUE(Covered(m, {-4.5f + feather * 0.5f, 0}, 255));
    EXPECT_TRUE(Covered(m, {102.5f - feather * 0.5f, 0}, 255));
    EXPECT_FALSE(Covered(m, {-5.1f - feather, 0}));
  }
  // Butt caps stop at the end points.
  Mesh butt;
  AddPolyline(butt, pts, 10, 10, kBlack, LineCap::kButt, 0);
  EXPECT_FALSE(Covered(butt, {-0.1f, 0}));
  EXPECT_TRUE(Covered(butt, {0.1f, 4.9f}));
}

TEST(RenderTessellate, FeatherFadesOverOnePixelOutsideTheCore) {
  const Vec2 pts[2] = {{0, 0}, {100, 0}};
  Mesh m;
  AddPolyline(m, pts, 8, 8, kBlack, LineCap::kButt, 1.0f);
  bool sawFringe = false;
  for (const Vertex& v : m.vertices) {
    if (v.position.x < 0 || v.position.x > 100) continue;  // the butt ends' own fringe
    float off = std::fabs(v.position.y);
    if (v.color.a == 0) {
      EXPECT_NEAR(off, 4.5f, 1e-4f);
      sawFringe = true;
    } else if (off > 0) {
      EXPECT_NEAR(off, 3.5f, 1e-4f);
    }
  }
  EXPECT_TRUE(sawFringe);
  // A line thinner than the fringe keeps a one-pixel footprint and fades instead.
  Mesh thin;
  AddPolyline(thin, pts, 0.5f, 0.5f, kBlack, LineCap::kButt, 1.0f);
  int maxAlpha = 0;
  for (const Vertex& v : thin.vertices) maxAlpha = std::max<int>(maxAlpha, v.color.a);
  EXPECT_NEAR(maxAlpha, 128, 1);
}

TEST(RenderTessellate, PolygonsTriangulateToTheirAreaAndStayInside) {
  struct Case {
    const char* name;
    std::vector<Vec2> pts;
    Vec2 inside, outside;  // outside lies within the bounding box (a notch)
  };
  const std::vector<Case> cases = {
      {"L shape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, {0.5f, 3}, {3, 3}},
      {"U shape clockwise",
       {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}},
       {2.5f, 2},
       {1.5f, 2}},
      {"star",
       [] {
         std::vector<Vec2> s;
         for (int k = 0; k < 10; ++k) {
           float a = std::numbers::pi_v<float> * k / 5, r = k % 2 ? 1.0f : 3.0f;
           s.push_back({r * std::cos(a), r * std::sin(a)});
         }
         return s;
       }(),
       {2.5f, 0.05f},
       {1.5f, 1.2f}},
      {"repeats and collinear points",
       {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 0}},
       {0.2f, 1.5f},
       {1, 1.5f}},
  };
  for (const Case& c : cases) {
    std::vector<int> idx = TriangulatePolygon(c.pts);
    ASSERT_EQ(idx.size() % 3, 0u) << c.name;
    EXPECT_NEAR(TriangleAreaSum(c.pts, idx), PolygonArea(c.pts), 1e-3f) << c.name;
    Mesh m;
    AddPolygonFill(m, c.pts, {0, 0, 0, 255}, 0);
    EXPECT_TRUE(Covered(m, c.inside)) << c.name;
    EXPECT_FALSE(Covered(m, c.outside)) << c.name;
  }
  EXPECT_TRUE(TriangulatePolygon(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}).empty())
      << "no area, no triangles";
}

TEST(RenderTessellate, DashedOutlineAlternatesDashesAndGaps) {
  // A 100 x 100 square: perimeter 400, dash 10 + gap 10 gives exactly 20 dashes.
  const Vec2 square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  Mesh m;
  AddDashedOutline(m, square, 2, 10, 10, {0, 0, 0, 255}, 0);
  ExpectFinite(m);
  int covered = 0, runs = 0;
  bool previous = false;
  for (float s = 0.5f; s < 100; s += 1.0f) {
    bool c = Covered(m, {s, 0});
    covered += c;
    runs += c && !previous;
    previous = c;
  }
  EXPECT_EQ(runs, 5) << "five dashes along one side";
  EXPECT_NEAR(covered, 50, 3) << "half of the side is ink";
  EXPECT_TRUE(Covered(m, {100, 45})) << "the corners do not break the pattern";
  EXPECT_FALSE(Covered(m, {100, 55}));
}

TEST(RenderTessellate, CameraMappingRoundTripsAtEveryWindowSize) {
  Engine engine;
  Object* o = engine.CreateObject("Cam");
  o->SetPosition({1.5f, -2.0f, -10});
  Camera* cam = o->AddComponent<Camera>();
  for (Vec2 size : {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{1920, 1080}, Vec2{333, 777}, Vec2{800, 600}}) {
    Affine toOutput = WorldToOutput(*cam, size);
    for (Vec2 w : {Vec2{0, 0}, Vec2{1.5f, -2}, Vec2{-5.6f, 9.9f}, Vec2{5.6f, -12}}) {
      Vec2 screen = cam->WorldToScreen(w, size);
      Vec2 back = cam->ScreenToWorld(screen, size);
      EXPECT_NEAR(back.x, w.x, 1e-4f);
      EXPECT_NEAR(back.y, w.y, 1e-4f);
      Vec2 out = toOutput.Apply(w);
      EXPECT_NEAR(out.x, screen.x, 1e-3f);
      EXPECT_NEAR(out.y, size.y - screen.y, 1e-3f) << "output is the screen with y flipped";
      Vec2 again = OutputToScreen(ScreenToOutput(screen, size), size);
      EXPECT_NEAR(again.x, screen.x, 1e-3f);
      EXPECT_NEAR(again.y, screen.y, 1e-3f);
    }
    // The camera's centre is the middle of the output, and the reference view fits inside.
    Vec2 mid = toOutput.Apply({1.5f, -2});
    EXPECT_NEAR(mid.x, size.x / 2, 1e-3f);
    EXPECT_NEAR(mid.y, size.y / 2, 1e-3f);
    Vec2 topLeft = toOutput.Apply({1.5f - Camera::kViewWidth / 2, -2 + Camera::kViewHeight / 2});
    Vec2 bottomRight = toOutput.Apply({1.5f + Camera::kViewWidth / 2, -2 - Camera::kViewHeight / 2});
    EXPECT_GE(topLeft.x, -1e-3f);
    EXPECT_GE(topLeft.y, -1e-3f);
    EXPECT_LE(bottomRight.x, size.x + 1e-3f);
    EXPECT_LE(bottomRight.y, size.y + 1e-3f);
    EXPECT_NEAR(toOutput.Scale(), 1 / cam->UnitsPerPixel(size), 1e-3f);
  }
}

TEST(RenderTessellate, LocalPaintersFollowTheObjectTransform) {
  Engine engine;
  Object* parent = engine.CreateObject("Parent");
  parent->SetPosition({2, 1, 0});
  parent->SetLocalRotation(30);
  parent->SetLocalScale({2, 0.5f, 1});
  Object* child = engine.CreateObject("Child", parent);
  child->SetLocalPosition({1, 2, 0});
  child->SetLocalRotation(-75);
  Affine local = LocalToWorld(*child);
  for (Vec2 p : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-2, 3}, Vec2{0.3f, -4}}) {
    Vec2 expected = child->TransformPoint(p);
    Vec2 got = local.Apply(p);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
  }
  // A pose built from position, rotation and scale matches an unparented object exactly.
  Object* root = engine.CreateObject("Root");
  root->SetPosition({-1, 4, 0});
  root->SetRotation(110);
  root->SetLocalScale({1.5f, -2, 1});
  Affine pose = Affine::Pose({-1, 4}, 110, {1.5f, -2});
  for (Vec2 p : {Vec2{1, 0}, Vec2{-2, 3}}) {
    EXPECT_NEAR(pose.Apply(p).x, root->TransformPoint(p).x, 1e-4f);
    EXPECT_NEAR(pose.Apply(p).y, root->TransformPoint(p).y, 1e-4f);
  }
}

}  // namespace
}  // namespace ps
