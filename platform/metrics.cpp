#include "platform/metrics.h"

#include <QColor>

#include <QGuiApplication>
#include <QScreen>
#include <array>

namespace tav::platform::metrics {
namespace {

// The classic grey-and-navy scheme.
constexpr std::array<uint32_t, kSystemColourCount> kColours = {
    0xC0C0C0,  // scroll bar
    0xC0C0C0,  // desktop
    0x000080,  // active caption
    0xFFFFFF,  // inactive caption
    0xFFFFFF,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0xFFFFFF,  // application workspace
    0x000080,  // highlight
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
};

QScreen* Screen() {
  return QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
}

}  // namespace

int ScreenWidth() {
  QScreen* screen = Screen();
  return screen != nullptr ? screen->geometry().width() : 1024;
}

int ScreenHeight() {
  QScreen* screen = Screen();
  return screen != nullptr ? screen->geometry().height() : 768;
}

uint16_t SystemMetric(int32_t index) {
  int value = 0;
  switch (index) {
    case 0: value = ScreenWidth(); break;
    case 1: value = ScreenHeight(); break;
    case 2: value = kVScrollWidth; break;
    case 3: value = kHScrollHeight; break;
    case 4: value = kCaptionHeight; break;
    case 5: value = kBorderWidth; break;
    case 6: value = kBorderHeight; break;
    case 7: value = kDialogFrameWidth; break;
    case 8: value = kDialogFrameHeight; break;
    case 9: value = kVScrollArrowHeight; break;  // the thumbs are as large as the arrows
    case 10: value = kHScrollArrowWidth; break;
    case 11: value = kIconWidth; break;
    case 12: value = kIconHeight; break;
    case 13: value = kCursorWidth; break;
    case 14: value = kCursorHeight; break;
    case 15: value = kMenuHeight; break;
    case 16: value = ScreenWidth(); break;  // the client area of a full-screen window
    case 17: value = ScreenHeight() - kCaptionHeight; break;
    case 19: value = 1; break;  // a mouse is present
    case 20: value = kVScrollArrowHeight; break;
    case 21: value = kHScrollArrowWidth; break;
    case 28:
    case 34: value = kMinTrackWidth; break;
    case 29:
    case 35: value = kMinTrackHeight; break;
    case 30: value = kSizeBoxWidth; break;
    case 31: value = kSizeBoxHeight; break;
    case 32: value = kFrameWidth; break;
    case 33: value = kFrameHeight; break;
    case 36: value = kDoubleClickWidth; break;
    case 37: value = kDoubleClickHeight; break;
    default: break;
  }
  return static_cast<uint16_t>(value);
}

QRect WorkArea() {
  QScreen* screen = Screen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect InsideWorkArea(const QRect& window) {
  const QRect area = WorkArea();
  QRect r = window;
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  return r;
}

uint32_t SystemColour(int index) {
  if (index < 0 || index >= kSystemColourCount) return 0;
  return kColours[index];
}

QColor SystemQColor(int index) { return QColor(QRgb(0xFF000000 | SystemColour(index))); }

}  // namespace tav::platform::metrics
