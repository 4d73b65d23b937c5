#include "core/heap/stacks.h"

#include <cstring>

#include "core/codes/error_numbers.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/cell_layout.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"

namespace tav {

namespace stacks_detail {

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

[[noreturn]] void WrongFrameKind() { InternalError(kInternalFrameChainBroken); }

}  // namespace stacks_detail

namespace {

static_assert(kCallOperandBytes == operand_cell::kSize && kCallFrameBytes == frame::kSize);
static_assert(kCallOperandSlots * operand_cell::kSize <= 65536 && kCallFrameSlots * frame::kSize <= 65536);
static_assert(kCallOperandSelector > kLastRegionSelector && kCallFrameSelector > kLastRegionSelector);

// A cell of the newest region for an operand or a frame: a popped one from the free list,
// or a fresh one. Allocates.
Value TakeOperandCell() {
  if (gHeap.freeLists.operands) {
    Value cell = gHeap.freeLists.operands;
    gHeap.freeLists.operands = GetRef(cell, operand_cell::kNext);
    return cell;
  }
  return stacks_detail::NewOperandCell();
}

Value TakeFrameCell() {
  if (gHeap.freeLists.frames) {
    Value cell = gHeap.freeLists.frames;
    gHeap.freeLists.frames = GetRef(cell, frame::kNext);
    return cell;
  }
  return stacks_detail::NewFrameCell();
}

// The call cells of a chain from its top down: how many there are.
int CallCellsBelow(Value top, uint16_t sel, unsigned next) {
  int n = 0;
  for (Value c = top; c.selector() == sel; c = GetRef(c, next)) ++n;
  return n;
}

// The bytes of the call cell in slot `i` of the kind.
uint8_t* OperandSlot(int i) { return gHeap.calls.operands + i * operand_cell::kSize; }
uint8_t* FrameSlot(int i) { return gHeap.calls.frames + i * frame::kSize; }

Value RawValue(const uint8_t* p) {
  uint32_t raw;
  std::memcpy(&raw, p, 4);
  return Value::FromRaw(raw);
}

// Moves the chain's call cells into cells of the region, the lowest first: each time the
// one in slot `i` becomes a cell whose next is what the slot's next was, and the slot
// above it (or the top) names that cell instead. A collection while a cell is taken sees
// the chain whole, the call cells above still its top.
void SpillOperands() {
  const int n = CallCellsBelow(gHeap.stacks.stack, kCallOperandSelector, operand_cell::kNext);
  for (int i = 0; i < n; ++i) {
    Value cell = TakeOperandCell();
    const uint8_t* slot = OperandSlot(i);
    CellRefWriter refs(cell);
    refs.Set(operand_cell::kValue, RawValue(slot + operand_cell::kValue));
    refs.Set(operand_cell::kNext, RawValue(slot + operand_cell::kNext));
    if (i + 1 < n) {
      StoreCellBytes(OperandSlot(i + 1) + operand_cell::kNext, cell.raw());
    } else {
      gHeap.stacks.stack = cell;
    }
  }
}

void SpillFrames() {
  const int n = CallCellsBelow(gHeap.stacks.opStack, kCallFrameSelector, frame::kNext);
  for (int i = 0; i < n; ++i) {
    Value f = TakeFrameCell();
    const uint8_t* slot = FrameSlot(i);
    uint8_t* p = CellPtr(f);
    // The plain fields, from the code to the saved inputs, then the references.
    std::memcpy(p + frame::kCode, slot + frame::kCode, frame::kNext - frame::kCode);
    CellRefWriter refs(f);
    refs.Set(frame::kNext, RawValue(slot + frame::kNext));
    refs.Set(frame::kSubject, RawValue(slot + frame::kSubject));
    refs.Set(frame::kSavedLines, RawValue(slot + frame::kSavedLines));
    refs.Set(frame::kBindings, RawValue(slot + frame::kBindings));
    refs.Set(frame::kSavedStack, RawValue(slot + frame::kSavedStack));
    refs.Set(frame::kSavedValue, RawValue(slot + frame::kSavedValue));
    if (i + 1 < n) {
      StoreCellBytes(FrameSlot(i + 1) + frame::kNext, f.raw());
    } else {
      gHeap.stacks.opStack = f;
    }
  }
}

#if TAVRINO_CHECK_REFS
// What the rule of the call cells says of the roots after a spill: none refers to one.
void CheckNoCallCellHeld() {
  auto held = [](Value v) {
    if (IsCallCell(v)) InternalError(kInternalBadReference);
  };
  for (int i = 0; i < RootStackDepth(); ++i) {
    const RootEntry& e = RootStackEntry(i);
    if (e.many) {
      for (Value v : *e.many) held(v);
    } else {
      held(*e.single);
    }
  }
  for (int i = 0; i < TempStCount(); ++i) held(*TempStEntry(i));
  for (int i = 0; i < TempOpCount(); ++i) held(*TempOpEntry(i));
}
#endif

// Sets the slots up: every one with its tag, its fields null.
void OpenSlots() {
  std::memset(gHeap.calls.operands, 0, sizeof gHeap.calls.operands);
  std::memset(gHeap.calls.frames, 0, sizeof gHeap.calls.frames);
  for (uint32_t i = 0; i < kCallOperandSlots; ++i) OperandSlot(int(i))[0] = kTagOperand;
  for (uint32_t i = 0; i < kCallFrameSlots; ++i) FrameSlot(int(i))[0] = kTagFrame;
  gHeap.selectors.blockMem[kCallOperandSelector] = gHeap.calls.operands;
  gHeap.selectors.blockMem[kCallFrameSelector] = gHeap.calls.frames;
  const bool open = !gHeap.calls.closed;
  gHeap.calls.operandEnd = open ? kCallOperandSlots * operand_cell::kSize : 0;
  gHeap.calls.frameEnd = open ? kCallFrameSlots * frame::kSize : 0;
}

}  // namespace

void SpillCallCells() {
  if (!HasCallCells()) return;
  SpillOperands();
  SpillFrames();
#if TAVRINO_CHECK_REFS
  CheckNoCallCellHeld();
#endif
}

void CloseCallCells(bool closed) {
  gHeap.calls.closed = closed;
  if (closed) SpillCallCells();
  const bool open = !closed && gHeap.regions.initialised;
  gHeap.calls.operandEnd = open ? kCallOperandSlots * operand_cell::kSize : 0;
  gHeap.calls.frameEnd = open ? kCallFrameSlots * frame::kSize : 0;
}

namespace stacks_detail {

void PushOperandOutOfSlots(Value v) {
  if (!gHeap.calls.closed) {
    // Every slot is taken: they are spilled, and the value takes the first.
    Root keep(v);
    SpillCallCells();
    v = keep;
    if (gHeap.calls.operandEnd) {
      PushOperandInRoom(v);
      return;
    }
  }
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

uint8_t* PushRegionFrame(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered, Value subject) {
  if (gHeap.roots.depth >= kRootStackSize) RootStackOverflow();
  Value f;
  if (gHeap.freeLists.frames && !HasCallCells()) {
    f = gHeap.freeLists.frames;
    gHeap.freeLists.frames = GetRef(f, frame::kNext);
  } else {
    Root keep(subject);
    SpillCallCells();
    f = TakeFrameCell();
    subject = keep;
  }
  uint8_t* p = CellPtr(f);
  FillShortFrame(p, code, cls, inputs, gathered);
  CellRefWriter refs(f);
  refs.Set(frame::kSubject, subject);
  refs.Set(frame::kNext, gHeap.stacks.opStack);
  gHeap.stacks.opStack = f;
  return p;
}

uint8_t* PushFrameOutOfSlots(uint16_t code, uint8_t cls, uint8_t inputs, uint8_t gathered, Value subject) {
  if (!gHeap.calls.closed) {
    // Every slot is taken: they are spilled, and the frame takes the first.
    Root keep(subject);
    SpillCallCells();
    subject = keep;
    if (gHeap.calls.frameEnd) return PushFrame(code, cls, inputs, gathered, subject);
  }
  return PushRegionFrame(code, cls, inputs, gathered, subject);
}

}  // namespace stacks_detail

void EmptyFreeLists() {
  gHeap.freeLists = {};
  ForgetInnermostLoop();
}

void InitStacks() {
  gHeap.stacks.stack = Value();
  SetOperatorChain(Value());
  gHeap.freeLists.operands = Value();
  gHeap.freeLists.frames = Value();
  OpenSlots();
  gHeap.stacks.procedureDepth = 0;
  PushTempSt(&gHeap.stacks.stack);
  PushTempOp(&gHeap.stacks.opStack);
}

int OperandCount() {
  int n = 0;
  for (Value c = gHeap.stacks.stack; c; c = GetRef(c, operand_cell::kNext)) ++n;
  return n;
}

namespace {

void FillFrame(Value f, const FullFrame& in, Value subject, Value lines, Value bindings, Value saved,
               Value value) {
  // The plain fields through one pointer: nothing allocates while they are written.
  uint8_t* p = CellPtr(f);
  StoreCellBytes(p + frame::kCode, in.code);
  p[frame::kClass] = in.cls;
  p[frame::kWanted] = in.wanted;
  p[frame::kLimit] = in.wanted;
  p[frame::kGathered] = in.gathered;
  p[frame::kCollected] = 0;
  StoreCellBytes(p + frame::kCount, in.count);
  StoreCellBytes(p + frame::kCounter, in.counter);
  p[frame::kSavedPrevClass] = in.savedPrevClass;
  p[frame::kSavedClass] = in.savedClass;
  StoreCellBytes(p + frame::kSavedCode, in.savedCode);
  p[frame::kSavedInputs] = in.savedInputs;
  CellRefWriter refs(f);
  refs.Set(frame::kNext, gHeap.stacks.opStack);
  refs.Set(frame::kSubject, subject);
  refs.Set(frame::kSavedLines, lines);
  refs.Set(frame::kBindings, bindings);
  refs.Set(frame::kSavedStack, saved);
  refs.Set(frame::kSavedValue, value);
  gHeap.stacks.opStack = f;
  if (in.code == kFrameProcedure) ++gHeap.stacks.procedureDepth;
}

}  // namespace

namespace stacks_detail {

void PushFullFrame(const FullFrame& in) {
  // A frame from the free list moves nothing: the references need no roots then, only
  // the room for them.
  if (gHeap.roots.depth + 5 > kRootStackSize) RootStackOverflow();
  if (gHeap.freeLists.frames && !HasCallCells()) {
    Value f = TakeFrameCell();
    FillFrame(f, in, in.subject, in.savedLines, in.bindings, in.savedStack, in.savedValue);
    return;
  }
  Root subject(in.subject), lines(in.savedLines), bindings(in.bindings), saved(in.savedStack),
      value(in.savedValue);
  SpillCallCells();
  Value f = TakeFrameCell();
  FillFrame(f, in, subject, lines, bindings, saved, value);
}

}  // namespace stacks_detail

int OperatorCount() {
  int n = 0;
  for (Value c = gHeap.stacks.opStack; c; c = GetRef(c, frame::kNext)) ++n;
  return n;
}

}  // namespace tav
