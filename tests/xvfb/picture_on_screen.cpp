// picture_on_screen FILE [PHASE] [SHOT.png]: looks at the real X screen (the program runs
// under Xvfb) until it shows the picture of FILE, up to the screen wait (kScreenWait): a
// BMP file as it stands, or phase PHASE (from 1) of an image file (.lgw) over the white
// of a lesson window, its transparent pixels white. Exit code 0 when the picture was
// seen; 1 otherwise, with the last screen written to SHOT when given.
//
// The wait and the search are screen_watch.h's: "not seen" only of a screen grabbed after
// the deadline, each place tried first on one anchor pixel.

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/pictures/bmp_file.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/binary_file.h"
#include "screen_watch.h"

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
  const tav::test_support::SoughtPicture sought{picture, {}};
  QImage screen;
  if (tav::test_support::WatchScreen(
          tav::test_support::kScreenWait, std::chrono::milliseconds(150),
          [&](const QImage& shot) { return tav::test_support::FindPicture(shot, sought).has_value(); }, &screen))
    return 0;
  if (argc > 3) screen.save(argv[3]);
  return 1;
}
