/*
 * Finds which part of a slider lies under the mouse and turns presses and drags into new values of
 * the slider's variable. BoxHitTest comes first: it records the pressed part and the grip on the
 * knob, which SliderStep and SliderDrag then rely on. SliderStep tests the position again at each
 * repeat, while SliderDrag converts the knob's place into a value. This state is shared by all
 * sliders, so only one can be operated at a time.
 */
#include "graphics/slider_boxes.h"

#include <algorithm>

#include "core/data/numbers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "graphics/box_render.h"
#include "graphics/turtle_boxes.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"

namespace tav {
namespace {

constexpr int kQuickSteps = 10;
constexpr int kBigStepDivisor = 20;

// Where the knob was gripped, measured from its top left corner, so that a drag does not make it
// jump to the pointer.
int gGrabX = 0, gGrabY = 0;
int gRepeats = 0;
int gPressedPart = kPartNone;

// The knob is treated as square: one side serves both directions. Without a knob bitmap the side
// comes from the box's cell size.
int KnobSide(Value t) {
  const Bitmap* knob = IsVerticalSlider(t) ? VerticalKnob() : HorizontalKnob();
  if (knob) return knob->width();
  return IsVerticalSlider(t) ? 2 * BoxMetrics().BoxCellWidth - 1 : BoxMetrics().BoxCellHeight;
}

bool Inside(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The variable of the slider, when it is marked as shown and has a value.
Value SliderRecord(Value t) {
  Value record = LookupName(NameStore.NameTree, TurtleName(t));
  if (!record || !(GetU8(record, name_record::kFlags) & kNameShownInBox)) return Value();
  if (!GetRef(record, name_record::kValue)) return Value();
  return record;
}

}  // namespace

Value BoxHitTest(int x, int y, int* part) {
  // Passing kPartNone announces a new press; any other part continues the current one.
  if (*part == kPartNone) gRepeats = 0;
  Value result;
  int verdict = kPartNone;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    if (!IsShown(t)) continue;
    const AreaRect r = ScreenRect(t);
    if (r.IsEmpty() || !Inside(x, r.left, r.right) || !Inside(y, r.top, r.bottom)) continue;
    // The walk goes on to the end of the list, so later turtles win; one that is not a slider
    // hides the sliders found before it.
    if (!IsBox(t) || !IsSliderBox(t)) {
      result = Value();
      verdict = kPartNone;
      continue;
    }
    const int s = KnobSide(t);
    const int kx = r.left + KnobX(t), ky = r.top + KnobY(t);
    int hit = kPartNone;
    if (Inside(x, kx, kx + s) && Inside(y, ky, ky + s)) {
      hit = kPartKnob;
      gGrabX = x - kx;
      gGrabY = y - ky;
    } else if (!IsVerticalSlider(t)) {
      const bool title = KnobY(t) > 2;
      if (title && y <= r.top + BoxMetrics().BoxTitleHeight) hit = kPartTitle;
      else if (Inside(x, r.left + 2, kx) && Inside(y, ky, ky + s)) hit = kPartBefore;
      else if (Inside(x, kx + s, r.right - 2) && Inside(y, ky, ky + s)) hit = kPartAfter;
    } else {
      if (Inside(y, r.top + 2, ky) && Inside(x, kx, kx + s)) hit = kPartBefore;
      else if (Inside(y, ky + s, r.bottom - 2) && Inside(x, kx, r.right - 2)) hit = kPartAfter;
    }
    if (hit != kPartNone) {
      result = t;
      verdict = hit;
    }
  }
  *part = verdict;
  // The pressed part is fixed only while no step has been counted, so later tests cannot replace
  // it.
  if (gRepeats == 0) gPressedPart = verdict;
  return result;
}

bool SliderStep(Value turtleValue, int x, int y) {
  Root turtle(turtleValue);
  int part = gPressedPart == kPartNone ? kPartBefore : gPressedPart;
  Value hit = BoxHitTest(x, y, &part);
  if (hit != turtle.get() || part != gPressedPart) {
    // Off the pressed part the quick steps start over. The count is 1, not 0, so that BoxHitTest
    // keeps the pressed part for when the pointer returns.
    gRepeats = 1;
    return false;
  }
  Root record(SliderRecord(turtle));
  const int from = BoxFrom(turtle), to = BoxTo(turtle);
  if (!record.get() || from == to) return false;
  int32_t v = 0;
  // A value that is no number starts one short of the end being approached, so the step lands on
  // that end.
  if (!SliderValue(GetRef(record, name_record::kValue), &v)) v = part == kPartAfter ? to - 1 : from + 1;
  int step = 1;
  // Steps are 1 until the count reaches 10; then a range of 0 to 100 moves by 100 / 20 + 1 = 6.
  if (gRepeats < kQuickSteps) ++gRepeats;
  else step = (to - from) / kBigStepDivisor + 1;
  const int64_t moved = static_cast<int64_t>(v) + (part == kPartAfter ? step : -step);
  const int32_t next = static_cast<int32_t>(std::clamp<int64_t>(moved, from, to));
  if (next == v) return false;
  SetBoxVariableValue(TurtleName(turtle), IntegerWord(next));
  return true;
}

// Answers 0 when the slider cannot be dragged, 1 when the value stays as it is, and 2 when it was
// changed.
int SliderDrag(Value turtleValue, int x, int y) {
  Root turtle(turtleValue);
  Root record(SliderRecord(turtle));
  const int from = BoxFrom(turtle), to = BoxTo(turtle);
  if (!record.get() || from == to) return 0;
  const AreaRect r = ScreenRect(turtle);
  const int s = KnobSide(turtle);
  int lo, hi, knob;
  if (!IsVerticalSlider(turtle)) {
    lo = r.left + 2;
    hi = r.right - (s + 2);
    knob = x - gGrabX;
  } else {
    lo = r.top + 2;
    hi = r.bottom - (s + 2);
    knob = y - gGrabY;
  }
  // Without room to travel, the clamp and the division below would have no valid range.
  if (hi <= lo) return 0;
  knob = std::clamp(knob, lo, hi);
  if (!IsShown(turtle) || !Inside(x, r.left, r.right) || !Inside(y, r.top, r.bottom)) return 1;
  // The + 1 gives each value an equal share of the way. For 0 to 100 over 200 pixels, 50 pixels
  // give 50 * 101 / 200 = 25; the far end gives 101, which the clamp brings back to 100.
  const int64_t raw = static_cast<int64_t>(knob - lo) * (to - from + 1) / (hi - lo) + from;
  const int32_t value = static_cast<int32_t>(std::clamp<int64_t>(raw, from, to));
  int32_t current = 0;
  if (SliderValue(GetRef(record, name_record::kValue), &current) && current == value) return 1;
  SetBoxVariableValue(TurtleName(turtle), IntegerWord(value));
  return 2;
}

}  // namespace tav
