#pragma once
// The operand stack and the operator stack: the evaluator's whole working state, kept in
// heap cells so that a run can be suspended and resumed and the collector sees every
// value in flight.
//
// `Stack` is a chain of operand cells (top first), `OpStack` a chain of operator frames.
// Popped cells go to free lists and are reused before new ones are allocated; the
// collector empties both free lists at the start of every collection. `ProcedureDepth`
// counts the procedure frames (`kFrameProcedure`) on `OpStack` exactly: frames only ever leave
// through DropOperator or PopOperator (or their variants below, for frames of known kinds).
//
// The innermost loop frame (`innermostLoop`), a cache: the first frame of code `kFrameLoop`
// down `OpStack`, which `repcount` reads on every call, remembered so that it need not walk
// the frames above it each time. Owner: this header's pushes and pops; nothing reads it but
// InnermostLoopFrame, which walks the chain and remembers what it found when it is null.
// Invalidation rule: it is null or the innermost loop frame of `OpStack` as it stands. A
// loop frame pushed becomes it; it is forgotten when a loop frame leaves the top, when
// `OpStack` is set to another chain (SetOperatorChain: a level entered or left, a debugger
// run set up), when `stop` or `output` has dropped the frames of a procedure's body
// (DropBodyFrame), and at the start of every collection, which may move the frame or trade
// its selector. Any other push or pop leaves it as it is, since frames only ever leave
// `OpStack` from its top.

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/heap/cell_layout.h"
#include "core/heap/free_lists.h"
#include "core/heap/roots.h"
#include "core/heap/value.h"

namespace tav {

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
// The same for the call of a primitive or procedure `code`, never a frame code (288 to 296):
// the evaluator's push of a token, which need not look for a loop frame.
inline uint8_t* PushCallFrame(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered, Value subject);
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
inline void PushOperatorFull(const FullFrame& f);  // allocates; the references are rooted meanwhile
inline void DropOperator();
// DropOperator for a frame above the innermost procedure frame that `stop` or `output`
// drops on the way out of the procedure: it counts nothing and keeps the innermost loop
// frame, which the caller forgets once it has dropped them all.
inline void DropBodyFrame();
// DropOperator for a frame that is neither a procedure's nor a loop's (a primitive's call
// frame, a line's, a parenthesis's): the hot ends of calls and lines, which need not count a
// procedure frame or forget a loop frame.
inline void DropPlainFrame();
inline Value PopOperator();                 // the frame's saved value
// PopOperator for a frame that runs a list and is no loop's (a procedure's, a chosen
// list's, a run's, a catch's, an ask's): the end of its list, which need not forget a
// loop frame.
inline Value PopListFrame();
int OperatorCount();
// Forgets the innermost loop frame: for the collector (EmptyFreeLists) and DropBodyFrame's
// callers.
inline void ForgetInnermostLoop() { gHeap.stacks.innermostLoop = Value(); }
// Sets `OpStack` to another chain of frames (or to none).
inline void SetOperatorChain(Value top);
// The innermost frame of code `kFrameLoop` on `OpStack`, or null.
inline Value InnermostLoopFrame();

// ---- The hot paths, inline: the evaluator pushes and pops on every token -----------------

namespace stacks_detail {
// PushOperatorFull but for the innermost loop frame.
void PushFullFrame(const FullFrame& f);
// A fresh cell at the used end of the newest region, tag set (a frame zeroed). Allocates.
Value NewOperandCell();
Value NewFrameCell();
// Internal error 6: a pop from an empty stack.
[[noreturn]] void EmptyStack();
// Internal error 992, in builds that check references: a push or pop for frames of known
// kinds met a frame of another kind.
[[noreturn]] void WrongFrameKind();
// Links a popped cell of the newest region to the rest of its free list, which lies in
// that region too (or is null): SetRef with nothing to note, the write counted alike.
inline void LinkFree(Value cell, unsigned off, Value rest) {
#if TAVRINO_CHECK_REFS
  CheckStoredRef(rest);
#endif
  gHeap.selectors.cellsWritten[cell.selector()] = true;
  const uint32_t raw = rest.raw();
  StoreCellBytes(CellPtr(cell) + off, raw);
}
}  // namespace stacks_detail

// PushOperand where the caller has checked the root stack's room, with no root taken since.
[[gnu::always_inline]] inline void PushOperandInRoom(Value v) {
  using namespace stacks_detail;
  Value cell;
  if (gHeap.freeLists.operands) {
    cell = gHeap.freeLists.operands;
    gHeap.freeLists.operands = GetRef(cell, operand_cell::kNext);
  } else {
    Root keep(v);
    cell = NewOperandCell();
    v = keep;
  }
  CellRefWriter refs(cell);
  refs.Set(operand_cell::kValue, v);
  refs.Set(operand_cell::kNext, gHeap.stacks.stack);
  gHeap.stacks.stack = cell;
}

[[gnu::always_inline]] inline void PushOperand(Value v) {
  // The same root-stack room is needed whether or not a free cell is at hand.
  if (gHeap.roots.depth >= kRootStackSize) RootStackOverflow();
  PushOperandInRoom(v);
}

inline Value PopOperand() {
  using namespace stacks_detail;
  if (!gHeap.stacks.stack) EmptyStack();
  Value cell = gHeap.stacks.stack;
  Value v = GetRef(cell, operand_cell::kValue);
  gHeap.stacks.stack = GetRef(cell, operand_cell::kNext);
  if (IsInNewestRegion(cell)) {
    LinkFree(cell, operand_cell::kNext, gHeap.freeLists.operands);
    gHeap.freeLists.operands = cell;
  }
  return v;
}

inline Value PickOperand(int n) {
  Value cell = gHeap.stacks.stack;
  for (; n > 0 && cell; --n) cell = GetRef(cell, operand_cell::kNext);
  if (!cell) stacks_detail::EmptyStack();
  return GetRef(cell, operand_cell::kValue);
}

// PopOperand `n` times, with both chains' tops held in locals meanwhile: a store into a
// cell may change any Value for all the compiler knows, so that it would read them again
// after every link.
inline void DropOperands(int n) {
  using namespace stacks_detail;
  Value cell = gHeap.stacks.stack;
  Value free = gHeap.freeLists.operands;
  for (; n > 0; --n) {
    if (!cell) {
      gHeap.stacks.stack = cell;
      gHeap.freeLists.operands = free;
      EmptyStack();
    }
    const Value next = GetRef(cell, operand_cell::kNext);
    if (IsInNewestRegion(cell)) {
      LinkFree(cell, operand_cell::kNext, free);
      free = cell;
    }
    cell = next;
  }
  gHeap.stacks.stack = cell;
  gHeap.freeLists.operands = free;
}

// DropOperands(2) for a caller that holds both cells: `top`, the operand chain's top, and
// `below`, the cell under it (never null). The same links, in the same order.
[[gnu::always_inline]] inline void DropTopTwoOperands(Value top, Value below) {
  using namespace stacks_detail;
  const Value next = GetRef(below, operand_cell::kNext);
  Value free = gHeap.freeLists.operands;
  if (IsInNewestRegion(top)) {
    LinkFree(top, operand_cell::kNext, free);
    free = top;
  }
  if (IsInNewestRegion(below)) {
    LinkFree(below, operand_cell::kNext, free);
    free = below;
  }
  gHeap.stacks.stack = next;
  gHeap.freeLists.operands = free;
}

namespace stacks_detail {
[[gnu::always_inline]] inline uint8_t* PushFrame(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered,
                                                 Value subject) {
  Value f;
  if (gHeap.roots.depth >= kRootStackSize) RootStackOverflow();
  if (gHeap.freeLists.frames) {
    f = gHeap.freeLists.frames;
    gHeap.freeLists.frames = GetRef(f, frame::kNext);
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
  refs.Set(frame::kNext, gHeap.stacks.opStack);
  gHeap.stacks.opStack = f;
  return p;
}
}  // namespace stacks_detail

[[gnu::always_inline]] inline uint8_t* PushOperator(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered,
                                                    Value subject) {
  uint8_t* p = stacks_detail::PushFrame(code, cls, inputs, gathered, subject);
  if (code == kFrameLoop) gHeap.stacks.innermostLoop = gHeap.stacks.opStack;
  return p;
}

[[gnu::always_inline]] inline uint8_t* PushCallFrame(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered,
                                                     Value subject) {
#if TAVRINO_CHECK_REFS
  if (code >= kFrameLine && code <= kFrameWaitUntil) stacks_detail::WrongFrameKind();
#endif
  return stacks_detail::PushFrame(code, cls, inputs, gathered, subject);
}

// The code is read before the push, where a caller's constant is still known to be one.
inline void PushOperatorFull(const FullFrame& f) {
  const uint16_t code = f.code;
  stacks_detail::PushFullFrame(f);
  if (code == kFrameLoop) gHeap.stacks.innermostLoop = gHeap.stacks.opStack;
}

namespace stacks_detail {
// Unlinks the top frame, whose counts the caller has kept.
[[gnu::always_inline]] inline void UnlinkTopFrame(Value top) {
  gHeap.stacks.opStack = GetRef(top, frame::kNext);
  if (IsInNewestRegion(top)) {
    LinkFree(top, frame::kNext, gHeap.freeLists.frames);
    gHeap.freeLists.frames = top;
  }
}

// Out of line: the hot pops of frames of known kinds take the variants below, and the
// evaluator's loop keeps fewer registers without a copy of this one at every other site.
[[gnu::noinline]] inline void RemoveTopFrame() {
  if (!gHeap.stacks.opStack) EmptyStack();
  Value top = gHeap.stacks.opStack;
  const uint16_t code = GetU16(top, frame::kCode);
  if (code == kFrameProcedure) --gHeap.stacks.procedureDepth;
  if (code == kFrameLoop) ForgetInnermostLoop();
  UnlinkTopFrame(top);
}
}  // namespace stacks_detail

inline void DropOperator() { stacks_detail::RemoveTopFrame(); }

inline void DropBodyFrame() {
  if (!gHeap.stacks.opStack) stacks_detail::EmptyStack();
#if TAVRINO_CHECK_REFS
  if (GetU16(gHeap.stacks.opStack, frame::kCode) == kFrameProcedure) stacks_detail::WrongFrameKind();
#endif
  stacks_detail::UnlinkTopFrame(gHeap.stacks.opStack);
}

inline void DropPlainFrame() {
  if (!gHeap.stacks.opStack) stacks_detail::EmptyStack();
#if TAVRINO_CHECK_REFS
  const uint16_t code = GetU16(gHeap.stacks.opStack, frame::kCode);
  if (code == kFrameProcedure || code == kFrameLoop) stacks_detail::WrongFrameKind();
#endif
  stacks_detail::UnlinkTopFrame(gHeap.stacks.opStack);
}

inline Value PopListFrame() {
  if (!gHeap.stacks.opStack) stacks_detail::EmptyStack();
  Value top = gHeap.stacks.opStack;
  Value v = GetRef(top, frame::kSavedValue);
#if TAVRINO_CHECK_REFS
  if (GetU16(top, frame::kCode) == kFrameLoop) stacks_detail::WrongFrameKind();
#endif
  if (GetU16(top, frame::kCode) == kFrameProcedure) --gHeap.stacks.procedureDepth;
  stacks_detail::UnlinkTopFrame(top);
  return v;
}

inline Value PopOperator() {
  if (!gHeap.stacks.opStack) stacks_detail::EmptyStack();
  Value v = GetRef(gHeap.stacks.opStack, frame::kSavedValue);
  stacks_detail::RemoveTopFrame();
  return v;
}

inline void SetOperatorChain(Value top) {
  gHeap.stacks.opStack = top;
  ForgetInnermostLoop();
}

inline Value InnermostLoopFrame() {
  if (gHeap.stacks.innermostLoop) return gHeap.stacks.innermostLoop;
  Value f = gHeap.stacks.opStack;
  while (f && GetU16(f, frame::kCode) != kFrameLoop) f = GetRef(f, frame::kNext);
  gHeap.stacks.innermostLoop = f;
  return f;
}

}  // namespace tav
