// memory_icon_check ICON [SHOT.png]: looks at the real X screen (the program runs under
// Xvfb) until the memory list shows the program's icon ICON (its bitmap resource, drawn
// over the list's white), up to the screen wait (kScreenWait), and prints where: "x y".
// Exit code 0 when seen; 1 otherwise, with the last picture written to SHOT when given.

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "frame/dialog_resources.h"
#include "screen_watch.h"

namespace {

// Where the screen shows every opaque pixel of the icon; nowhere when it has none.
std::optional<QPoint> Find(const QImage& screen, const tav::test_support::SoughtPicture& icon) {
  if (std::find(icon.opaque.begin(), icon.opaque.end(), true) == icon.opaque.end()) return std::nullopt;
  return tav::test_support::FindPicture(screen, icon);
}

tav::test_support::SoughtPicture Sought(const QImage& icon) {
  tav::test_support::SoughtPicture picture{icon.convertToFormat(QImage::Format_RGB32), {}};
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) picture.opaque.push_back(qAlpha(icon.pixel(x, y)) == 255);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  QGuiApplication app(argc, argv);
  const QImage icon = tav::ProgramBitmap(argv[1]).convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull()) return 2;
  const tav::test_support::SoughtPicture sought = Sought(icon);
  QImage screen;
  std::optional<QPoint> at;
  if (tav::test_support::WatchScreen(
          tav::test_support::kScreenWait, std::chrono::milliseconds(200),
          [&](const QImage& shot) { return (at = Find(shot, sought)).has_value(); }, &screen)) {
    std::printf("%d %d\n", at->x(), at->y());
    return 0;
  }
  if (argc > 2) screen.save(argv[2]);
  return 1;
}
