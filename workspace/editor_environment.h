#pragma once
// What the editor control asks of the rest of the program: whether a word names a
// primitive, the options it starts from, the warning beep, the report of its errors,
// the clipboard, the key-down table, the choosers, the history dialog and the notice and
// question boxes of find and replace. Every member starts as the program's real service;
// a test may replace one and must put the defaults back (ResetEditorEnvironment).
//
// Clipboard text crosses the boundary here: the clipboard holds Unicode with LF line
// ends, the editor Windows-1257 with CR LF (a lone CR or LF becomes CR LF).
//
// The choosers are those of core/services/chooser_services.h: the chooser for the word
// before the caret (command 996) offers the command list and Insert, no screen pickers;
// the popup menu (504) leaves the pickers out.

#include <cstdint>
#include <functional>

#include "platform/byte_string.h"

class QString;

namespace tav {

class LogoWindow;

// The answers of the yes/no/cancel question.
inline constexpr int kEditorAnswerYes = 6;
inline constexpr int kEditorAnswerNo = 7;
inline constexpr int kEditorAnswerCancel = 2;

struct EditorEnvironment {
  // A name record of the word, found without regard to case, has a primitive code.
  std::function<bool(const ByteString& word)> namesPrimitive;
  // The options highlight and indent, copied into each editor when it is made.
  std::function<bool()> highlightOption;
  std::function<bool()> indentOption;
  std::function<void()> beep;
  // Reports the editor error as a dialog over the window.
  std::function<void(LogoWindow* window, uint16_t error)> reportError;
  std::function<bool()> clipboardHasText;
  // False when the clipboard cannot be read or holds no text.
  std::function<bool(ByteString* text)> getClipboardText;
  std::function<bool(const ByteString& text)> putClipboardText;
  std::function<bool(uint8_t virtualKey)> keyDown;
  // The chooser for a word, and the popup chooser menu: the Logo text chosen, empty when
  // none.
  std::function<ByteString(LogoWindow* owner, const ByteString& word)> chooseInputForWord;
  std::function<ByteString(LogoWindow* owner)> popupChooserMenu;
  std::function<void(LogoWindow* owner)> showHistoryDialog;
  // Command 997 of the main window (F10).
  std::function<void()> mainWindowKey;
  std::function<void(LogoWindow* owner, const ByteString& text, const ByteString& caption)> showNotice;
  // kEditorAnswerYes, kEditorAnswerNo or kEditorAnswerCancel.
  std::function<int(LogoWindow* owner, const ByteString& text, const ByteString& caption)> askYesNoCancel;
};

EditorEnvironment& TheEditorEnvironment();
void ResetEditorEnvironment();

// Text of the clipboard in the editor's form, and back.
ByteString ClipboardTextFromUnicode(const QString& text);
QString ClipboardTextToUnicode(const ByteString& text);

}  // namespace tav
