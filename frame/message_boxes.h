#pragma once
// The program's own question and notice boxes, all on the dialog base: a yes/no question
// (YESNO), a yes/no/cancel question (YESNOCANCEL) and a notice with one button (NOTICE).
// The program never uses the window system's message box for these. Each function runs
// its box modally and, when it has closed, makes the window that opened it (or the main
// window) the active one again. Texts are the program's bytes; a missing parent is the
// main window.
//
// Two questions ask about a file name: the name is put into the numbered text as data,
// in place of its "%s", and is never read as a format.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

inline constexpr int kAnswerYesButton = 6;
inline constexpr int kAnswerNoButton = 7;

// 6 Yes, 7 No, 2 dismissed (Escape or Close), which every caller takes as No.
int AskYesNo(LogoWindow* parent, const ByteString& message, const ByteString& caption);
// 6 Yes, 7 No, 2 Cancel (also Escape and Close).
int AskYesNoCancel(LogoWindow* parent, const ByteString& message, const ByteString& caption);
// 1 for the button, 2 for Escape.
int ShowNotice(LogoWindow* parent, const ByteString& message, const ByteString& caption);

// Before a file is written: true at once when no file of the name exists, else true only
// when the user answers Yes to text 440 about it.
bool ConfirmOverwrite(LogoWindow* parent, const ByteString& fileName);
// Before a picture is added to a project file: the name carries one mark character in
// front. When the project file exists, true only for Yes to text 441; when it does not,
// error 1050 is set and nothing is asked.
bool ConfirmAddToProject(LogoWindow* parent, const ByteString& markedName);

// `format` with its "%s" replaced by `name` and "%%" by "%", everything else as it
// stands; at most 301 characters.
ByteString FormatWithName(const ByteString& format, const ByteString& name);

}  // namespace tav
