/*
 * Turns outlines into convex polygons that Box2D accepts, and thins out lists of points.
 * ConvexPieces is the main path: it cleans the outline, makes it counter-clockwise, then either
 * fans a convex outline or triangulates and merges a concave one, with the convex hull as
 * fallback. Each resulting piece passes through CleanPiece, which may drop it, so the result can
 * be empty. The helpers rely on counter-clockwise order, which is why the orientation is fixed
 * before they run. No state is kept between calls.
 */
#include "platform/physics/shape_math.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ps::shape_math {
namespace {

// Pieces thinner than this would trip Box2D's area checks (it asserts above ~1e-7).
constexpr float kMinArea2 = 2e-5f;

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.SquaredLength();
  if (len2 <= 0.0f) return Distance(p, a);
  // Clamping keeps the nearest point on the segment. For a = (0,0), b = (2,0), p = (3,1), t is 1.5
  // and becomes 1, so the distance is 1.414 to b and not 1 to the endless line.
  float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return Distance(p, a + ab * t);
}

// The small negative tolerance lets nearly straight corners pass despite rounding.
bool IsConvexCcw(const std::vector<Vec2>& poly) {
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % n], c = poly[(i + 2) % n];
    if (Cross(b - a, c - b) < -1e-9f) return false;
  }
  return true;
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a vertex that only
// touches an ear still blocks it.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Removes vertices lying on the line through their neighbours.
std::vector<Vec2> DropCollinear(std::vector<Vec2> poly) {
  bool changed = true;
  while (changed && poly.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < poly.size() && poly.size() >= 3; ++i) {
      Vec2 a = poly[(i + poly.size() - 1) % poly.size()], b = poly[i], c = poly[(i + 1) % poly.size()];
      // Dividing by both edge lengths gives the sine of the turn, so the test does not depend on
      // the polygon's size. The floor avoids dividing by zero when two points coincide.
      float scale = std::max(Distance(a, b) * Distance(b, c), 1e-12f);
      if (std::fabs(Cross(b - a, c - b)) / scale < 1e-5f) {
        // After an erase the loop steps over the vertex that moved into slot i, and its neighbours
        // have changed too, so the outer loop makes another pass.
        poly.erase(poly.begin() + static_cast<long>(i));
        changed = true;
      }
    }
  }
  return poly;
}

// Ear clipping of a counter-clockwise simple polygon; false when no ear is found (self-crossing).
bool Triangulate(const std::vector<Vec2>& poly, std::vector<std::vector<Vec2>>& out) {
  // Needs at least 3 vertices. Each ear removes one index, so n vertices give n - 2 triangles. On
  // failure `out` still holds the ears found so far and the caller must clear it.
  std::vector<size_t> idx(poly.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  while (idx.size() > 3) {
    bool found = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
      Vec2 a = poly[ip], b = poly[ic], c = poly[in];
      // A straight or inward corner cannot be an ear.
      if (Cross(b - a, c - b) <= 0.0f) continue;
      bool empty = true;
      for (size_t k : idx)
        if (k != ip && k != ic && k != in && InsideTriangle(poly[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      found = true;
      break;
    }
    if (!found) return false;
  }
  out.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});
  return true;
}

// Hertel–Mehlhorn: glue neighbouring pieces across shared edges while the result stays convex.
void MergeConvex(std::vector<std::vector<Vec2>>& pieces) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t p = 0; p < pieces.size() && !merged; ++p)
      for (size_t q = p + 1; q < pieces.size() && !merged; ++q) {
        const auto& P = pieces[p];
        const auto& Q = pieces[q];
        // The two shared corners are counted once: two triangles give 3 + 3 - 2 = 4 vertices.
        if (P.size() + Q.size() - 2 > static_cast<size_t>(kMaxPolygonVertices)) continue;
        for (size_t i = 0; i < P.size() && !merged; ++i) {
          Vec2 a = P[i], b = P[(i + 1) % P.size()];
          for (size_t j = 0; j < Q.size(); ++j) {
            // Both pieces run counter-clockwise, so a shared edge appears reversed in the other
            // one. Exact comparison works because the corners are copies of the same polygon
            // vertices.
            if (!(Q[j] == b && Q[(j + 1) % Q.size()] == a)) continue;
            std::vector<Vec2> m;
            // Takes all of P from b round to a, then the corners of Q that lie beyond the shared
            // edge, which keeps the order counter-clockwise.
            for (size_t k = 0; k < P.size(); ++k) m.push_back(P[(i + 1 + k) % P.size()]);
            for (size_t k = 2; k < Q.size(); ++k) m.push_back(Q[(j + k) % Q.size()]);
            if (IsConvexCcw(m)) {
              pieces[p] = std::move(m);
              pieces.erase(pieces.begin() + static_cast<long>(q));
              // Stops all the loops, since the erase shifted the later pieces, and the search
              // restarts from the first pair.
              merged = true;
            }
            break;
          }
        }
      }
  }
}

// Every pair welded (not only neighbours), then the hull: what Box2D will accept without asserting.
bool CleanPiece(std::vector<Vec2>& piece) {
  std::vector<Vec2> kept;
  for (Vec2 p : piece) {
    bool close = false;
    for (Vec2 k : kept)
      if (Distance(p, k) < kMinPointDistance) close = true;
    if (!close) kept.push_back(p);
  }
  if (kept.size() < 3) return false;
  // Welding can leave a slight dent or a straight corner, which the hull removes. The hull may
  // have fewer than 3 points, so the size is checked again below.
  piece = ConvexHull(std::move(kept));
  return piece.size() >= 3 && piece.size() <= static_cast<size_t>(kMaxPolygonVertices) &&
         SignedArea2(piece) > kMinArea2;
}

// A convex polygon with too many vertices becomes a fan of pieces sharing vertex 0.
void SplitFan(const std::vector<Vec2>& poly, std::vector<std::vector<Vec2>>& out) {
  if (poly.size() <= static_cast<size_t>(kMaxPolygonVertices)) {
    out.push_back(poly);
    return;
  }
  // The step is one less than the number of outer vertices taken, so neighbouring pieces share an
  // edge. With a limit of 8, a 10-sided polygon gives 0,1..7 and then 0,7,8,9.
  for (size_t i = 1; i + 1 < poly.size(); i += kMaxPolygonVertices - 2) {
    std::vector<Vec2> piece{poly[0]};
    for (size_t k = i; k < poly.size() && k < i + kMaxPolygonVertices - 1; ++k) piece.push_back(poly[k]);
    if (piece.size() >= 3) out.push_back(std::move(piece));
  }
}

}  // namespace

std::vector<Vec2> DropNearDuplicates(const std::vector<Vec2>& points, float minDistance) {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points)
    if (out.empty() || Distance(p, out.back()) >= minDistance) out.push_back(p);
  return out;
}

// Douglas-Peucker with an explicit stack in place of recursion. The end points always stay, and a
// span is split at its farthest point while that is beyond the tolerance. For (0,0), (1,0.1),
// (2,0) the middle point stays at tolerance 0.05 and goes at 0.2.
std::vector<Vec2> Simplify(const std::vector<Vec2>& points, float tolerance) {
  if (points.size() <= 2) return points;
  std::vector<char> keep(points.size(), 0);
  keep.front() = keep.back() = 1;
  std::vector<std::pair<size_t, size_t>> stack{{0, points.size() - 1}};
  while (!stack.empty()) {
    auto [first, last] = stack.back();
    stack.pop_back();
    // Starts below zero, so a span with no points between its ends is not split for any tolerance
    // of zero or more.
    float worst = -1.0f;
    size_t worstIndex = first;
    for (size_t i = first + 1; i < last; ++i) {
      float d = DistanceToSegment(points[i], points[first], points[last]);
      if (d > worst) {
        worst = d;
        worstIndex = i;
      }
    }
    if (worst > tolerance) {
      keep[worstIndex] = 1;
      stack.push_back({first, worstIndex});
      stack.push_back({worstIndex, last});
    }
  }
  std::vector<Vec2> out;
  for (size_t i = 0; i < points.size(); ++i)
    if (keep[i]) out.push_back(points[i]);
  return out;
}

// Twice the area, positive for counter-clockwise order: a unit square gives 2. Limits compared
// with it must be doubled as well.
float SignedArea2(const std::vector<Vec2>& polygon) {
  float a = 0.0f;
  for (size_t i = 0; i < polygon.size(); ++i) a += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
  return a;
}

// Monotone chain: sort by x then y, build the lower side left to right, then the upper side back.
// Popping on a cross product of zero also removes points along straight edges. Points all on one
// line come back as just two.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
  std::sort(points.begin(), points.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<Vec2> hull(points.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 1] - hull[k - 2], points[i - 1] - hull[k - 2]) <= 0.0f) --k;
    hull[k++] = points[i - 1];
  }
  // The second pass ends on the starting point again, so the last entry is cut off.
  hull.resize(k - 1);
  return hull;
}

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon) {
  std::vector<Vec2> poly = DropNearDuplicates(polygon);
  while (poly.size() > 1 && Distance(poly.front(), poly.back()) < kMinPointDistance) poly.pop_back();
  poly = DropCollinear(std::move(poly));
  if (poly.size() < 3) return {};
  // Must happen before the area check, which would reject every clockwise outline as negative.
  if (SignedArea2(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
  if (SignedArea2(poly) <= kMinArea2) return {};

  std::vector<std::vector<Vec2>> pieces;
  if (IsConvexCcw(poly)) {
    SplitFan(poly, pieces);
  } else if (Triangulate(poly, pieces)) {
    MergeConvex(pieces);
  } else {
    pieces.clear();
    // The hull fills in any notches, so the shape is coarser than the outline, but a crossing
    // outline still gets a collider.
    SplitFan(ConvexHull(poly), pieces);
  }
  std::vector<std::vector<Vec2>> out;
  for (auto& piece : pieces)
    if (CleanPiece(piece)) out.push_back(std::move(piece));
  return out;
}

}  // namespace ps::shape_math
