// Fuzz target of the evaluator. The input is read as one line of instructions and run as
// the top-level loop runs a line, with the data and workspace primitives and a few
// procedures of its own (outputs, recursion, a command), so that calls of every kind
// nest: direct primitive calls, handler calls, procedure calls, parentheses, loops, `run`,
// `catch` and errors at any point of gathering inputs. A run that goes on is stopped as
// STOP would stop it, by the message pump. Afterwards no operand, frame or root may be
// left: the stacks must be as the run found them. With TAVRINO_GC_STRESS=1
// every allocation collects and the heap is checked after each collection; the sanitizers
// catch the rest.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/evaluator.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/primitives/data_primitives.h"
#include "core/primitives/workspace_primitives.h"
#include "core/services/message_poll.h"
#include "core/syntax/reader.h"
#include "platform/handle_table.h"

namespace tav {
namespace {

// The procedures every input may call, as the reader would make their texts.
struct Procedure {
  const char* name;
  const char* text;
};
constexpr Procedure kProcedures[] = {
    {"inc1", "[a] [output :a + 1]"},
    {"twice", "[a] [make \"z :a * 2] [output :z]"},
    {"down", "[n] [if :n < 1 [stop]] [down :n - 1]"},
    {"sumto", "[n] [if :n < 1 [output 0]] [output :n + sumto :n - 1]"},
    {"pair", "[a b] [output list :a (sum :a :b 1)]"},
    {"nothing", "[] [make \"y 1]"},
};

void Define(const Procedure& p) {
  Root body(ParseLine(ByteString(p.text)));
  if (!body.get() || ErrorState.ErrorCode) std::abort();
  Value record = MakeName(ByteString(p.name));
  SetRef(record, name_record::kProcedure, body);
  SetU8(record, name_record::kInputs, static_cast<uint8_t>(CountOf(ListFirst(body))));
}

// Stops a run that has gone on for a while: the pump runs at most every 250 ms, so its
// second call while one input runs comes that long after the first.
int gPumpCalls = 0;
void StopLongRuns() {
  if (++gPumpCalls >= 2) RequestStop();
}

// A primitive that ends the program's session is not for a fuzzer.
bool EndsTheSession(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find("bye") != std::string::npos;
}

}  // namespace
}  // namespace tav

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace tav;
  HeapOptions options;
  // Small, so that a runaway recursion ends soon in the out-of-memory error.
  options.memoryLimit = HeapStressMode() ? 200000 : 2u << 20;
  if (!InitHeap(options)) std::abort();
  InitValues();
  InitNameTree();
  InitPrimitiveNames();
  EnterEnglishPrimitiveNames();
  Keywords.PrimitiveLanguage = NameLanguage::English;
  InstallDataPrimitives();
  InstallWorkspacePrimitives();
  SetCatchPointExists(true);
  for (const Procedure& p : kProcedures) Define(p);
  ClearError();
  SetMessagePump(StopLongRuns);
  // The heap is released at exit before the handle table is destroyed (which holds the
  // phase bitmaps it frees): the table is made now, before the exit handler is registered.
  HandleTable::Instance();
  std::atexit([] { ReleaseHeap(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (size > kParseLineLimit || EndsTheSession(text)) return 0;
  const int roots = RootStackDepth();
  const Value stack = gHeap.stacks.stack, frames = gHeap.stacks.opStack;
  gPumpCalls = 0;
  ClearStopRequest();
  ClearError();
  ResetReader();
  try {
    Root line(ParseLine(ByteString(text)));
    if (!ErrorState.ErrorCode && IsList(line)) {
      ClearError();
      Evaluator.PrimitivesFirstCount = 0;  // as the top-level loop resets it
      RunList(EvalContext::kRunList, line);
    }
  } catch (const LogoJump&) {
    // Out of memory while the line was read: the catch point's part is the stacks.
    CutRootStack(roots);
  }
  if (RootStackDepth() != roots || gHeap.stacks.stack != stack || gHeap.stacks.opStack != frames) std::abort();
  ClearStopRequest();
  ClearError();
  return 0;
}
