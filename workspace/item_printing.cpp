/*
 * Prints an item into memory through a capture scope, then cuts the characters into lines for
 * drawing. PrintItem picks the printer settings by kind, collects the raw text with its breaks and
 * sets the image marks; SplitPrintedLines then derives the lines and their extents from that text
 * alone. The editor is filled from the raw text, while the view measures and draws the lines.
 */
#include "workspace/item_printing.h"

#include <algorithm>

#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/primitives/source_listing.h"
#include "core/syntax/print_capture.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"

namespace tav {
namespace {

// Destination 2 (the saved file's, quoted) with long lines broken at the width without
// the continuation mark; procedures keep the reader's line layout instead.
constexpr uint8_t kValueStyle = uint8_t{kPrintToSaveFile} | uint8_t{kPrintNoWidthMark};
constexpr uint8_t kProcedureStyle = uint8_t{kPrintToSaveFile} | uint8_t{kPrintLayoutBreaks};

}  // namespace

void SplitPrintedLines(PrintedItem& item) {
  item.lines.assign(1, ByteString());
  // Both extents are indexes and grow only with a kept character, so trailing empty lines do not
  // count: "ab", CR, LF gives two lines, but widestColumn 1 and lastLine 0.
  item.widestColumn = item.lastLine = 0;
  item.lineTooLong = false;
  int column = 0;
  for (size_t i = 0; i < item.text.size(); ++i) {
    const uint8_t c = item.text[i];
    if (c == 13) {
      item.lines.emplace_back();
      column = 0;
      continue;
    }
    if (c < 32) continue;
    // Columns 0 to 254 are kept; the 256th character sets the mark and is dropped, as is the rest
    // up to the next carriage return.
    if (column > kItemLineLimit - 1) {
      item.lineTooLong = true;
      continue;
    }
    item.widestColumn = std::max(item.widestColumn, column);
    item.lastLine = std::max(item.lastLine, static_cast<int>(item.lines.size()) - 1);
    item.lines.back().push_back(c);
    ++column;
  }
}

PrintedItem PrintItem(uint8_t kind, Value recordValue) {
  PrintedItem item;
  {
    // An item view prints at any time, whatever the interpreter was doing.
    PrintCaptureScope scope([&item](uint8_t c) { item.text.push_back(c); });
    Root record(recordValue);
    PrintOutput.PrintFlags = kValueStyle;
    PrintOutput.LineWidth = 0;
    PrintOutput.Column = 0;
    if (kind == '2') {
      Root value(record.get() ? GetRef(record, name_record::kValue) : Value());
      if (!value.get()) {
        PrintString(CopyMessageText(kMessageNoValue));
      } else if (IsImage(value)) {
        // No text is printed, so the view has to measure and draw the image itself.
        item.picture = true;
      } else {
        PrintOutput.LineWidth = kItemWrapWidth;
        PrintValue(value, true);
        item.holdsImage = ContainsImage(value);
      }
    } else if (kind == '3') {
      Root plist(record.get() ? GetRef(record, name_record::kProperties) : Value());
      PrintOutput.LineWidth = kItemWrapWidth;
      if (plist.get()) {
        PrintPropertyList(plist);
        item.holdsImage = ContainsImage(plist);
      } else {
        PrintString(CopyMessageText(kMessageNoProperties));
      }
    } else {
      PrintOutput.PrintFlags = kProcedureStyle;
      // A name without a procedure prints nothing, which still yields one empty line.
      if (record.get() && GetRef(record, name_record::kProcedure)) {
        PrintProcedureNamed(GetString(GetRef(record, name_record::kName)), 0);
      }
    }
  }
  SplitPrintedLines(item);
  return item;
}

}  // namespace tav
