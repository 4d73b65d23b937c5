#pragma once
// The text of one workspace item as the memory window shows and edits it: a procedure
// as Logo source with the line layout the reader recorded, a variable's value or a
// property list as the printer writes them for a saved file (so the text reads back to
// the same value), lines of values and property lists broken at 50 columns.
//
// The same printed characters serve the item view, which draws them, and the item
// editor, which is filled with them. For drawing, the characters are cut into lines at
// each carriage return; other control characters are dropped, and a line keeps at most
// 255 characters: a longer one is marked too long (such an item cannot be edited).
//
// A variable whose value is an image is a picture: it has no text.
//
// Printing never allocates cells and leaves the printer's settings and the error state as
// it found them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

inline constexpr int kItemLineLimit = 255;
inline constexpr int kItemWrapWidth = 50;

struct PrintedItem {
  // What the printer wrote, carriage returns and line feeds included.
  ByteString text;
  // The lines as drawn, without their breaks.
  std::vector<ByteString> lines;
  // The greatest column index and line index drawn (0, 0 for nothing).
  int widestColumn = 0;
  int lastLine = 0;
  bool lineTooLong = false;
  // The value is an image (no text), or holds one somewhere.
  bool picture = false;
  bool holdsImage = false;
};

// Prints the item of the record of the kind ('1' procedure, '2' variable, '3' property
// list). A record of 0 prints as a variable without a value.
PrintedItem PrintItem(uint8_t kind, Value record);

// Cuts printed characters into drawn lines (the rule above).
void SplitPrintedLines(PrintedItem& item);

}  // namespace tav
