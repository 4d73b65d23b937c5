#include "core/run_state.h"

namespace tav {

uint8_t RunState = kRunStarting;

}  // namespace tav
