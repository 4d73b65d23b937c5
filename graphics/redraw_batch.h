#pragma once
// The redraw batch: how every change that shows on the drawing area reaches the window.
//
// Turtles are never drawn into the paper. A change opens a batch (BeginRedraw), marks the
// old rectangles of the turtles it touches dirty (InvalidateTurtle), changes them (and
// perhaps the paper), places them (PlaceTurtle: new phase and rectangle, dirty), and
// flushes (FlushRedraw): each dirty rectangle is copied from the paper into the 300 x 300
// composition buffer, the shown turtles that meet it are drawn over it in list order,
// and the buffer goes to the window.
//
// Invariants:
// - Dirty rectangles lie inside the area; merging keeps each within the composition
//   buffer (both sides below `MergeThreshold`, at most 300); a larger one is cut into
//   pieces of at most 255 x 255. The list never holds more than 8000: a rectangle that
//   finds it full is merged into the last one, which the flush composes piece by piece.
// - While a batch is open the operations that would open a second one only record
//   themselves in `DeferredOp` (a later deferral replaces an earlier one); the flush that
//   closes the batch runs it.
// - A batch may be closed without a flush by clearing `BatchOpen`; its rectangles are
//   dropped by the next BeginRedraw.
//
// Rectangles are area pixels with all four edges inclusive.

#include <cstdint>
#include <vector>

#include "core/heap/value.h"
#include "graphics/shape_blit.h"
#include "graphics/turtle_record.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

inline constexpr int kMaxDirtyRects = 8000;

enum DeferredOperation : uint8_t {
  kDeferNone = 0,
  kDeferShowTold = 1,
  kDeferHideTold = 2,
  kDeferShowAll = 3,
  kDeferHideAll = 4,
  kDeferRelayout = 5,
  kDeferRedrawArea = 6,
  kDeferBoxRender = 7,
  kDeferBoxShow = 8,
  kDeferMessage = 9,
};

// The state of the redraw batch, one record that this unit keeps and a test sets back
// whole (`RedrawBatch = RedrawBatchState{}`).
struct RedrawBatchState {
  uint8_t BatchOpen = 0;
  uint16_t MergeThreshold = 128;
  uint8_t DeferredOp = kDeferNone;
  ByteString DeferredBoxName;
  // The drawing area changed size under the turtles: extents, wrap bounds and positions
  // must be brought up to date before the next turtle primitive, show, hide or clear.
  uint8_t AreaStale = 0;
};
extern RedrawBatchState RedrawBatch;

// The rectangles waiting in the open batch.
const std::vector<AreaRect>& DirtyRects();
uint16_t DirtyCount();

void BeginRedraw();
void InvalidateTurtle(Value turtle);
void PlaceTurtle(Value turtle);
void AddDirtyRect(AreaRect rect);
void FlushRedraw();

void ShowTurtles(bool all);
void HideTurtles(bool all);
void SetTurtlesVisible(bool show, bool all);
void SetTurtleVisible(Value turtle, bool show);
void RelayoutAll();
void RedrawWholeArea();
// Recomposes the turtles that meet the rectangle; the rectangle itself is not marked.
void MarkTurtlesIn(int left, int right, int top, int bottom);
void RefreshAreaIfStale();
void RelayoutTurtles();
bool RectsMeet(const AreaRect& a, const AreaRect& b);
// Records a message to send once the open batch is flushed (sent at once without one).
void DeferMessage(LogoWindow* window, uint32_t code, intptr_t wParam, intptr_t lParam);

// Tints. A tinted turtle (flags bit 1) shows the pixels of its shape colour (flags bits
// 2-5) in its pen colour; no tint otherwise.
PhaseTint TurtleTint(Value turtle);
// The tinted bitmap kept in the turtle's tint cache for the phase (from 1), 0 for none.
uint16_t CachedTint(Value turtle, int phase);
// Keeps the tinted bitmap drawn for the phase in the cache (deleting a different one that
// was there), or deletes it when the turtle has no cache.
void KeepTinted(Value turtle, int phase, uint16_t tinted);

// The number of phases of a shape; 0 for none, the empty image or anything else.
int ShapePhaseCount(Value shape);
// The heading brought into 0 <= h < 360 and written back into the turtle.
long double NormaliseTurtleHeading(Value turtle);

}  // namespace tav
