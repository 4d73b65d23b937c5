#pragma once
// Printing into a text of one's own at any time, whatever the interpreter was doing: the
// printer's output goes to the given sink while the scope lives; afterwards the save-file
// sink, the print flags, the line width, the column and the separator are put back, and
// an error the printing set is kept out of the error state.

#include <cstdint>

#include "core/syntax/printer.h"

namespace tav {

class PrintCaptureScope {
 public:
  explicit PrintCaptureScope(CharSink sink);
  ~PrintCaptureScope();
  PrintCaptureScope(const PrintCaptureScope&) = delete;
  PrintCaptureScope& operator=(const PrintCaptureScope&) = delete;

 private:
  CharSink previous_;
  uint8_t flags_;
  uint16_t width_;
  uint16_t column_;
  uint8_t separator_;
  uint16_t error_;
};

}  // namespace tav
