#include "graphics/turtle_roots.h"

#include <cstring>

#include "core/heap/cell_layout.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/roots.h"

namespace tav {

TurtleRoots gTurtleRoots;

namespace {

// The template as a heap set up anew has it: phase 1, pen down in colour 0 and width 1,
// the first flag set, every other field zero (no shape: the turtle graphics loads the
// default shape into it when it starts).
Value MakeDefaultTurtle() {
  Value t = CleanIfNeeded(turtle::kSize, Chain::kCells);
  uint8_t* p = CellPtr(t);
  std::memset(p, 0, turtle::kSize);
  p[0] = kTagTurtle;
  p[turtle::kPhase] = 1;
  p[turtle::kPen] = 1;
  p[turtle::kPenColour] = 0;
  StoreCellBytes<uint16_t>(p + turtle::kPenWidth, 1);
  p[turtle::kFlags] = 1;
  return t;
}

const OwnRoots kTurtleOwnRoots = {&gTurtleRoots.turtleList, &gTurtleRoots.defaultTurtle, MakeDefaultTurtle};

}  // namespace

void RegisterTurtleRoots() { RegisterOwnRoots(&kTurtleOwnRoots); }
void UnregisterTurtleRoots() { RegisterOwnRoots(nullptr); }

Value CloneDefaultTurtle() {
  Value t = CleanIfNeeded(turtle::kSize, Chain::kCells);
  std::memcpy(CellPtr(t), CellPtr(gTurtleRoots.defaultTurtle), turtle::kSize);
  return t;
}

}  // namespace tav
