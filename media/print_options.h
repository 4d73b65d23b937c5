#pragma once
// The print choices of the whole run: the page margins, the copies, printing to a file,
// what the memory printout takes (kinds of entries, the selection only, headings) and
// whether the graphics printout draws the turtles. The print commands copy them into a
// dialog and take the copy back only when the dialog was confirmed; every printout works
// on a copy of its own.

#include <cstdint>

namespace tav {

struct PrintOptions {
  // Tenths of a millimetre.
  int16_t leftMargin = 254, rightMargin = 254, topMargin = 254, bottomMargin = 254;
  uint8_t unit = 0;  // shown in the margins dialog: 0 centimetres, 1 inches
  uint8_t toFile = 0;
  uint16_t copies = 1;
  uint8_t collate = 1;  // the program sends the whole document once per copy
  uint8_t selectionOnly = 0;
  uint8_t selectionOffered = 0;  // the All / Selection choice of the memory dialog is open
  uint8_t accepted = 0;          // set by a confirmed print or set-up dialog
  uint8_t startProcedures = 1, procedures = 1, variables = 1, propertyLists = 1;
  uint8_t headings = 1;
  uint8_t turtles = 1;

  // Whether entries of the kind character ('0' to '3') are printed.
  bool TakesKind(uint8_t kind) const {
    switch (kind) {
      case '0': return startProcedures != 0;
      case '1': return procedures != 0;
      case '2': return variables != 0;
      case '3': return propertyLists != 0;
      default: return false;
    }
  }
};

// The start values, the unit from the desktop's measurement setting.
PrintOptions StartPrintOptions();

}  // namespace tav
