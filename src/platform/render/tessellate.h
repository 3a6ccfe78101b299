// Tessellation of flat shapes into triangles, in output pixels. Pure geometry: no renderer,
// so tests can inspect the triangles. A feather of f pixels adds a fringe of that width whose
// alpha falls from the shape's colour to 0 (anti-aliasing); 0 gives hard edges.
#pragma once

#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/render/draw.h"
#include "platform/render/renderer.h"

namespace ps {

inline constexpr float kFeatherPx = 1.0f;

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // three per triangle

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool Empty() const { return indices.empty(); }
  int AddVertex(Vec2 p, Color c, Vec2 uv = {}) {
    vertices.push_back({p, c, uv});
    return static_cast<int>(vertices.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  void AddQuad(int a, int b, int c, int d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
  }
  void Draw(Renderer& r, TextureId texture = 0) const {
    if (!Empty()) r.DrawTriangles(vertices, indices, texture);
  }
};

// Segments for an arc of `angle` radians at a radius of `radiusPx`, so that chords stay within
// a fifth of a pixel of the true arc. At least 1.
int ArcSegments(float radiusPx, float angle);
// Points of a circle (counter-clockwise in a y-up frame), `segments` of them.
std::vector<Vec2> CirclePoints(Vec2 centre, float radius, int segments);
// Outline of a box with rounded corners; the radius is clamped to half the smaller side.
std::vector<Vec2> RoundedBoxPoints(Vec2 centre, Vec2 size, float cornerRadius, int segmentsPerCorner);

// Ear clipping of a simple polygon of either winding; returns indices into `points`, three per
// triangle. Repeated and collinear points are tolerated; a self-crossing outline gets a fan.
std::vector<int> TriangulatePolygon(std::span<const Vec2> points);

void AddConvexFill(Mesh& mesh, std::span<const Vec2> points, Color color, float feather = kFeatherPx);
void AddPolygonFill(Mesh& mesh, std::span<const Vec2> points, Color color, float feather = kFeatherPx);
// Open polyline, width and colour interpolated by length from start to end, round joins.
void AddPolyline(Mesh& mesh, std::span<const Vec2> points, float startWidth, float endWidth,
                 const ColorGradient& colors, LineCap cap = LineCap::kRound, float feather = kFeatherPx);
// Closed outline of constant width and colour, round joins.
void AddClosedOutline(Mesh& mesh, std::span<const Vec2> points, float width, Color color,
                      float feather = kFeatherPx);
void AddDashedOutline(Mesh& mesh, std::span<const Vec2> points, float width, float dash, float gap,
                      Color color, float feather = kFeatherPx);

}  // namespace ps
