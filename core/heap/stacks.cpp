/*
 * Does the less frequent work of the operand and operator stacks: making cells when a free list is
 * empty, pushing a frame with its saved state, setting up and counting. A frame push takes a free
 * cell if there is one; otherwise it allocates, which may move cells, so the references are rooted
 * before and read again after. InitStacks needs the root tables reset beforehand, as it adds the
 * first entry to each table of stack tops.
 */
#include "core/heap/stacks.h"

#include <cstring>

#include "core/codes/error_numbers.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/cell_layout.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"

namespace tav {

namespace stacks_detail {

// Sets neither the value nor the link: the caller must fill both before anything else allocates.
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

void EmptyFreeLists() {
  gHeap.freeLists = {};
  ForgetInnermostLoop();
}

namespace {

Value TakeFrameCell() {
  if (gHeap.freeLists.frames) {
    Value cell = gHeap.freeLists.frames;
    gHeap.freeLists.frames = GetRef(cell, frame::kNext);
    return cell;
  }
  return stacks_detail::NewFrameCell();
}

}  // namespace

void InitStacks() {
  gHeap.stacks.stack = Value();
  SetOperatorChain(Value());
  gHeap.freeLists.operands = Value();
  gHeap.freeLists.frames = Value();
  gHeap.stacks.procedureDepth = 0;
  // The addresses of the two tops are registered, not the cells, so later pushes and pops need no
  // new registration.
  PushTempSt(&gHeap.stacks.stack);
  PushTempOp(&gHeap.stacks.opStack);
}

int OperandCount() {
  int n = 0;
  for (Value c = gHeap.stacks.stack; c; c = GetRef(c, operand_cell::kNext)) ++n;
  return n;
}

namespace {

// The references come apart from `in`, whose own copies may be stale once a frame has been
// allocated.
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
  // Has to read the old top before opStack is set to `f` below, or the frame would link to itself.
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

// The slower path takes five roots, so with 150 entries a depth of 145 passes and 146 overflows,
// on both paths alike.
void PushFullFrame(const FullFrame& in) {
  // A frame from the free list moves nothing: the references need no roots then, only
  // the room for them.
  if (gHeap.roots.depth + 5 > kRootStackSize) RootStackOverflow();
  if (gHeap.freeLists.frames) {
    Value f = TakeFrameCell();
    FillFrame(f, in, in.subject, in.savedLines, in.bindings, in.savedStack, in.savedValue);
    return;
  }
  Root subject(in.subject), lines(in.savedLines), bindings(in.bindings), saved(in.savedStack),
      value(in.savedValue);
  Value f = TakeFrameCell();
  // The roots are read here, after the allocation, so the frame gets the cells' present addresses.
  FillFrame(f, in, subject, lines, bindings, saved, value);
}

}  // namespace stacks_detail

// Counted by a walk down the chain, unlike procedureDepth, which is kept up as frames come and go.
int OperatorCount() {
  int n = 0;
  for (Value c = gHeap.stacks.opStack; c; c = GetRef(c, frame::kNext)) ++n;
  return n;
}

}  // namespace tav
