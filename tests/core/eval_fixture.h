#pragma once
// An interpreter without windows for the evaluator's tests: a fresh heap with the
// primitive names, and the data, text and workspace primitives. What is printed on the
// text window is collected in `output` (lines end with a line feed). Lines are given in
// the heap fixture's notation.

#include <initializer_list>
#include <string>

#include "core/services/text_output.h"
#include "tests/core/heap_fixture.h"

namespace tav::testing {

// One instruction of a table: what it prints, and the error it leaves with its datum.
struct OutputRow {
  const char* line;
  const char* output;
  uint16_t error = 0;
  const char* datum = nullptr;  // checked when given
};

class EvalTest : public HeapTest {
 protected:
  void SetUp() override { StartInterpreter(HeapOptions{}); }
  void TearDown() override;
  void StartInterpreter(const HeapOptions& options);
  // The heap of the tests of runaway recursion: small enough to run out soon (2 MB),
  // smaller still under heap stress, where every allocation collects everything.
  static HeapOptions RecursionHeap();

 public:
  // Runs the instruction list as the top-level loop does; answers the printed text.
  std::string Run(const std::string& instructions);
  // Defines a procedure: "[[a b] [print :a] [print :b]]".
  void Define(const std::string& name, const std::string& text, bool variableInputs = false);
  Value Variable(const std::string& name);
  // Runs each row and checks its output, its error and datum, and that no operand and no
  // operator frame is left.
  void RunRows(std::initializer_list<OutputRow> rows);
  std::string output;

 private:
  TextSink previousSink_;
  bool sinkInstalled_ = false;
};

}  // namespace tav::testing
