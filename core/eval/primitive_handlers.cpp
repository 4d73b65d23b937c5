/*
 * Primitive codes reach their handlers through a table filled at compile time with fallbacks,
 * whose slots are replaced a whole group at a time. Readers see it through a const reference, so a
 * later installation shows at once. Library codes are run through a separately kept pointer, not
 * the table.
 */
#include "core/eval/primitive_handlers.h"

#include "core/codes/error_numbers.h"
#include "core/heap/internal_error.h"
#include "core/heap/stacks.h"
#include "core/services/text_output.h"

namespace tav {
namespace {


using enum PrimitiveGroup;

constexpr std::array<PrimitiveHandler, kCodeTableSize> MakeStartTable() {
  std::array<PrimitiveHandler, kCodeTableSize> table{};
  for (uint16_t code = 0; code < kCodeTableSize; ++code) {
    table[code] = GroupOfCode(code) == Inline ? &TrapInlinePrimitive : &UnknownPrimitive;
  }
  return table;
}

std::array<PrimitiveHandler, kCodeTableSize> Handlers = MakeStartTable();
PrimitiveHandler gLibraryDispatcher = nullptr;

}  // namespace

const std::array<PrimitiveHandler, kCodeTableSize>& PrimitiveHandlerTable = Handlers;

void InstallGroupDispatcher(PrimitiveGroup group, PrimitiveHandler dispatcher) {
  // A second, unchanging copy of the start table, because installing overwrites the slots that
  // null must bring back.
  static constexpr std::array<PrimitiveHandler, kCodeTableSize> kStart = MakeStartTable();
  for (uint16_t code = 0; code < kCodeTableSize; ++code) {
    if (GroupOfCode(code) == group) Handlers[code] = dispatcher ? dispatcher : kStart[code];
  }
  // Null clears this pointer too, so library calls go back to just dropping their inputs.
  if (group == Library) gLibraryDispatcher = dispatcher;
}

Value RunLibraryPrimitive(uint16_t code, int inputCount) {
  if (gLibraryDispatcher) return gLibraryDispatcher(code, inputCount);
  DropOperands(inputCount);
  return Value();
}

void WriteUnknownPrimitiveLine() {
  WriteAscii("??????");
  WriteNewLine();
}

Value UnknownPrimitive(uint16_t, int inputCount) {
  // The inputs are taken like any handler's, so the operand stack stays in step.
  DropOperands(inputCount);
  WriteUnknownPrimitiveLine();
  return Value();
}

// No value is returned and no input dropped, since the internal error ends the program.
Value TrapInlinePrimitive(uint16_t, int) { InternalError(kInternalInlineCalled); }

}  // namespace tav
