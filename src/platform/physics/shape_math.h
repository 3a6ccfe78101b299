// Plane geometry behind the colliders: cleaning point lists, Douglas–Peucker simplification
// and splitting polygons into the small convex pieces Box2D accepts. Pure functions, no Box2D.
#pragma once

#include <vector>

#include "platform/math.h"

namespace ps::shape_math {

// Box2D welds points closer than this; we drop them ourselves so that it never has to.
inline constexpr float kMinPointDistance = 0.005f;
// Box2D's polygons hold at most this many vertices.
inline constexpr int kMaxPolygonVertices = 8;

// Drops each point closer than `minDistance` to the last point kept (order preserved).
std::vector<Vec2> DropNearDuplicates(const std::vector<Vec2>& points, float minDistance = kMinPointDistance);

// Douglas–Peucker: the subset of points (first and last always kept) whose polyline stays within
// `tolerance` of every dropped point.
std::vector<Vec2> Simplify(const std::vector<Vec2>& points, float tolerance);

// Twice the signed area (positive for counter-clockwise).
float SignedArea2(const std::vector<Vec2>& polygon);

// Convex hull, counter-clockwise, collinear points dropped.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);

// Splits a simple polygon (either winding, possibly concave) into convex counter-clockwise pieces
// of at most kMaxPolygonVertices vertices each, every one with a non-trivial area. Repeated and
// collinear points are cleaned first. A polygon that cannot be triangulated (self-crossing)
// falls back to its convex hull. Returns nothing when no area is left.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon);

}  // namespace ps::shape_math
