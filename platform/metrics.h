#pragma once
// System metrics and system colours. The program's windows are laid out from these
// numbers, so they are constants: the same on every desktop, whatever its theme. Only the
// screen size is live. Colours are 0x00RRGGBB.

#include <QRect>
#include <cstdint>

class QColor;

namespace tav::platform::metrics {

inline constexpr int kBorderWidth = 1;     // thin border
inline constexpr int kBorderHeight = 1;
inline constexpr int kFrameWidth = 4;      // sizing frame
inline constexpr int kFrameHeight = 4;
inline constexpr int kDialogFrameWidth = 4;
inline constexpr int kDialogFrameHeight = 4;
inline constexpr int kCaptionHeight = 20;  // includes the border under the caption
inline constexpr int kSizeBoxWidth = 18;   // a caption's size box
inline constexpr int kSizeBoxHeight = 18;
inline constexpr int kMenuHeight = 18;
inline constexpr int kVScrollWidth = 17;
inline constexpr int kHScrollHeight = 17;
inline constexpr int kVScrollArrowHeight = 17;
inline constexpr int kHScrollArrowWidth = 17;
inline constexpr int kIconWidth = 32;
inline constexpr int kIconHeight = 32;
inline constexpr int kCursorWidth = 32;
inline constexpr int kCursorHeight = 32;
inline constexpr int kMinTrackWidth = 102;
inline constexpr int kMinTrackHeight = 26;
inline constexpr int kDoubleClickWidth = 4;
inline constexpr int kDoubleClickHeight = 4;
inline constexpr int kDoubleClickMs = 500;
inline constexpr int kCaretBlinkMs = 530;

// The screen in logical pixels.
int ScreenWidth();
int ScreenHeight();
// The part of the screen that windows may cover (less the desktop's panels).
QRect WorkArea();
// The window rectangle moved (not resized) so that as much of it as fits lies inside the
// work area, its top-left corner first.
QRect InsideWorkArea(const QRect& window);

// The metric of that index in the window system's own numbering (0 the screen width, 1
// its height, 2 the vertical scroll bar's width, ...), from the constants above; 0 for an
// index without a value here (and for the flags that are off: debug, swapped buttons).
uint16_t SystemMetric(int32_t index);

enum SystemColourIndex {
  kColourScrollBar = 0,
  kColourBackground = 1,
  kColourActiveCaption = 2,
  kColourInactiveCaption = 3,
  kColourMenu = 4,
  kColourWindow = 5,
  kColourWindowFrame = 6,
  kColourMenuText = 7,
  kColourWindowText = 8,
  kColourCaptionText = 9,
  kColourActiveBorder = 10,
  kColourInactiveBorder = 11,
  kColourAppWorkspace = 12,
  kColourHighlight = 13,
  kColourHighlightText = 14,
  kColourButtonFace = 15,
  kColourButtonShadow = 16,
  kColourGrayText = 17,
  kColourButtonText = 18,
  kColourInactiveCaptionText = 19,
  kColourButtonHighlight = 20,
  kSystemColourCount = 21,
};

uint32_t SystemColour(int index);
// The same colour, opaque, as Qt paints with it.
QColor SystemQColor(int index);

}  // namespace tav::platform::metrics
