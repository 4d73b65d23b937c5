#pragma once
// The error state: the error number (0 = none) and the value it is about. A primitive
// sets it and returns; the evaluator tests it after each step.

#include <cstdint>

#include "core/value.h"

namespace tav {

extern uint16_t ErrorCode;
extern Value ErrorDatum;  // registered as a permanent root by InitErrorState

constexpr uint16_t kErrorOutOfMemory = 9;

void InitErrorState();
inline void SetError(uint16_t code, Value datum = Value()) {
  ErrorCode = code;
  ErrorDatum = datum;
}
inline void ClearError() { SetError(0); }

}  // namespace tav
