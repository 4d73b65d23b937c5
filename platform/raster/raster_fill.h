#pragma once
// Flood fill areas: the pixels connected to a seed through their left, right, upper and
// lower neighbours that belong to the area, all inside the target's clip. The border type
// takes every pixel that is not of the colour value, the surface type every pixel that is.
// The area is found on the pixels as they are before anything is painted, with an explicit
// stack of row runs, so there is no limit to its size but memory.

#include <cstdint>
#include <vector>

#include "platform/raster/raster_target.h"

namespace tav {

enum FloodFillType : int { kFloodFillBorder = 0, kFloodFillSurface = 1 };

struct FillSpan {
  int y, x0, x1;  // pixels [x0, x1) of row y
};

// Empty when the seed lies outside the clip or is not part of the area. `value` is in the
// target's form (TargetValue); colour pixels are compared by their RGB.
std::vector<FillSpan> FloodArea(const RasterTarget& target, int x, int y, uint32_t value, int type);

}  // namespace tav
