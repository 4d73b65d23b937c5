#include "frame/debug_marker.h"

namespace tav {

Value DebugProcedure;
int16_t DebugLine = -1;
uint16_t DebugLineSpan = 0;

bool DebugMarkerActive() { return DebugLine != -1 && DebugProcedure; }

}  // namespace tav
