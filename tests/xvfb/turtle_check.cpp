// turtle_check: looks at the real X screen (the program runs under Xvfb) for the default
// turtle, up to the screen wait (kScreenWait).
//   turtle_check phase N [RRGGBB] [SHOT.png]   prints the screen point of the hot spot of
//       phase N of the built-in turtle (its shell in the colour RRGGBB when given, as a
//       tinted turtle shows it) once every opaque pixel of the phase is seen;
//   turtle_check pixel X Y RRGGBB [SHOT.png]   waits until that screen pixel has the colour;
//   turtle_check near X Y RRGGBB [SHOT.png]    the same within 24 of each channel (a
//       decoded video's colours round).
// The phases are read from the program's own resource with the program's image-file
// reader, so this checks what a user sees: the built-in picture, at the turtle's place.
// Exit code 0 when seen; 1 otherwise, with the last screen written to SHOT when given.

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/pictures/lgw_format.h"
#include "graphics/program_data.h"
#include "platform/binary_file.h"
#include "screen_watch.h"

namespace {

constexpr QRgb kShell = 0x00BF00;  // basic colour 2, as 0xRRGGBB

struct Phase {
  int hotX = 0, hotY = 0, width = 0, height = 0;
  std::vector<std::optional<QRgb>> pixels;  // 0xRRGGBB, or none where the mask is clear
};

std::optional<Phase> ReadPhase(int number) {
  std::span<const uint8_t> data = tav::FindProgramData("TURTLE");
  tav::BinaryFile file(std::vector<uint8_t>(data.begin(), data.end()));
  tav::LgwReader reader(file, tav::BmpReadOptions());
  uint16_t count = 0;
  tav::LgwPhase p;
  if (!reader.ReadCount(&count) || number < 1 || number > count || !reader.Skip(number - 1) || !reader.ReadPhase(&p))
    return std::nullopt;
  Phase phase{p.hotX, p.hotY, p.width, p.height, {}};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.mask && p.mask->PixelIndex(x, y) == 1) {
        phase.pixels.push_back(std::nullopt);
        continue;
      }
      const uint32_t bgr = p.colour->Pixel(x, y);
      phase.pixels.push_back(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
    }
  }
  return phase;
}

std::optional<QPoint> Find(const QImage& screen, const tav::test_support::SoughtPicture& picture, const Phase& phase) {
  std::optional<QPoint> at = tav::test_support::FindPicture(screen, picture);
  if (at) *at += QPoint(phase.hotX, phase.hotY);
  return at;
}

// The phase as a picture to look for: its opaque pixels count.
tav::test_support::SoughtPicture Sought(const Phase& phase) {
  tav::test_support::SoughtPicture picture{QImage(phase.width, phase.height, QImage::Format_RGB32), {}};
  picture.colours.fill(0);
  picture.opaque.assign(phase.pixels.size(), false);
  for (int y = 0; y < phase.height; ++y)
    for (int x = 0; x < phase.width; ++x)
      if (const std::optional<QRgb>& want = phase.pixels[y * phase.width + x]) {
        picture.colours.setPixel(x, y, 0xFF000000u | *want);
        picture.opaque[y * phase.width + x] = true;
      }
  return picture;
}

int Usage() {
  std::fprintf(stderr, "usage: turtle_check phase N [RRGGBB] [shot.png] | pixel|near X Y RRGGBB [shot.png]\n");
  return 2;
}

// Polls the screen until `seen` answers true.
int Watch(const std::function<bool(const QImage&)>& seen, const char* shotPath) {
  QImage shot;
  if (tav::test_support::WatchScreen(tav::test_support::kScreenWait, std::chrono::milliseconds(50), seen, &shot)) return 0;
  if (shotPath) shot.save(QString::fromLocal8Bit(shotPath));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  QGuiApplication app(argc, argv);
  const std::string mode = argv[1];
  if (mode == "phase") {
    std::optional<Phase> phase = ReadPhase(std::atoi(argv[2]));
    if (!phase) {
      std::fprintf(stderr, "turtle_check: the program holds no phase %s\n", argv[2]);
      return 1;
    }
    int next = 3;
    if (argc > next && std::string(argv[next]).size() == 6) {
      const QRgb tint = static_cast<QRgb>(std::stoul(argv[next++], nullptr, 16));
      for (std::optional<QRgb>& p : phase->pixels)
        if (p && *p == kShell) p = tint;
    }
    const tav::test_support::SoughtPicture picture = Sought(*phase);
    std::optional<QPoint> at;
    int code = Watch([&](const QImage& shot) { return (at = Find(shot, picture, *phase)).has_value(); },
                     argc > next ? argv[next] : nullptr);
    if (code == 0) std::printf("%d %d\n", at->x(), at->y());
    else std::fprintf(stderr, "turtle_check: phase %s is not on the screen\n", argv[2]);
    return code;
  }
  if ((mode == "pixel" || mode == "near") && argc >= 5) {
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const QRgb want = static_cast<QRgb>(std::stoul(argv[4], nullptr, 16));
    const int slack = mode == "near" ? 24 : 0;
    const auto close = [&](QRgb got) {
      return std::abs(qRed(got) - qRed(want)) <= slack && std::abs(qGreen(got) - qGreen(want)) <= slack &&
             std::abs(qBlue(got) - qBlue(want)) <= slack;
    };
    int code = Watch([&](const QImage& shot) { return close(shot.pixel(x, y)); }, argc > 5 ? argv[5] : nullptr);
    if (code != 0) std::fprintf(stderr, "turtle_check: pixel %d %d is not %s\n", x, y, argv[4]);
    return code;
  }
  return Usage();
}
