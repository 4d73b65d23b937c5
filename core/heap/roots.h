#pragma once
// Roots: where the collector finds references held outside cells.
//
// - The root stack (150 entries): C++ variables that hold a reference across an
//   allocation. `Root` registers itself for its lifetime; `RootedList` registers a whole
//   vector of temporaries as one entry. Permanent values are registered once at start.
//   Entries are popped in the reverse order of their pushes.
// - TempSt and TempOp (16 entries each): variables that hold the top of an operand
//   chain or of a frame chain. Entry 1 of each is `Stack` and `OpStack`.
//
// A reference in a local variable that is not registered is dead after any allocation.
//
// Checked builds (TAVRINO_CHECK_REFS) keep in each entry the place in the source that
// registered it, for a debugger to show; other builds keep nothing there, since a root
// is made at almost every step of the evaluator.

#include <cstddef>
#include <vector>

#include "core/heap/heap_state.h"
#include "core/heap/value.h"

namespace tav {

// The raw operations, for permanent registrations and for catch points.
void PushRoot(Value* variable, RootPlace where = RootPlace::current());
void PopRoots(int count);
int RootStackDepth();
const RootEntry& RootStackEntry(int index);  // 0 = the oldest
// A catch point cuts the root stack back to the depth it saved.
void CutRootStack(int depth);

[[noreturn]] void RootStackOverflow();
[[noreturn]] void RootStackMisuse();

class Root {
 public:
  explicit Root(Value v = Value(), RootPlace where = RootPlace::current()) : value_(v) {
    if (gHeap.roots.depth >= kRootStackSize) RootStackOverflow();
    depth_ = gHeap.roots.depth;
    gHeap.roots.rootStack[gHeap.roots.depth++] = {&value_, nullptr, where};
  }
  ~Root() {
    // A catch point may already have cut the stack below us; otherwise we are on top.
    if (gHeap.roots.depth > depth_) {
      if (gHeap.roots.depth != depth_ + 1) RootStackMisuse();
      --gHeap.roots.depth;
    }
  }
  Root(const Root&) = delete;
  Root& operator=(const Root&) = delete;

  Root& operator=(Value v) {
    value_ = v;
    return *this;
  }
  Value get() const { return value_; }
  operator Value() const { return value_; }
  Value* address() { return &value_; }

 private:
  Value value_;
  int depth_;
};

// Temporaries of one operation, kept alive together.
class RootedList {
 public:
  explicit RootedList(RootPlace where = RootPlace::current());
  ~RootedList();
  RootedList(const RootedList&) = delete;
  RootedList& operator=(const RootedList&) = delete;

  void push_back(Value v) { values_.push_back(v); }
  void pop_back() { values_.pop_back(); }
  Value operator[](size_t i) const { return values_[i]; }
  Value& at(size_t i) { return values_[i]; }
  size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  void clear() { values_.clear(); }

 private:
  std::vector<Value> values_;
  int depth_;
};

// Saved stack tops.
void PushTempSt(Value* top);
void PopTempSt(int count);
int TempStCount();
Value* TempStEntry(int index);  // 0 = `Stack`
void PushTempOp(Value* top);
void PopTempOp(int count);
int TempOpCount();
Value* TempOpEntry(int index);  // 0 = `OpStack`
// Start-up: empties all three tables.
void ResetRootTables();

// Roots of their own: a chain of cells that a unit above the heap keeps, and one cell off
// the chain that new cells of the chain are copied from (the turtles and their template,
// graphics/turtle_roots.h). Their cells are written whole, by the program, by project
// files and by extension libraries, so no note tells where their references point: the
// collector forwards them at every collection instead, in one place of its fixed order
// (core/heap/collector.h): the variable of the chain's first cell, then every cell's
// fields of kOwnRootFields (core/heap/cell_walk.h) in their order, the last of which links
// the cell to the next, then the same fields of the cell off the chain. Both variables
// are registered roots besides: every set-up of the heap pushes them on the root stack
// right after the stacks, the chain's first, and as its last step makes the cell off the
// chain; every release empties both.
struct OwnRoots {
  Value* chain;            // the chain's first cell, or null
  Value* pattern;          // the cell off the chain, or null
  Value (*makePattern)();  // the set-up's new cell for `pattern`; allocates
};
// The one unit that keeps roots of its own registers them while no heap is set up, so
// that the heap set up next has them; null takes them out again.
void RegisterOwnRoots(const OwnRoots* roots);

}  // namespace tav
