#pragma once
// The button editor (dialog QUESTIONBUT): a right click on a user button opens it on the
// button's record. It edits the caption, the instructions, whether the button shows its
// caption, a picture or nothing (hidden), its place and size, and the picture: from an
// image file or an image variable, edited in an item editor, or made into raised and
// pressed faces. OK writes the record back; Cancel leaves it as it was.
//
// Only the upper part (caption and instructions) shows at first for a button of a
// caption; "More" shows the rest. OK refuses (with a beep, the focus on the field) a
// caption longer than 30 characters or wider than the button less 8 pixels,
// instructions the reader refuses, and a place or size that is no whole number.

#include <functional>
#include <set>

#include "core/heap/roots.h"
#include "frame/button_record.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// Runs the editor over `over` for button n. The record's picture is `*picture` (rooted
// by the caller), in and out. True after OK, with the record changed.
bool RunButtonEditor(LogoWindow* over, ButtonEditRecord* record, Root* picture, int n);

// "Picture from a file" runs the choosers' image-file dialog
// (core/services/image_chooser_services.h): an .lgw file or an image variable, and some
// of its phases. The picture editor edits an image and answers the new one, or null when
// nothing changed; it is the memory window's item editor on the variable intern.edit
// (nothing changes while there is no memory window), and an edited image is kept in
// intern.shape as the choosers keep theirs.
using ButtonPictureEditor = std::function<Value(LogoWindow* owner, Value picture)>;
void SetButtonPictureEditor(ButtonPictureEditor editor);

}  // namespace tav
