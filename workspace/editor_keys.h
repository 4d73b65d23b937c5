#pragma once
// The keyboard of the editor control: caret movement and selection by keys, typing with
// automatic indentation, the unindenting Backspace and the aligning Tab, and the grouping
// of edits for the one-step undo.
//
// Undo groups: an inserting edit (a typed character, Enter, Tab) snapshots the text only
// when no group runs and then makes the group "inserting"; a deleting edit (Delete, the
// unindenting Backspace) snapshots unless the group is "deleting" already. Every caret
// movement without Shift that changes the caret's place ends the group. So a run of typing,
// or typing that follows deleting, is undone in one step, while deleting after typing
// starts a new step.
//
// There is no overwrite mode, and lines are not limited in length; an edit that would take
// the text past the buffer's limit reports the editor's out-of-memory error (Tab beeps).

#include <cstdint>

namespace tav {

class EditorModel;

// A key-down. With `realKey` the caret's place is first kept as the anchor of a new
// selection, and after the move the selection follows Shift; internal calls (false)
// leave the selection alone. Keys the editor does not use do nothing.
void HandleEditorKey(EditorModel& e, uint8_t virtualKey, bool control, bool shift, bool realKey = true);
// One typed character: Enter (13), Backspace (8), Tab (9) or a character from 32 to
// 255; other control characters are ignored. The box editor's own use of Enter is its
// window's business, not this one's.
void TypeEditorCharacter(EditorModel& e, uint8_t c);

}  // namespace tav
