// The text tool: the preview's sizes, the drawn part and its mask, and a run of the
// dialog with the arrows.

#include <gtest/gtest.h>

#include "imageeditor/colour_model.h"
#include "imageeditor/editor_dialogs.h"
#include "imageeditor/paint_texts.h"
#include "imageeditor/text_tool_dialog.h"
#include "paint_test_support.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

class TextTool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_support::StartQtOnce(); }
  void SetUp() override {
    LoadStringTables();
    InitColourModel();
    RememberedText() = TextToolState();
  }
  void TearDown() override { EditorDialog::SetDriver(nullptr); }
};

TEST_F(TextTool, ThePreviewIsAtLeast64AndAtMost255) {
  EXPECT_EQ(TextPreviewVisible(200), QSize(200, 64));
  EXPECT_EQ(TextPreviewBitmap(200, 10), QSize(255, 64));
  EXPECT_EQ(TextPreviewVisible(10), QSize(64, 64));
  EXPECT_EQ(TextPreviewBitmap(40, 100), QSize(80, 200));
}

TEST_F(TextTool, TheDrawnPartCarriesAMaskWhereATransparentSlotDrew) {
  TextToolState state;
  state.text = ByteString::Ascii("Hi");
  state.pixelSize = 20;
  int height = 0;
  auto preview = DrawTextPreview(state, QSize(64, 64), kBlack, kWhite, &height);
  ASSERT_TRUE(preview);
  EXPECT_GT(height, 10);
  PhaseRecord phase;
  ASSERT_TRUE(TextPhase(*preview, height, kBlack, false, kWhite, true, &phase));
  EXPECT_LT(phase.width, 64);
  ASSERT_TRUE(phase.mask) << "the right slot is transparent";
  int clear = 0, drawn = 0;
  for (int y = 0; y < phase.height; ++y)
    for (int x = 0; x < phase.width; ++x) (phase.mask->PixelIndex(x, y) ? clear : drawn)++;
  EXPECT_GT(clear, 0);
  EXPECT_GT(drawn, 0);
  ASSERT_TRUE(TextPhase(*preview, height, kBlack, false, kWhite, false, &phase));
  EXPECT_FALSE(phase.mask) << "neither slot transparent: no mask";
  // Nothing but the right colour: nothing to paste.
  state.text = ByteString();
  preview = DrawTextPreview(state, QSize(64, 64), kBlack, kWhite, &height);
  EXPECT_FALSE(TextPhase(*preview, height, kBlack, false, kWhite, false, &phase));
  // A preview drawn all over gives all of it.
  auto full = Bitmap::MakeColour(64, 64);
  full->Fill(kBlack);
  ASSERT_TRUE(TextPhase(*full, 64, kBlack, false, kWhite, false, &phase));
  EXPECT_EQ(QSize(phase.width, phase.height), QSize(64, 64));
}

TEST_F(TextTool, TheArrowsMoveTheTextAndStopAtZero) {
  ImageDocument doc;
  doc.work.width = doc.work.height = 32;
  SelectColor(LeftSlot(), 0);
  SelectColor(RightSlot(), 15);
  int step = 0;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    ASSERT_EQ(d.TemplateName(), "10");
    switch (step++) {
      case 0:
        d.SetItemText(1101, ByteString::Ascii("Ab"));
        return platform::PostMessage(&d, platform::kWmCommand, 1101, platform::kEnChange);
      case 1:
        d.Press(901);
        d.Press(901);
        for (int i = 0; i < 3; ++i) d.Press(902);  // the third beeps at 0
        return d.Press(901);
      default: d.Press(kIdOk);
    }
  });
  ASSERT_TRUE(RunTextToolDialog(doc));
  EXPECT_EQ(RememberedText().text.view(), "Ab");
  EXPECT_EQ(RememberedText().offset, 1);
  ASSERT_EQ(doc.clipboard.count, 1);
  EXPECT_TRUE(doc.clipboard[1].working);
  FreePhaseTable(doc.clipboard);
}

}  // namespace
}  // namespace tav::paint
