// The drawings of the props that move: the truck and the space car by clip (their named
// animations, drawn as real motion), and the rotating spikes.
#pragma once

#include <string>

#include "platform/render/painter.h"

namespace ps {

inline constexpr Color kPropOutline{40, 44, 56, 255};

// In the vehicle's local space; `facesLeft` mirrors the drawing for "CarLeft".
void PaintTruck(const Painter& p, const std::string& clip, float t, bool facesLeft);
void PaintSpaceCar(const Painter& p, const std::string& clip, float t, bool facesLeft);
void PaintSpikes(const Painter& p, float radius);

}  // namespace ps
