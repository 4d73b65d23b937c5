/*
 * Defines the shared marker, active only with both line and procedure set.
 */
#include "frame/debug_marker.h"

namespace tav {

DebugMarkerState DebugMarker;

bool DebugMarkerActive() { return DebugMarker.DebugLine != -1 && DebugMarker.DebugProcedure; }

}  // namespace tav
