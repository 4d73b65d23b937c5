#pragma once
// What the box editor and the memory window need of the turtle boxes of the graphics
// window: how a box shows its variable (the printed text, the box's kind and first shown
// line, its rectangle on the screen), the variable's new value given back to the box, the
// box turtle hidden while its editor lies over it, and a box made where a variable is
// dropped. The turtle graphics installs its service; until then no turtle shows a box:
// no box can be laid out or dropped, and a value given back only sets the variable.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// The kinds of box, the low four bits of the box's kind byte: how the variable's value is
// printed into the box and read back from the box editor (graphics/box_render.h has the
// table).
inline constexpr uint8_t kBoxKindBits = 0x0F;
inline constexpr uint8_t kShowQuotedKind = 1;  // read back as Logo
inline constexpr uint8_t kShowKind = 2;        // read back as words separated by blanks
inline constexpr uint8_t kPrintKind = 3;
inline constexpr uint8_t kLinesKind = 4;        // a list item a line, read back line by line
inline constexpr uint8_t kMarkedLinesKind = 5;  // as kLinesKind, with the colour markers "[n]"
inline constexpr uint8_t kSliderKind = 6;

struct BoxLayout {
  // The low four bits of the box's kind byte (0 to 6; 6 is a slider), and whether the box
  // shows a title strip.
  uint8_t kind = 0;
  bool hasTitle = true;
  // The box's offset less one (not below 0): the first line it shows.
  int firstLine = 0;
  // The value printed exactly as the box shows it.
  ByteString text;
  // The turtle's rectangle in screen coordinates, edges included.
  int left = 0, top = 0, right = 0, bottom = 0;
  // The character cell of box text and the height of a title strip, in pixels.
  int cellWidth = 8, cellHeight = 15, titleHeight = 0;
};

struct TurtleBoxService {
  // False when the turtle shows no box.
  bool (*layoutBox)(Value value, Value turtle, BoxLayout* layout);
  // Gives the box's variable the value, brings the memory window up to date while idle
  // and renders the box again.
  void (*setBoxVariable)(const ByteString& name, Value value);
  void (*setTurtleVisible)(Value turtle, bool shown);
  // Makes, or makes again, a box showing the variable where the screen point lies on the
  // graphics window; false when it lies elsewhere.
  bool (*dropVariableBox)(const ByteString& name, int screenX, int screenY);
  // The shown turtle whose box shows the variable of the record, or null: `edit` opens
  // the box editor over it.
  Value (*shownBoxTurtle)(Value record);
};

// Null puts the stand-in back.
void InstallTurtleBoxService(const TurtleBoxService* service);

bool LayoutBoxText(Value value, Value turtle, BoxLayout* layout);
void SetBoxVariable(const ByteString& name, Value value);
void ShowBoxTurtle(Value turtle, bool shown);
bool DropVariableBox(const ByteString& name, int screenX, int screenY);
Value ShownBoxTurtle(Value record);

}  // namespace tav
