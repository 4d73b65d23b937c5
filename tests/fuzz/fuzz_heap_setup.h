#pragma once
// The set-up of a fuzz target that works on the heap alone: a default heap, the values, a
// catch point (so that an error unwinds to the target instead of ending the program), and
// the saved form of words and lists caught in `saved`.

#include <cstdlib>

#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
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

}  // namespace tav
