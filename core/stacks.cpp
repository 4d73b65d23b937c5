/*
 * Keeps the operand stack and the operator stack as linked lists of heap cells, newest first. A
 * push takes a cell from a free list or allocates one, fills it and links it on top; a pop unlinks
 * it and may recycle it. Taking a cell can allocate, so the pushes root their references first.
 * Call InitStacks before the first push.
 */
#include "core/stacks.h"

#include "core/cell_heap.h"
#include "core/cell_layout.h"
#include "core/internal_error.h"
#include "core/roots.h"

namespace tav {

Value Stack;
Value OpStack;
int32_t ProcedureDepth = 0;

namespace {

Value gFreeOperands;  // linked through their next fields
Value gFreeFrames;    // linked through their Next fields

// The caller roots whatever it holds across this call.
Value TakeOperandCell() {
  // Only the link is taken off here; a recycled cell keeps its tag and its old value until
  // PushOperand overwrites the value.
  if (gFreeOperands) {
    Value cell = gFreeOperands;
    gFreeOperands = GetRef(cell, operand_cell::kNext);
    return cell;
  }
  Value cell = CleanIfNeeded(operand_cell::kSize, Chain::kCells);
  SetU8(cell, 0, kTagOperand);
  SetU8(cell, 1, 0);
  return cell;
}

Value TakeFrameCell() {
  if (gFreeFrames) {
    Value cell = gFreeFrames;
    gFreeFrames = GetRef(cell, frame::kNext);
    return cell;
  }
  Value cell = CleanIfNeeded(frame::kSize, Chain::kCells);
  // Only a fresh frame is zeroed. A recycled one keeps its old fields, so a push must set each
  // field that its frame's user will read.
  std::memset(CellPtr(cell), 0, frame::kSize);
  SetU8(cell, 0, kTagFrame);
  return cell;
}

void RemoveTopFrame() {
  if (!OpStack) InternalError(6);
  Value top = OpStack;
  // Balances the increment in PushOperatorFull, so the depth follows the procedure frames on the
  // stack.
  if (GetU16(top, frame::kCode) == kFrameProcedure) --ProcedureDepth;
  OpStack = GetRef(top, frame::kNext);
  // Only cells in the newest region are recycled; others are just unlinked.
  if (IsInNewestRegion(top)) {
    SetRef(top, frame::kNext, gFreeFrames);
    gFreeFrames = top;
  }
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

// Forgets the recycled cells without touching the stacks, so the next push of each sort allocates.
void EmptyFreeLists() {
  gFreeOperands = Value();
  gFreeFrames = Value();
}

void PushOperand(Value v) {
  // Rooted before the cell is taken, and stored from the root afterwards.
  Root keep(v);
  Value cell = TakeOperandCell();
  SetRef(cell, operand_cell::kValue, keep);
  SetRef(cell, operand_cell::kNext, Stack);
  Stack = cell;
}

Value PopOperand() {
  if (!Stack) InternalError(6);
  Value cell = Stack;
  // Read value and link before recycling, which overwrites the link.
  Value v = GetRef(cell, operand_cell::kValue);
  Stack = GetRef(cell, operand_cell::kNext);
  if (IsInNewestRegion(cell)) {
    SetRef(cell, operand_cell::kNext, gFreeOperands);
    gFreeOperands = cell;
  }
  return v;
}

// Counts from the top without popping: 0 is the top operand, 2 the third. A stack that is too
// short ends in InternalError.
Value PickOperand(int n) {
  Value cell = Stack;
  for (; n > 0 && cell; --n) cell = GetRef(cell, operand_cell::kNext);
  if (!cell) InternalError(6);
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

void PushOperator(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered, Value subject) {
  Root keep(subject);
  Value f = TakeFrameCell();
  SetU16(f, frame::kCode, code);
  SetU8(f, frame::kClass, cls);
  SetU8(f, frame::kWanted, inputs);
  // Classes 11 and 12 may gather up to 255 inputs, whatever number is wanted; for the others the
  // limit equals it.
  SetU8(f, frame::kLimit, (cls == 11 || cls == 12) ? 255 : inputs);
  SetU8(f, frame::kGathered, gathered);
  SetU8(f, frame::kCollected, 0);
  SetRef(f, frame::kSubject, keep);
  SetRef(f, frame::kNext, OpStack);
  SetRef(f, frame::kBindings, Value());
  SetRef(f, frame::kSavedLines, Value());
  SetRef(f, frame::kSavedStack, Value());
  SetRef(f, frame::kSavedValue, Value());
  OpStack = f;
}

// Unlike PushOperator, takes the saved evaluator state and counters from the caller, and has no
// 255 limit for classes 11 and 12.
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
  // Only this push counts procedure frames; one pushed through PushOperator would still be
  // subtracted on removal.
  if (in.code == kFrameProcedure) ++ProcedureDepth;
}

void DropOperator() { RemoveTopFrame(); }

Value PopOperator() {
  if (!OpStack) InternalError(6);
  // Fetched first, because removal may put the frame on the free list.
  Value v = GetRef(OpStack, frame::kSavedValue);
  RemoveTopFrame();
  return v;
}

int OperatorCount() {
  int n = 0;
  for (Value c = OpStack; c; c = GetRef(c, frame::kNext)) ++n;
  return n;
}

}  // namespace tav
