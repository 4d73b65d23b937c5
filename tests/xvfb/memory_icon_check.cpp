// memory_icon_check ICON [SHOT.png]: looks at the real X screen (the program runs under
// Xvfb) until the memory list shows the program's icon ICON (its bitmap resource, drawn
// over the list's white), for at most a few seconds, and prints where: "x y". Exit code
// 0 when seen; 1 otherwise, with the last picture written to SHOT when given.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <optional>

#include "frame/dialog_resources.h"

namespace {

std::optional<QPoint> Find(const QImage& screen, const QImage& icon) {
  // The opaque pixels, the first one tried first everywhere.
  std::vector<std::pair<QPoint, QRgb>> opaque;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb p = icon.pixel(x, y);
      if (qAlpha(p) == 255) opaque.emplace_back(QPoint(x, y), p & 0xFFFFFF);
    }
  }
  if (opaque.empty()) return std::nullopt;
  for (int y = 0; y + icon.height() <= screen.height(); ++y) {
    for (int x = 0; x + icon.width() <= screen.width(); ++x) {
      bool all = true;
      for (const auto& [at, colour] : opaque) {
        if ((screen.pixel(x + at.x(), y + at.y()) & 0xFFFFFF) != colour) {
          all = false;
          break;
        }
      }
      if (all) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  QGuiApplication app(argc, argv);
  const QImage icon = tav::ProgramBitmap(argv[1]).convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull()) return 2;
  QImage screen;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  do {
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (std::optional<QPoint> at = Find(screen, icon)) {
      std::printf("%d %d\n", at->x(), at->y());
      return 0;
    }
    QThread::msleep(200);
  } while (std::chrono::steady_clock::now() < end);
  if (argc > 2) screen.save(argv[2]);
  return 1;
}
