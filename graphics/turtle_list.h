#pragma once
// The turtle list: every turtle in one list, `TurtleList` (graphics/turtle_roots.h),
// whose order is both the creation order and the drawing order: a turtle later in the
// list is drawn over the earlier ones and found first at a point.
//
// Invariants: the list holds at most 4000 turtles with names of at most 16 characters,
// no two of which are the same turtle name (compared with the interpreter's character
// folding); a turtle unlinked from the list is left to the collector. Every change of
// the list order or of a selection mask is followed by ResetActiveChain
// (graphics/turtle_tell.h).
//
// Functions that allocate say so; a turtle Value is fresh until the next allocation.

#include <cstdint>

#include "core/heap/value.h"
#include "graphics/turtle_names.h"
#include "graphics/turtle_record.h"
#include "platform/byte_string.h"

namespace tav {

inline constexpr int kMaxTurtles = 4000;

// What the last lookup saw: the name (cut to 16 characters), the turtle before the match
// (0 when the match is the first, or there is none; a root) and the 1-based position
// reached (the match's, or the number of turtles + 1). One record, which only the lookups
// of this unit set.
struct TurtleLookupState {
  ByteString TurtleNameBuffer;
  Value LookupPredecessor;
  uint16_t LookupPosition = 0;
};
extern TurtleLookupState TurtleLookup;

// The names themselves (SameTurtleName, FindTurtle) are graphics/turtle_names.h's.

// The value must be a non-empty word (the name check's error stays set otherwise); its
// text cut to 16 characters is looked up. False and 0 when nothing matches.
bool LookupTurtle(Value name, Value* turtle);
// The same for a name given as text.
bool FindTurtleAndPredecessor(const ByteString& name, Value* turtle);
// Error 30 when the last lookup reached beyond the 4000th turtle. True on error.
bool CheckTurtleLimit();

struct TurtleSpec {
  ByteString name;
  long double homeX = 0, homeY = 0, homeHeading = 0;  // 6-byte reals
  bool penDown = true;
  bool shown = true;
  bool tell = false;
  bool phaseMode = false;
  // Empty keeps the shape; "emptyimage" the empty image; ":name" a global variable's
  // image; any other text names an image file, whose phases are read.
  ByteString shapeSource;
};
// The image the global variable `name` holds, as a shape is given from ":name"; null with
// the error set when the variable has no value (kErrorNoValue) or holds no image.
Value VariableImage(const ByteString& name);
// Makes the turtle, or re-makes an existing one at the end of the list. 0 with the
// error set on failure. Allocates.
Value MakeTurtle(const TurtleSpec& spec);
// Appends a prepared record (project loading); a turtle of its name is replaced. Allocates.
void AddTurtle(Value turtle);
// Takes the turtle out of the list; it must have been looked up just before (or be the
// first turtle with `LookupPredecessor` 0). Allocates.
void UnlinkTurtle(Value turtle);
// `eraseturtle`: pops n inputs, names or lists of names. Allocates.
void EraseTurtles(int n);
void EraseAllTurtles();  // Allocates.
// The turtle "0" alone, told at level 1. Not placed. Allocates.
void MakeFirstTurtle();
// The topmost shown turtle whose screen rectangle holds the area pixel, or 0.
Value TurtleAtPoint(int x, int y);
bool AnyTurtleShown();
// Brings the tint cache in line with the shape and the tint flag. Allocates.
void RebuildTintCache(Value turtle);

// `clearscreen`: the paper cleared and every turtle home.
void ClearScreen();

// The state of the first told turtle, or the default when nobody is told (the error of
// nobody told is cleared again).
long double CurrentHeading();
void CurrentPosition(int32_t& x, int32_t& y);
uint32_t CurrentPenColour();
uint32_t CurrentShapeColour();
uint32_t CurrentFillColour();
int CurrentFillPattern();
int CurrentPenPattern();
int CurrentPenWidth();
void CurrentShapeAndPhase(Value& shape, int& phase);

// The colour value of a colour byte and its RGB field.
uint32_t TurtleColourValue(Value turtle, unsigned colourField, unsigned rgbField);

}  // namespace tav
