// colour_squares_check SHOT.png RRGGBB...: looks at the real X screen (the program runs
// under Xvfb) until every colour given shows as a solid square of at least 12 x 12
// pixels, up to the screen wait (kScreenWait). Exit code 0 when all were seen; 1
// otherwise, with the last picture written to SHOT and the colours not found named.

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "screen_watch.h"

namespace {

constexpr int kSide = 12;

bool SolidSquareAt(const QImage& image, int x, int y, QRgb colour) {
  if (x + kSide > image.width() || y + kSide > image.height()) return false;
  for (int row = 0; row < kSide; ++row) {
    const QRgb* line = tav::test_support::Line(image, y + row);
    for (int column = 0; column < kSide; ++column)
      if ((line[x + column] & 0xFFFFFF) != colour) return false;
  }
  return true;
}

bool Shows(const QImage& image, QRgb colour) {
  for (int y = 0; y + kSide <= image.height(); y += kSide / 2) {
    const QRgb* line = tav::test_support::Line(image, y);
    for (int x = 0; x + kSide <= image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == colour) {
        // The square may begin a little above the sampled row.
        for (int top = std::max(0, y - kSide / 2); top <= y; ++top)
          if (SolidSquareAt(image, x, top, colour)) return true;
      }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: colour_squares_check SHOT.png RRGGBB...\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  std::vector<QRgb> colours;
  for (int i = 2; i < argc; ++i) colours.push_back(static_cast<QRgb>(std::strtoul(argv[i], nullptr, 16)));
  QImage shot;
  std::vector<QRgb> missing;
  const auto seen = [&](const QImage& screen) {
    missing.clear();
    for (QRgb c : colours)
      if (!Shows(screen, c)) missing.push_back(c);
    return missing.empty();
  };
  if (tav::test_support::WatchScreen(tav::test_support::kScreenWait, std::chrono::milliseconds(100), seen, &shot)) return 0;
  shot.save(QString::fromLocal8Bit(argv[1]));
  for (QRgb c : missing) std::fprintf(stderr, "no square of %06X\n", static_cast<unsigned>(c));
  return 1;
}
