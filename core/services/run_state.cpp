/*
 * Keeps the run state in one variable, stored without a range check.
 */
#include "core/services/run_state.h"

namespace tav {

namespace {
uint8_t gRunState = kRunStarting;
}

uint8_t CurrentRunState() { return gRunState; }
void NoteRunState(uint8_t state) { gRunState = state; }

}  // namespace tav
