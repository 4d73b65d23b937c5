// palette_cells_check SHOT.png LEFT TOP RRGGBB...: looks at the real X screen (the image
// editor runs under Xvfb) until the palette window whose client area starts at (LEFT,
// TOP) shows the colours given in its cells, from cell 0 on (16 to a row, 16 pixels
// apart, the first at (2, 2)): each cell filled with its colour inside a black border,
// and the cell after the last given empty (the window's grey inside a dark grey border);
// up to the screen wait (kScreenWait). Exit code 0 when seen; 1 otherwise, with the last
// picture written to SHOT and the first cell that differs named.

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen_watch.h"

namespace {

constexpr int kPitch = 16;  // from one cell to the next
constexpr int kSide = 15;   // a cell with its border
constexpr QRgb kGrey = 0xC0C0C0;
constexpr QRgb kDarkGrey = 0x808080;

QRgb At(const QImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0xFFFFFFFF;
  return image.pixel(x, y) & 0xFFFFFF;
}

// Whether cell `i` shows `inside` within a border of `border`; else what it shows.
bool CellShows(const QImage& image, int left, int top, int i, QRgb inside, QRgb border, std::string* seen) {
  const int x0 = left + kPitch * (i % 16) + 2, y0 = top + kPitch * (i / 16) + 2;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
      const QRgb got = At(image, x0 + x, y0 + y);
      if (got != (edge ? border : inside)) {
        char text[80];
        std::snprintf(text, sizeof text, "cell %d shows %06X at (%d, %d), not %06X", i, got, x, y,
                      edge ? border : inside);
        *seen = text;
        return false;
      }
    }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: palette_cells_check SHOT.png LEFT TOP RRGGBB...\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
  std::vector<QRgb> colours;
  for (int i = 4; i < argc; ++i) colours.push_back(static_cast<QRgb>(std::strtoul(argv[i], nullptr, 16)));
  QImage shot;
  std::string seen;
  const auto shows = [&](const QImage& screen) {
    bool all = true;
    for (size_t i = 0; i < colours.size() && all; ++i)
      all = CellShows(screen, left, top, static_cast<int>(i), colours[i], 0x000000, &seen);
    return all && CellShows(screen, left, top, static_cast<int>(colours.size()), kGrey, kDarkGrey, &seen);
  };
  if (tav::test_support::WatchScreen(tav::test_support::kScreenWait, std::chrono::milliseconds(100), shows, &shot)) return 0;
  shot.save(QString::fromLocal8Bit(argv[1]));
  std::fprintf(stderr, "%s\n", seen.c_str());
  return 1;
}
