#include "platform/render/tessellate.h"

#include <algorithm>
#include <cmath>

namespace ps {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Points closer than this (pixels) are one point: directions between them are meaningless.
constexpr float kSamePointPx = 1e-3f;

Vec2 Normalized(Vec2 v) {
  float len = v.Length();
  return len > 0 ? v / len : Vec2{1, 0};
}
Vec2 LeftNormal(Vec2 d) {
  return {-d.y, d.x};
}
Vec2 RotateRad(Vec2 v, float r) {
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Color Transparent(Color c) {
  return {c.r, c.g, c.b, 0};
}

// The solid core and the outer edge of the fringe for a stroke of half width `half`. A stroke
// thinner than the fringe keeps the fringe's footprint with proportionally less alpha, so thin
// lines fade out instead of breaking up into sub-pixel slivers.
struct Radii {
  float core;
  float outer;
  float alpha;
};
Radii SplitRadius(float half, float feather) {
  half = std::max(half, 0.0f);
  if (feather <= 0) return {half, half, 1};
  float core = half - feather * 0.5f;
  if (core >= 0) return {core, core + feather, 1};
  return {0, feather, feather > 0 ? 2 * half / feather : 1};
}

struct StrokePoint {
  Vec2 p;
  Radii radii;
  Color color;  // alpha already scaled for thin strokes
};

StrokePoint MakeStrokePoint(Vec2 p, float width, Color color, float feather) {
  Radii r = SplitRadius(width * 0.5f, feather);
  return {p, r, WithAlpha(color, r.alpha)};
}

// A fan of `segments` slices around `centre` from direction a0 to a1 (unit vectors) sweeping
// `sweep` radians, with the fringe ring outside the core.
void AddArc(Mesh& m, const StrokePoint& s, Vec2 a0, Vec2 a1, float sweep, float feather) {
  int segments = ArcSegments(s.radii.outer, std::fabs(sweep));
  segments += segments % 2;  // a cap then has a vertex right at its tip
  int centre = m.AddVertex(s.p, s.color);
  int prevCore = -1, prevOuter = -1;
  Color clear = Transparent(s.color);
  for (int k = 0; k <= segments; ++k) {
    Vec2 dir = k == 0 ? a0 : (k == segments ? a1 : RotateRad(a0, sweep * static_cast<float>(k) / segments));
    int core = m.AddVertex(s.p + dir * s.radii.core, s.color);
    int outer = feather > 0 ? m.AddVertex(s.p + dir * s.radii.outer, clear) : -1;
    if (k > 0) {
      if (s.radii.core > 0) m.AddTriangle(centre, prevCore, core);
      if (feather > 0) m.AddQuad(prevCore, core, outer, prevOuter);
    }
    prevCore = core;
    prevOuter = outer;
  }
}

// The quad of one segment is split along its centre line, so that the join and cap fans, which
// meet it at the centre point, share whole edges with it: a rasteriser that snaps vertices to
// pixels leaves no hairline holes along an edge with a vertex in its middle.
void AddSegment(Mesh& m, const StrokePoint& a, const StrokePoint& b, float feather) {
  Vec2 n = LeftNormal(Normalized(b.p - a.p));
  int lcA = m.AddVertex(a.p + n * a.radii.core, a.color);
  int cA = m.AddVertex(a.p, a.color);
  int rcA = m.AddVertex(a.p - n * a.radii.core, a.color);
  int lcB = m.AddVertex(b.p + n * b.radii.core, b.color);
  int cB = m.AddVertex(b.p, b.color);
  int rcB = m.AddVertex(b.p - n * b.radii.core, b.color);
  m.AddQuad(lcA, lcB, cB, cA);
  m.AddQuad(cA, cB, rcB, rcA);
  if (feather <= 0) return;
  int loA = m.AddVertex(a.p + n * a.radii.outer, Transparent(a.color));
  int roA = m.AddVertex(a.p - n * a.radii.outer, Transparent(a.color));
  int loB = m.AddVertex(b.p + n * b.radii.outer, Transparent(b.color));
  int roB = m.AddVertex(b.p - n * b.radii.outer, Transparent(b.color));
  m.AddQuad(loA, loB, lcB, lcA);
  m.AddQuad(rcA, rcB, roB, roA);
}

// Fills the wedge on the outside of the turn at `s` between the incoming and outgoing segments,
// which is what makes the join round. The inside of the turn is covered by the segments' overlap.
void AddJoin(Mesh& m, const StrokePoint& s, Vec2 dIn, Vec2 dOut, float feather) {
  float cross = Cross(dIn, dOut), dot = Dot(dIn, dOut);
  if (std::fabs(cross) < 1e-4f && dot > 0) return;  // straight on
  float side = cross > 0 ? -1.0f : 1.0f;
  Vec2 a0 = LeftNormal(dIn) * side, a1 = LeftNormal(dOut) * side;
  float sweep = std::atan2(Cross(a0, a1), Dot(a0, a1));
  // A full reversal: go round the front (the direction of travel), like a cap.
  if (dot < -0.9999f) sweep = side > 0 ? -kPi : kPi;
  AddArc(m, s, a0, a1, sweep, feather);
}

void AddButtCap(Mesh& m, const StrokePoint& s, Vec2 outward, float feather) {
  if (feather <= 0) return;
  Vec2 n = LeftNormal(outward);
  Color clear = Transparent(s.color);
  int lc = m.AddVertex(s.p + n * s.radii.core, s.color);
  int rc = m.AddVertex(s.p - n * s.radii.core, s.color);
  int le = m.AddVertex(s.p + n * s.radii.core + outward * feather, clear);
  int re = m.AddVertex(s.p - n * s.radii.core + outward * feather, clear);
  m.AddQuad(lc, le, re, rc);
  int lo = m.AddVertex(s.p + n * s.radii.outer, clear);
  int ro = m.AddVertex(s.p - n * s.radii.outer, clear);
  m.AddTriangle(lc, lo, le);
  m.AddTriangle(rc, re, ro);
}

void AddStroke(Mesh& m, const std::vector<StrokePoint>& pts, bool closed, LineCap cap, float feather) {
  size_t n = pts.size();
  if (n == 0) return;
  if (n == 1) {
    if (cap == LineCap::kRound) AddArc(m, pts[0], {1, 0}, {1, 0}, 2 * kPi, feather);
    return;
  }
  size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) AddSegment(m, pts[i], pts[(i + 1) % n], feather);
  auto dir = [&](size_t from) { return Normalized(pts[(from + 1) % n].p - pts[from].p); };
  if (closed) {
    for (size_t i = 0; i < n; ++i) AddJoin(m, pts[i], dir((i + n - 1) % n), dir(i), feather);
    return;
  }
  for (size_t i = 1; i + 1 < n; ++i) AddJoin(m, pts[i], dir(i - 1), dir(i), feather);
  Vec2 dStart = dir(0), dEnd = dir(n - 2);
  if (cap == LineCap::kRound) {
    AddArc(m, pts[0], LeftNormal(dStart), LeftNormal(dStart) * -1.0f, kPi, feather);
    AddArc(m, pts[n - 1], LeftNormal(dEnd) * -1.0f, LeftNormal(dEnd), kPi, feather);
  } else {
    AddButtCap(m, pts[0], dStart * -1.0f, feather);
    AddButtCap(m, pts[n - 1], dEnd, feather);
  }
}

// Drops points that repeat the previous one (and a closing point that repeats the first).
std::vector<int> DistinctIndices(std::span<const Vec2> points, bool closed) {
  std::vector<int> kept;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) continue;
    if (!kept.empty() && Distance(points[i], points[kept.back()]) < kSamePointPx) continue;
    kept.push_back(static_cast<int>(i));
  }
  if (closed)
    while (kept.size() > 1 && Distance(points[kept.back()], points[kept.front()]) < kSamePointPx)
      kept.pop_back();
  return kept;
}

float SignedArea(std::span<const Vec2> points, const std::vector<int>& idx) {
  float area = 0;
  for (size_t i = 0; i < idx.size(); ++i) area += Cross(points[idx[i]], points[idx[(i + 1) % idx.size()]]);
  return area * 0.5f;
}

// The fringe ring outside a filled outline; `base` are the fill's vertex indices in outline order
// with a positive signed area (interior on the left of each edge).
void AddFillFringe(Mesh& m, const std::vector<Vec2>& outline, const std::vector<int>& base, Color color,
                   float feather) {
  size_t n = outline.size();
  if (feather <= 0 || n < 3) return;
  std::vector<int> outer(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 dIn = Normalized(outline[i] - outline[(i + n - 1) % n]);
    Vec2 dOut = Normalized(outline[(i + 1) % n] - outline[i]);
    Vec2 nIn{dIn.y, -dIn.x}, nOut{dOut.y, -dOut.x};  // outward
    Vec2 mid = nIn + nOut;
    Vec2 miter = mid.SquaredLength() > 1e-8f ? Normalized(mid) : nIn;
    float scale = std::min(1.0f / std::max(Dot(miter, nIn), 1e-3f), 3.0f);
    outer[i] = m.AddVertex(outline[i] + miter * (feather * scale), Transparent(color));
  }
  for (size_t i = 0; i < n; ++i) m.AddQuad(base[i], base[(i + 1) % n], outer[(i + 1) % n], outer[i]);
}

void AddFill(Mesh& m, std::span<const Vec2> points, Color color, float feather, bool convex) {
  std::vector<int> idx = DistinctIndices(points, true);
  if (idx.size() < 3) return;
  float area = SignedArea(points, idx);
  if (area == 0 || !std::isfinite(area)) return;
  if (area < 0) std::reverse(idx.begin(), idx.end());
  std::vector<Vec2> outline;
  outline.reserve(idx.size());
  for (int i : idx) outline.push_back(points[i]);
  int first = static_cast<int>(m.vertices.size());
  std::vector<int> base;
  for (Vec2 p : outline) base.push_back(m.AddVertex(p, color));
  if (convex) {
    for (size_t k = 1; k + 1 < outline.size(); ++k)
      m.AddTriangle(first, first + static_cast<int>(k), first + static_cast<int>(k) + 1);
  } else {
    for (int k : TriangulatePolygon(outline)) m.indices.push_back(first + k);
  }
  AddFillFringe(m, outline, base, color, feather);
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

int ArcSegments(float radiusPx, float angle) {
  constexpr float kChordError = 0.2f;
  if (!(radiusPx > kChordError) || !(angle > 0)) return 1;
  float step = 2 * std::acos(1 - kChordError / radiusPx);
  int segments = static_cast<int>(std::ceil(angle / step));
  return std::clamp(segments, 1, 512);
}

std::vector<Vec2> CirclePoints(Vec2 centre, float radius, int segments) {
  segments = std::max(segments, 3);
  std::vector<Vec2> out;
  out.reserve(segments);
  for (int k = 0; k < segments; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / segments;
    out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return out;
}

std::vector<Vec2> RoundedBoxPoints(Vec2 centre, Vec2 size, float cornerRadius, int segmentsPerCorner) {
  Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
  float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  if (r <= 0 || segmentsPerCorner < 1)
    return {{centre.x + half.x, centre.y - half.y},
            {centre.x + half.x, centre.y + half.y},
            {centre.x - half.x, centre.y + half.y},
            {centre.x - half.x, centre.y - half.y}};
  const Vec2 corners[4] = {{half.x - r, -(half.y - r)},
                           {half.x - r, half.y - r},
                           {-(half.x - r), half.y - r},
                           {-(half.x - r), -(half.y - r)}};
  std::vector<Vec2> out;
  out.reserve(4 * (segmentsPerCorner + 1));
  for (int c = 0; c < 4; ++c) {
    float start = -kPi * 0.5f + kPi * 0.5f * c;
    for (int k = 0; k <= segmentsPerCorner; ++k) {
      float a = start + kPi * 0.5f * static_cast<float>(k) / segmentsPerCorner;
      out.push_back(centre + corners[c] + Vec2{std::cos(a), std::sin(a)} * r);
    }
  }
  return out;
}

std::vector<int> TriangulatePolygon(std::span<const Vec2> points) {
  std::vector<int> idx = DistinctIndices(points, true);
  std::vector<int> out;
  if (idx.size() < 3) return out;
  float area = SignedArea(points, idx);
  if (area == 0 || !std::isfinite(area)) return out;
  if (area < 0) std::reverse(idx.begin(), idx.end());
  auto corner = [&](size_t i, size_t n) {
    Vec2 a = points[idx[(i + n - 1) % n]], b = points[idx[i]], c = points[idx[(i + 1) % n]];
    return Cross(b - a, c - b);
  };
  while (idx.size() > 3) {
    size_t n = idx.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      if (corner(i, n) <= 0) continue;  // reflex or flat
      int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
      Vec2 a = points[ia], b = points[ib], c = points[ic];
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        Vec2 p = points[idx[j]];
        if (idx[j] == ia || idx[j] == ib || idx[j] == ic || p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (clipped) continue;
    // No ear: drop a flat corner if there is one, otherwise the outline crosses itself and a
    // fan is the best we can do.
    size_t flattest = 0;
    float best = INFINITY;
    for (size_t i = 0; i < n; ++i) {
      float len = Distance(points[idx[i]], points[idx[(i + n - 1) % n]]) *
                  Distance(points[idx[i]], points[idx[(i + 1) % n]]);
      float rel = std::fabs(corner(i, n)) / std::max(len, 1e-12f);
      if (rel < best) best = rel, flattest = i;
    }
    if (best < 1e-4f) {
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(flattest));
      continue;
    }
    for (size_t k = 1; k + 1 < n; ++k) out.insert(out.end(), {idx[0], idx[k], idx[k + 1]});
    return out;
  }
  if (corner(1, 3) > 0) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

void AddConvexFill(Mesh& mesh, std::span<const Vec2> points, Color color, float feather) {
  AddFill(mesh, points, color, feather, true);
}

void AddPolygonFill(Mesh& mesh, std::span<const Vec2> points, Color color, float feather) {
  AddFill(mesh, points, color, feather, false);
}

void AddPolyline(Mesh& mesh, std::span<const Vec2> points, float startWidth, float endWidth,
                 const ColorGradient& colors, LineCap cap, float feather) {
  std::vector<int> idx = DistinctIndices(points, false);
  if (idx.empty()) return;
  // Width and colour follow the length along the original points, repeats included.
  std::vector<float> along(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i) {
    float step = Distance(points[i], points[i - 1]);
    along[i] = along[i - 1] + (std::isfinite(step) ? step : 0.0f);
  }
  float total = along.back();
  std::vector<StrokePoint> pts;
  pts.reserve(idx.size());
  for (size_t k = 0; k < idx.size(); ++k) {
    float t = total > 0 ? along[idx[k]] / total : 0.0f;
    if (k + 1 == idx.size() && idx.size() > 1) t = 1.0f;
    pts.push_back(MakeStrokePoint(points[idx[k]], LerpF(startWidth, endWidth, t), colors.At(t), feather));
  }
  AddStroke(mesh, pts, false, cap, feather);
}

void AddClosedOutline(Mesh& mesh, std::span<const Vec2> points, float width, Color color, float feather) {
  std::vector<int> idx = DistinctIndices(points, true);
  if (idx.size() < 2) return;
  std::vector<StrokePoint> pts;
  for (int i : idx) pts.push_back(MakeStrokePoint(points[i], width, color, feather));
  AddStroke(mesh, pts, idx.size() > 2, LineCap::kRound, feather);
}

void AddDashedOutline(Mesh& mesh, std::span<const Vec2> points, float width, float dash, float gap,
                      Color color, float feather) {
  std::vector<int> idx = DistinctIndices(points, true);
  if (idx.size() < 2 || dash <= 0) return;
  if (gap <= 0) return AddClosedOutline(mesh, points, width, color, feather);
  std::vector<Vec2> loop;
  for (int i : idx) loop.push_back(points[i]);
  loop.push_back(loop.front());
  float perimeter = 0;
  for (size_t i = 1; i < loop.size(); ++i) perimeter += Distance(loop[i], loop[i - 1]);
  // A whole number of dash periods round the loop, so the seam looks like every other gap.
  float period = dash + gap;
  float count = std::max(1.0f, std::round(perimeter / period));
  float stretch = perimeter / (count * period);
  float dashLen = dash * stretch, periodLen = period * stretch;
  // Round caps add half a width at each end of a dash.
  float trim = std::min(width * 0.5f, dashLen * 0.5f);
  ColorGradient flat{color, color};
  std::vector<Vec2> piece;
  size_t seg = 1;
  float segStart = 0;  // length along the loop at loop[seg - 1]
  auto pointAt = [&](float s) {
    while (seg + 1 < loop.size() && segStart + Distance(loop[seg], loop[seg - 1]) < s) {
      segStart += Distance(loop[seg], loop[seg - 1]);
      ++seg;
    }
    float len = Distance(loop[seg], loop[seg - 1]);
    float t = len > 0 ? Clamp01((s - segStart) / len) : 0.0f;
    return loop[seg - 1] + (loop[seg] - loop[seg - 1]) * t;
  };
  for (int k = 0; k < static_cast<int>(count); ++k) {
    float s0 = k * periodLen + trim, s1 = k * periodLen + dashLen - trim;
    piece.clear();
    piece.push_back(pointAt(s0));
    // Corners inside the dash keep the dash on the outline.
    size_t firstSeg = seg;
    float cursor = segStart;
    for (size_t j = firstSeg; j + 1 < loop.size(); ++j) {
      cursor += Distance(loop[j], loop[j - 1]);
      if (cursor >= s1) break;
      piece.push_back(loop[j]);
    }
    piece.push_back(pointAt(s1));
    AddPolyline(mesh, piece, width, width, flat, LineCap::kRound, feather);
  }
}

}  // namespace ps
