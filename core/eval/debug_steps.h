#pragma once
// The debugger's steps: the one part of the debug run (debug_run.h) that runs the
// evaluator. It sits above both, so that the evaluator may ask the debug run where a run
// stops and what it traces without the two including each other.

#include <cstdint>

namespace tav {

// `mode` goes into the record and the run goes on to its next stop in that mode, or to
// its end. Allocates; an error that ends the run stays in the error state.
void ContinueDebugRun(uint8_t mode);

}  // namespace tav
