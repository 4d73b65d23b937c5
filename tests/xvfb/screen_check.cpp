// screen_check STATE [SHOT.png]: looks at the real X screen (the program runs under Xvfb)
// until the main window shows STATE, up to the screen wait (kScreenWait).
//   idle:    the menu bar carries its menus' titles; every speed button is drawn raised
//            except STOP, which is drawn disabled;
//   running: the running look: a blank menu bar of the same height; STOP and the three
//            layout buttons raised, every other button disabled.
// The speed buttons are found by their faces, the program's own bitmaps.
// screen_check ink X Y WIDTH HEIGHT [SHOT.png]: looks until the screen's rectangle holds
// ink, a pixel near black, as an enabled control's caption is drawn (a disabled one's is
// drawn light grey).
// Exit code 0 when the state was seen; 1 otherwise, with the last picture written to SHOT
// when given.

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frame/resource_bitmaps.h"
#include "screen_watch.h"

namespace {

struct Button {
  int command;
  int x;
  const char* bitmap;
};

// The strip's layout: x from the first button's left edge.
const std::vector<Button> kButtons = {
    {600, 0, "HELP_ICON"},       {213, 51, "SAVE_ICON"},    {211, 102, "LOAD_ICON"},
    {304, 153, "PROC_ICON"},     {302, 217, "GS_ICON"},     {301, 268, "SS_ICON"},
    {303, 319, "TS_ICON"},       {995, 370, "PROBL_ICON"},  {996, 434, "LCHOOSER_ICON"},
    {997, 485, "CHOOSER_ICON"},  {998, 536, "F11_ICON"},    {500, 587, "STOP_ICON"},
};

// A face as the button shows it: the bitmap less its one-pixel frame.
tav::test_support::SoughtPicture Face(const std::string& name) {
  QImage bitmap = tav::LoadResourceBitmap(name);
  return {bitmap.copy(1, 1, bitmap.width() - 2, bitmap.height() - 2).convertToFormat(QImage::Format_RGB32), {}};
}

// The top-left corner of the first button, wherever it is drawn raised or disabled.
std::optional<QPoint> FindStrip(const QImage& screen) {
  for (const char* suffix : {"", "_D"})
    if (std::optional<QPoint> at = tav::test_support::FindPicture(screen, Face(std::string("HELP_ICON") + suffix)))
      return at;
  return std::nullopt;
}

// The menu bar's titles: runs of dark columns in the band above the client area.
int CountTitles(const QImage& screen, QPoint strip, int* darkPixels) {
  const int bottom = strip.y() - 2;  // the strip's own row above the buttons
  const int top = bottom - 18;
  int titles = 0, gap = 100;
  *darkPixels = 0;
  for (int x = strip.x(); x < std::min(screen.width(), strip.x() + 700); ++x) {
    bool dark = false;
    for (int y = std::max(0, top); y < bottom; ++y) {
      QRgb p = screen.pixel(x, y);
      if (qGray(p) < 96) {
        dark = true;
        ++*darkPixels;
      }
    }
    if (dark) {
      if (gap >= 5) ++titles;
      gap = 0;
    } else {
      ++gap;
    }
  }
  return titles;
}

std::string Check(const QImage& screen, bool running) {
  std::optional<QPoint> strip = FindStrip(screen);
  if (!strip) return "no speed bar on the screen";
  for (const Button& button : kButtons) {
    bool raised = running ? (button.command == 500 || (button.command >= 301 && button.command <= 303))
                          : button.command != 500;
    std::string name = std::string(button.bitmap) + (raised ? "" : "_D");
    if (!tav::test_support::ShowsPictureAt(screen, Face(name), strip->x() + button.x, strip->y()))
      return "button " + std::to_string(button.command) + " does not show " + name;
  }
  int dark = 0;
  int titles = CountTitles(screen, *strip, &dark);
  if (running && dark != 0) return "the menu bar is not blank";
  if (!running && titles < 7) return "the menu bar shows " + std::to_string(titles) + " titles, not 7";
  return "";
}

// Whether the rectangle holds a pixel near black.
bool HoldsInk(const QImage& screen, const QRect& area) {
  const QRect inside = area.intersected(screen.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(screen.pixel(x, y)) < 64) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool ink = argc >= 6 && std::string(argv[1]) == "ink";
  if (argc < 2 || (std::string(argv[1]) == "ink" && !ink)) {
    std::fprintf(stderr, "usage: screen_check idle|running [shot.png] | ink X Y WIDTH HEIGHT [shot.png]\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const bool running = std::string(argv[1]) == "running";
  const QRect area = ink ? QRect(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])) : QRect();
  const int shotArgument = ink ? 6 : 2;
  std::string problem;
  QImage shot;
  const auto seen = [&](const QImage& screen) {
    problem = ink ? (HoldsInk(screen, area) ? "" : "no ink in the rectangle") : Check(screen, running);
    return problem.empty();
  };
  if (tav::test_support::WatchScreen(tav::test_support::kScreenWait, std::chrono::milliseconds(50), seen, &shot))
    return 0;
  std::fprintf(stderr, "screen_check %s: %s\n", argv[1], problem.c_str());
  if (argc > shotArgument) shot.save(QString::fromLocal8Bit(argv[shotArgument]));
  return 1;
}
