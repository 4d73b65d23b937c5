// colour_squares_check SHOT.png RRGGBB...: looks at the real X screen (the program runs
// under Xvfb) until every colour given shows as a solid square of at least 12 x 12
// pixels, for at most a few seconds. Exit code 0 when all were seen; 1 otherwise, with the
// last picture written to SHOT and the colours not found named.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSide = 12;

bool SolidSquareAt(const QImage& image, int x, int y, QRgb colour) {
  if (x + kSide > image.width() || y + kSide > image.height()) return false;
  for (int row = 0; row < kSide; ++row) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y + row));
    for (int column = 0; column < kSide; ++column)
      if ((line[x + column] & 0xFFFFFF) != colour) return false;
  }
  return true;
}

bool Shows(const QImage& image, QRgb colour) {
  for (int y = 0; y + kSide <= image.height(); y += kSide / 2)
    for (int x = 0; x + kSide <= image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == colour) {
        // The square may begin a little above the sampled row.
        for (int top = std::max(0, y - kSide / 2); top <= y; ++top)
          if (SolidSquareAt(image, x, top, colour)) return true;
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
  QScreen* screen = QGuiApplication::primaryScreen();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  QImage shot;
  std::vector<QRgb> missing;
  do {
    shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    missing.clear();
    for (QRgb c : colours)
      if (!Shows(shot, c)) missing.push_back(c);
    if (missing.empty()) return 0;
    QThread::msleep(100);
  } while (std::chrono::steady_clock::now() < deadline);
  shot.save(QString::fromLocal8Bit(argv[1]));
  for (QRgb c : missing) std::fprintf(stderr, "no square of %06X\n", static_cast<unsigned>(c));
  return 1;
}
