// A decoded picture in memory: RGBA8, row-major, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace ps {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

}  // namespace ps
