#pragma once
// The operand stack and the operator stack: the evaluator's whole working state, kept in
// heap cells so that a run can be suspended and resumed and the collector sees every
// value in flight.
//
// `Stack` is a chain of operand cells (top first), `OpStack` a chain of operator frames.
// Popped cells go to free lists and are reused before new ones are allocated; the
// collector empties both free lists at the start of every collection. `ProcedureDepth`
// counts the procedure frames (`kFrameProcedure`) on `OpStack` exactly: frames only ever leave
// through DropOperator or PopOperator.

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/heap/cell_layout.h"
#include "core/heap/free_lists.h"
#include "core/heap/roots.h"
#include "core/heap/value.h"

namespace tav {

// The two stacks. Owned by stacks.cpp (InitStacks empties them); the evaluator pushes
// and pops through the functions below, and unwinding sets the tops back.
struct Stacks {
  Value stack;                 // `Stack`: the operand chain, top first
  Value opStack;               // `OpStack`: the frame chain, top first
  int32_t procedureDepth = 0;  // `ProcedureDepth`: the procedure frames on `OpStack`
};
extern Stacks gStacks;

// Start-up: empties both stacks and free lists and registers them as TempSt and TempOp
// entry 1.
void InitStacks();

inline void PushOperand(Value v);  // allocates
inline Value PopOperand();
inline Value PickOperand(int n);  // 0 = top
inline void DropOperands(int n);
int OperandCount();

// The new frame's address, valid until the next allocation. Allocates.
inline uint8_t* PushOperator(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered, Value subject);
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
inline void DropOperator();
inline Value PopOperator();                 // the frame's saved value
int OperatorCount();

// ---- The hot paths, inline: the evaluator pushes and pops on every token -----------------

namespace stacks_detail {
// A fresh cell at the used end of the newest region, tag set (a frame zeroed). Allocates.
Value NewOperandCell();
Value NewFrameCell();
// Internal error 6: a pop from an empty stack.
[[noreturn]] void EmptyStack();
// Links a popped cell of the newest region to the rest of its free list, which lies in
// that region too (or is null): SetRef with nothing to note, the write counted alike.
inline void LinkFree(Value cell, unsigned off, Value rest) {
#if TAVRINO_CHECK_REFS
  CheckStoredRef(rest);
#endif
  heap_detail::gSelectorTables.cellsWritten[cell.selector()] = true;
  const uint32_t raw = rest.raw();
  StoreCellBytes(CellPtr(cell) + off, raw);
}
}  // namespace stacks_detail

// PushOperand where the caller has checked the root stack's room, with no root taken since.
[[gnu::always_inline]] inline void PushOperandInRoom(Value v) {
  using namespace stacks_detail;
  Value cell;
  if (gFreeLists.operands) {
    cell = gFreeLists.operands;
    gFreeLists.operands = GetRef(cell, operand_cell::kNext);
  } else {
    Root keep(v);
    cell = NewOperandCell();
    v = keep;
  }
  CellRefWriter refs(cell);
  refs.Set(operand_cell::kValue, v);
  refs.Set(operand_cell::kNext, gStacks.stack);
  gStacks.stack = cell;
}

[[gnu::always_inline]] inline void PushOperand(Value v) {
  // The same root-stack room is needed whether or not a free cell is at hand.
  if (gRootTables.depth >= kRootStackSize) RootStackOverflow();
  PushOperandInRoom(v);
}

inline Value PopOperand() {
  using namespace stacks_detail;
  if (!gStacks.stack) EmptyStack();
  Value cell = gStacks.stack;
  Value v = GetRef(cell, operand_cell::kValue);
  gStacks.stack = GetRef(cell, operand_cell::kNext);
  if (IsInNewestRegion(cell)) {
    LinkFree(cell, operand_cell::kNext, gFreeLists.operands);
    gFreeLists.operands = cell;
  }
  return v;
}

inline Value PickOperand(int n) {
  Value cell = gStacks.stack;
  for (; n > 0 && cell; --n) cell = GetRef(cell, operand_cell::kNext);
  if (!cell) stacks_detail::EmptyStack();
  return GetRef(cell, operand_cell::kValue);
}

// PopOperand `n` times, with both chains' tops held in locals meanwhile: a store into a
// cell may change any Value for all the compiler knows, so that it would read them again
// after every link.
inline void DropOperands(int n) {
  using namespace stacks_detail;
  Value cell = gStacks.stack;
  Value free = gFreeLists.operands;
  for (; n > 0; --n) {
    if (!cell) {
      gStacks.stack = cell;
      gFreeLists.operands = free;
      EmptyStack();
    }
    const Value next = GetRef(cell, operand_cell::kNext);
    if (IsInNewestRegion(cell)) {
      LinkFree(cell, operand_cell::kNext, free);
      free = cell;
    }
    cell = next;
  }
  gStacks.stack = cell;
  gFreeLists.operands = free;
}

[[gnu::always_inline]] inline uint8_t* PushOperator(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered,
                                                    Value subject) {
  using namespace stacks_detail;
  Value f;
  if (gRootTables.depth >= kRootStackSize) RootStackOverflow();
  if (gFreeLists.frames) {
    f = gFreeLists.frames;
    gFreeLists.frames = GetRef(f, frame::kNext);
  } else {
    Root keep(subject);
    f = NewFrameCell();
    subject = keep;
  }
  uint8_t* p = CellPtr(f);
  StoreCellBytes(p + frame::kCode, code);
  p[frame::kClass] = cls;
  p[frame::kWanted] = inputs;
  p[frame::kLimit] = (cls == 11 || cls == 12) ? 255 : inputs;
  p[frame::kGathered] = gathered;
  p[frame::kCollected] = 0;
  StoreCellBytes(p + frame::kBindings, uint32_t{0});
  StoreCellBytes(p + frame::kSavedLines, uint32_t{0});
  StoreCellBytes(p + frame::kSavedStack, uint32_t{0});
  StoreCellBytes(p + frame::kSavedValue, uint32_t{0});
  CellRefWriter refs(f);
  refs.Set(frame::kSubject, subject);
  refs.Set(frame::kNext, gStacks.opStack);
  gStacks.opStack = f;
  return p;
}

namespace stacks_detail {
inline void RemoveTopFrame() {
  if (!gStacks.opStack) EmptyStack();
  Value top = gStacks.opStack;
  if (GetU16(top, frame::kCode) == kFrameProcedure) --gStacks.procedureDepth;
  gStacks.opStack = GetRef(top, frame::kNext);
  if (IsInNewestRegion(top)) {
    LinkFree(top, frame::kNext, gFreeLists.frames);
    gFreeLists.frames = top;
  }
}
}  // namespace stacks_detail

inline void DropOperator() { stacks_detail::RemoveTopFrame(); }

inline Value PopOperator() {
  if (!gStacks.opStack) stacks_detail::EmptyStack();
  Value v = GetRef(gStacks.opStack, frame::kSavedValue);
  stacks_detail::RemoveTopFrame();
  return v;
}

}  // namespace tav
