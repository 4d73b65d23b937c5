/*
 * Builds a working interpreter on top of the heap fixture, runs instruction lists in it and
 * captures the text they print. StartInterpreter sets up heap, names, printer and primitives in a
 * fixed order, and a test may call it again to get a different heap. Run evaluates a list and
 * answers what reached the text sink, which finds the fixture through a file-level pointer.
 * RunRows checks a table by way of Run, while TearDown unhooks everything before the heap goes.
 */
#include "tests/core/eval_fixture.h"

#include <gtest/gtest.h>

#include "core/data/words.h"
#include "core/interpreter.h"
#include "core/eval/evaluator.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/click_input.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/primitives/data_primitives.h"
#include "core/primitives/redirection.h"
#include "core/primitives/source_files.h"
#include "core/primitives/text_io.h"
#include "core/primitives/text_io_primitives.h"
#include "core/primitives/workspace_primitives.h"
#include "core/syntax/line_source.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"

namespace tav::testing {
namespace {

// The fixture whose `output` receives the printed text; while it is null the sink drops what it
// gets.
EvalTest* gCurrent = nullptr;

}  // namespace

void EvalTest::StartInterpreter(const HeapOptions& options) {
  StartHeap(options);
  InitNameTree();
  InitPrimitiveNames();
  EnterEnglishPrimitiveNames();
  Keywords.PrimitiveLanguage = NameLanguage::English;
  SetBuriedShown(false);
  MemoryWindowFlags.MemoryWindowDirty = false;
  MemoryWindowFlags.MemoryWindowRepaint = false;
  gCurrent = this;
  // A second StartInterpreter within one test must not install the sink again: previousSink_ would
  // then hold this fixture's own sink, and TearDown would restore that one.
  if (!sinkInstalled_) {
    previousSink_ = SetTextSink([](const ByteString& text) {
      for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' && gCurrent) gCurrent->output.push_back(static_cast<char>(text[i]));
    });
    sinkInstalled_ = true;
  }
  ResetPrinter();
  InitTextIo();
  MakeTextBuffers();
  InitCodeAreas();
  InstallDataPrimitives();
  InstallTextIoPrimitives();
  InstallWorkspacePrimitives();
  InstallSourceLineRunner(RunSourceLine);  // a loaded file runs its lines as typed ones
  output.clear();
  SetCatchPointExists(true);
}

void EvalTest::TearDown() {
  CloseRedirections();
  SetLineSource(kSourceCommandLine, nullptr);
  SetLineSource(kSourceReadList, nullptr);
  SetParseListEndHook(nullptr);
  InstallSourceLineRunner(nullptr);
  if (sinkInstalled_) {
    SetTextSink(std::move(previousSink_));
    sinkInstalled_ = false;
  }
  InstallGroupDispatcher(PrimitiveGroup::Data, nullptr);
  InstallGroupDispatcher(PrimitiveGroup::TextIo, nullptr);
  InstallGroupDispatcher(PrimitiveGroup::Workspace, nullptr);
  gCurrent = nullptr;
  Evaluator.EditRunning = false;  // a top-level `edit` leaves it set
  HeapTest::TearDown();
}

std::string EvalTest::Run(const std::string& instructions) {
  output.clear();
  ClearError();
  Evaluator.PrimitivesFirstCount = 0;  // as the top-level loop resets it
  // The list stays rooted while it runs, since evaluation may allocate and so collect.
  Root list(BuildValue(instructions));
  RunList(EvalContext::kRunList, list);
  return output;
}

void EvalTest::Define(const std::string& name, const std::string& text, bool variableInputs) {
  // Rooted before the name record is made, so that a collection in between cannot lose the body.
  Root body(BuildValue(text));
  Value record = MakeName(ByteString(name));
  SetRef(record, name_record::kProcedure, body);
  uint8_t flags = GetU8(record, name_record::kFlags);
  if (variableInputs) SetU8(record, name_record::kFlags, flags | kNameVariableInputs);
  // The input count is the length of the body's first list: "[[a b] [print :a]]" gives 2,
  // "[[items] [print :items]]" gives 1.
  SetU8(record, name_record::kInputs, static_cast<uint8_t>(CountOf(ListFirst(body))));
}

void EvalTest::RunRows(std::initializer_list<OutputRow> rows) {
  // Rows share one interpreter: each starts with empty output and no error, but variables and
  // procedures of earlier rows remain.
  for (const OutputRow& r : rows) {
    EXPECT_EQ(Run(r.line), r.output) << r.line;
    EXPECT_EQ(ErrorState.ErrorCode, r.error) << r.line;
    if (r.datum) {
      EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), r.datum) << r.line;
    }
    EXPECT_EQ(OperatorCount(), 0) << r.line;
    EXPECT_EQ(OperandCount(), 0) << r.line;
  }
}

// Answers a null Value when the name is not in the tree, so a test can ask about it without making
// it.
Value EvalTest::Variable(const std::string& name) {
  Value r = LookupName(NameStore.NameTree, ByteString(name));
  return r ? GetRef(r, name_record::kValue) : Value();
}

HeapOptions EvalTest::RecursionHeap() {
  HeapOptions o;
  o.memoryLimit = 2u << 20;
  if (HeapStressMode()) {
    o.memoryLimit = 60000;
    o.freeMemoryAtStart = 200000;
  }
  return o;
}

}  // namespace tav::testing
