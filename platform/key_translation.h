#pragma once
// Keyboard translation: a Qt key event becomes what the program's windows have always
// received, a key-down with a virtual key and, for keys that type, the characters in the
// program's code page.
//   - Virtual keys come from Qt::Key; keypad keys are told apart by the keypad modifier.
//     Digit and punctuation keys of the main block are named by their position, from the
//     native scan code (X keycode - 8 is the PC set-1 code), so a layout that types
//     letters on the digit row still gives the digit keys; without a scan code (offscreen,
//     synthetic events) Qt::Key decides.
//   - Control characters are built from the key and the modifiers: Ctrl+letter 1-26,
//     Ctrl+[ 27, Ctrl+\ 28, Ctrl+] 29, Ctrl+Enter 10, Ctrl+Backspace 127; Enter 13,
//     Backspace 8, Tab 9 (Shift+Tab is Shift and 9), Escape 27. Alt without Ctrl types
//     nothing (it belongs to the menus).
//   - Printable text, AltGr and input-method commits included, goes through the
//     Windows-1257 table; a character the code page lacks is dropped with a beep.
//
// The key-down table follows every key event the application delivers, so key-state
// questions are answered without asking the window system.

#include <qnamespace.h>

#include <cstdint>

#include "platform/byte_string.h"

class QKeyEvent;
class QMouseEvent;
class QString;

namespace tav::platform {

class MessageTarget;

// The characters that the editing keys type (in a KeyStroke's characters and kWmChar).
inline constexpr uint8_t kCharBackspace = 8;
inline constexpr uint8_t kCharTab = 9;
inline constexpr uint8_t kCharEnter = 13;
inline constexpr uint8_t kCharEscape = 27;
inline constexpr uint8_t kCharBlank = 32;  // the first printable character; below it the control characters

struct KeyStroke {
  uint8_t virtualKey = 0;  // 0: a key the program has no number for
  uint8_t scanCode = 0;    // PC set-1 code, 0 when unknown
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool keypad = false;
  int repeat = 1;
  ByteString characters;  // what the key types, often empty
};

KeyStroke TranslateKey(const QKeyEvent& event);
// The Shift and Control keys as the key and mouse messages carry them in lParam
// (kKeyShift | kKeyControl of platform/window_messages.h).
intptr_t KeyFlags(Qt::KeyboardModifiers modifiers);
intptr_t KeyFlags(const KeyStroke& key);
// Posts mouse message `code` of `event` to `target`: the point in the widget's client
// coordinates packed in wParam, the Shift and Control keys in lParam.
void PostMouseAt(MessageTarget* target, uint32_t code, const QMouseEvent& event);
// Only the virtual key of the event (no characters, so no beep).
uint8_t VirtualKeyOfEvent(const QKeyEvent& event);
// Input-method commits and other text that arrives without a key.
ByteString TranslateText(const QString& text);

// The key-down table.
bool IsKeyDown(uint8_t virtualKey);
void NoteKeyEvent(const QKeyEvent& event);
// Forgets every key, as when the application loses the keyboard.
void ClearKeyDownTable();

}  // namespace tav::platform
