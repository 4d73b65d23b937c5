#pragma once
// The handler table: one slot for every code 0..328, each the handler that runs the
// primitive of that code as handler(code, number of inputs) → its output, or the null
// value for none. The inputs lie on the operand stack, the last on top.
//
// Invariants: every code belongs to exactly one group (its row in
// core/codes/primitive_rows.inc says which), and every slot of a group holds that group's
// dispatcher. A group whose dispatcher is not installed yet answers with
// `UnknownPrimitive`. The codes the evaluator carries out itself (control primitives,
// keywords, internal codes) hold `TrapInlinePrimitive`: reaching one is a fault of the
// program. Codes from 328 up are the libraries': the evaluator runs them through
// `RunLibraryPrimitive`, which hands them to the library group's dispatcher.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/heap/value.h"

namespace tav {

using PrimitiveHandler = Value (*)(uint16_t code, int inputCount);

extern const std::array<PrimitiveHandler, kCodeTableSize>& PrimitiveHandlerTable;

// Puts `dispatcher` into every slot of the group; null puts back the start handler.
void InstallGroupDispatcher(PrimitiveGroup group, PrimitiveHandler dispatcher);

// A code from 328 up: the library group's dispatcher. Without one the code gives no
// output and no error; its inputs are dropped, so the operand stack stays in step.
Value RunLibraryPrimitive(uint16_t code, int inputCount);

// The answer to a code no dispatcher knows: the line "??????" on the text window's
// output, no output value.
Value UnknownPrimitive(uint16_t code, int inputCount);
// Ends the program with internal error 25.
Value TrapInlinePrimitive(uint16_t code, int inputCount);
// Writes the line "??????"; dispatchers call it for a code they do not know.
void WriteUnknownPrimitiveLine();

}  // namespace tav
