// Collider shapes: degenerate input never reaches Box2D, the disc query, the stroke covering.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_test_util.h"
#include "platform/physics/shape_math.h"

namespace ps::test {
namespace {

using Shapes = PhysicsTest;

// Puts thin, repeated, empty and concave input through the colliders and checks the resulting
// fixtures, disc-query hits and motion. Each parameterised case adds one collider to a dynamic
// body, runs a zero-length frame so the shapes exist, compares the fixture count, probes one
// covered point and then lets the body fall. The later tests share the same engine fixture. They
// check that convex pieces keep a polygon's area, that the query respects layer masks and order,
// and that an edge takes over from the circles it covers.
struct DegenerateCase {
  const char* name;
  std::function<void(Object*)> add;
  int fixtures;
  Vec2 inside;  // a point the shape covers (object at the origin, before it moves)
};

class Degenerate : public PhysicsTest, public ::testing::WithParamInterface<DegenerateCase> {};

// The scene builder creates only this piece, so nothing stops the fall. The count and the probe
// must come before Run, because the expected point is given for a body still at the origin.
TEST_P(Degenerate, BuildsWithoutAbortingAndFallsOntoTheGround) {
  Object* o = nullptr;
  Load([&](Engine& e) {
    o = e.CreateObject("piece");
    o->AddComponent<Rigidbody2D>();
    // The body is already on the object when the collider arrives. The object pointer is captured
    // by reference, so it stays usable after Load returns.
    GetParam().add(o);
  });
  engine.Frame(0.0f);  // builds the shapes, no step
  int built = 0;
  for (Collider* c : o->GetComponents<Collider>()) built += c->FixtureCount();
  EXPECT_EQ(built, GetParam().fixtures);
  // Cases that expect no fixture leave their point at the default, so there is nothing to probe.
  if (GetParam().fixtures > 0) {
    // A radius of 0.001 makes the query almost a point test. The probes therefore sit just inside
    // the shape, such as x 1.09 for a disc centred at 1 with radius 0.1.
    Collider* hit = physics->OverlapCircle(GetParam().inside, 0.001f, PhysicsSystem::kAllLayers);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->object(), o);
  }
  Run(30);  // and it simulates: a dynamic body with or without area falls
  EXPECT_LT(o->Position().y, -0.5f);
}

// Captures by value: the returned function is stored in the parameter list and runs long after
// these arguments are gone.
std::function<void(Object*)> Edge(std::vector<Vec2> points, float radius) {
  return [=](Object* o) {
    auto* e = o->AddComponent<EdgeCollider>();
    e->SetEdgeRadius(radius);
    e->SetPoints(points);
  };
}
std::function<void(Object*)> Polygon(std::vector<Vec2> points) {
  return [=](Object* o) { o->AddComponent<PolygonCollider>()->SetPoints(points); };
}

// Near-duplicate points are merged before fixtures are made. The five points of
// PointsCloserThanBox2dAccepts reduce to one segment from about x 0 to 1, which gives a box plus a
// disc at each end, so 3. With radius 0 there are no discs: ThinPolyline drops its repeated (1, 0)
// and keeps two segments, so 2, while ThinPolylineOfOneSpot has no segment left and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Degenerate,
    ::testing::Values(
        DegenerateCase{"TwoIdenticalPointsAreADisc", Edge({{1, 1}, {1, 1}}, 0.1f), 1, {1.09f, 1.0f}},
        DegenerateCase{"PointsCloserThanBox2dAccepts",
                       Edge({{0, 0}, {0.001f, 0}, {0.002f, 0.001f}, {1, 0}, {1.001f, 0}}, 0.1f),
                       3,
                       {0.5f, 0.09f}},
        DegenerateCase{"OnePoint", Edge({{2, 0}}, 0.2f), 1, {2.0f, 0.19f}},
        DegenerateCase{"ThinPolylineOfOneSpot", Edge({{0, 0}, {0, 0}, {0.003f, 0}}, 0.0f), 0, {}},
        DegenerateCase{"ThinPolyline", Edge({{0, 0}, {1, 0}, {1, 0}, {2, 1}}, 0.0f), 2, {1.5f, 0.5f}},
        DegenerateCase{"NoPoints", Edge({}, 0.1f), 0, {}},
        DegenerateCase{"ZeroSizeBox",
                       [](Object* o) {
                         // With neither extent there is no shape at all, unlike the flat box
                         // below.
                         o->AddComponent<BoxCollider>()->SetSize({0, 0});
                       },
                       0,
                       {}},
        DegenerateCase{"FlatBox",
                       [](Object* o) {
                         // One zero extent still yields a fixture. The probe at x 0.9 lies within
                         // half the width of 2.
                         o->AddComponent<BoxCollider>()->SetSize({2, 0});
                       },
                       1,
                       {0.9f, 0.0f}},
        DegenerateCase{"PolygonWithRepeatedPoints",
                       Polygon({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}}),
                       1,
                       {0.5f, 0.5f}},
        DegenerateCase{"CollinearPolygon", Polygon({{0, 0}, {1, 0}, {2, 0}}), 0, {}},
        DegenerateCase{"ConcavePolygonSplits",
                       Polygon({{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}),
                       2,
                       {1.5f, 1.5f}},
        DegenerateCase{
            "ZeroRadiusCircle", [](Object* o) { o->AddComponent<CircleCollider>()->SetRadius(0); }, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The L is a 2 by 2 square without a 1 by 1 corner, so its pieces must add up to 3. A lost piece
// would lower the sum and an overlap would raise it.
TEST_F(Shapes, ConcavePiecesCoverExactlyThePolygon) {
  std::vector<Vec2> l{{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {0, 1}};
  auto pieces = shape_math::ConvexPieces(l);
  float area = 0;
  for (const auto& p : pieces) {
    // Eight is Box2D's default limit on the vertices of one polygon.
    EXPECT_LE(p.size(), 8u);
    EXPECT_GT(shape_math::SignedArea2(p), 0.0f);  // counter-clockwise, as Box2D wants
    // SignedArea2 gives twice the area, hence the half.
    area += shape_math::SignedArea2(p) * 0.5f;
  }
  EXPECT_NEAR(area, 3.0f, 1e-5f);
  // A convex polygon of 20 vertices is fanned into pieces Box2D accepts.
  std::vector<Vec2> circle;
  // The angle step is a twentieth of a full turn, so the vertices go round exactly once.
  for (int i = 0; i < 20; ++i)
    circle.push_back(
        {std::cos(static_cast<float>(i) * 0.314159f), std::sin(static_cast<float>(i) * 0.314159f)});
  area = 0;
  for (const auto& p : shape_math::ConvexPieces(circle)) {
    EXPECT_LE(p.size(), 8u);
    area += shape_math::SignedArea2(p) * 0.5f;
  }
  // A regular polygon with n corners on a unit circle has area n/2 * sin(2 pi / n), here about
  // 3.09.
  EXPECT_NEAR(area, 0.5f * 20.0f * std::sin(0.314159f), 1e-4f);
}

// The wall spans x -1 to 1 and the target 0.5 to 2.5, so both cover x 0.9. The wall is created
// first and must be listed first.
TEST_F(Shapes, DiscQueryHitsOnlyMaskedLayersInCreationOrder) {
  Object* wall = nullptr;
  Object* goal = nullptr;
  Load([&](Engine& e) {
    wall = Wall(e, {0.0f, 0.0f}, {2.0f, 2.0f}, "Wall", 3);
    goal = Wall(e, {1.5f, 0.0f}, {2.0f, 2.0f}, "Target", 4);
    goal->GetComponent<Collider>()->SetTrigger(true);
  });
  Collider* wallCollider = wall->GetComponent<Collider>();
  Collider* goalCollider = goal->GetComponent<Collider>();
  struct Probe {
    Vec2 at;
    float radius;
    uint32_t mask;
    std::vector<Collider*> hits;
  };
  // Hits depend on the true distance to the box. From (-1.5, 1.5) the corner at (-1, 1) is 0.707
  // away, beyond the radius of 0.5. From (-1.3, 1.3) it is 0.424 away, within 0.45.
  std::vector<Probe> probes{
      {{0.0f, 0.0f}, 0.1f, 1u << 3, {wallCollider}},
      {{0.0f, 0.0f}, 0.1f, 1u << 4, {}},
      {{0.9f, 0.0f}, 0.1f, PhysicsSystem::kAllLayers, {wallCollider, goalCollider}},
      {{0.9f, 0.0f}, 0.1f, 1u << 4, {goalCollider}},    // triggers count
      {{-1.05f, 0.0f}, 0.1f, 1u << 3, {wallCollider}},  // the disc reaches over the wall's side at -1
      {{-1.2f, 0.0f}, 0.1f, PhysicsSystem::kAllLayers, {}},
      {{-1.3f, 0.0f}, 0.32f, PhysicsSystem::kAllLayers, {wallCollider}},
      {{-1.5f, 1.5f}, 0.5f, PhysicsSystem::kAllLayers, {}},  // near the corner, not on it
      {{-1.3f, 1.3f}, 0.45f, PhysicsSystem::kAllLayers, {wallCollider}},
  };
  for (const auto& p : probes) {
    auto hits = physics->OverlapCircleAll(p.at, p.radius, p.mask);
    EXPECT_EQ(hits, p.hits) << p.at.x << "," << p.at.y << " r " << p.radius;
    // The single-result query must agree with the list: its first entry, or null when the list is
    // empty.
    EXPECT_EQ(physics->OverlapCircle(p.at, p.radius, p.mask), p.hits.empty() ? nullptr : p.hits.front());
  }
  // The first disc reaches x -0.95, past the side at -1. The second stops at -1.1.
  EXPECT_EQ(physics->OverlapCircle({-1.25f, 0.0f}, 0.3f, 1u << 3), wallCollider);
  EXPECT_EQ(physics->OverlapCircle({-1.4f, 0.0f}, 0.3f, 1u << 3), nullptr);
}

TEST_F(Shapes, BoxSlidesOverALongStrokeWithoutCatching) {
  Object* box = nullptr;
  Object* stroke = nullptr;
  Load([&](Engine& e) {
    stroke = e.CreateObject("stroke");
    stroke->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::kStatic);
    auto* edge = stroke->AddComponent<EdgeCollider>();
    edge->SetEdgeRadius(0.1f);
    edge->SetFriction(0.0f);
    std::vector<Vec2> points;
    for (int i = 0; i < 100; ++i) {
      // A hand-drawn straight line: 10 cm apart, a millimetre of wobble.
      Vec2 p{-5.0f + 0.1f * static_cast<float>(i), 0.001f * std::sin(static_cast<float>(i))};
      points.push_back(p);
      // Each point also gets a circle of the edge's radius. Marked as covered, it must add no
      // fixture while the edge has a shape, or the count below would pass 100.
      auto* c = stroke->AddComponent<CircleCollider>();
      c->SetOffset(p);
      c->SetRadius(0.1f);
      c->SetCoveredByEdge(true);
    }
    edge->SetPoints(points);
    // The box's underside starts at 0.36 - 0.25 = 0.11, just above the stroke's top at about 0.1.
    box = Box(e, {-4.5f, 0.36f}, {0.5f, 0.5f});
    box->GetComponent<Collider>()->SetFriction(0.0f);
  });
  Run(1);
  EXPECT_LE(physics->FixtureCount(), 3 + 1);  // simplified: one box, two end discs; plus the box
  Rb(box)->SetVelocity({3.0f, 0.0f});
  Run(150);
  // 150 frames are 2.5 seconds, so the box travels 7.5 units to x 3, still short of the stroke's
  // end at 4.9. Catching on a seam would cost it speed or turn it.
  EXPECT_NEAR(box->Position().x, -4.5f + 3.0f * 2.5f, 0.1f);
  EXPECT_NEAR(Rb(box)->Velocity().x, 3.0f, 0.05f);
  EXPECT_NEAR(box->Rotation(), 0.0f, 0.5f);
}

TEST_F(Shapes, CoveredCirclesAreTheShapeOfAOnePointStroke) {
  Object* stroke = nullptr;
  Load([&](Engine& e) {
    stroke = e.CreateObject("stroke");
    // Without gravity the body stays where it is, so the same world point can be probed before and
    // after the change.
    stroke->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    stroke->AddComponent<EdgeCollider>()->SetEdgeRadius(0.1f);
    auto* c = stroke->AddComponent<CircleCollider>();
    c->SetOffset({1.0f, 1.0f});
    c->SetRadius(0.1f);
    c->SetCoveredByEdge(true);
  });
  Run(1);
  auto* circle = stroke->GetComponent<CircleCollider>();
  // The edge has no points yet and so no shape. The covered circle must supply it, or the stroke
  // could not be touched.
  EXPECT_EQ(circle->FixtureCount(), 1);
  EXPECT_EQ(physics->OverlapCircle({1.0f, 1.05f}, 0.01f, PhysicsSystem::kAllLayers), circle);
  // The second point arrives: the edge now covers both, and the circle gives its shape up.
  stroke->GetComponent<EdgeCollider>()->SetPoints({{1.0f, 1.0f}, {2.0f, 1.0f}});
  // Shapes are rebuilt during a frame, so the new points show only after this one.
  Run(1);
  EXPECT_EQ(circle->FixtureCount(), 0);
  EXPECT_EQ(physics->OverlapCircle({1.0f, 1.05f}, 0.01f, PhysicsSystem::kAllLayers),
            stroke->GetComponent<EdgeCollider>());
}

}  // namespace
}  // namespace ps::test
