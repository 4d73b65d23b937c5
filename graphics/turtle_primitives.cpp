/*
 * Carries out the turtle primitives, from taking their inputs off the operand stack to changing or
 * reporting on turtles. DispatchTurtlePrimitive brings the area up to date and calls RunPrimitive,
 * which picks a worker by code or offers the code to the handlers of the other graphics
 * primitives. Workers convert their numbers before opening a redraw batch, so bad input leaves the
 * turtles untouched. Faults are recorded in gFault and acted on by the dispatcher after the worker
 * has returned.
 */
#include "graphics/turtle_primitives.h"

#include <cmath>

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/number_arith.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/logo_options.h"
#include "core/services/turtle_selection.h"
#include "graphics/box_primitives.h"
#include "graphics/graph_window.h"
#include "graphics/graphics_reset.h"
#include "graphics/image_primitives.h"
#include "graphics/logo_colour.h"
#include "graphics/pen_primitives.h"
#include "graphics/redraw_batch.h"
#include "graphics/screen_primitives.h"
#include "graphics/shape_primitives.h"
#include "graphics/step_dialog.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_making.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_text.h"
#include "graphics/mouse_primitives.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_boxes.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_selection.h"
#include "graphics/turtle_tell.h"

namespace tav {

namespace {

constexpr long double kRadiansPerDegree = 0.01745329252L;
constexpr long double kCoordinateLimit = 1.7e38L;
constexpr uint32_t kBasicWhite = kBasicColourValue + 15;

// A floating-point fault found inside a batch; the jump to the catch point waits until
// the dispatcher has closed the batch.
bool gFault = false;

// Returns false so that a check can end in `|| Fault()`. The error is set at once, while gFault
// merely asks the dispatcher for the jump later.
bool Fault() {
  SetError(kErrorFloatingPoint);
  gFault = true;
  return false;
}

// The value rounded to a 6-byte real, or false after a fault.
bool Rounded(long double v, long double& out) { return RoundToReal48(v, out) == 0 || Fault(); }

// A number for a distance or an angle: converted as it is.
bool Real48Of(const NumberRecord& n, long double& out) { return Rounded(n.AsReal(), out); }

// A number for a coordinate: a real is first clamped to the range of 6-byte reals.
bool CoordinateOf(const NumberRecord& n, long double& out) {
  long double v = n.AsReal();
  // Whole numbers are 32 bits wide and lie far inside the limit, so they skip the clamp. A
  // coordinate of 1e300 becomes 1.7e38 here, whereas the same number as a distance goes through
  // Real48Of and faults.
  if (!n.IsWhole() && !std::isnan(v)) v = std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
  return Rounded(v, out);
}

Value RealWord(long double v) { return NumberWord(NumberRecord::Real(v)); }

// After a pen-down move with the option on, the shown turtles that were not told are
// placed again, so that the composition draws them over the new lines.
void KeepOnTop(bool penDrew) {
  if (!LogoOptions.showTurtle || !penDrew) return;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    // A turtle counts as told when its mask shares a bit with TellMask. Those turtles were already
    // placed by the worker.
    if (IsShown(t) && !(SelectionMask(t) & TellMask())) PlaceTurtle(t);
  }
}

// ---- Motion -----------------------------------------------------------------------------

// With the option "stepping" on, the step dialog comes first; a stop chosen there leaves
// the error set, and nothing moves.
bool StepAllows(uint16_t code, const NumberRecord& n) {
  if (!LogoOptions.stepping) return true;
  ShowStep(n, code);
  return ErrorState.ErrorCode == 0;
}

void MoveTurtles(uint16_t code, NumberRecord n) {
  // The dialog comes before the sign change below, so it is given the number as the user typed it
  // for `back` too.
  if (!StepAllows(code, n)) return;
  if (code == kCodeBack) {
    // The lowest 32-bit integer has no positive counterpart: negating -2147483648 would overflow,
    // so it goes on as a real.
    if (n.IsWhole() && n.whole != INT32_MIN) n.whole = -n.whole;
    else n = NumberRecord::Real(-n.AsReal());
  }
  long double d;
  if (!Real48Of(n, d)) return;
  bool penDrew = false;
  BeginRedraw();
  ForEachToldTurtle(true, [&](Root& t) {
    InvalidateTurtle(t);
    long double a, c, s;
    // Headings run clockwise from straight up, so the sine moves x and the cosine moves y. At
    // heading 90 the sine rounds to exactly 1 while the cosine keeps a tiny remainder, because the
    // degree factor is cut short; setting it to 0 takes a move of 10 from (0, 0) to (10, 0)
    // exactly.
    if (!Rounded(TurtleHeading(t) * kRadiansPerDegree, a) || !Rounded(std::cos(a), c) || !Rounded(std::sin(a), s))
      return;
    // Moves along the axes stay exact.
    if (std::fabs(c) == 1.0L) s = 0.0L;
    else if (std::fabs(s) == 1.0L) c = 0.0L;
    long double x, y;
    if (!Rounded(TurtleX(t) + s * d, x) || !Rounded(TurtleY(t) + c * d, y)) return;
    if (GetU8(t, turtle::kPen) != kPenUp) penDrew = true;
    MoveWithPen(t, x, y);
    PlaceTurtle(t);
  });
  KeepOnTop(penDrew);
  FlushRedraw();
}

// `left`, `right` and `setheading`: the heading kept as it is, not reduced into 0..360.
void TurnTurtles(uint16_t code, const NumberRecord& n) {
  if (code != kCodeSetHeading && !StepAllows(code, n)) return;
  long double angle;
  if (!Real48Of(n, angle)) return;
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    // A turn redraws just the turtles whose kPhaseMode is 0. The others get the new heading
    // without being invalidated or placed.
    const bool followsHeading = GetU8(t, turtle::kPhaseMode) == 0;
    if (followsHeading) InvalidateTurtle(t);
    // Right 90 from 350 stores 440, and left 90 from 0 stores -90.
    long double h = code == kCodeSetHeading ? angle : code == kCodeLeft ? TurtleHeading(t) - angle : TurtleHeading(t) + angle;
    long double stored;
    if (Rounded(h, stored)) (void)SetReal48Field(t, turtle::kHeading, stored);
    if (followsHeading) PlaceTurtle(t);
  });
  FlushRedraw();
}

enum class Axes { kBoth, kX, kY };

void SetPositions(const NumberRecord& nx, const NumberRecord& ny, Axes axes) {
  long double x = 0, y = 0;
  // The unused number of a single-axis call is skipped, so it can neither fault nor matter.
  if (axes != Axes::kY && !CoordinateOf(nx, x)) return;
  if (axes != Axes::kX && !CoordinateOf(ny, y)) return;
  bool penDrew = false;
  BeginRedraw();
  ForEachToldTurtle(true, [&](Root& t) {
    InvalidateTurtle(t);
    if (GetU8(t, turtle::kPen) != kPenUp) penDrew = true;
    // The axis that was not given is read from each turtle in turn, so several told turtles keep
    // their own values on it.
    MoveWithPen(t, axes == Axes::kY ? TurtleX(t) : x, axes == Axes::kX ? TurtleY(t) : y);
    PlaceTurtle(t);
  });
  KeepOnTop(penDrew);
  FlushRedraw();
}

// Each turtle goes to the home position in its own record, drawing on the way if its pen is not
// up. The heading is left as it is.
void Home() {
  bool penDrew = false;
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    InvalidateTurtle(t);
    if (GetU8(t, turtle::kPen) != kPenUp) penDrew = true;
    MoveWithPen(t, GetReal48Field(t, turtle::kHomeX), GetReal48Field(t, turtle::kHomeY));
    PlaceTurtle(t);
  });
  KeepOnTop(penDrew);
  FlushRedraw();
}

// ---- Reporters ------------------------------------------------------------------------

Value ReportHeading() {
  Value t;
  if (!FirstActiveTurtle(&t)) return Value();
  return RealWord(NormaliseTurtleHeading(t));
}

Value ReportPosition(uint16_t code) {
  Value t;
  if (!FirstActiveTurtle(&t)) return Value();
  long double x = TurtleX(t), y = TurtleY(t);
  if (code == kCodeXcor) return RealWord(x);
  if (code == kCodeYcor) return RealWord(y);
  return MakeNumberPair(NumberRecord::Real(x), NumberRecord::Real(y));
}

Value Towards(Value input) {
  Root target(input);
  NumberRecord nx, ny;
  long double tx = 0, ty = 0;
  // GetNumberPair returns true on failure, so this branch handles an input that is not a pair of
  // numbers.
  if (GetNumberPair(target, nx, ny)) {
    // A word may name a turtle instead; otherwise the pair's error stands.
    const uint16_t pairError = ErrorState.ErrorCode;
    // The pair's error is put aside, number and datum, because the lookup starts from a cleared
    // error state. It is set again if the input names no turtle.
    Root pairDatum(ErrorState.ErrorDatum);
    Value named;
    ClearError();
    if (!IsWord(target) || !LookupTurtle(target, &named)) {
      SetError(pairError, pairDatum);
      return Value();
    }
    // The coordinates are copied out at once; `named` is not rooted and is not used again after
    // this.
    tx = TurtleX(named);
    ty = TurtleY(named);
  } else {
    tx = nx.AsReal();
    ty = ny.AsReal();
  }
  Value t;
  if (!FirstActiveTurtle(&t)) return Value();
  long double heading;
  if (HeadingOf(tx - TurtleX(t), ty - TurtleY(t), heading)) {
    Fault();
    return Value();
  }
  return RealWord(heading);
}

Value Shown() {
  Value t;
  if (!FirstActiveTurtle(&t)) return Value();
  return BooleanWord(IsShown(t));
}

Value GetWindow() {
  Value t;
  if (!FirstActiveTurtle(&t)) return Value();
  if (GetU8(t, turtle::kOwnRectState) == kOwnRectNone) return EmptyList;
  AreaRect own = OwnRect(t);
  // Left, top, width and height, the form ParseAreaRect accepts. The edges are inclusive and y
  // runs upwards, so left -50, top 50, right 49, bottom -49 report as -50 50 100 100, and giving
  // that list back to `window` yields the same rectangle while it fits in the area.
  PushOperand(IntegerWord(own.left));
  PushOperand(IntegerWord(own.top));
  PushOperand(IntegerWord(own.right - own.left + 1));
  PushOperand(IntegerWord(own.top - own.bottom + 1));
  return MakeList(4);
}

// ---- Edges ------------------------------------------------------------------------------

// The own rectangle in turtle coordinates, or none for the empty list.
struct OwnRectangle {
  // Without an input `given` is false and the turtles keep the rectangles they have. `given`
  // together with `none` is the empty list, which takes the rectangles away.
  bool given = false;
  bool none = true;
  AreaRect rect;
};

void ReplaceOwnRect(Value t, const OwnRectangle& own) {
  // The old region goes first, while the state byte and handle still refer to it. Overwriting them
  // before this would leave the region in the handle table with nothing pointing to it.
  DropOwnClipRegion(t);
  SetU8(t, turtle::kOwnRectState, own.none ? kOwnRectNone : kOwnRectSet);
  SetAreaRect(t, turtle::kOwnRect, own.none ? AreaRect{} : own.rect);
  SetU16(t, turtle::kOwnClipRegion, 0);
}

void WindowOrWrap(uint16_t code, int inputs) {
  if (CheckInputCountDropping(inputs, 0, 1)) return;
  OwnRectangle own;
  if (inputs == 1) {
    Root list(PopOperand());
    if (CheckList(list)) return;
    own.given = true;
    if (!IsEmptyList(list)) {
      int left, top, right, bottom;
      if (!ParseAreaRect(left, top, right, bottom, list)) return;
      own.none = false;
      // ParseAreaRect answers in area pixels, y downwards; this turns them back into turtle
      // coordinates. Its results are clamped to the area, whose edges are 16-bit, so the
      // differences fit the record's fields.
      own.rect = {static_cast<int16_t>(left - Area.AreaCentreX), static_cast<int16_t>(Area.AreaCentreY - top),
                  static_cast<int16_t>(right - Area.AreaCentreX), static_cast<int16_t>(Area.AreaCentreY - bottom)};
    }
  }
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    uint8_t flags = GetU8(t, turtle::kFlags);
    if (code == kCodeWindow) {
      // Leaving wrap mode moves nothing, so without a new rectangle there is no redraw. An own
      // rectangle set earlier stays in force as the clip.
      SetU8(t, turtle::kFlags, flags & ~kFlagWrap);
      if (!own.given) return;
      InvalidateTurtle(t);
      ReplaceOwnRect(t, own);
      PlaceTurtle(t);
      return;
    }
    // The turtle already wraps and its bounds are not changing, so there is nothing to bring in or
    // redraw.
    if ((flags & kFlagWrap) && !own.given) return;
    InvalidateTurtle(t);
    SetU8(t, turtle::kFlags, flags | kFlagWrap);
    if (own.given) ReplaceOwnRect(t, own);
    // Must follow the flag and the rectangle: WrapPosition returns at once while the flag is
    // clear, and takes its bounds from the own rectangle.
    WrapPosition(t);
    PlaceTurtle(t);
  });
  FlushRedraw();
}

void Draw() {
  // Any other mask is refused before the reset begins, so a failing call changes nothing.
  if (TellMask() != 1) {
    SetError(kErrorTellInsideAsk);
    return;
  }
  ResetGraphics();
  BeginRedraw();
  // After the reset the head of the turtle list, if there is one, is made visible and placed.
  if (gTurtleRoots.turtleList) {
    SetU8(gTurtleRoots.turtleList, turtle::kShown, 1);
    PlaceTurtle(gTurtleRoots.turtleList);
  }
  FlushRedraw();
  // Done after the flush, outside the batch, and skipped when the background is white already.
  if (DrawingSettings.BackgroundColour != kBasicWhite) SetBackgroundColour(kBasicWhite);
}

// ---- The dispatcher ---------------------------------------------------------------------

Value RunPrimitive(uint16_t code, int inputs) {
  NumberRecord a, b;
  switch (code) {
    case kCodeForward:
    case kCodeBack:
      if (PopNumberInput(a)) MoveTurtles(code, a);
      return Value();
    case kCodeLeft:
    case kCodeRight:
    case kCodeSetHeading:
      if (PopNumberInput(a)) TurnTurtles(code, a);
      return Value();
    case kCodeSetPos: {
      Root pair(PopOperand());
      // The test is the reverse of the one around PopNumberInput: GetNumberPair returns true when
      // it fails.
      if (!GetNumberPair(pair, a, b)) SetPositions(a, b, Axes::kBoth);
      return Value();
    }
    case kCodeSetX:
      // The same number is passed for both coordinates; the axis argument decides which one is
      // read.
      if (PopNumberInput(a)) SetPositions(a, a, Axes::kX);
      return Value();
    case kCodeSetY:
      if (PopNumberInput(a)) SetPositions(a, a, Axes::kY);
      return Value();
    case kCodeSetXY:
      if (PopTwoNumbers(a, b)) SetPositions(a, b, Axes::kBoth);
      return Value();
    case kCodeHome: Home(); return Value();
    case kCodeHeading: return ReportHeading();
    case kCodePos:
    case kCodeXcor:
    case kCodeYcor: return ReportPosition(code);
    case kCodeTowards: return Towards(PopOperand());
    case kCodeWindow:
    case kCodeWrap: WindowOrWrap(code, inputs); return Value();
    case kCodeGetWindow: return GetWindow();
    case kCodeDraw: Draw(); return Value();
    case kCodeClearScreen: ClearScreen(); return Value();
    case kCodeClean:
      if (GraphWindow != nullptr) GraphWindow->ClearPaper();
      return Value();
    case kCodeShowTurtle: ShowTurtles(false); return Value();
    case kCodeHideTurtle: HideTurtles(false); return Value();
    case kCodeShownP: return Shown();
    case kCodeTell: TellTurtles(inputs, false); return Value();
    default: {
      Value result;
      // The handlers are asked in this order, and the first to return true has taken the code and
      // filled in `result`. The rest are then not called, so a code should belong to one handler.
      if (RunPenPrimitive(code, inputs, &result) || RunShapePrimitive(code, inputs, &result) ||
          RunImagePrimitive(code, inputs, &result) || RunScreenPrimitive(code, inputs, &result) ||
          RunTurtleMakingPrimitive(code, inputs, &result) || RunBoxPrimitive(code, inputs, &result) ||
          RunTurtleTextPrimitive(code, inputs, &result) || RunMousePrimitive(code, inputs, &result))
        return result;
      return UnknownPrimitive(code, inputs);
    }
  }
}

}  // namespace

Value DispatchTurtlePrimitive(uint16_t code, int inputCount) {
  // Comes first because the workers below measure against Area. If it fails, the primitive does
  // not run and its inputs are not taken here.
  RefreshAreaIfStale();
  if (ErrorState.ErrorCode) return Value();
  RenderChangedBoxes();
  gFault = false;
  Value result = RunPrimitive(code, inputCount);
  // Workers can return early on an error, so the batch is closed here for them as well. This and
  // clearing gFault both come before the jump, which leaves this function.
  RedrawBatch.BatchOpen = 0;
  if (gFault) {
    gFault = false;
    JumpToCatchPoint();
  }
  NameFailingPrimitive(code);
  return result;
}

void InstallTurtlePrimitives() { InstallGroupDispatcher(PrimitiveGroup::Turtle, DispatchTurtlePrimitive); }

}  // namespace tav
