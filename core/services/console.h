#pragma once
// The console as the interpreter sees it: the text window's keys, cursor and colours, the
// command-line editor and the clipboard's text. The interpreter calls only the functions
// below; the frame installs the console of its text window when the main window is made
// (frame/console_services.h), so the core never sees a widget. Until then, and in the
// core's own tests, a console on the standard streams stands in: lines and keys come from
// standard input, the prompt goes to the text sink (text_output.h), and clearing,
// cursor and colours do nothing.
//
// Text is Windows-1257 bytes. Columns and rows count from 1. Every wait (a line, a key,
// a timed wait) ends early when an error is set or a stop is requested. The evaluator's
// drain of messages while a program runs is PollKeyboard (message_poll.h), which the
// frame gives its pump.

#include <cstddef>
#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class Console {
 public:
  virtual ~Console() = default;

  // Edits one line after `prompt` and answers it, without the line end. An abandoned
  // line (a window's control character 29) and a stop while waiting answer what is there.
  virtual ByteString EditCommandLine(const ByteString& prompt, bool offerChooserOnEnter, bool recordRecent) = 0;
  // The text window was cleared under a line being edited: the line starts afresh at the
  // cursor.
  virtual void ResetLineOrigin() = 0;
  // Blanks the prompt and the line being edited.
  virtual void ErasePromptLine() = 0;
  // Drops pasted lines that wait to be entered (after an error).
  virtual void ClearPasteBuffer() = 0;

  // The next key entry of the text window: a character (plus 256 with Shift), or 0 and
  // then the extended code, or 0, a mouse code and row * 256 + column. 13 when a stop or
  // an error ended the wait.
  virtual uint16_t ReadTextKey() = 0;
  // Lets waiting messages through, then whether a key entry waits.
  virtual bool TextKeyPressed() = 0;
  virtual void WaitMilliseconds(uint32_t ms) = 0;

  virtual void ClearTextWindow() = 0;
  virtual void MoveTextCursor(int column, int row) = 0;
  virtual int TextCursorX() = 0;
  virtual int TextCursorY() = 0;
  virtual int TextColumns() = 0;
  virtual int TextRows() = 0;
  // Background colour index * 16 + text colour index.
  virtual uint8_t GetTextAttribute() = 0;
  virtual void SetTextAttribute(uint8_t attribute) = 0;
  virtual void TextHighlightOn() = 0;
  virtual void TextHighlightOff() = 0;

  // The clipboard's text, lines ending in CR LF, cut to `maximum` bytes; empty when it
  // holds none.
  virtual ByteString GetClipboardText(size_t maximum) = 0;
  // Replaces the clipboard's contents with the text; false when that failed.
  virtual bool PutClipboardText(const ByteString& text) = 0;

  // Makes the text window seen: graphics screen becomes split screen.
  virtual void LeaveGraphicsLayout() = 0;
};

// Installs a console and answers the one it replaces; null stands for the
// standard-streams console both ways.
Console* SetConsole(Console* console);
Console& CurrentConsole();

inline ByteString EditCommandLine(const ByteString& prompt, bool offerChooserOnEnter, bool recordRecent) {
  return CurrentConsole().EditCommandLine(prompt, offerChooserOnEnter, recordRecent);
}
inline void ResetLineOrigin() { CurrentConsole().ResetLineOrigin(); }
inline void ErasePromptLine() { CurrentConsole().ErasePromptLine(); }
inline void ClearPasteBuffer() { CurrentConsole().ClearPasteBuffer(); }
inline uint16_t ReadTextKey() { return CurrentConsole().ReadTextKey(); }
inline bool TextKeyPressed() { return CurrentConsole().TextKeyPressed(); }
inline void WaitMilliseconds(uint32_t ms) { CurrentConsole().WaitMilliseconds(ms); }
inline void ClearTextWindow() { CurrentConsole().ClearTextWindow(); }
inline void MoveTextCursor(int column, int row) { CurrentConsole().MoveTextCursor(column, row); }
inline int TextCursorX() { return CurrentConsole().TextCursorX(); }
inline int TextCursorY() { return CurrentConsole().TextCursorY(); }
inline int TextColumns() { return CurrentConsole().TextColumns(); }
inline int TextRows() { return CurrentConsole().TextRows(); }
inline uint8_t GetTextAttribute() { return CurrentConsole().GetTextAttribute(); }
inline void SetTextAttribute(uint8_t attribute) { CurrentConsole().SetTextAttribute(attribute); }
inline void TextHighlightOn() { CurrentConsole().TextHighlightOn(); }
inline void TextHighlightOff() { CurrentConsole().TextHighlightOff(); }
inline ByteString GetClipboardText(size_t maximum) { return CurrentConsole().GetClipboardText(maximum); }
inline bool PutClipboardText(const ByteString& text) { return CurrentConsole().PutClipboardText(text); }
inline void LeaveGraphicsLayout() { CurrentConsole().LeaveGraphicsLayout(); }

}  // namespace tav
