#pragma once
// The numbers of the messages that travel through our message queue. They keep the values
// the program's windows have always used, so that handlers read like the messages they
// answer (the typing message is kWmUser + 101, the modal lock kWmUser + 102).

#include <cstdint>

namespace tav::platform {

inline constexpr uint32_t kWmSize = 0x0005;
inline constexpr uint32_t kWmSetFocus = 0x0007;
inline constexpr uint32_t kWmKillFocus = 0x0008;
inline constexpr uint32_t kWmClose = 0x0010;
// A top-level window became active (wParam 1) or inactive (0).
inline constexpr uint32_t kWmNcActivate = 0x0086;
// Keys and the mouse of windows that take them as messages: kWmKeyDown has the virtual
// key in wParam and kKeyShift | kKeyControl in lParam; kWmChar the character (a byte of
// the code page) in wParam; the mouse messages the point packed in wParam (PackPair)
// and kKeyShift | kKeyControl in lParam.
inline constexpr uint32_t kWmKeyDown = 0x0100;
inline constexpr uint32_t kWmChar = 0x0102;
inline constexpr uint32_t kWmMouseMove = 0x0200;
inline constexpr uint32_t kWmLButtonDown = 0x0201;
inline constexpr uint32_t kWmLButtonUp = 0x0202;
inline constexpr uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr uint32_t kWmRButtonDown = 0x0204;
inline constexpr uint32_t kWmRButtonUp = 0x0205;
inline constexpr uint32_t kWmMButtonDown = 0x0207;
// The same three presses and the right button's release on a window's caption or border
// (the non-client area): wParam packs the point in screen coordinates.
inline constexpr uint32_t kWmNcLButtonDown = 0x00A1;
inline constexpr uint32_t kWmNcRButtonDown = 0x00A4;
inline constexpr uint32_t kWmNcRButtonUp = 0x00A5;
inline constexpr uint32_t kWmNcMButtonDown = 0x00A7;
// The system menu of a window whose caption we draw was asked for: wParam packs the
// screen point where it opens.
inline constexpr uint32_t kWmContextMenu = 0x007B;
// A child window's caption was dragged: wParam packs the proposed left and top in its
// parent's coordinates.
inline constexpr uint32_t kWmMoving = 0x0216;
inline constexpr intptr_t kKeyShift = 1;
inline constexpr intptr_t kKeyControl = 2;
inline constexpr uint32_t kWmCommand = 0x0111;
inline constexpr uint32_t kWmSysCommand = 0x0112;
inline constexpr uint32_t kWmTimer = 0x0113;
inline constexpr uint32_t kWmHScroll = 0x0114;
inline constexpr uint32_t kWmVScroll = 0x0115;
// A child frame's border was dragged: wParam packs the proposed left and top, lParam the
// proposed width and height (16 bits each, signed); the text is one byte, the dragged
// edges (kEdgeLeft, kEdgeTop, kEdgeRight, kEdgeBottom).
inline constexpr uint32_t kWmSizing = 0x0214;
inline constexpr uint32_t kWmUser = 0x0400;

inline constexpr int kEdgeLeft = 1;
inline constexpr int kEdgeTop = 2;
inline constexpr int kEdgeRight = 4;
inline constexpr int kEdgeBottom = 8;

// System commands (the wParam of kWmSysCommand).
inline constexpr int kScSize = 0xF000;
inline constexpr int kScMove = 0xF010;
inline constexpr int kScMinimize = 0xF020;
inline constexpr int kScMaximize = 0xF030;
inline constexpr int kScClose = 0xF060;
inline constexpr int kScRestore = 0xF120;
inline constexpr int kScTaskList = 0xF130;

// Scroll codes (the wParam of kWmHScroll and kWmVScroll).
inline constexpr int kSbLineUp = 0;
inline constexpr int kSbLineDown = 1;
inline constexpr int kSbPageUp = 2;
inline constexpr int kSbPageDown = 3;
inline constexpr int kSbThumbPosition = 4;
inline constexpr int kSbThumbTrack = 5;
inline constexpr int kSbTop = 6;
inline constexpr int kSbBottom = 7;

// Two signed 16-bit values in one argument, low half first.
inline intptr_t PackPair(int low, int high) {
  return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
inline int LowHalf(intptr_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
inline int HighHalf(intptr_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16); }

}  // namespace tav::platform
