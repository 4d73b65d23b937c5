/*
 * Holds the debugger's marker and tests printed lines against it.
 */
#include "core/services/debug_marker.h"

namespace tav {

Value DebugProcedure;
int16_t DebugLine = -1;
uint16_t DebugLineSpan = 0;

bool IsDebugLine(Value record, int line) {
  return DebugLine >= 0 && record && record == DebugProcedure && line >= DebugLine &&
         line <= DebugLine + DebugLineSpan;
}

}  // namespace tav
