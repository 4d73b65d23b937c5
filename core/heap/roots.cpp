#include "core/heap/roots.h"

#include "core/codes/error_numbers.h"
#include "core/heap/internal_error.h"

namespace tav {

RootEntry gRootStack[kRootStackSize];
int gRootDepth = 0;
Value TurtleList;
Value DefaultTurtle;

namespace {


Value* gTempSt[kTempTableSize];
int gTempStCount = 0;
Value* gTempOp[kTempTableSize];
int gTempOpCount = 0;

int PushEntry(const RootEntry& entry) {
  if (gRootDepth >= kRootStackSize) InternalError(kInternalRootStackOverflow);
  gRootStack[gRootDepth] = entry;
  return gRootDepth++;
}

// RAII roots leave in reverse order; anything else is a fault of the program.
void PopEntry(int depth) {
  if (gRootDepth != depth + 1) InternalError(kInternalRootsOutOfOrder);
  --gRootDepth;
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

void PushRoot(Value* variable, std::source_location where) { PushEntry({variable, nullptr, where}); }

void PopRoots(int count) {
  if (count > gRootDepth) InternalError(kInternalRootsOutOfOrder);
  gRootDepth -= count;
}

int RootStackDepth() { return gRootDepth; }
const RootEntry& RootStackEntry(int index) { return gRootStack[index]; }

void CutRootStack(int depth) {
  if (depth < gRootDepth) gRootDepth = depth;
}

void RootStackOverflow() { InternalError(kInternalRootStackOverflow); }
void RootStackMisuse() { InternalError(kInternalRootsOutOfOrder); }

RootedList::RootedList(std::source_location where) { depth_ = PushEntry({nullptr, &values_, where}); }
RootedList::~RootedList() {
  if (gRootDepth > depth_) PopEntry(depth_);
}

void PushTempSt(Value* top) { PushTemp(gTempSt, gTempStCount, top); }
void PopTempSt(int count) { PopTemp(gTempStCount, count); }
int TempStCount() { return gTempStCount; }
Value* TempStEntry(int index) { return gTempSt[index]; }
void PushTempOp(Value* top) { PushTemp(gTempOp, gTempOpCount, top); }
void PopTempOp(int count) { PopTemp(gTempOpCount, count); }
int TempOpCount() { return gTempOpCount; }
Value* TempOpEntry(int index) { return gTempOp[index]; }

void ResetRootTables() {
  gRootDepth = 0;
  gTempStCount = 0;
  gTempOpCount = 0;
}

}  // namespace tav
