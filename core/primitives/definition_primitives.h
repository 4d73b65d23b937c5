#pragma once
// The primitives that define, show and edit procedures: `define`, `text`, `edit`, `to`
// and `end` met inside a running list, `pots` and `po`. They belong to the group of file
// and system primitives; that group's dispatcher hands their codes to
// `DispatchDefinitionPrimitive`.
//
// Each handler takes exactly its inputs from the operand stack and reports failure only
// through the error state, with its code recorded as the failing primitive.

#include <cstdint>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/heap/value.h"

namespace tav {

inline constexpr int kLastEditPhase = 250;

// Whether the code is one of the definition primitives: define, text, edit, to, end,
// pots, po.
bool IsDefinitionPrimitive(uint16_t code);
// Runs one of them; any other code is the unknown primitive. Allocates.
Value DispatchDefinitionPrimitive(uint16_t code, int inputCount);

// define name text. Allocates.
Value PrimitiveDefine(uint16_t code, int inputCount);
// text name: the procedure text, the empty list for none or a secret one.
Value PrimitiveText(uint16_t code, int inputCount);
// edit name [phase]: prepares the item (a new procedure, an empty variable, an empty
// property list) and opens its editor. Allocates.
Value PrimitiveEdit(uint16_t code, int inputCount);
// `to` and `end` are read by the top-level loop and the loader; met while a list runs
// they are errors.
Value PrimitiveTo(uint16_t code, int inputCount);
Value PrimitiveEnd(uint16_t code, int inputCount);
// pots: the title line of every listed procedure.
Value PrimitivePots(uint16_t code, int inputCount);
// po name...: procedures, variables and property lists as source. Allocates.
Value PrimitivePo(uint16_t code, int inputCount);

}  // namespace tav
