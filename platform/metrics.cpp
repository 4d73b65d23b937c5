#include "platform/metrics.h"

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

}  // namespace tav::platform::metrics
