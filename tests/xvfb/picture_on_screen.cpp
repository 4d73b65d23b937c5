// picture_on_screen FILE [PHASE] [SHOT.png]: looks at the real X screen (the program runs
// under Xvfb) until it shows the picture of FILE, for at most a few seconds: a BMP file
// as it stands, or phase PHASE (from 1) of an image file (.lgw) over the white of a
// lesson window, its transparent pixels white. Exit code 0 when the picture was seen; 1
// otherwise, with the last screen written to SHOT when given.
//
// "Not seen" is said only of a screen taken after the deadline, and one look at a screen
// costs milliseconds: each place is first tried on one pixel of the picture (its anchor).
// A screen taken before the program has painted (a white page) matches the picture's
// white rows at nearly every place; compared there pixel by pixel, one look took seconds,
// under load longer than the whole wait, and the only screen judged was that first one.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/pictures/bmp_file.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/binary_file.h"

namespace {

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

QImage Expected(const std::string& file, int phase) {
  tav::BinaryFile in;
  if (!in.OpenRead(file)) return QImage();
  if (!EndsWith(file, ".lgw")) {
    std::unique_ptr<tav::Bitmap> bitmap = tav::ReadBmpFile(in, tav::BmpReadOptions{});
    return bitmap ? bitmap->ToImage().convertToFormat(QImage::Format_RGB32) : QImage();
  }
  tav::LgwReader reader(in, tav::BmpReadOptions{});
  uint16_t count = 0;
  tav::LgwPhase read;
  if (!reader.ReadCount(&count) || phase < 1 || phase > count || !reader.Skip(phase - 1) || !reader.ReadPhase(&read))
    return QImage();
  QImage colour = read.colour->ToImage().convertToFormat(QImage::Format_RGB32);
  QImage shown(read.width, read.height, QImage::Format_RGB32);
  for (int y = 0; y < read.height; ++y) {
    for (int x = 0; x < read.width; ++x) {
      const bool clear = read.mask && (read.mask->Pixel(x, y) & 0xFFFFFF) != 0;
      shown.setPixel(x, y, clear ? 0xFFFFFFFF : colour.pixel(x, y));
    }
  }
  return shown;
}

// The first pixel of the picture, row by row, that differs from its top-left one; the
// top-left one when the picture has one colour. On a screen mostly of one colour (a
// white page) almost every place fails on it.
QPoint Anchor(const QImage& picture) {
  const QRgb corner = picture.pixel(0, 0) & 0xFFFFFF;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) != corner) return QPoint(x, y);
  return QPoint(0, 0);
}

bool SameRow(const QRgb* screen, const QRgb* picture, int width) {
  for (int i = 0; i < width; ++i)
    if (((screen[i] ^ picture[i]) & 0xFFFFFF) != 0) return false;
  return true;
}

bool Found(const QImage& screen, const QImage& picture) {
  const int w = picture.width(), h = picture.height();
  const QPoint anchor = Anchor(picture);
  const QRgb anchorColour = picture.pixel(anchor) & 0xFFFFFF;
  auto line = [](const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); };
  for (int y = 0; y + h <= screen.height(); ++y) {
    const QRgb* anchorLine = line(screen, y + anchor.y()) + anchor.x();
    for (int x = 0; x + w <= screen.width(); ++x) {
      if ((anchorLine[x] & 0xFFFFFF) != anchorColour) continue;
      bool same = true;
      for (int row = 0; row < h && same; ++row) same = SameRow(line(screen, y + row) + x, line(picture, row), w);
      if (same) return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: picture_on_screen FILE [PHASE] [SHOT.png]\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const std::string file = argv[1];
  const int phase = argc > 2 ? std::atoi(argv[2]) : 1;
  const QImage picture = Expected(file, phase);
  if (picture.isNull()) {
    std::fprintf(stderr, "picture_on_screen: %s holds no picture %d\n", file.c_str(), phase);
    return 1;
  }
  QImage screen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  for (;;) {
    const auto taken = std::chrono::steady_clock::now();
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (Found(screen, picture)) return 0;
    if (taken >= deadline) break;
    QThread::msleep(150);
  }
  if (argc > 3) screen.save(argv[3]);
  return 1;
}
