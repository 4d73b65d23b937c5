#include "core/heap/roots.h"

#include "core/codes/error_numbers.h"
#include "core/heap/internal_error.h"

namespace tav {

RootTables gRootTables;
TurtleRoots gTurtleRoots;

namespace {


int PushEntry(const RootEntry& entry) {
  if (gRootTables.depth >= kRootStackSize) InternalError(kInternalRootStackOverflow);
  gRootTables.rootStack[gRootTables.depth] = entry;
  return gRootTables.depth++;
}

// RAII roots leave in reverse order; anything else is a fault of the program.
void PopEntry(int depth) {
  if (gRootTables.depth != depth + 1) InternalError(kInternalRootsOutOfOrder);
  --gRootTables.depth;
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
  if (count > gRootTables.depth) InternalError(kInternalRootsOutOfOrder);
  gRootTables.depth -= count;
}

int RootStackDepth() { return gRootTables.depth; }
const RootEntry& RootStackEntry(int index) { return gRootTables.rootStack[index]; }

void CutRootStack(int depth) {
  if (depth < gRootTables.depth) gRootTables.depth = depth;
}

void RootStackOverflow() { InternalError(kInternalRootStackOverflow); }
void RootStackMisuse() { InternalError(kInternalRootsOutOfOrder); }

RootedList::RootedList(RootPlace where) { depth_ = PushEntry({&gRootTables.manyMarker, &values_, where}); }
RootedList::~RootedList() {
  if (gRootTables.depth > depth_) PopEntry(depth_);
}

void PushTempSt(Value* top) { PushTemp(gRootTables.tempSt, gRootTables.tempStCount, top); }
void PopTempSt(int count) { PopTemp(gRootTables.tempStCount, count); }
int TempStCount() { return gRootTables.tempStCount; }
Value* TempStEntry(int index) { return gRootTables.tempSt[index]; }
void PushTempOp(Value* top) { PushTemp(gRootTables.tempOp, gRootTables.tempOpCount, top); }
void PopTempOp(int count) { PopTemp(gRootTables.tempOpCount, count); }
int TempOpCount() { return gRootTables.tempOpCount; }
Value* TempOpEntry(int index) { return gRootTables.tempOp[index]; }

void ResetRootTables() {
  gRootTables.depth = 0;
  gRootTables.tempStCount = 0;
  gRootTables.tempOpCount = 0;
}

}  // namespace tav
