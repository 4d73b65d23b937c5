/*
 * Holds the last mouse events for a reader and tells which numbered code area lies under a point.
 * RecordMouseEvent merges each new event into two slots, and TakeMouseEvent hands them out oldest
 * first. CodeAreaAt turns a position into turtle coordinates when a service is installed, then
 * walks the property list that CodeAreaList looks up once and keeps until ClearCodeAreaCache.
 * InitCodeAreas must register that kept list as a root before it is used.
 */
#include "core/names/click_input.h"

#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"

namespace tav {

MouseClickQueueState MouseClickQueue;

namespace {

const ClickAreaService* gService = nullptr;

Value gCodeAreas;  // the cached property list; a root
bool gCodeAreasCached = false;

Value CodeAreaList() {
  // The flag is separate from the value because null is also a valid answer: a missing record or
  // an absent property list is remembered too, not looked up at each call.
  if (!gCodeAreasCached) {
    unsigned variant = Keywords.PrimitiveLanguage == NameLanguage::Lithuanian ? 1 : 0;
    Value record = PrimitiveNameRecord(kCodeCodeArea, variant);
    gCodeAreas = record ? GetRef(record, name_record::kProperties) : Value();
    gCodeAreasCached = true;
  }
  return gCodeAreas;
}

bool Coordinate(Value v, long double* out) {
  NumberRecord n;
  if (!IsWord(v) || !WordToNumber(v, n)) return false;
  *out = n.AsReal();
  return true;
}

// The rectangle [x1 y1 x2 y2] of an area; false for a value of another shape.
bool AreaRectangle(Value list, long double r[4]) {
  if (!IsNonEmptyList(list)) return false;
  int i = 0;
  for (Value c = list; c; c = ListNext(c)) {
    // The count is tested before the write, so a fifth element is refused before it could land
    // past r[3]. Three elements leave i at 3 and fail at the end.
    if (i == 4 || !Coordinate(ListFirst(c), &r[i])) return false;
    ++i;
  }
  return i == 4;
}

}  // namespace

bool TakeMouseEvent(MouseEvent* event) {
  if (MouseClickQueue.count == 0) return false;
  *event = MouseClickQueue.slots[0];
  MouseClickQueue.slots[0] = MouseClickQueue.slots[1];
  --MouseClickQueue.count;
  return true;
}

void ClearMouseEvents() { MouseClickQueue.count = 0; }

void RecordMouseEvent(uint8_t kind, int16_t x, int16_t y) {
  MouseClickQueueState& q = MouseClickQueue;
  const MouseEvent event{kind, x, y};
  // With fewer than two events queued a slot may hold an old event; the branches below read only
  // the slots that `count` covers.
  const uint8_t k1 = q.slots[0].kind, k2 = q.slots[1].kind;
  enum { kIgnore, kSlot1, kSlot2, kShift, kOnly } action = kIgnore;
  if (q.count == 0) {
    action = kOnly;
  } else if (q.count == 1) {
    if (k1 == kMouseReleased) {
      action = kind == kMouseMoved ? kIgnore : kind == kMouseReleased ? kSlot1 : kSlot2;
    } else {
      action = kind == kMousePressed ? kSlot1 : kSlot2;
    }
  } else {
    switch (kind) {
      case kMousePressed:
        // With press and release queued, a new press shifts the queue to release, press. After two
        // moves it starts the queue afresh.
        action = k2 == kMouseReleased ? kShift : k1 != kMouseReleased ? kOnly : kSlot2;
        break;
      case kMouseMoved:
        action = (k1 == kMouseReleased || k2 == kMouseReleased) ? kIgnore : k1 == kMousePressed ? kSlot2 : kShift;
        break;
      case kMouseReleased:
        // With press and move queued, the release overwrites the move, which leaves press,
        // release.
        if (k1 == kMousePressed) action = kSlot2;
        else if (k1 == kMouseMoved) action = k2 == kMouseReleased ? kSlot2 : kShift;
        else if (k1 == kMouseReleased) action = kOnly;
        else action = k2 == kMouseReleased ? kOnly : kShift;
        break;
      default:  // a box changed
        if (k1 == kMouseMoved || k1 == kMouseBoxChanged) action = kShift;
        else if (k2 == kMouseReleased) action = kOnly;
        else if (k1 == kMouseReleased && k2 == kMousePressed) action = kIgnore;
        else action = kSlot2;
        break;
    }
  }
  switch (action) {
    case kIgnore: return;
    case kOnly:
      q.count = 1;
      q.slots[0] = event;
      return;
    case kSlot1: q.slots[0] = event; return;
    case kSlot2:
      q.count = 2;
      q.slots[1] = event;
      return;
    // Chosen only with two events queued, so `count` is already 2.
    case kShift:
      q.slots[0] = q.slots[1];
      q.slots[1] = event;
      return;
  }
}

void InstallClickAreaService(const ClickAreaService* service) { gService = service; }

void ClearPressedState() {
  if (gService != nullptr && gService->clearPressedState != nullptr) gService->clearPressedState();
}

void InitCodeAreas() {
  gCodeAreas = Value();
  gCodeAreasCached = false;
  PushRoot(&gCodeAreas);
}

void ClearCodeAreaCache() {
  gCodeAreas = Value();
  gCodeAreasCached = false;
}

Value CodeAreaAt(int16_t x, int16_t y) {
  // Without a service the area position itself serves as the point.
  long double px = x, py = y;
  if (gService != nullptr && gService->turtlePoint != nullptr) gService->turtlePoint(x, y, &px, &py);
  // Steps over number and rectangle together; a last element without a partner ends the walk.
  for (Value c = CodeAreaList(); c && ListNext(c); c = ListNext(ListNext(c))) {
    Value code = ListFirst(c);
    long double r[4];
    if (!IsNumber(code) || !AreaRectangle(ListFirst(ListNext(c)), r)) continue;
    // Corners must be in ascending order: [0 0 10 10] holds the point 10 0, while [10 0 0 10]
    // holds nothing, since no x is both at least 10 and at most 0.
    if (r[0] <= px && px <= r[2] && r[1] <= py && py <= r[3]) return code;
  }
  return Value();
}

}  // namespace tav
