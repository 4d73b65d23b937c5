/*
 * Keeps the turtles in a linked list that starts at gTurtleRoots.turtleList, and makes, replaces,
 * erases and queries them. Lookup is the base of the changes: besides the match it leaves the
 * predecessor and the position in TurtleLookup, and Unchain and the limit check depend on these,
 * so no other lookup may come in between. Changes to the list reset the active chain and collect
 * their redrawing in a batch. The order of the list matters, as the last turtle counts as the
 * topmost. The accessors at the end answer for the first told turtle and fall back to a default
 * without leaving an error.
 */
#include "graphics/turtle_list.h"

#include "core/codes/error_numbers.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/services/image_file_services.h"
#include "core/services/turtle_selection.h"
#include "graphics/graph_window.h"
#include "graphics/image_files.h"
#include "graphics/logo_colour.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"
#include "platform/handle_table.h"

namespace tav {

// The result of the latest Lookup, shared by the functions that unlink a turtle or check the
// limit.
TurtleLookupState TurtleLookup;

namespace {

constexpr int kMaxShapeFilePhases = 250;

// Applied to stored and to searched names alike: with a limit of 16, a name of 20 characters and
// its first 16 characters mean the same turtle.
ByteString Cut(const ByteString& name) { return name.substr(0, turtle::kNameLimit); }

// Walks the list keeping the predecessor and the position; the match or 0.
Value Lookup(const ByteString& name) {
  TurtleLookup.TurtleNameBuffer = name;
  TurtleLookup.LookupPredecessor = Value();
  TurtleLookup.LookupPosition = 1;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    // Returns with the predecessor still set; it is 0 when the match is the first turtle.
    if (TurtleHasName(t, name)) return t;
    TurtleLookup.LookupPredecessor = t;
    ++TurtleLookup.LookupPosition;
  }
  // After a miss the position is one past the end: with three turtles it is 4, the place a new one
  // would take.
  TurtleLookup.LookupPredecessor = Value();
  return Value();
}

Value LastTurtle() {
  Value last;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) last = t;
  return last;
}

void AppendTurtle(Value turtle) {
  // Cleared first, so that a turtle taken from elsewhere does not bring its old successors along.
  SetRef(turtle, turtle::kNext, Value());
  Value last = LastTurtle();
  if (last) SetRef(last, turtle::kNext, turtle);
  else gTurtleRoots.turtleList = turtle;
}

// Takes the turtle out of the chain after `before` (0: it is the first).
void Unchain(Value turtle, Value before) {
  // Read before the link is cleared below. `before` must be the direct predecessor, or the turtles
  // between would be lost from the list.
  Value next = NextTurtle(turtle);
  if (before) SetRef(before, turtle::kNext, next);
  else gTurtleRoots.turtleList = next;
  SetRef(turtle, turtle::kNext, Value());
}

void ClearBoxMark(Value turtle) {
  Value record = LookupName(NameStore.NameTree, TurtleName(turtle));
  if (record) SetU8(record, name_record::kFlags, GetU8(record, name_record::kFlags) & ~kNameShownInBox);
}

// The shape a source names, or false with the error set; `keep` when the source is empty.
bool ShapeOfSource(const ByteString& source, Value* shape, bool* keep) {
  *keep = false;
  // No source means no change: MakeTurtle then leaves the shape the turtle has.
  if (source.empty()) {
    *keep = true;
    return true;
  }
  if (source == ByteString::Ascii("emptyimage")) {
    *shape = EmptyImage();
    return true;
  }
  // A colon names a variable that holds an image; on failure VariableImage has dealt with the
  // error.
  if (source[0] == ':') {
    Value image = VariableImage(source.substr(1));
    if (!image) return false;
    *shape = image;
    return true;
  }
  // An image file, every phase of it; the name stays the one in use, as `maketurtle`
  // leaves it.
  SetLgwFileName(source);
  *shape = ReadImageFile(0, kMaxShapeFilePhases);
  // Both tests are needed to accept the file: no error was set and an image came back.
  return ErrorState.ErrorCode == 0 && *shape;
}

// Error 32 from FirstActiveTurtle is cleared again: the accessors answer their default.
bool FirstToldQuietly(Value* turtle) {
  if (FirstActiveTurtle(turtle)) return true;
  ClearError();
  return false;
}

// The turtle sits in a root during the call, because `fn` may allocate and move it; the next one
// is then read from the moved cell. `fn` must not unlink the turtle, since its cleared link would
// end the walk.
template <class Fn>
void ForEveryTurtle(Fn fn) {
  Root walk;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(walk)) {
    walk = t;
    fn(walk);
  }
}

}  // namespace

bool LookupTurtle(Value name, Value* turtle) {
  *turtle = Value();
  // CheckNameWord answers true for a bad name, so false here means either a bad or an unknown
  // name.
  if (CheckNameWord(name)) return false;
  *turtle = Lookup(Cut(GetString(name)));
  return static_cast<bool>(*turtle);
}

// On success TurtleLookup holds the predecessor, ready for UnlinkTurtle.
bool FindTurtleAndPredecessor(const ByteString& name, Value* turtle) {
  *turtle = Lookup(Cut(name));
  return static_cast<bool>(*turtle);
}

bool CheckTurtleLimit() {
  // Counts on a Lookup that has just missed. When kMaxTurtles turtles exist the position is
  // kMaxTurtles + 1 and the error is set; with one turtle fewer the new one still fits.
  if (TurtleLookup.LookupPosition <= kMaxTurtles) return false;
  SetError(kErrorTooManyTurtles);
  return true;
}

Value VariableImage(const ByteString& name) {
  Value value = GlobalValue(name);
  if (!value) {
    SetError(kErrorNoValue, MakeWord(name));
    return Value();
  }
  if (CheckImage(value)) return Value();
  return value;
}

// Makes a turtle or resets the existing one of that name to the given home, pen and visibility. An
// existing turtle keeps its selection, and a box keeps its picture. Returns 0 on an error; from
// the tell test on, the turtle then remains in the list with what was set before.
Value MakeTurtle(const TurtleSpec& spec) {
  // The name is looked up as it is kept, cut to 16 characters, so that re-making a
  // turtle of a long name finds it instead of making a second one of the same name.
  Root turtle(Lookup(Cut(spec.name)));
  if (turtle.get()) {
    BeginRedraw();
    InvalidateTurtle(turtle);
    // A turtle that is not last moves to the end and so becomes the topmost; one that is last
    // already needs no relinking.
    if (NextTurtle(turtle)) {
      ResetActiveChain();
      Unchain(turtle, TurtleLookup.LookupPredecessor);
      AppendTurtle(turtle);
    }
  } else {
    if (CheckTurtleLimit()) return Value();
    turtle = CloneDefaultTurtle();
    SetTurtleName(turtle, Cut(spec.name));
    // The clone may carry the default turtle's links and selection; a new turtle starts with
    // neither.
    SetRef(turtle, turtle::kNextTold, Value());
    SetSelectionMask(turtle, 0);
    AppendTurtle(turtle);
    BeginRedraw();
  }
  (void)SetReal48Field(turtle, turtle::kHomeX, spec.homeX);
  (void)SetReal48Field(turtle, turtle::kHomeY, spec.homeY);
  (void)SetReal48Field(turtle, turtle::kHomeHeading, spec.homeHeading);
  (void)SetReal48Field(turtle, turtle::kX, spec.homeX);
  (void)SetReal48Field(turtle, turtle::kY, spec.homeY);
  (void)SetReal48Field(turtle, turtle::kHeading, spec.homeHeading);
  // Needs the new position, so it follows the fields above.
  WrapPosition(turtle);
  SetU8(turtle, turtle::kPen, spec.penDown ? kPenDown : kPenUp);
  SetU8(turtle, turtle::kShown, spec.shown ? 1 : 0);
  SetU8(turtle, turtle::kPhaseMode, spec.phaseMode ? 1 : 0);
  if (spec.tell) {
    // A mask other than 1 means that another selection is in force, and the turtle cannot be added
    // to the told ones. The batch is closed without a flush.
    if (TellMask() != 1) {
      SetError(kErrorTellInsideAsk);
      RedrawBatch.BatchOpen = 0;
      return Value();
    }
    // Adds the current selection to those the turtle already belongs to; the active chain is reset
    // because its members changed.
    SetSelectionMask(turtle, SelectionMask(turtle) | TellMask());
    ResetActiveChain();
  }
  Root shape;
  bool keep = true;
  if (!ShapeOfSource(spec.shapeSource, shape.address(), &keep)) {
    RedrawBatch.BatchOpen = 0;
    return Value();
  }
  if (!keep && !IsBox(turtle)) {
    SetRef(turtle, turtle::kShape, shape);
    // The cache has an entry for each phase of the shape, so it must follow a change of shape.
    if (GetU8(turtle, turtle::kFlags) & kFlagTinted) RebuildTintCache(turtle);
  }
  PlaceTurtle(turtle);
  FlushRedraw();
  return turtle;
}

// Puts a finished turtle at the end of the list in place of any turtle with the same name. At the
// limit, a turtle with a new name is not added and the error stays set.
void AddTurtle(Value prepared) {
  Root turtle(prepared);
  SetRef(turtle, turtle::kNext, Value());
  SetRef(turtle, turtle::kNextTold, Value());
  Value old = Lookup(Cut(TurtleName(turtle)));
  bool replaced = static_cast<bool>(old);
  if (replaced) {
    BeginRedraw();
    ResetActiveChain();
    // Uses the predecessor found by the Lookup above.
    UnlinkTurtle(old);
  } else if (CheckTurtleLimit()) {
    return;
  }
  AppendTurtle(turtle);
  ResetActiveChain();
  RebuildTintCache(turtle);
  FlushRedraw();
}

// Takes the turtle out of the list and releases what it holds. TurtleLookup.LookupPredecessor must
// be this turtle's predecessor, or 0 for the first, and the caller resets the active chain.
void UnlinkTurtle(Value t) {
  Root turtle(t);
  InvalidateTurtle(turtle);
  if (IsBox(turtle)) {
    // Without the mark, later changes of the variable no longer ask for a box.
    ClearBoxMark(turtle);
    SetU8(turtle, turtle::kBoxKind, 0);
  }
  Unchain(turtle, TurtleLookup.LookupPredecessor);
  SetRef(turtle, turtle::kShape, Value());
  SetRef(turtle, turtle::kNextTold, Value());
  // Only in this state does the field hold a region handle that has to be deleted.
  if (GetU8(turtle, turtle::kOwnRectState) == kOwnRectRegion) {
    HandleTable::Instance().Delete(GetU16(turtle, turtle::kOwnClipRegion));
    SetU16(turtle, turtle::kOwnClipRegion, 0);
  }
  SetU8(turtle, turtle::kOwnRectState, kOwnRectNone);
  // Comes after the shape was cleared: with no phases left, the cached handles are deleted and the
  // cache is dropped.
  RebuildTintCache(turtle);
}

// Takes n operands from the stack, each a name or a list of names. The first error ends the work,
// but all n operands are removed.
void EraseTurtles(int n) {
  BeginRedraw();
  ResetActiveChain();
  int i = 0;
  for (; i < n && !ErrorState.ErrorCode; ++i) {
    Root names(PopOperand());
    auto erase = [](Value name) {
      Value turtle;
      if (!LookupTurtle(name, &turtle)) {
        SetError(kErrorNoSuchTurtle, name);
        return false;
      }
      UnlinkTurtle(turtle);
      return true;
    };
    if (IsList(names)) {
      for (Value rest = names; !IsEmptyList(rest); rest = ListNext(rest)) {
        if (!erase(ListFirst(rest))) break;
      }
    } else {
      erase(names);
    }
  }
  FlushRedraw();
  // If the second of three operands fails, i is 2 and the one still on the stack is dropped.
  DropOperands(n - i);
}

void EraseAllTurtles() {
  BeginRedraw();
  ResetActiveChain();
  // The loop takes the first turtle each time, and the first has no predecessor.
  TurtleLookup.LookupPredecessor = Value();
  while (gTurtleRoots.turtleList) UnlinkTurtle(gTurtleRoots.turtleList);
  RedrawBatch.BatchOpen = 0;
}

// Overwrites the head of the list, so it expects an empty one. The turtle's mask, the tell mask
// and the key of the active chain are all 1, which makes turtle 0 the told one.
void MakeFirstTurtle() {
  Value turtle = CloneDefaultTurtle();
  SetTurtleName(turtle, ByteString::Ascii("0"));
  SetRef(turtle, turtle::kNext, Value());
  SetRef(turtle, turtle::kNextTold, Value());
  SetSelectionMask(turtle, 1);
  gTurtleRoots.turtleList = turtle;
  SetTellMask(1);
  SetActiveChain(turtle, 1);
}

Value TurtleAtPoint(int x, int y) {
  Value found;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    if (!IsShown(t)) continue;
    AreaRect r = ScreenRect(t);
    // The walk goes on after a match, so the last turtle in the list wins where several overlap.
    // All four edges belong to the rectangle.
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) found = t;
  }
  return found;
}

bool AnyTurtleShown() {
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    if (IsShown(t)) return true;
  }
  return false;
}

// Deletes the cached colour handles, then drops, reuses or replaces the cache. For a cache of 4
// phases, a shape of 4 keeps the image with its handles set to 0, and a shape of 6 gets a new
// image with 6 blank phases.
void RebuildTintCache(Value t) {
  Root turtle(t);
  const bool needs = (GetU8(turtle, turtle::kFlags) & kFlagTinted) && !IsBox(turtle);
  Root cache(GetRef(turtle, turtle::kTintCache));
  if (!needs && !cache.get()) return;
  const int cached = ShapePhaseCount(cache);
  for (int i = 0; i < cached; ++i) {
    Value phase = ImagePhase(cache, i);
    HandleTable::Instance().Delete(GetU16(phase, phase::kColour));
    SetU16(phase, phase::kColour, 0);
  }
  const int m = ShapePhaseCount(GetRef(turtle, turtle::kShape));
  if (!needs || m == 0) {
    SetRef(turtle, turtle::kTintCache, Value());
    return;
  }
  if (cached == m) return;
  // Each new phase is an allocation, so those made before it must be rooted.
  RootedList phases;
  for (int i = 0; i < m; ++i) phases.push_back(NewPhase(0, 0));
  Value image = MakeImage(phases);
  SetRef(turtle, turtle::kTintCache, image);
}

// ---- Whole-list operations -------------------------------------------------------------

void ClearScreen() {
  // Done even when an open batch makes the function return below, so the extents are current in
  // either case.
  if (RedrawBatch.AreaStale) {
    ComputeAreaExtents();
    ComputeWrapBounds();
  }
  if (RedrawBatch.BatchOpen) return;
  BeginRedraw();
  if (GraphWindow != nullptr) GraphWindow->ClearPaper();
  ForEveryTurtle([](Value t) {
    (void)SetReal48Field(t, turtle::kX, GetReal48Field(t, turtle::kHomeX));
    (void)SetReal48Field(t, turtle::kY, GetReal48Field(t, turtle::kHomeY));
    (void)SetReal48Field(t, turtle::kHeading, GetReal48Field(t, turtle::kHomeHeading));
    WrapPosition(t);
    SetU8(t, turtle::kPhase, 1);
    // A raised pen stays up; any other pen state becomes plain down.
    if (GetU8(t, turtle::kPen) != kPenUp) SetU8(t, turtle::kPen, kPenDown);
    PlaceTurtle(t);
  });
  FlushRedraw();
}

// ---- The first told turtle ---------------------------------------------------------------

uint32_t TurtleColourValue(Value turtle, unsigned colourField, unsigned rgbField) {
  // 255 selects the turtle's own colour in three bytes from `rgbField` on; any other value n gives
  // kBasicColourValue + n.
  uint8_t colour = GetU8(turtle, colourField);
  if (colour == 255) return Rgb(GetU8(turtle, rgbField), GetU8(turtle, rgbField + 1), GetU8(turtle, rgbField + 2));
  return kBasicColourValue + colour;
}

long double CurrentHeading() {
  Value t;
  return FirstToldQuietly(&t) ? NormaliseTurtleHeading(t) : 0.0L;
}

void CurrentPosition(int32_t& x, int32_t& y) {
  x = y = 0;
  Value t;
  if (!FirstToldQuietly(&t)) return;
  // Cuts towards zero, so -3.7 becomes -3. Values outside the range are clamped first, because
  // converting them would be undefined.
  auto truncate = [](long double v) {
    if (v >= 2147483647.0L) return INT32_MAX;
    if (v <= -2147483648.0L) return INT32_MIN;
    return static_cast<int32_t>(v);
  };
  x = truncate(TurtleX(t));
  y = truncate(TurtleY(t));
}

uint32_t CurrentPenColour() {
  Value t;
  return FirstToldQuietly(&t) ? TurtleColourValue(t, turtle::kPenColour, turtle::kPenRgb) : 0;
}

uint32_t CurrentShapeColour() {
  Value t;
  if (!FirstToldQuietly(&t)) return kBasicColourValue;
  uint8_t flags = GetU8(t, turtle::kFlags);
  // The colour number lies in bits 2 to 5 of the flags: 0x14 in those bits gives 5.
  return (flags & kFlagTinted) ? kBasicColourValue + ((flags >> 2) & 0x0F) : kBasicColourValue;
}

uint32_t CurrentFillColour() {
  Value t;
  return FirstToldQuietly(&t) ? TurtleColourValue(t, turtle::kFillColour, turtle::kFillRgb) : 0;
}

int CurrentFillPattern() {
  Value t;
  // One byte holds both patterns, fill in the high half and pen in the low half: 0x35 means fill 3
  // and pen 5.
  return FirstToldQuietly(&t) ? GetU8(t, turtle::kPatterns) >> 4 : 0;
}

int CurrentPenPattern() {
  Value t;
  return FirstToldQuietly(&t) ? GetU8(t, turtle::kPatterns) & 0x0F : 0;
}

int CurrentPenWidth() {
  Value t;
  // The default is 1, not 0, so a caller gets a usable width when no turtle is told.
  return FirstToldQuietly(&t) ? GetU16(t, turtle::kPenWidth) : 1;
}

void CurrentShapeAndPhase(Value& shape, int& phase) {
  // Both results are set first, so without a told turtle the caller gets no shape and phase 0.
  shape = Value();
  phase = 0;
  Value t;
  if (!FirstToldQuietly(&t)) return;
  shape = GetRef(t, turtle::kShape);
  phase = GetU8(t, turtle::kPhase);
}

}  // namespace tav
