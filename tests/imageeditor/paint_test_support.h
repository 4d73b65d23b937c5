#pragma once
// What the editor's tests share: one Qt application for the run, the fixtures that load
// the editor's tables, and pictures to read and write.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <memory>

#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/raster/raster_bitmap.h"

namespace tav::paint::test_support {

inline void StartQtOnce() {
  static int argc = 1;
  static char name[] = "imageeditor_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// A test of the editor's windows: its texts loaded, as at its start, and a session of its
// own.
class TablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartQtOnce(); }
  void SetUp() override { LoadStringTables(); }
  PaintSession session_;
};

// The same, beginning with an empty clipboard.
class EmptyClipboardTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    QGuiApplication::clipboard()->clear();
  }
};

// A colour picture whose pixels all differ from their neighbours.
inline std::unique_ptr<Bitmap> Picture(int w, int h, unsigned seed) {
  auto b = Bitmap::MakeColour(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, Rgb((x * 37 + seed) & 0xFF, (y * 11 + seed) & 0xFF, (x ^ y) & 0xFF));
  return b;
}

// A mask with every third pixel transparent.
inline std::unique_ptr<Bitmap> Mask(int w, int h) {
  auto m = Bitmap::MakeMono(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m->SetPixelIndex(x, y, (x + y) % 3 == 0);
  return m;
}

inline bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

}  // namespace tav::paint::test_support
