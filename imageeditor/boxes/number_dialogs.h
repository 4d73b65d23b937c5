#pragma once
// Dialogs that ask for one or two numbers, and the checks of their number fields.
//
// A whole-number field passes when its text (at most 15 characters) reads as a whole
// number within its range; a real-number field when its text, with every character but
// "+", "-", "." and the digits blanked, reads as a real within -1000..1000. A field that
// fails shows the message P22 with its bounds (caption P23), selects its text, takes the
// focus, and keeps the dialog open. The RGB field of the colour chooser accepts a
// keystroke only when the text it would make still reads as at most three numbers of
// 0..255 separated by blanks.

#include <cstdint>

#include "imageeditor/boxes/editor_dialogs.h"
#include "platform/byte_string.h"

namespace tav::paint {

// The checks on a text alone.
bool ReadWholeNumber(const ByteString& text, int32_t lowest, int32_t highest, int32_t* value);
bool ReadRealNumber(const ByteString& text, double lowest, double highest, double* value);
bool ValidRgbText(const ByteString& text);

// The closing check of a whole-number field of a running dialog (message, selection and
// focus on failure).
bool CheckNumberField(EditorDialog& dialog, int id, int32_t lowest, int32_t highest, int32_t* value);

// Two whole numbers in lowest..255 (caption S8, S9 or S10); true after OK.
bool RunNumberPairDialog(int caption, int lowest, int16_t values[2]);
// One real number in -1000..1000 (caption S41, S42 or S92); true after OK.
bool RunNumberDialog(int caption, double* value);

}  // namespace tav::paint
