/*
 * Answers the primitives that read the mouse, compare turtle rectangles and take a typed line at a
 * turtle. RunMousePrimitive picks the handler by code and hands on its value; a handler that
 * refuses an input returns a null value. Rectangles are compared in area pixels, with y growing
 * downwards, and are turned into turtle coordinates, with y growing upwards from the centre, only
 * when a list is built. Lists are made by pushing the items in order and letting MakeList gather
 * the last n.
 */
#include "graphics/mouse_primitives.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_inputs.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/primitive_name_records.h"
#include "core/data/image_words.h"
#include "core/syntax/reader.h"
#include "core/texts/program_fonts.h"
#include "frame/input_turtle_dialog.h"
#include "graphics/logo_colour.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_text.h"
#include "platform/font_table.h"
#include "platform/metrics.h"
#include "graphics/graph_mouse.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/mouse_cursors.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_tell.h"

namespace tav {

namespace {

constexpr int kSaneExtent = 32766;

bool Visible(Value turtle) { return IsShown(turtle) && ShapePhaseCount(GetRef(turtle, turtle::kShape)) > 0; }

AreaRect PositionPixel(Value turtle) {
  const int16_t x = static_cast<int16_t>(AreaPixelX(TurtleX(turtle)));
  const int16_t y = static_cast<int16_t>(AreaPixelY(TurtleY(turtle)));
  return {x, y, x, y};
}

// The cast makes a reversed rectangle fail as well as an oversized one: with right 4 and left 5
// the difference -1 becomes 65535, far above the limit.
bool Sane(const AreaRect& r) {
  return static_cast<uint16_t>(r.right - r.left) <= kSaneExtent &&
         static_cast<uint16_t>(r.bottom - r.top) <= kSaneExtent;
}

// The rectangle the turtle occupies; `checkSane` also shrinks one that is not sane.
AreaRect Occupied(Value turtle, bool checkSane) {
  if (!Visible(turtle)) return PositionPixel(turtle);
  const AreaRect r = ScreenRect(turtle);
  if (checkSane && !Sane(r)) return PositionPixel(turtle);
  return r;
}

// Edges are inclusive: spans 0..10 and 10..20 meet on pixel 10, while 0..10 and 11..20 do not.
bool Meet(const AreaRect& a, const AreaRect& b) {
  return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

// The casts drop any fraction. MakeList takes only the two operands pushed here, so a caller may
// have items of its own waiting below them, as MouseState does.
Value PointList(long double x, long double y) {
  PushOperand(IntegerWord(static_cast<int32_t>(x)));
  PushOperand(IntegerWord(static_cast<int32_t>(y)));
  return MakeList(2);
}

// With the centre at (400, 300), a last mouse point of (410, 280) gives [10 20].
Value Mouse() { return PointList(GraphMouse.x - Area.AreaCentreX, Area.AreaCentreY - GraphMouse.y); }

Value MouseState() {
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  const int keys = (mods.testFlag(Qt::ControlModifier) ? 1 : 0) | (mods.testFlag(Qt::ShiftModifier) ? 2 : 0);
  int x = 0, y = 0;
  // Without a window or view the pointer stays at area pixel (0, 0). Otherwise the scroll position
  // turns a pixel of the view into one of the area.
  if (GraphWindow != nullptr && GraphWindow->View() != nullptr) {
    const QPoint client = GraphWindow->View()->mapFromGlobal(QCursor::pos());
    x = client.x() + GraphWindow->ScrollX();
    y = client.y() + GraphWindow->ScrollY();
  }
  PushOperand(IntegerWord(GraphMouse.buttons));
  PushOperand(IntegerWord(keys));
  PushOperand(PointList(x - Area.AreaCentreX, Area.AreaCentreY - y));
  return MakeList(3);
}

// A later match replaces an earlier one, so the walk must go on to the end of the turtle list: the
// last turtle there under the point wins.
Value Touched() {
  Value found;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    if (!Visible(t)) continue;
    const AreaRect r = ScreenRect(t);
    if (GraphMouse.x >= r.left && GraphMouse.x <= r.right && GraphMouse.y >= r.top && GraphMouse.y <= r.bottom)
      found = t;
  }
  return found ? MakeWord(TurtleName(found)) : EmptyList;
}

// A named turtle; error 31 with the name when there is none.
bool NamedTurtle(Value name, Value* turtle) {
  if (LookupTurtle(name, turtle)) return true;
  // An error that LookupTurtle has already set is kept; only a plain miss is reported here.
  if (!ErrorState.ErrorCode) SetError(kErrorNoSuchTurtle, name);
  return false;
}

// The one-pixel rectangle of a point [x y] in turtle coordinates.
bool PointRect(Value list, AreaRect* r) {
  NumberRecord nx, ny;
  if (GetNumberPair(list, nx, ny)) return false;  // true on error
  // The fraction is dropped before y is flipped: with the centre at (400, 300), [10.7 -5.2]
  // becomes x 410 and y 305.
  const long double x = std::trunc(nx.AsReal()) + Area.AreaCentreX, y = Area.AreaCentreY - std::trunc(ny.AsReal());
  // The test is negated so that a NaN, which fails every comparison, is refused too. The bound
  // keeps the int16_t casts below in range.
  if (!(std::fabs(x) <= INT16_MAX && std::fabs(y) <= INT16_MAX)) {
    SetError(kErrorBadInput, list);
    return false;
  }
  const int16_t px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
  *r = {px, py, px, py};
  return true;
}

// `inside?` and `outside?`: the object's rectangle against the last input's.
Value InsideOrOutside(int inputs, bool inside) {
  PrimitiveInputs in(inputs);
  if (CheckInputCount(inputs, 1, 2)) return Value();
  int l = 0, t = 0, r = 0, b = 0;
  if (!ParseAreaRect(l, t, r, b, in[inputs])) return Value();
  AreaRect object;
  if (inputs == 2) {
    Value first = in[1];
    if (IsList(first)) {
      if (!PointRect(first, &object)) return Value();
    } else {
      Value turtle;
      if (!NamedTurtle(first, &turtle)) return Value();
      object = Occupied(turtle, true);
    }
  } else {
    Value turtle;
    if (!FirstActiveTurtle(&turtle)) return BooleanWord(false);
    object = Occupied(turtle, true);
  }
  const AreaRect area{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                      static_cast<int16_t>(b)};
  // The two answers are not opposites. One shared pixel is enough for inside?, one edge sticking
  // out for outside?: against an area of 0..10 an object at 5..15 makes both true.
  if (inside) return BooleanWord(Meet(object, area));
  return BooleanWord(object.left < l || object.right > r || object.top < t || object.bottom > b);
}

Value ShapePos() {
  Value turtle;
  if (!FirstActiveTurtle(&turtle)) return Value();
  AreaRect r = ScreenRect(turtle);
  // A hidden turtle or a rectangle that is not sane is replaced by an empty one at the turtle's
  // position, right one less than left, so the sizes below come out as 0 and not 1. It is also
  // written back with SetScreenRect, so this query changes the turtle.
  if (!Visible(turtle) || !Sane(r)) {
    r = PositionPixel(turtle);
    r.right = static_cast<int16_t>(r.left - 1);
    r.bottom = static_cast<int16_t>(r.top - 1);
    SetScreenRect(turtle, r);
  }
  PushOperand(IntegerWord(r.left - Area.AreaCentreX));
  PushOperand(IntegerWord(Area.AreaCentreY - r.top));
  PushOperand(IntegerWord(r.right - r.left + 1));
  PushOperand(IntegerWord(r.bottom - r.top + 1));
  return MakeList(4);
}

// Whether the turtle is visible, not the reference and meets its rectangle.
bool Overlaps(Value turtle, const ByteString& reference, const AreaRect& rect) {
  // The name test keeps a turtle from overlapping itself. The reference may be hidden, and rect is
  // then just its position pixel, but a hidden candidate never overlaps.
  return Visible(turtle) && TurtleName(turtle) != reference && Meet(Occupied(turtle, false), rect);
}

Value OverlapP(Value input) {
  Root names(input);
  Value reference;
  if (!FirstActiveTurtle(&reference)) return BooleanWord(false);
  const ByteString name = TurtleName(reference);
  const AreaRect rect = Occupied(reference, false);
  if (IsWord(names)) {
    Value turtle;
    if (!NamedTurtle(names, &turtle)) return Value();
    return BooleanWord(Overlaps(turtle, name, rect));
  }
  // The search stops at the first hit, so an unknown name is reported only when no turtle before
  // it overlaps.
  for (Root rest(names.get()); !IsEmptyList(rest); rest = ListNext(rest)) {
    Value turtle;
    if (!NamedTurtle(ListFirst(rest), &turtle)) return Value();
    if (Overlaps(turtle, name, rect)) return BooleanWord(true);
  }
  return BooleanWord(false);
}

Value Overlapped(int inputs) {
  PrimitiveInputs in(inputs);
  if (CheckInputCount(inputs, 0, 1)) return Value();
  ByteString name;
  AreaRect rect;
  if (inputs == 0) {
    Value reference;
    if (!FirstActiveTurtle(&reference)) return EmptyList;
    name = TurtleName(reference);
    rect = Occupied(reference, false);
  } else if (IsList(in[1])) {
    if (!PointRect(in[1], &rect)) return Value();
  } else {
    Value reference;
    if (!NamedTurtle(in[1], &reference)) return Value();
    name = TurtleName(reference);
    rect = Occupied(reference, false);
  }
  int n = 0;
  // Names are pushed during the walk, so they come out in turtle list order. Making a word uses
  // the heap, so the current turtle is held in a Root.
  for (Root t(gTurtleRoots.turtleList); t.get(); t = NextTurtle(t)) {
    if (!Overlaps(t, name, rect)) continue;
    PushOperand(MakeWord(TurtleName(t)));
    ++n;
  }
  return MakeList(n);
}

// ---- readlistturtle ---------------------------------------------------------------------

constexpr int kDefaultBoxWidth = 50;
constexpr int kWidestBox = 2048;
constexpr uint16_t kTextLimit = 255;  // the text shown is at most 254 characters

uint32_t ScreenRgb(ColorRef rgb) { return (RedOf(rgb) << 16) | (GreenOf(rgb) << 8) | BlueOf(rgb); }

// The line typed into a box at the first told turtle, read as a list; the empty list
// when the user gives up. With nobody told the box stands at the centre of the drawing
// area in black on the window colour, and giving up reports that nobody is told.
Value ReadListTurtle(int inputs) {
  InputTurtleRequest request;
  request.width = kDefaultBoxWidth;
  // Inputs come off the operand stack last one first, so the width must be popped before the text.
  if (inputs >= 2) {
    request.width = PopIntegerInput(1, kWidestBox);
    if (ErrorState.ErrorCode) return Value();
  }
  if (inputs >= 1) {
    Root text(PopOperand());
    if (IsImage(text)) {
      SetError(kErrorBadWord, text);
      return Value();
    }
    request.text = ValueToTextLimited(text, kTextLimit);
  }
  QPoint area(Area.AreaCentreX, Area.AreaCentreY);
  Value turtle = ActiveTurtles();
  using namespace platform::metrics;
  request.textColour = SystemColour(kColourWindowText);
  request.background = SystemColour(kColourWindow);
  if (turtle) {
    area = QPoint(static_cast<int>(Area.AreaCentreX + RoundToEven(TurtleX(turtle))),
                  static_cast<int>(Area.AreaCentreY - RoundToEven(TurtleY(turtle))));
    request.textColour = ScreenRgb(ColourForDevice(TurtleColourValue(turtle, turtle::kPenColour, turtle::kPenRgb)));
    request.background = ScreenRgb(ColourForDevice(TurtleColourValue(turtle, turtle::kFillColour, turtle::kFillRgb)));
    // Text in its background's colour could not be read. The first line falls back to the window
    // colour; if the text has that colour too, the second takes the window text colour. White on
    // white, with a white window and black window text, ends on black.
    if (request.background == request.textColour) request.background = SystemColour(kColourWindow);
    if (request.background == request.textColour) request.background = SystemColour(kColourWindowText);
    const TurtleFont font = GetTurtleFont(turtle);
    if (!font.face.empty()) {
      LogFont description;
      description.faceName = font.face;
      description.weight = font.weight;
      description.italic = font.italic ? 1 : 0;
      description.charSet = ProgramFonts.ProgramCharset;
      QFont face = SubstituteFace(description);
      const int pixels = PointsToPixels(font.size);
      // QFont accepts only pixel sizes above zero; otherwise the face keeps the size it came with.
      if (pixels > 0) face.setPixelSize(pixels);
      request.font = face;
    }
  }
  request.centre = GraphWindow != nullptr ? GraphWindow->AreaToScreen(area) : area;
  ByteString line;
  if (!RunInputTurtleDialog(request, &line)) {
    if (!turtle) SetError(kErrorNobodyTold);
    return EmptyList;
  }
  // Clears any code left from before, so that the test after ParseText sees only errors of the
  // parse.
  ClearErrorCode();
  Root list(ParseText(line));
  if (ErrorState.ErrorCode) return Value();
  return list.get() ? list.get() : EmptyList;
}

}  // namespace

// True means only that the code belongs here. A handler that failed gives true as well, so an
// error shows in ErrorState and not in the return value.
bool RunMousePrimitive(uint16_t code, int inputCount, Value* result) {
  *result = Value();
  switch (code) {
    case kCodeMouse: *result = Mouse(); return true;
    case kCodeMouseState: *result = MouseState(); return true;
    case kCodeTouched: *result = Touched(); return true;
    case kCodeInsideP: *result = InsideOrOutside(inputCount, true); return true;
    case kCodeOutsideP: *result = InsideOrOutside(inputCount, false); return true;
    case kCodeShapePos: *result = ShapePos(); return true;
    case kCodeOverlapP: *result = OverlapP(PopOperand()); return true;
    case kCodeOverlapped: *result = Overlapped(inputCount); return true;
    // This command has no output, so *result stays null.
    case kCodeSetMouseCursor: SetMouseCursorCommand(PopOperand()); return true;
    case kCodeReadListTurtle: *result = ReadListTurtle(inputCount); return true;
    default: return false;
  }
}

}  // namespace tav
