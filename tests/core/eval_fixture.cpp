#include "tests/core/eval_fixture.h"

#include "core/cell_layout.h"
#include "core/data_primitives.h"
#include "core/error_state.h"
#include "core/evaluator.h"
#include "core/input_checks.h"
#include "core/lists.h"
#include "core/name_tree.h"
#include "core/number_arith.h"
#include "core/numbers.h"
#include "core/primitive_handlers.h"
#include "core/primitive_name_records.h"
#include "core/primitive_names.h"
#include "core/text_output.h"
#include "core/words.h"
#include "core/workspace_names.h"

namespace tav::testing {
namespace {

EvalTest* gCurrent = nullptr;

std::string Text(Value v) { return DescribeValue(v); }

// `print` (any number of inputs in parentheses) and `make`.
Value TestTextIo(uint16_t code, int inputs) {
  if (code != 69) return UnknownPrimitive(code, inputs);
  RootedList values;
  for (int i = 0; i < inputs; ++i) values.push_back(PopOperand());
  std::string line;
  for (int i = inputs; i-- > 0;) {
    if (!line.empty()) line += ' ';
    std::string t = Text(values[i]);
    if (IsList(values[i])) t = t.substr(1, t.size() - 2);
    line += t;
  }
  gCurrent->output += line + "\n";
  return Value();
}

Value TestWorkspace(uint16_t code, int inputs) {
  if (code != 3) return UnknownPrimitive(code, inputs);
  Root value(PopOperand());
  Value name = PopOperand();
  if (CheckNameWord(name)) return Value();
  SetVariable(GetString(name), value);
  return Value();
}

}  // namespace

void EvalTest::StartInterpreter(const HeapOptions& options) {
  StartHeap(options);
  InitNameTree();
  InitPrimitiveNames();
  EnterEnglishPrimitiveNames();
  InstallDataPrimitives();
  InstallGroupDispatcher(PrimitiveGroup::TextIo, TestTextIo);
  InstallGroupDispatcher(PrimitiveGroup::Workspace, TestWorkspace);
  gCurrent = this;
  SetCatchPointExists(true);
}

void EvalTest::TearDown() {
  InstallGroupDispatcher(PrimitiveGroup::Data, nullptr);
  InstallGroupDispatcher(PrimitiveGroup::TextIo, nullptr);
  InstallGroupDispatcher(PrimitiveGroup::Workspace, nullptr);
  gCurrent = nullptr;
  HeapTest::TearDown();
}

std::string EvalTest::Run(const std::string& instructions) {
  output.clear();
  ClearError();
  PrimitivesFirstCount = 0;  // as the top-level loop resets it
  Root list(BuildValue(instructions));
  RunList(5, list);
  return output;
}

void EvalTest::Define(const std::string& name, const std::string& text, bool variableInputs) {
  Root body(BuildValue(text));
  Value record = MakeName(ByteString(name));
  SetRef(record, name_record::kProcedure, body);
  uint8_t flags = GetU8(record, name_record::kFlags);
  if (variableInputs) SetU8(record, name_record::kFlags, flags | kNameVariableInputs);
  SetU8(record, name_record::kInputs, static_cast<uint8_t>(CountOf(ListFirst(body))));
}

Value EvalTest::Variable(const std::string& name) {
  Value r = LookupName(NameTree, ByteString(name));
  return r ? GetRef(r, name_record::kValue) : Value();
}

}  // namespace tav::testing
