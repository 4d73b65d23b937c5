#pragma once
// Where an error happened, as the error path records it: the procedure, the call and the
// line. With `skipOne` the innermost procedure is passed over, so that an error raised
// by `makeerror` is charged to the procedure that called the one containing it.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

Value ErrorProcedureName(bool skipOne);
ByteString CurrentCallName(bool skipOne);
uint16_t FindErrorLine(bool skipOne);

// What the line search knows when it starts: the skip, the level's previous token class,
// the cell of the current element, the cell whose element is the next line, the cell of
// the element read last, the top frame and the level's mode.
struct ErrorLineQuestion {
  bool skipOne = false;
  uint8_t previousClass = 0;
  Value position, lines, lastCell, topFrame;
  uint8_t mode = 0;
};
// Asked before the search itself (the extension libraries install it): true, with the
// line, when it knows the line.
using ErrorLineHook = bool (*)(const ErrorLineQuestion& question, uint16_t* line);
void SetErrorLineHook(ErrorLineHook hook);

}  // namespace tav
