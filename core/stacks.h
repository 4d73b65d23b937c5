#pragma once
// The operand stack and the operator stack: the evaluator's whole working state, kept in
// heap cells so that a run can be suspended and resumed and the collector sees every
// value in flight.
//
// `Stack` is a chain of operand cells (top first), `OpStack` a chain of operator frames.
// Popped cells go to free lists and are reused before new ones are allocated; the
// collector empties both free lists at the start of every collection. `ProcedureDepth`
// counts the procedure frames (code 291) on `OpStack` exactly: frames only ever leave
// through DropOperator or PopOperator.

#include <cstdint>

#include "core/value.h"

namespace tav {

extern Value Stack;
extern Value OpStack;
extern int32_t ProcedureDepth;

constexpr uint16_t kFrameProcedure = 291;

// Start-up: empties both stacks and free lists and registers them as TempSt and TempOp
// entry 1.
void InitStacks();
// Called by the collector.
void EmptyFreeLists();

void PushOperand(Value v);        // allocates
Value PopOperand();
Value PickOperand(int n);         // 0 = top
void DropOperands(int n);
int OperandCount();

void PushOperator(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered, Value subject);
struct FullFrame {
  uint16_t code = 0;
  uint8_t cls = 0, wanted = 0, gathered = 0;
  Value subject, savedLines, bindings, savedStack;
  int32_t count = 0, counter = 0;
  uint8_t savedPrevClass = 0;
  uint16_t savedCode = 0;
  uint8_t savedClass = 0, savedInputs = 0;
  Value savedValue;
};
void PushOperatorFull(const FullFrame& f);  // allocates; the references are rooted meanwhile
void DropOperator();
Value PopOperator();                        // the frame's saved value
int OperatorCount();

}  // namespace tav
