#include "core/services/run_state.h"

namespace tav {

uint8_t RunState = kRunStarting;

}  // namespace tav
