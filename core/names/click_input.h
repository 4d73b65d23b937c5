#pragma once
// What `readkey` and `key?` see of the graphics window: the queue of mouse events the
// window records (at most two, the older first), and the code areas, rectangles of the
// drawing area that a program names by number in the property list of the keyword
// `codearea` (pairs of a number and a list [x1 y1 x2 y2] in turtle coordinates).
//
// The looked-up property list is cached. Every change of a property list clears the
// cache, so a lookup never sees a list that is no longer the keyword's.
//
// The graphics window installs its service (the turtle coordinates of an area position,
// its pressed state). Until then no event is ever queued, and area positions are taken
// as turtle coordinates.

#include <array>
#include <cstdint>

#include "core/heap/value.h"

namespace tav {

enum MouseEventKind : uint8_t {
  kMousePressed = 0,
  kMouseMoved = 1,  // with the button down
  kMouseReleased = 2,
  kMouseBoxChanged = 3,  // a box value was changed with the mouse
};

struct MouseEvent {
  uint8_t kind = kMousePressed;
  int16_t x = 0;  // area pixels
  int16_t y = 0;
};

struct MouseClickQueueState {
  std::array<MouseEvent, 2> slots{};
  uint8_t count = 0;
};
extern MouseClickQueueState MouseClickQueue;

// Takes the oldest event off the queue; false when it is empty.
bool TakeMouseEvent(MouseEvent* event);
void ClearMouseEvents();
// The graphics window queues an event: with two queued the three are merged so that a
// reader who comes late still sees the press and the release of the last click, and
// moves after a release are dropped.
void RecordMouseEvent(uint8_t kind, int16_t x, int16_t y);

struct ClickAreaService {
  // The turtle coordinates (x right, y up from the centre of the drawing area) of an
  // area position.
  void (*turtlePoint)(int16_t x, int16_t y, long double* turtleX, long double* turtleY);
  // Forgets that the left button is down over the drawing area.
  void (*clearPressedState)();
};

// Null takes the service away again.
void InstallClickAreaService(const ClickAreaService* service);
void ClearPressedState();

// Registers the cache as a root; unit start.
void InitCodeAreas();
void ClearCodeAreaCache();
// The code of the first code area that holds the area position (bounds included), or
// null when none does. Allocates nothing.
Value CodeAreaAt(int16_t x, int16_t y);

}  // namespace tav
