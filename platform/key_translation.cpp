/*
 * Turns Qt key events into KeyStroke values and keeps a table of which virtual keys are down.
 * TranslateKey takes the modifiers and scan code from the event, lets VirtualKeyOf choose the key
 * number, and then uses that number to decide between a control character, a fixed editing
 * character and the event's own text. NoteKeyEvent gets its number by the same rules through
 * VirtualKeyOfEvent, so the table and the strokes name a key alike. The table is the only state
 * held here and has no lock, so its users must share one thread.
 */
#include "platform/key_translation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <array>

#include "platform/beep.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav::platform {
namespace {

// Every index is a uint8_t, so no virtual key can fall outside the 256 entries.
std::array<bool, 256>& DownTable() {
  static std::array<bool, 256> table{};
  return table;
}

// Main-block keys by their PC set-1 scan code.
uint8_t KeyOfScanCode(uint8_t scan) {
  // Scan code 0x02 gives '1' and 0x0A gives '1' + 8 = '9'. Zero sits after nine on the row, so it
  // needs its own case.
  if (scan >= 0x02 && scan <= 0x0A) return static_cast<uint8_t>('1' + scan - 0x02);
  switch (scan) {
    case 0x0B: return '0';
    case 0x0C: return kVkOemMinus;
    case 0x0D: return kVkOemPlus;
    case 0x1A: return kVkOem4;
    case 0x1B: return kVkOem6;
    case 0x27: return kVkOem1;
    case 0x28: return kVkOem7;
    case 0x29: return kVkOem3;
    case 0x2B: return kVkOem5;
    case 0x33: return kVkOemComma;
    case 0x34: return kVkOemPeriod;
    case 0x35: return kVkOem2;
    case 0x56: return kVkOem102;
    // Letter positions and the unknown code 0 end here; the 0 sends VirtualKeyOf on to Qt::Key, so
    // letters follow the layout while digits follow the position.
    default: return 0;
  }
}

// Digit and punctuation keys by Qt::Key, for events without a scan code; the shifted
// symbols are those of the US layout.
uint8_t MainBlockKeyOfQtKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint8_t>('0' + key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Minus: case Qt::Key_Underscore: return kVkOemMinus;
    case Qt::Key_Equal: case Qt::Key_Plus: return kVkOemPlus;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return kVkOem4;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return kVkOem6;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return kVkOem1;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return kVkOem7;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return kVkOem3;
    case Qt::Key_Backslash: case Qt::Key_Bar: return kVkOem5;
    case Qt::Key_Comma: case Qt::Key_Less: return kVkOemComma;
    case Qt::Key_Period: case Qt::Key_Greater: return kVkOemPeriod;
    case Qt::Key_Slash: case Qt::Key_Question: return kVkOem2;
    default: return 0;
  }
}

// Returns 0 for keypad keys that are not digits or operators, such as Enter or the arrows;
// VirtualKeyOf then asks NamedKeyOfQtKey.
uint8_t KeypadKeyOfQtKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint8_t>(kVkNumpad0 + key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk: return kVkMultiply;
    case Qt::Key_Plus: return kVkAdd;
    case Qt::Key_Minus: return kVkSubtract;
    // Some layouts type a comma on the keypad's decimal key, so both characters mean the same key.
    case Qt::Key_Period: case Qt::Key_Comma: return kVkDecimal;
    case Qt::Key_Slash: return kVkDivide;
    default: return 0;
  }
}

// Keys that are the same on the keypad and elsewhere, and keys outside the main block.
uint8_t NamedKeyOfQtKey(int key, bool control) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint8_t>(kVkA + key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint8_t>(kVkF1 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return kVkBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Return: case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_Clear: return kVkClear;
    case Qt::Key_Help: return kVkHelp;
    case Qt::Key_Print: return kVkSnapshot;
    // Catches Ctrl+Pause when the event does not carry the Break keysym that VirtualKeyOf tests
    // first.
    case Qt::Key_Pause: return control ? kVkCancel : kVkPause;
    case Qt::Key_Cancel: return kVkCancel;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: case Qt::Key_AltGr: return kVkMenu;
    case Qt::Key_CapsLock: return kVkCapital;
    case Qt::Key_NumLock: return kVkNumLock;
    case Qt::Key_ScrollLock: return kVkScroll;
    default: return 0;
  }
}

// X gives Ctrl+Pause the keysym Break, for which Qt has no key of its own.
constexpr quint32 kXKeysymBreak = 0xff6b;

// The order of the lookups decides the result. Keypad events never consult the scan code or the
// main-block table, so a keypad 5 cannot turn into the '5' of the digit row. For other keys the
// position wins: Shift+1 arrives as Key_Exclam, but scan code 0x02 already gives '1'.
uint8_t VirtualKeyOf(const QKeyEvent& event, uint8_t scanCode, bool keypad, bool control) {
  int key = event.key();
  if (event.nativeVirtualKey() == kXKeysymBreak) return kVkCancel;
  if (keypad) {
    if (uint8_t vk = KeypadKeyOfQtKey(key)) return vk;
    return NamedKeyOfQtKey(key, control);
  }
  if (uint8_t vk = KeyOfScanCode(scanCode)) return vk;
  if (uint8_t vk = NamedKeyOfQtKey(key, control)) return vk;
  return MainBlockKeyOfQtKey(key);
}

// Works from the virtual key, not the event's text: Ctrl+C is kVkA + 2, which gives 2 + 1 = 3.
// Keys without a case, such as digits, Tab and Escape, type nothing with Ctrl.
ByteString ControlCharacterOf(uint8_t vk) {
  uint8_t c = 0;
  if (vk >= kVkA && vk < kVkA + 26) {
    c = static_cast<uint8_t>(vk - kVkA + 1);
  } else {
    switch (vk) {
      case kVkReturn: c = 10; break;
      case kVkBack: c = 127; break;
      case kVkOem4: c = 27; break;
      case kVkOem5: c = 28; break;
      case kVkOem6: c = 29; break;
      case kVkSpace: c = ' '; break;
      default: return ByteString();
    }
  }
  ByteString out;
  out.push_back(c);
  return out;
}

// Control characters are removed before the conversion, so they neither reach the result nor cause
// a beep. Surrogate halves lie above 127 and pass through in pairs, which TranslateText joins
// again.
ByteString PrintableText(const QString& text) {
  QString printable;
  for (QChar ch : text) {
    if (ch.unicode() >= 32 && ch.unicode() != 127) printable += ch;
  }
  return TranslateText(printable);
}

}  // namespace

KeyStroke TranslateKey(const QKeyEvent& event) {
  KeyStroke stroke;
  Qt::KeyboardModifiers mods = event.modifiers();
  // Qt reports Shift+Tab as Key_Backtab, and NamedKeyOfQtKey maps that to plain kVkTab, so the
  // shift flag is what still tells the two apart.
  stroke.shift = mods.testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
  stroke.control = mods.testFlag(Qt::ControlModifier);
  stroke.alt = mods.testFlag(Qt::AltModifier);
  stroke.keypad = mods.testFlag(Qt::KeypadModifier);
  stroke.repeat = event.count() > 0 ? event.count() : 1;
  quint32 native = event.nativeScanCode();
  // Native code 10 becomes 2, the key '1'. Codes below 8 would wrap in the unsigned subtraction
  // and codes from 264 up would not fit a byte; both leave scanCode at 0.
  if (native >= 8 && native < 8 + 256) stroke.scanCode = static_cast<uint8_t>(native - 8);
  stroke.virtualKey = VirtualKeyOf(event, stroke.scanCode, stroke.keypad, stroke.control);

  // Ctrl and Alt held together go to the last branch, so the text of an AltGr key reported as that
  // pair is kept.
  if (stroke.control && !stroke.alt) {
    stroke.characters = ControlCharacterOf(stroke.virtualKey);
  } else if (stroke.alt && !stroke.control) {
    // Alt with a key selects menus; it types nothing.
  } else {
    // The characters of these four keys are below 32 and PrintableText would strip them, so they
    // are set by key number.
    switch (stroke.virtualKey) {
      case kVkReturn: stroke.characters = ByteString::Ascii("\r"); break;
      case kVkBack: stroke.characters = ByteString::Ascii("\b"); break;
      case kVkTab: stroke.characters = ByteString::Ascii("\t"); break;
      case kVkEscape: stroke.characters = ByteString::Ascii("\x1b"); break;
      default: stroke.characters = PrintableText(event.text()); break;
    }
  }
  return stroke;
}

// The scan code range must stay the same as in TranslateKey, or the key-down table would record
// other numbers than the strokes carry.
uint8_t VirtualKeyOfEvent(const QKeyEvent& event) {
  quint32 native = event.nativeScanCode();
  uint8_t scan = native >= 8 && native < 8 + 256 ? static_cast<uint8_t>(native - 8) : 0;
  Qt::KeyboardModifiers mods = event.modifiers();
  return VirtualKeyOf(event, scan, mods.testFlag(Qt::KeypadModifier), mods.testFlag(Qt::ControlModifier));
}

// Goes by code point, not by QChar, so a character stored as a surrogate pair beeps once if it is
// missing. The result can be shorter than the text, or empty.
ByteString TranslateText(const QString& text) {
  ByteString out;
  for (char32_t cp : text.toUcs4()) {
    uint8_t byte = 0;
    if (ByteOfCodePoint(cp, &byte)) {
      out.push_back(byte);
    } else {
      SystemBeep();
    }
  }
  return out;
}

bool IsKeyDown(uint8_t virtualKey) { return DownTable()[virtualKey]; }

// The modifier entries are refreshed from each event, even one whose key has no number, so a Shift
// release that was missed is corrected by the next key event.
void NoteKeyEvent(const QKeyEvent& event) {
  auto& table = DownTable();
  Qt::KeyboardModifiers mods = event.modifiers();
  table[kVkShift] = mods.testFlag(Qt::ShiftModifier);
  table[kVkControl] = mods.testFlag(Qt::ControlModifier);
  table[kVkMenu] = mods.testFlag(Qt::AltModifier);
  uint8_t vk = VirtualKeyOfEvent(event);
  if (vk == 0) return;
  if (event.type() == QEvent::KeyPress) {
    table[vk] = true;
  } else if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat()) {
    table[vk] = false;
  }
  // A modifier's own event carries the state from before it.
  if (vk == kVkShift || vk == kVkControl || vk == kVkMenu) table[vk] = event.type() == QEvent::KeyPress;
}

// Key releases that go to another application are not seen here, so without this a held key would
// stay marked as down.
void ClearKeyDownTable() { DownTable().fill(false); }

// The position is rounded to whole pixels, 10.6 to 11, and copied into the message, because the
// handler runs after the Qt event has gone.
void PostMouseAt(MessageTarget* target, uint32_t code, const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  PostMessage(target, code, PackPair(p.x(), p.y()), KeyFlags(event.modifiers()));
}

intptr_t KeyFlags(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? kKeyShift : 0) |
         (modifiers.testFlag(Qt::ControlModifier) ? kKeyControl : 0);
}

// Uses the stroke's own shift, which TranslateKey also sets for Key_Backtab, so Shift+Tab carries
// kKeyShift even when the event's modifiers lack it.
intptr_t KeyFlags(const KeyStroke& key) { return (key.shift ? kKeyShift : 0) | (key.control ? kKeyControl : 0); }

}  // namespace tav::platform
