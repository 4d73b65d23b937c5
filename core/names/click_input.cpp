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
  if (!gCodeAreasCached) {
    unsigned variant = PrimitiveLanguage == NameLanguage::Lithuanian ? 1 : 0;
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
  long double px = x, py = y;
  if (gService != nullptr && gService->turtlePoint != nullptr) gService->turtlePoint(x, y, &px, &py);
  for (Value c = CodeAreaList(); c && ListNext(c); c = ListNext(ListNext(c))) {
    Value code = ListFirst(c);
    long double r[4];
    if (!IsNumber(code) || !AreaRectangle(ListFirst(ListNext(c)), r)) continue;
    if (r[0] <= px && px <= r[2] && r[1] <= py && py <= r[3]) return code;
  }
  return Value();
}

}  // namespace tav
