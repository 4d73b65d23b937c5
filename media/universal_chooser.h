#pragma once
// The universal chooser CH_UNIVERSAL: the chooser of every primitive that has none of its
// own, and of procedures. One labelled field per input (two at most), each labelled by
// its input's kind (numbered texts 900 + kind) or, for a procedure, by the name of its
// input; closing turns each field into Logo text of its kind (quote_input.h) and joins
// them with a blank. A field that does not make Logo text (unbalanced brackets) beeps,
// takes the focus and keeps the chooser open.
//
// The chooser cannot serve a name that is nothing, a primitive without chooser, one
// without a label for its first input, or a procedure without inputs: it then answers
// 132 (the command list) without opening. For a procedure with more than two inputs, or
// a variable number of them, it answers `answerForProcedures` instead.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// `code` 0: the procedure named in `text`. The text is emptied first; after Do it (107)
// or Insert (1) it holds the inputs' Logo text.
int RunUniversalChooser(LogoWindow* owner, ByteString* text, uint16_t code, int answerForProcedures);

// The label of an input kind, empty when the kind has none.
ByteString InputKindLabel(int kind);

}  // namespace tav
