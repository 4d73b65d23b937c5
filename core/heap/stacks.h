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
// The call cells: the top of either chain may lie outside the regions, in the slots of
// `gHeap.calls`, so that a call that takes its inputs and gives its value makes no cell
// in a region. Their rule:
// - A call cell is an operand cell or a frame in the slot that its selector
//   (kCallOperandSelector, kCallFrameSelector) and offset name, read and popped as any
//   cell. Each chain is its call cells, top first, over its cells in the regions: each
//   lies in the slot above its next's when that is a call cell too, and a push takes the
//   slot above the top (slot 0 above a cell in a region). Only frames of the kinds that run no list are call cells; a frame
//   that runs a list, or one pushed whole (PushOperatorFull), lies in a region.
// - Nothing refers to a call cell but the two tops and the call cells' fields: no cell in
//   a region, no registered variable, no other TempSt or TempOp entry, no run record.
//   What keeps a top (a saved stack, a level's or a run's), switches to another chain or
//   pushes a frame that lies in a region first spills them (SpillCallCells): each becomes
//   the cell in a region that a push would have made, bottom first. A push that finds no
//   slot free spills too. Cutting a chain back to a top kept so needs nothing: the call
//   cells above it are simply gone.
// - The collector forwards the call cells' fields as roots (each chain's, from its top
//   down to its first cell in a region), and a spill allocates as pushes do: the one
//   allocation of a call that gives a value is the value's own. Checked builds refuse a
//   call cell stored anywhere else.
// - While extension libraries are bound the slots are closed (CloseCallCells): every cell
//   lies in a region, as the libraries' services and their frame walks read them.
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
// `OpStack` from its top, and a loop frame is never a call cell.

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/heap/cell_layout.h"
#include "core/heap/free_lists.h"
#include "core/heap/roots.h"
#include "core/heap/value.h"

namespace tav {

// Start-up: empties both stacks and free lists, opens the call cells' slots (unless they
// are closed) and registers the stacks as TempSt and TempOp entry 1.
void InitStacks();

// Whether the cell is a call cell (see the top of this header).
inline bool IsCallCell(Value v) { return v.selector() >= kCallOperandSelector; }
// Whether either chain has call cells.
inline bool HasCallCells() { return IsCallCell(gHeap.stacks.stack) || IsCallCell(gHeap.stacks.opStack); }
// Every call cell becomes a cell in a region, bottom first, as a push would have made it;
// the tops follow. Allocates.
void SpillCallCells();
// Closes the slots (every cell then lies in a region, the call cells there are spilled
// first) or opens them again. Allocates.
void CloseCallCells(bool closed);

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

namespace stacks_detail {
// The pushes that find no slot free: a spill, then the slot; or, the slots closed, a cell
// of the newest region.
void PushOperandOutOfSlots(Value v);
uint8_t* PushFrameOutOfSlots(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered, Value subject);
// The call cell that `offset` of the slots of `sel` names.
[[gnu::always_inline]] inline Value CallCell(uint16_t sel, uint32_t offset) {
  return HeapAccess::Make((uint32_t{sel} << 16) | offset);
}
}  // namespace stacks_detail

// PushOperand where the caller has checked the root stack's room, with no root taken since.
[[gnu::always_inline]] inline void PushOperandInRoom(Value v) {
  using namespace stacks_detail;
#if TAVRINO_CHECK_REFS
  CheckStoredRef(v);
#endif
  const Value top = gHeap.stacks.stack;
  const uint32_t slot = top.selector() == kCallOperandSelector ? top.offset() + operand_cell::kSize : 0;
  if (slot < gHeap.calls.operandEnd) [[likely]] {
    uint8_t* p = gHeap.calls.operands + slot;
    StoreCellBytes(p + operand_cell::kValue, v.raw());
    StoreCellBytes(p + operand_cell::kNext, top.raw());
    gHeap.stacks.stack = CallCell(kCallOperandSelector, slot);
    return;
  }
  PushOperandOutOfSlots(v);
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
// The plain fields of a frame that a short push makes, its references but the subject and
// the next null.
[[gnu::always_inline]] inline void FillShortFrame(uint8_t* p, uint16_t code, uint8_t cls, uint8_t inputs,
                                                  uint8_t gathered) {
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
}

// A short push of a frame that lies in a region: the call cells are spilled first.
uint8_t* PushRegionFrame(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered, Value subject);

// A short push of a frame that runs no list: a call cell.
[[gnu::always_inline]] inline uint8_t* PushFrame(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered,
                                                 Value subject) {
  if (gHeap.roots.depth >= kRootStackSize) RootStackOverflow();
#if TAVRINO_CHECK_REFS
  CheckStoredRef(subject);
#endif
  const Value top = gHeap.stacks.opStack;
  const uint32_t slot = top.selector() == kCallFrameSelector ? top.offset() + frame::kSize : 0;
  if (slot < gHeap.calls.frameEnd) [[likely]] {
    uint8_t* p = gHeap.calls.frames + slot;
    FillShortFrame(p, code, cls, inputs, gathered);
    StoreCellBytes(p + frame::kSubject, subject.raw());
    StoreCellBytes(p + frame::kNext, top.raw());
    gHeap.stacks.opStack = CallCell(kCallFrameSelector, slot);
    return p;
  }
  return PushFrameOutOfSlots(code, cls, inputs, gathered, subject);
}

// Whether frames of the code run a list (and so lie in a region).
constexpr bool RunsList(uint16_t code) { return code >= kFrameLoop && code <= kFrameWaitUntil; }
}  // namespace stacks_detail

[[gnu::always_inline]] inline uint8_t* PushOperator(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered,
                                                    Value subject) {
  if (!stacks_detail::RunsList(code)) return stacks_detail::PushFrame(code, cls, inputs, gathered, subject);
  uint8_t* p = stacks_detail::PushRegionFrame(code, cls, inputs, gathered, subject);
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
