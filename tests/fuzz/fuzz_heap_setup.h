#pragma once
// The set-up of a fuzz target that works on the heap alone: a default heap, the values, a
// catch point (so that an error unwinds to the target instead of ending the program), and
// the saved form of words and lists caught in `saved`; and the run of one input's work
// with the stacks checked after it.

#include <cstdlib>

#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/syntax/printer.h"
#include "platform/handle_table.h"
#include "platform/byte_string.h"

namespace tav {

inline void SetUpFuzzHeap(ByteString& saved) {
  if (!InitHeap()) std::abort();
  InitValues();
  SetCatchPointExists(true);
  SetSaveFileSink([&saved](uint8_t c) { saved += c; });
  // The heap is released at exit before the handle table is destroyed (which holds the
  // phase bitmaps it frees), and before the heap's own tables, so the leak check sees its
  // blocks freed: the table is made now, before the exit handler is registered.
  HandleTable::Instance();
  std::atexit([] { ReleaseHeap(); });
}

// Runs `work`, where an error thrown to the catch point (out of memory is a proper ending
// for a huge input) has the stacks put back as the catch point's own part; the operand
// and root stacks must then stand where they stood, or the target aborts.
template <class Work>
void RunKeepingStacks(Work work) {
  const int operands = OperandCount();
  const int roots = RootStackDepth();
  try {
    work();
  } catch (const LogoJump&) {
    CutRootStack(roots);
    DropOperands(OperandCount() - operands);
  }
  if (OperandCount() != operands || RootStackDepth() != roots) std::abort();
}

}  // namespace tav
