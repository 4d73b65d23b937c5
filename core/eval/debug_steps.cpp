/*
 * Stores the mode of the next stop in the shared debug record, then lets the evaluator continue
 * that record.
 */
#include "core/eval/debug_steps.h"

#include "core/eval/debug_run.h"
#include "core/eval/evaluator.h"

namespace tav {

void ContinueDebugRun(uint8_t mode) {
  DebugControl.mode = mode;
  Evaluate(DebugControl);
}

}  // namespace tav
