#include "core/heap/stacks.h"

#include "core/codes/error_numbers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"

namespace tav {

Value Stack;
Value OpStack;
int32_t ProcedureDepth = 0;

namespace stacks_detail {

Value gFreeOperands;  // linked through their next fields
Value gFreeFrames;    // linked through their Next fields

Value NewOperandCell() {
  Value cell = CleanIfNeeded(operand_cell::kSize, Chain::kCells);
  SetU8(cell, 0, kTagOperand);
  SetU8(cell, 1, 0);
  return cell;
}

Value NewFrameCell() {
  Value cell = CleanIfNeeded(frame::kSize, Chain::kCells);
  std::memset(CellPtr(cell), 0, frame::kSize);
  SetU8(cell, 0, kTagFrame);
  return cell;
}

[[noreturn]] void EmptyStack() { InternalError(kInternalStackEmpty); }

}  // namespace stacks_detail

using stacks_detail::gFreeFrames;
using stacks_detail::gFreeOperands;

namespace {

Value TakeFrameCell() {
  if (gFreeFrames) {
    Value cell = gFreeFrames;
    gFreeFrames = GetRef(cell, frame::kNext);
    return cell;
  }
  return stacks_detail::NewFrameCell();
}

}  // namespace

void InitStacks() {
  Stack = Value();
  OpStack = Value();
  gFreeOperands = Value();
  gFreeFrames = Value();
  ProcedureDepth = 0;
  PushTempSt(&Stack);
  PushTempOp(&OpStack);
}

void EmptyFreeLists() {
  gFreeOperands = Value();
  gFreeFrames = Value();
}

Value PickOperand(int n) {
  Value cell = Stack;
  for (; n > 0 && cell; --n) cell = GetRef(cell, operand_cell::kNext);
  if (!cell) InternalError(kInternalStackEmpty);
  return GetRef(cell, operand_cell::kValue);
}

void DropOperands(int n) {
  while (n-- > 0) PopOperand();
}

int OperandCount() {
  int n = 0;
  for (Value c = Stack; c; c = GetRef(c, operand_cell::kNext)) ++n;
  return n;
}

void PushOperatorFull(const FullFrame& in) {
  Root subject(in.subject), lines(in.savedLines), bindings(in.bindings), saved(in.savedStack),
      value(in.savedValue);
  Value f = TakeFrameCell();
  SetU16(f, frame::kCode, in.code);
  SetU8(f, frame::kClass, in.cls);
  SetU8(f, frame::kWanted, in.wanted);
  SetU8(f, frame::kLimit, in.wanted);
  SetU8(f, frame::kGathered, in.gathered);
  SetU8(f, frame::kCollected, 0);
  SetI32(f, frame::kCount, in.count);
  SetI32(f, frame::kCounter, in.counter);
  SetU8(f, frame::kSavedPrevClass, in.savedPrevClass);
  SetU8(f, frame::kSavedClass, in.savedClass);
  SetU16(f, frame::kSavedCode, in.savedCode);
  SetU8(f, frame::kSavedInputs, in.savedInputs);
  SetRef(f, frame::kNext, OpStack);
  SetRef(f, frame::kSubject, subject);
  SetRef(f, frame::kSavedLines, lines);
  SetRef(f, frame::kBindings, bindings);
  SetRef(f, frame::kSavedStack, saved);
  SetRef(f, frame::kSavedValue, value);
  OpStack = f;
  if (in.code == kFrameProcedure) ++ProcedureDepth;
}

int OperatorCount() {
  int n = 0;
  for (Value c = OpStack; c; c = GetRef(c, frame::kNext)) ++n;
  return n;
}

}  // namespace tav
