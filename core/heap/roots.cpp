/*
 * Keeps three bounded tables, the root stack and the two tables of stack tops, each with its own
 * count in gHeap.roots. They hold addresses of variables, not references, so a variable may change
 * while it is registered. A push onto a full table or a pop of more than is there ends in an
 * internal error. ResetRootTables has to run before the permanent registrations, since it drops
 * whatever was pushed before.
 */
#include "core/heap/roots.h"

#include "core/codes/error_numbers.h"
#include "core/heap/internal_error.h"

namespace tav {

namespace {

// Returns the new entry's index, which PopEntry takes back: a push at depth 4 returns 4 and leaves
// depth 5, the one depth at which PopEntry(4) succeeds.
int PushEntry(const RootEntry& entry) {
  if (gHeap.roots.depth >= kRootStackSize) InternalError(kInternalRootStackOverflow);
  gHeap.roots.rootStack[gHeap.roots.depth] = entry;
  return gHeap.roots.depth++;
}

// RAII roots leave in reverse order; anything else is a fault of the program.
void PopEntry(int depth) {
  if (gHeap.roots.depth != depth + 1) InternalError(kInternalRootsOutOfOrder);
  --gHeap.roots.depth;
}

void PushTemp(Value** table, int& count, Value* top) {
  if (count >= kTempTableSize) InternalError(kInternalRootStackOverflow);
  table[count++] = top;
}

void PopTemp(int& count, int n) {
  if (n > count) InternalError(kInternalRootsOutOfOrder);
  count -= n;
}

}  // namespace

void PushRoot(Value* variable, RootPlace where) { PushEntry({variable, nullptr, where}); }

void PopRoots(int count) {
  if (count > gHeap.roots.depth) InternalError(kInternalRootsOutOfOrder);
  gHeap.roots.depth -= count;
}

int RootStackDepth() { return gHeap.roots.depth; }
const RootEntry& RootStackEntry(int index) { return gHeap.roots.rootStack[index]; }

// Only shortens the stack: a raised depth would bring back entries whose variables may be gone.
void CutRootStack(int depth) {
  if (depth < gHeap.roots.depth) gHeap.roots.depth = depth;
}

void RootStackOverflow() { InternalError(kInternalRootStackOverflow); }
void RootStackMisuse() { InternalError(kInternalRootsOutOfOrder); }

// The entry keeps the address of the vector itself, not of its buffer, so the list may grow while
// registered.
RootedList::RootedList(RootPlace where) { depth_ = PushEntry({&gHeap.roots.manyMarker, &values_, where}); }
RootedList::~RootedList() {
  if (gHeap.roots.depth > depth_) PopEntry(depth_);
}

void PushTempSt(Value* top) { PushTemp(gHeap.roots.tempSt, gHeap.roots.tempStCount, top); }
void PopTempSt(int count) { PopTemp(gHeap.roots.tempStCount, count); }
int TempStCount() { return gHeap.roots.tempStCount; }
Value* TempStEntry(int index) { return gHeap.roots.tempSt[index]; }
void PushTempOp(Value* top) { PushTemp(gHeap.roots.tempOp, gHeap.roots.tempOpCount, top); }
void PopTempOp(int count) { PopTemp(gHeap.roots.tempOpCount, count); }
int TempOpCount() { return gHeap.roots.tempOpCount; }
Value* TempOpEntry(int index) { return gHeap.roots.tempOp[index]; }

void RegisterOwnRoots(const OwnRoots* roots) {
  // A heap set up already would have neither variable on its root stack.
  if (gHeap.regions.initialised) InternalError(kInternalRootsOutOfOrder);
  // The pointer is kept, not a copy, so the struct must outlive its registration.
  gHeap.roots.own = roots;
}

void ResetRootTables() {
  gHeap.roots.depth = 0;
  gHeap.roots.tempStCount = 0;
  gHeap.roots.tempOpCount = 0;
}

}  // namespace tav
