#pragma once
// The drawing area's geometry as the turtles see it, apart from the motions that keep it
// up to date (graphics/turtle_motion.h, where it lives), so that the graphics window can
// read its centre without the turtles' unit.

#include <cstdint>

namespace tav {

// The drawing area's geometry, one record that only ComputeAreaExtents and
// ComputeWrapBounds set: the area's edges and centre in area pixels, and the turtle
// coordinates of its edges with the spans between them.
struct AreaGeometry {
  int16_t AreaLeft = 0, AreaTop = 0, AreaRight = 0, AreaBottom = 0;
  int16_t AreaCentreX = 0, AreaCentreY = 0;
  long double XMin = 0, XMax = 0, YMin = 0, YMax = 0, XSpan = 0, YSpan = 0;
};
extern AreaGeometry Area;

}  // namespace tav
