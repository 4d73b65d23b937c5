// The desktop service as the program installs it: metrics from the platform's table, the
// text window's font cell, the speed bar, and the clipboard's formats by number or name.

#include "frame/desktop_service.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QImage>
#include <gtest/gtest.h>

#include "core/services/desktop_services.h"
#include "frame/main_window.h"
#include "frame_fixture.h"
#include "platform/clipboard_data.h"

namespace tav::testing {
namespace {

class DesktopServiceTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    InstallFrameDesktop();
  }
  void TearDown() override {
    RemoveFrameDesktop();
    QGuiApplication::clipboard()->clear();
    FrameTest::TearDown();
  }
  static std::string Formats() {
    std::vector<ClipboardFormat> formats;
    if (!Desktop().clipboardFormats(formats)) return "closed";
    std::string out;
    for (const ClipboardFormat& f : formats) {
      out += (out.empty() ? "" : " ") + (f.name.empty() ? std::to_string(f.number) : std::string(f.name.view()));
    }
    return out;
  }
};

TEST_F(DesktopServiceTest, MetricsComeFromTheScreenAndTheTables) {
  EXPECT_EQ(Desktop().systemMetric(0), 1024);
  EXPECT_EQ(Desktop().systemMetric(1), 768);
  EXPECT_EQ(Desktop().systemMetric(2), 17);   // vertical scroll bar
  EXPECT_EQ(Desktop().systemMetric(4), 20);   // caption
  EXPECT_EQ(Desktop().systemMetric(17), 748);  // a full-screen window's client height
  EXPECT_EQ(Desktop().systemMetric(19), 1);   // a mouse
  EXPECT_EQ(Desktop().systemMetric(999), 0);
  int width = 0, height = 0;
  Desktop().fixedFontCell(width, height);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 15);
  EXPECT_EQ(Desktop().speedBarHeight(), MainFrame.SpeedBarHeight);
}

TEST_F(DesktopServiceTest, TheClipboardListsTheFormatsItHolds) {
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(Formats(), "");
  QGuiApplication::clipboard()->setText("to sq");
  EXPECT_EQ(Formats(), "1");
  ASSERT_TRUE(SetClipboardBlock(kLgwMimeType, {1, 2, 3}, true));
  ASSERT_TRUE(SetClipboardBlock(kProjectMimeType, {4}, false));
  EXPECT_EQ(Formats(), "lgw LOGOPROJECT");
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(SetClipboardPicture(picture));
  EXPECT_EQ(Formats(), "2");
}

}  // namespace
}  // namespace tav::testing
