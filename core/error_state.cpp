/*
 * Holds the current error's number and datum.
 */
#include "core/error_state.h"

#include "core/roots.h"

namespace tav {

uint16_t ErrorCode = 0;
Value ErrorDatum;

// Call once: each call pushes another root.
void InitErrorState() {
  ClearError();
  PushRoot(&ErrorDatum);
}

}  // namespace tav
