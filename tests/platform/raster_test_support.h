#pragma once
// Helpers for the raster tests: pictures of small bitmaps as rows of characters, so that a
// test states the exact pixels it expects.

#include <QGuiApplication>
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/raster/raster_bitmap.h"
#include "platform/raster/raster_colour.h"

namespace tav::raster_test {

inline constexpr ColorRef kBlack = Rgb(0, 0, 0);
inline constexpr ColorRef kWhite = Rgb(255, 255, 255);
inline constexpr ColorRef kRed = Rgb(255, 0, 0);
inline constexpr ColorRef kGreen = Rgb(0, 255, 0);
inline constexpr ColorRef kBlue = Rgb(0, 0, 255);

// Rows separated by '|'. '.' is white, '#' black, 'r' red, 'g' green, 'b' blue; any other
// colour shows as '?'.
inline std::string Picture(const Bitmap& bitmap) {
  std::string out;
  for (int y = 0; y < bitmap.height(); ++y) {
    if (y) out += '|';
    for (int x = 0; x < bitmap.width(); ++x) {
      ColorRef c = bitmap.Pixel(x, y);
      out += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kGreen ? 'g' : c == kBlue ? 'b' : '?';
    }
  }
  return out;
}

inline std::unique_ptr<Bitmap> WhiteColour(int width, int height) {
  auto b = Bitmap::MakeColour(width, height);
  b->Fill(kWhite);
  return b;
}

inline std::unique_ptr<Bitmap> FromPicture(const std::string& picture, bool mono = false) {
  int width = static_cast<int>(picture.find('|') == std::string::npos ? picture.size() : picture.find('|'));
  int height = static_cast<int>(std::count(picture.begin(), picture.end(), '|')) + 1;
  auto b = mono ? Bitmap::MakeMono(width, height) : Bitmap::MakeColour(width, height);
  int x = 0, y = 0;
  for (char ch : picture) {
    if (ch == '|') { ++y; x = 0; continue; }
    ColorRef c = ch == '#' ? kBlack : ch == 'r' ? kRed : ch == 'g' ? kGreen : ch == 'b' ? kBlue : kWhite;
    b->SetPixel(x++, y, c);
  }
  return b;
}

// Fonts need the application object; the tests run on the offscreen platform.
inline void NeedGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "platform_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace tav::raster_test
