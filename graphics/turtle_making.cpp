#include "graphics/turtle_making.h"

#include <algorithm>
#include <cmath>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/real48.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/services/image_file_services.h"
#include "core/services/turtle_chooser_services.h"
#include "core/services/turtle_selection.h"
#include "graphics/image_files.h"
#include "graphics/pen_primitives.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"

namespace tav {

namespace {

constexpr long double kCoordinateLimit = 1.7e38L;
constexpr int kMaxFilePhases = 250;

// ---- The list order ---------------------------------------------------------------------

Value Predecessor(Value turtle) {
  Value before;
  for (Value t = gTurtleRoots.turtleList; t && t != turtle; t = NextTurtle(t)) before = t;
  return before;
}

// 1-based.
int PositionOf(Value turtle) {
  int n = 1;
  for (Value t = gTurtleRoots.turtleList; t && t != turtle; t = NextTurtle(t)) ++n;
  return n;
}

Value TurtleAtPosition(int position) {
  Value t = gTurtleRoots.turtleList;
  for (int n = 1; t && n < position; ++n) t = NextTurtle(t);
  return t;
}

// Moves the turtle right after `after` (null: to the front), unless it stands there
// already or is `after` itself.
void MoveAfter(Value turtle, Value after) {
  if (turtle == after) return;
  if ((after ? NextTurtle(after) : gTurtleRoots.turtleList) == turtle) return;
  Value before = Predecessor(turtle);
  Value next = NextTurtle(turtle);
  if (before) SetRef(before, turtle::kNext, next);
  else gTurtleRoots.turtleList = next;
  if (after) {
    SetRef(turtle, turtle::kNext, NextTurtle(after));
    SetRef(after, turtle::kNext, turtle);
  } else {
    SetRef(turtle, turtle::kNext, gTurtleRoots.turtleList);
    gTurtleRoots.turtleList = turtle;
  }
}

Value LastTurtle() {
  Value last = gTurtleRoots.turtleList;
  while (last && NextTurtle(last)) last = NextTurtle(last);
  return last;
}

// ---- maketurtle -------------------------------------------------------------------------

// A home number of the property list: a real is clamped to the range of 6-byte reals
// first, as the primitives that set positions do.
bool HomeNumber(Value item, long double* out) {
  NumberRecord n;
  if (!GetNumberInput(item, n)) return false;
  long double v = n.AsReal();
  if (!n.IsWhole() && !std::isnan(v)) v = std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
  if (RoundToReal48(v, *out) != 0) {
    SetError(kErrorFloatingPoint);
    return false;
  }
  return true;
}

// A box shows its variable, never a shape it is given.
void GiveShape(Value turtle, Value shape) {
  if (IsBox(turtle)) return;
  SetRef(turtle, turtle::kShape, shape);
  // The tint cache follows at once, so that a list that fails later leaves no cache of
  // another phase count behind.
  if (GetU8(turtle, turtle::kFlags) & kFlagTinted) RebuildTintCache(turtle);
}

// The shape a word names: ":name" a global variable's image, "\"file" an image file.
// False with the error set. Allocates.
bool ShapeFromWord(Value turtle, Value word) {
  Root t(turtle);
  const ByteString text = GetString(word);
  const ByteString rest = text.substr(1);
  if (text[0] == ':') {
    Value value = VariableImage(rest);
    if (!value) return false;
    GiveShape(t, value);
    return true;
  }
  // The name stays the one in use, so that `loadimage "*` reads the same file again.
  SetLgwFileName(rest);
  Root image(ReadImageFile(0, kMaxFilePhases));
  if (ErrorState.ErrorCode) return false;
  GiveShape(t, image);
  return true;
}

// A word of the property list that names a primitive. `next` is the rest of the list
// after the word; a `true` or `false` that `setphasemode` takes moves it on. False with
// the error set.
bool ApplyPropertyWord(Value turtle, Value word, Value* next) {
  Value record = FindName(word);
  const uint16_t code = record ? GetU16(record, name_record::kCode) : 0;
  switch (code) {
    case kCodePenDown:
    case kCodePenUp:
    case kCodePenReverse:
    case kCodePenErase: SetU8(turtle, turtle::kPen, static_cast<uint8_t>(PenStateOfCode(code))); return true;
    case kCodeHideTurtle: SetU8(turtle, turtle::kShown, 0); return true;
    case kCodeShowTurtle: SetU8(turtle, turtle::kShown, 1); return true;
    case kCodeTell:
      if (TellMask() != 1) {
        SetError(kErrorTellInsideAsk);
        return false;
      }
      // The turtles told so far stay told.
      SetSelectionMask(turtle, SelectionMask(turtle) | TellMask());
      ResetActiveChain();
      return true;
    case kCodeSetFrameMode: {
      SetU8(turtle, turtle::kPhaseMode, 1);
      Value following = *next ? ListFirst(*next) : Value();
      if (IsPrimitiveWord(following, kCodeTrue)) {
        *next = ListNext(*next);
      } else if (IsPrimitiveWord(following, kCodeFalse)) {
        SetU8(turtle, turtle::kPhaseMode, 0);
        *next = ListNext(*next);
      }
      return true;
    }
    default: SetError(kErrorBadWord, word); return false;
  }
}

// Reads the property list into the turtle, item by item. False with the error set at the
// first bad item; what was read before stays. Allocates.
bool ApplyProperties(Value turtle, Value properties, bool* shapeSet) {
  Root t(turtle);
  Root rest(IsList(properties) ? properties : Value());
  static constexpr unsigned kHomeFields[3] = {turtle::kHomeX, turtle::kHomeY, turtle::kHomeHeading};
  int i = 0;
  while (rest.get() && !IsEmptyList(rest)) {
    Root item(ListFirst(rest));
    Value next = ListNext(rest);
    if (i < 3 && IsNumber(item)) {
      long double v;
      if (!HomeNumber(item, &v)) return false;
      (void)SetReal48Field(t, kHomeFields[i], v);
    } else if (IsImage(item)) {
      GiveShape(t, item);
      *shapeSet = true;
    } else {
      if (CheckNameWord(item)) return false;
      // Numbers are home values only before the first word.
      i = std::max(i, 3);
      const uint8_t first = FirstChar(item);
      if (first == ':' || first == '"') {
        rest = next;
        if (!ShapeFromWord(t, item)) return false;
        *shapeSet = true;
        next = rest;
      } else if (!ApplyPropertyWord(t, item, &next)) {
        return false;
      }
    }
    ++i;
    rest = next;
  }
  return true;
}

// The turtle of the name, made from the default turtle at the top of the drawing order or
// moved there, inside a new batch and marked dirty. Null with error 30 when a new one
// would be one too many. Allocates.
Value TurtleAtTop(Value name, bool reset) {
  Value found;
  LookupTurtle(name, &found);
  Root turtle(found);
  if (turtle.get()) {
    BeginRedraw();
    InvalidateTurtle(turtle);
    if (reset) {
      (void)SetReal48Field(turtle, turtle::kHomeX, 0);
      (void)SetReal48Field(turtle, turtle::kHomeY, 0);
      (void)SetReal48Field(turtle, turtle::kHomeHeading, 0);
    }
    if (NextTurtle(turtle)) {
      ResetActiveChain();
      MoveAfter(turtle, LastTurtle());
    }
    return turtle;
  }
  if (CheckTurtleLimit()) return Value();
  const ByteString text = TurtleLookup.TurtleNameBuffer;
  turtle = CloneDefaultTurtle();
  SetTurtleName(turtle, text);
  SetRef(turtle, turtle::kNextTold, Value());
  SetSelectionMask(turtle, 0);
  SetRef(turtle, turtle::kNext, Value());
  if (Value last = LastTurtle()) SetRef(last, turtle::kNext, turtle);
  else gTurtleRoots.turtleList = turtle;
  BeginRedraw();
  return turtle;
}

void MakeTurtleCommand(int inputs) {
  if (CheckInputCountDropping(inputs, 1, 2)) return;
  Root properties(inputs == 2 ? PopOperand() : Value());
  Root name(PopOperand());
  if (CheckNameWord(name)) return;
  const bool given = inputs == 2;
  if (given && !IsEmptyValue(properties) && CheckList(properties)) return;
  Root turtle(TurtleAtTop(name, given));
  if (!turtle.get()) return;
  bool shapeSet = false;
  if (!ApplyProperties(turtle, properties, &shapeSet)) {
    RedrawBatch.BatchOpen = 0;
    return;
  }
  if (given) {
    (void)SetReal48Field(turtle, turtle::kX, GetReal48Field(turtle, turtle::kHomeX));
    (void)SetReal48Field(turtle, turtle::kY, GetReal48Field(turtle, turtle::kHomeY));
    (void)SetReal48Field(turtle, turtle::kHeading, GetReal48Field(turtle, turtle::kHomeHeading));
    WrapPosition(turtle);
  }
  PlaceTurtle(turtle);
  FlushRedraw();
}

// ---- Lists of turtles -------------------------------------------------------------------

Value NameWord(Value turtle) { return MakeWord(TurtleName(turtle)); }

// The names of the turtles of a chain, in order. Allocates.
template <class Next>
Value NameList(Value first, Next next) {
  RootedList names;
  Root walk;
  for (Value t = first; t; t = next(walk)) {
    walk = t;
    names.push_back(NameWord(walk));
  }
  for (size_t i = 0; i < names.size(); ++i) PushOperand(names[i]);
  return MakeList(static_cast<int>(names.size()));
}

Value AllTurtles() { return NameList(gTurtleRoots.turtleList, [](Value t) { return NextTurtle(t); }); }

Value Who() {
  Value told = ActiveTurtles();
  if (!told) return EmptyList;
  if (!NextTold(told)) return NameWord(told);
  return NameList(told, [](Value t) { return NextTold(t); });
}

// [x y heading pen shown shape]; the pen and shown words are the short names in force,
// left out where a primitive has none.
Value TurtleState() {
  Value found;
  if (!FirstActiveTurtle(&found)) return Value();
  Root t(found);
  RootedList items;
  items.push_back(NumberWord(NumberRecord::Real(TurtleX(t))));
  items.push_back(NumberWord(NumberRecord::Real(TurtleY(t))));
  items.push_back(NumberWord(NumberRecord::Real(TurtleHeading(t))));
  const uint16_t shown = IsShown(t) ? kCodeShowTurtle : kCodeHideTurtle;
  for (uint16_t code : {CodeOfPenState(GetU8(t, turtle::kPen)), shown}) {
    Value word = PrimitiveNameWord(code, 3);
    if (!IsEmptyList(word)) items.push_back(word);
  }
  Value shape = GetRef(t, turtle::kShape);
  items.push_back(!shape || IsBox(t) || IsEmptyImage(shape) ? EmptyImage() : shape);
  for (size_t i = 0; i < items.size(); ++i) PushOperand(items[i]);
  return MakeList(static_cast<int>(items.size()));
}

// ---- reorder ----------------------------------------------------------------------------

bool ReorderOne(Value name) {
  Value found;
  if (!LookupTurtle(name, &found)) {
    if (!ErrorState.ErrorCode) SetError(kErrorNoSuchTurtle, name);
    return false;
  }
  if (found == gTurtleRoots.turtleList) return true;
  Root turtle(found);
  ResetActiveChain();
  MoveAfter(turtle, Value());
  BeginRedraw();
  InvalidateTurtle(turtle);
  FlushRedraw();
  return true;
}

// What the check of a list found: its words split at the group, and the group's lowest
// and highest turtles with their positions.
struct ReorderPlan {
  RootedList below, above;
  bool hasGroup = false;
  bool emptyGroup = false;
  RootedList ends;  // the lowest and the highest turtle of a group that is not empty
  int lowestPosition = 1, highestPosition = kMaxTurtles;
};

bool NamedTurtle(Value name, Value* turtle) {
  if (LookupTurtle(name, turtle)) return true;
  if (!ErrorState.ErrorCode) SetError(kErrorNoSuchTurtle, name);
  return false;
}

bool PlanReorder(Value list, ReorderPlan& plan) {
  int lowest = kMaxTurtles + 1, highest = 0;
  Value lowestTurtle, highestTurtle;
  for (Value rest = list; !IsEmptyList(rest); rest = ListNext(rest)) {
    Value item = ListFirst(rest);
    Value turtle;
    if (!IsList(item)) {
      if (!NamedTurtle(item, &turtle)) return false;
      (plan.hasGroup ? plan.above : plan.below).push_back(turtle);
      continue;
    }
    if (plan.hasGroup) {
      SetError(kErrorBadListItem, list);
      return false;
    }
    plan.hasGroup = true;
    plan.emptyGroup = IsEmptyList(item);
    for (Value names = item; !IsEmptyList(names); names = ListNext(names)) {
      if (!NamedTurtle(ListFirst(names), &turtle)) return false;
      const int position = PositionOf(turtle);
      if (position < lowest) {
        lowest = position;
        lowestTurtle = turtle;
      }
      if (position > highest) {
        highest = position;
        highestTurtle = turtle;
      }
    }
  }
  if (plan.hasGroup && !plan.emptyGroup) {
    plan.lowestPosition = lowest;
    plan.highestPosition = highest;
    plan.ends.push_back(lowestTurtle);
    plan.ends.push_back(highestTurtle);
  }
  return true;
}

void ReorderList(Value input) {
  Root list(input);
  ReorderPlan plan;
  if (!PlanReorder(list, plan)) return;
  if (!gTurtleRoots.turtleList || !NextTurtle(gTurtleRoots.turtleList)) return;
  ResetActiveChain();
  BeginRedraw();
  const bool realGroup = plan.hasGroup && !plan.emptyGroup;
  // Below the group: from the turtle under its lowest one, or from the bottom.
  Value after = realGroup ? Predecessor(plan.ends[0]) : Value();
  bool highestMoved = false;
  for (size_t i = 0; i < plan.below.size(); ++i) {
    Value turtle = plan.below[i];
    InvalidateTurtle(turtle);
    MoveAfter(turtle, after);
    if (realGroup && turtle == plan.ends[1]) highestMoved = true;
    after = turtle;
  }
  // Above the group: from its highest turtle (or the one now standing where that was,
  // when it was moved below), or from the top for the empty group.
  if (!plan.above.empty()) {
    if (plan.emptyGroup) after = LastTurtle();
    else after = highestMoved ? TurtleAtPosition(plan.highestPosition) : plan.ends[1];
    for (size_t i = 0; i < plan.above.size(); ++i) {
      Value turtle = plan.above[i];
      InvalidateTurtle(turtle);
      MoveAfter(turtle, after);
      after = turtle;
    }
  }
  FlushRedraw();
}

void Reorder(Value input) {
  Root in(input);
  if (IsList(in)) ReorderList(in);
  else ReorderOne(in);
}

// ---- What the turtle-making chooser asks ----------------------------------------------

TurtleFacts FactsOf(Value turtle) {
  TurtleFacts facts;
  facts.exists = true;
  facts.name = TurtleName(turtle);
  facts.x = TurtleX(turtle);
  facts.y = TurtleY(turtle);
  facts.heading = TurtleHeading(turtle);
  facts.penDown = GetU8(turtle, turtle::kPen) != kPenUp;
  facts.shown = IsShown(turtle);
  facts.told = (SelectionMask(turtle) & TellMask()) != 0;
  facts.phaseMode = GetU8(turtle, turtle::kPhaseMode) != 0;
  facts.boxTurtle = GetU8(turtle, turtle::kBoxKind) != 0;
  facts.shape = GetRef(turtle, turtle::kShape);
  facts.defaultShape = gTurtleRoots.defaultTurtle && facts.shape && facts.shape == GetRef(gTurtleRoots.defaultTurtle, turtle::kShape);
  return facts;
}

// A new turtle at 0, 0 with the default turtle's shape.
TurtleFacts NewTurtleFacts() {
  TurtleFacts facts;
  facts.shape = gTurtleRoots.defaultTurtle ? GetRef(gTurtleRoots.defaultTurtle, turtle::kShape) : Value();
  facts.defaultShape = static_cast<bool>(facts.shape);
  return facts;
}

TurtleFacts FactsAt(int x, int y) {
  if (Value turtle = TurtleAtPoint(x, y)) return FactsOf(turtle);
  TurtleFacts facts = NewTurtleFacts();
  facts.x = x - Area.AreaCentreX;
  facts.y = Area.AreaCentreY - y;
  return facts;
}

TurtleFacts FactsNamed(const ByteString& name) {
  if (Value turtle = name.empty() ? Value() : FindTurtle(name)) return FactsOf(turtle);
  TurtleFacts facts = NewTurtleFacts();
  facts.name = name.substr(0, turtle::kNameLimit);
  return facts;
}

bool NamedTurtleExists(const ByteString& name) { return static_cast<bool>(FindTurtle(name)); }

void MakeFromFacts(const TurtleFacts& facts, const ByteString& shapeText) {
  TurtleSpec spec;
  spec.name = facts.name;
  spec.homeX = facts.x;
  spec.homeY = facts.y;
  spec.homeHeading = facts.heading;
  spec.penDown = facts.penDown;
  spec.shown = facts.shown;
  spec.tell = facts.told;
  spec.phaseMode = facts.phaseMode;
  spec.shapeSource = shapeText;
  (void)MakeTurtle(spec);
}

const TurtleChooserTurtles kChooserTurtles{FactsAt, NamedTurtleExists, MakeFromFacts, FactsNamed};

}  // namespace

void InstallTurtleChooserTurtles() { InstallTurtleChooserTurtles(&kChooserTurtles); }

bool RunTurtleMakingPrimitive(uint16_t code, int inputCount, Value* result) {
  *result = Value();
  switch (code) {
    case kCodeMakeTurtle: MakeTurtleCommand(inputCount); return true;
    case kCodeAllTurtles: *result = AllTurtles(); return true;
    case kCodeWho: *result = Who(); return true;
    case kCodeTurtleState: *result = TurtleState(); return true;
    case kCodeReorder: Reorder(PopOperand()); return true;
    case kCodeEraseTurtle: EraseTurtles(inputCount); return true;
    default: return false;
  }
}

}  // namespace tav
