#pragma once
// The inputs of a primitive handler as they lie on the operand stack: input i (from 1,
// the first input deepest) is read in place, so it stays rooted by the stack across any
// allocation, and all of them are dropped when the handler ends, however it ends. So a
// handler that fails half-way still takes exactly its inputs.
//
// A Value read from here is fresh only until the next allocation; read it again after.

#include "core/heap/stacks.h"
#include "core/heap/value.h"

namespace tav {

class PrimitiveInputs {
 public:
  explicit PrimitiveInputs(int count) : count_(count) {}
  ~PrimitiveInputs() { DropOperands(count_); }
  PrimitiveInputs(const PrimitiveInputs&) = delete;
  PrimitiveInputs& operator=(const PrimitiveInputs&) = delete;

  Value operator[](int i) const { return PickOperand(count_ - i); }
  int count() const { return count_; }

 private:
  int count_;
};

}  // namespace tav
