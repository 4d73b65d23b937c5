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

}  // namespace tav
