#pragma once
// Virtual-key codes: the key numbers the program's key tables, accelerators and key-state
// questions use, with the values they have always had. Letters and main-block digits are
// their upper-case ASCII codes.

#include <cstdint>

namespace tav::platform {

inline constexpr uint8_t kVkCancel = 0x03;  // Ctrl+Break
inline constexpr uint8_t kVkBack = 0x08;
inline constexpr uint8_t kVkTab = 0x09;
inline constexpr uint8_t kVkClear = 0x0C;
inline constexpr uint8_t kVkReturn = 0x0D;
inline constexpr uint8_t kVkShift = 0x10;
inline constexpr uint8_t kVkControl = 0x11;
inline constexpr uint8_t kVkMenu = 0x12;  // Alt
inline constexpr uint8_t kVkPause = 0x13;
inline constexpr uint8_t kVkCapital = 0x14;
inline constexpr uint8_t kVkEscape = 0x1B;
inline constexpr uint8_t kVkSpace = 0x20;
inline constexpr uint8_t kVkPrior = 0x21;  // Page Up
inline constexpr uint8_t kVkNext = 0x22;   // Page Down
inline constexpr uint8_t kVkEnd = 0x23;
inline constexpr uint8_t kVkHome = 0x24;
inline constexpr uint8_t kVkLeft = 0x25;
inline constexpr uint8_t kVkUp = 0x26;
inline constexpr uint8_t kVkRight = 0x27;
inline constexpr uint8_t kVkDown = 0x28;
inline constexpr uint8_t kVkSnapshot = 0x2C;
inline constexpr uint8_t kVkInsert = 0x2D;
inline constexpr uint8_t kVkDelete = 0x2E;
inline constexpr uint8_t kVkHelp = 0x2F;
inline constexpr uint8_t kVk0 = 0x30;  // to kVk0 + 9
inline constexpr uint8_t kVkA = 0x41;  // to kVkA + 25
inline constexpr uint8_t kVkNumpad0 = 0x60;  // to kVkNumpad0 + 9
inline constexpr uint8_t kVkMultiply = 0x6A;
inline constexpr uint8_t kVkAdd = 0x6B;
inline constexpr uint8_t kVkSeparator = 0x6C;
inline constexpr uint8_t kVkSubtract = 0x6D;
inline constexpr uint8_t kVkDecimal = 0x6E;
inline constexpr uint8_t kVkDivide = 0x6F;
inline constexpr uint8_t kVkF1 = 0x70;  // to kVkF1 + 23 (F24)
inline constexpr uint8_t kVkNumLock = 0x90;
inline constexpr uint8_t kVkScroll = 0x91;
inline constexpr uint8_t kVkOem1 = 0xBA;       // ;
inline constexpr uint8_t kVkOemPlus = 0xBB;    // =
inline constexpr uint8_t kVkOemComma = 0xBC;   // ,
inline constexpr uint8_t kVkOemMinus = 0xBD;   // -
inline constexpr uint8_t kVkOemPeriod = 0xBE;  // .
inline constexpr uint8_t kVkOem2 = 0xBF;       // /
inline constexpr uint8_t kVkOem3 = 0xC0;       // `
inline constexpr uint8_t kVkOem4 = 0xDB;       // [
inline constexpr uint8_t kVkOem5 = 0xDC;       // backslash
inline constexpr uint8_t kVkOem6 = 0xDD;       // ]
inline constexpr uint8_t kVkOem7 = 0xDE;       // '
inline constexpr uint8_t kVkOem102 = 0xE2;     // the extra key beside left Shift

// Extended key codes: the PC keyboard's scan codes (with their Ctrl, Alt and Shift forms)
// that the text window queues after a 0 for a key that types no character, and that the
// line editor and the console's key reading take from the queue. Each is named after the
// key that gives it; Shift adds 256 to the queued entry.
inline constexpr uint8_t kScanAltA = 30;  // queued for Ctrl+F1: help for the word
inline constexpr uint8_t kScanAltX = 45;  // closes the main window
inline constexpr uint8_t kScanF1 = 59;    // to kScanF1 + 9 (F10); F11 is kScanF1 + 10
inline constexpr uint8_t kScanF9 = 67;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanF12 = 70;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPageUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanKeypad5 = 76;  // queued for Shift+Insert and Ctrl+V: paste
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPageDown = 81;
inline constexpr uint8_t kScanInsert = 82;
inline constexpr uint8_t kScanDelete = 83;
inline constexpr uint8_t kScanAltF9 = 112;
inline constexpr uint8_t kScanCtrlLeft = 115;
inline constexpr uint8_t kScanCtrlRight = 116;
inline constexpr uint8_t kScanCtrlUp = 117;
inline constexpr uint8_t kScanCtrlDown = 118;

}  // namespace tav::platform
