#pragma once
// The choosers of the inputs of primitives, as the rest of the program reaches them. Two
// sides meet here:
//   - the turtle graphics installs the facts a chooser starts from: the first told
//     turtle's heading, colours, patterns and pen width, the background colour, and the
//     reading of an [r g b] list;
//   - the choosers install the entry that opens them: the chooser of a primitive's inputs
//     (`ChooseInput`) and the popup menu of the most used choosers.
// The text window's line editor, the editors and the `chooser` primitive call these.
// Until the choosers are installed every chooser is cancelled at once with an empty
// text; until the turtles are, no turtle is told (heading 0, palette colour 0, pen width
// 1, the background palette colour 15, no shape).
//
// A chooser text is the Logo text of the inputs only, at most 255 characters; after Do it
// from a caller that asked for it, it ends with a carriage return (13).

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// The end codes of a chooser.
inline constexpr int kChooserInsert = 1;
inline constexpr int kChooserCancel = 2;
inline constexpr int kChooserDoIt = 107;
inline constexpr int kChooserCommandList = 132;

// The five flags of a chooser request.
struct ChooserFlags {
  bool commandListAllowed = false;  // a name without chooser may open the command chooser
  bool appendReturn = false;        // Do it ends the text with a carriage return
  bool doItAllowed = false;
  bool insertAllowed = false;
  bool noPickers = false;  // the universal chooser instead of the screen pickers
};

// The text font of a turtle: an empty face stands for the program's system font.
struct TurtleTextFont {
  ByteString face;
  uint8_t charSet = 0;
  int size = 0;  // points
  int weight = 0;
  bool italic = false;
  bool option1 = false, option2 = false;
};

struct ChooserTurtleFacts {
  // Degrees 0 up to 360.
  long double (*currentHeading)();
  // Colour values: 0x01000000 + palette index, or red + 256 green + 65536 blue.
  uint32_t (*currentPenColour)();
  uint32_t (*currentFillColour)();
  uint32_t (*currentShapeColour)();  // 0x01000000 + index 0 to 15
  uint32_t (*backgroundColour)();
  int (*currentPenPattern)();
  int (*currentFillPattern)();
  int (*currentPenWidth)();
  // A list of three whole numbers 0 to 255 as red + 256 green + 65536 blue; error 5634
  // with the list as datum otherwise.
  bool (*parseRgbList)(Value list, uint32_t* rgb);
  // The first told turtle's shape and its current phase (1-based); none when no turtle
  // is told. The shape is valid until the next allocation.
  void (*currentShapeAndPhase)(Value* shape, int* phase);
  // The first told turtle's text font; an empty face when no turtle is told.
  TurtleTextFont (*currentTextFont)();
};

struct ChooserEntry {
  // The chooser of primitive `code` (0: the procedure named in `text`), with the starting
  // value `initial` (null: none), which points into a root: choosers let messages through
  // and may collect. True unless it was cancelled or failed (the error state then tells).
  bool (*chooseInput)(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags,
                      const Value* initial);
  // The popup menu of choosers at the mouse; `restricted` leaves out the screen pickers.
  bool (*showChooserMenu)(LogoWindow* owner, ByteString* text, bool restricted);
};

// Null puts the stand-in back.
void InstallChooserTurtleFacts(const ChooserTurtleFacts* facts);
void InstallChooserEntry(const ChooserEntry* entry);

const ChooserTurtleFacts& ChooserFacts();

bool ChooseInput(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags,
                 const Value* initial);
bool ShowChooserMenu(LogoWindow* owner, ByteString* text, bool restricted);

// The chooser of the word's inputs: its primitive code, or 0 (a procedure, or nothing)
// when the word is no primitive. `text` receives the chosen Logo text, empty when none.
// A word that would be called and names nothing to call can have no inputs: what the
// chooser gave for it is a whole instruction from the command chooser, which is to take
// the word's place; `replacesWord` (when given) then says so.
bool ChooseInputForWord(LogoWindow* owner, const ByteString& word, ByteString* text, const ChooserFlags& flags,
                        bool* replacesWord = nullptr);
// The popup menu with the text emptied first.
bool PopupChooserMenu(LogoWindow* owner, ByteString* text, bool restricted);

// The code of the primitive the word names, found without regard to case; 0 when it
// names none.
uint16_t PrimitiveCodeOfWord(const ByteString& word);

}  // namespace tav
