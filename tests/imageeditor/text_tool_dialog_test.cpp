// The text tool: the preview's sizes, the drawn part and its mask, and a run of the
// dialog with the arrows.

#include <QListWidget>
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/dialogs/text_tool_dialog.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/font_dialog.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

// The dialog tests run the real dialog with a driver in the user's place. The driver is called
// again and again while the dialog is open, and `step` tells it which action comes next. What the
// dialog leaves behind is then checked in session_.
class TextTool : public test_support::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    session_.text = TextToolState();
  }
  // The driver is shared by all dialogs and refers to local variables of the test that set it, so
  // it must not outlive that test.
  void TearDown() override { EditorDialog::SetDriver(nullptr); }
};

TEST_F(TextTool, ThePreviewIsAtLeast64AndAtMost255) {
  EXPECT_EQ(TextPreviewVisible(200), QSize(200, 64));
  // The expected sizes fit doubling each number and then holding it between 64 and 255: 200 gives
  // 400, held to 255; 10 gives 20, raised to 64; 40 and 100 give 80 and 200 unchanged.
  EXPECT_EQ(TextPreviewBitmap(200, 10), QSize(255, 64));
  EXPECT_EQ(TextPreviewVisible(10), QSize(64, 64));
  EXPECT_EQ(TextPreviewBitmap(40, 100), QSize(80, 200));
}

TEST_F(TextTool, TheDrawnPartCarriesAMaskWhereATransparentSlotDrew) {
  TextToolState state;
  state.text = ByteString::Ascii("Hi");
  state.font.points = 15;
  int height = 0;
  auto preview = DrawTextPreview(state, QSize(64, 64), kBlack, kWhite, &height);
  ASSERT_TRUE(preview);
  EXPECT_GT(height, 10);
  PhaseRecord phase;
  // Each colour is followed by whether its slot is transparent. Here only the right one is, so the
  // white ground becomes the mask and the black letters stay.
  ASSERT_TRUE(TextPhase(*preview, height, kBlack, false, kWhite, true, &phase));
  // The phase is cut down to what was drawn, so two letters must come out narrower than the 64
  // pixel preview.
  EXPECT_LT(phase.width, 64);
  ASSERT_TRUE(phase.mask) << "the right slot is transparent";
  int clear = 0, drawn = 0;
  for (int y = 0; y < phase.height; ++y)
    for (int x = 0; x < phase.width; ++x) (phase.mask->PixelIndex(x, y) ? clear : drawn)++;
  EXPECT_GT(clear, 0);
  EXPECT_GT(drawn, 0);
  // The same record is filled again, so this also shows that the mask of the first call does not
  // linger.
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

// The index of the item with the text in a list of the dialog, or -1.
int ItemIndex(EditorDialog& d, int id, const char* text) {
  for (int i = 0; i < d.View()->ItemCount(id); ++i)
    if (d.View()->ItemText(id, i).view() == text) return i;
  return -1;
}

TEST_F(TextTool, TheArrowsMoveTheTextAndStopAtZero) {
  ImageDocument& doc = session_.document;
  doc.work.width = doc.work.height = 32;
  session_.colours.SelectColor(session_.colours.left, 0);
  session_.colours.SelectColor(session_.colours.right, 15);
  int step = 0;
  // Each step ends by posting a message or pressing a button, so the dialog has handled one step
  // before the driver is called for the next.
  EditorDialog::SetDriver([&](EditorDialog& d) {
    ASSERT_EQ(d.TemplateName(), "TEXTTOOL");
    switch (step++) {
      case 0:
        d.SetItemText(kIdTextField, ByteString::Ascii("Ab"));
        // The text was set by code, so the notice that typing would cause is posted by hand.
        return platform::PostMessage(&d, platform::kWmCommand, kIdTextField, platform::kEnChange);
      case 1:
        // Button 901 adds one to the offset and 902 takes one off, never below 0: 1, 2, then 1, 0,
        // 0, then 1. Without the stop at zero the last press would end at 0 instead of 1.
        d.Press(901);
        d.Press(901);
        for (int i = 0; i < 3; ++i) d.Press(902);  // the third beeps at 0
        return d.Press(901);
      default: d.Press(kIdOk);
    }
  });
  ASSERT_TRUE(RunTextToolDialog(session_));
  EXPECT_EQ(session_.text.text.view(), "Ab");
  EXPECT_EQ(session_.text.offset, 1);
  ASSERT_EQ(doc.clipboard.count, 1);
  // Phases in the table are counted from 1, so the only one is at index 1.
  EXPECT_TRUE(doc.clipboard[1].working);
  FreePhaseTable(doc.clipboard);
}

TEST_F(TextTool, TheFontListsStartOnTheSystemFontAndRememberTheChoice) {
  ImageDocument& doc = session_.document;
  doc.work.width = doc.work.height = 32;
  session_.colours.SelectColor(session_.colours.left, 0);
  session_.colours.SelectColor(session_.colours.right, 15);
  std::vector<int> cut;
  std::vector<std::string> elided;
  std::vector<std::string> styles;
  int startStyle = -1;
  bool textFocused = false;
  ByteString startFace, startSize;
  int step = 0;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    platform::DialogView* v = d.View();
    switch (step++) {
      case 0: {
        // The findings are collected while the dialog is open, since its controls can be asked
        // only then, and compared after it has closed.
        cut = v->ClippedTexts(false);
        for (int i = 0; i < v->ItemCount(platform::kFontStyleList); ++i) styles.emplace_back(ToUtf8(v->ItemText(platform::kFontStyleList, i)));
        startFace = v->ItemText(1136, v->Selection(1136));
        startStyle = v->Selection(platform::kFontStyleList);
        startSize = v->ItemText(platform::kFontSizeList, v->Selection(platform::kFontSizeList));
        // Every face shows whole: its row is as wide as its name.
        auto* faces = static_cast<QListWidget*>(v->Control(1136));
        for (int i = 0; i < faces->count(); ++i) {
          const QListWidgetItem* item = faces->item(i);
          if (faces->visualItemRect(item).width() < faces->fontMetrics().horizontalAdvance(item->text()))
            elided.push_back(item->text().toStdString());
        }
        // Moves the text off zero, so that the offset of 0 expected at the end has to come from a
        // reset.
        d.Press(901);
        v->SetSelection(1136, ItemIndex(d, 1136, "Liberation Serif"));
        // Row 3 is "Storos pasvirusios", which has to arrive as weight 700 together with italic.
        // Only the style list's notice is posted, yet the face chosen one line earlier is expected
        // in the result as well.
        v->SetSelection(platform::kFontStyleList, 3);
        return platform::PostMessage(&d, platform::kWmCommand, platform::kFontStyleList, platform::kLbnSelChange);
      }
      case 1:
        // Asked in the second step and not the first, because the focus is expected only once the
        // dialog has been drawn.
        textFocused = v->focusWidget() == v->Control(kIdTextField);
        // Moves the text once more, so that there is an offset for the change of size below to put
        // back to 0.
        d.Press(901);
        v->SetSelection(platform::kFontSizeList, ItemIndex(d, platform::kFontSizeList, "24"));
        return platform::PostMessage(&d, platform::kWmCommand, platform::kFontSizeList, platform::kLbnSelChange);
      default: d.Press(kIdOk);
    }
  });
  RunTextToolDialog(session_);
  const TextToolState* seen = &session_.text;
  EXPECT_EQ(cut, std::vector<int>{}) << "texts cut in the text tool";
  EXPECT_EQ(elided, std::vector<std::string>{}) << "faces cut in the list";
  EXPECT_EQ(styles, (std::vector<std::string>{"Paprastos", "Pasvirusios", "Storos", "Storos pasvirusios"}));
  EXPECT_EQ(startFace.view(), "Liberation Sans");
  EXPECT_EQ(startStyle, 2) << "the system font is bold";
  EXPECT_EQ(startSize.view(), "10");
  EXPECT_TRUE(textFocused) << "the text field has the focus once the dialog is drawn";
  EXPECT_EQ(seen->font.face.view(), "Liberation Serif");
  EXPECT_EQ(seen->font.points, 24);
  EXPECT_EQ(seen->font.weight, 700);
  EXPECT_TRUE(seen->font.italic);
  EXPECT_EQ(seen->offset, 0) << "a new size puts the text back";
  FreePhaseTable(doc.clipboard);
}

TEST_F(TextTool, ARememberedSizeThatIsNotOfferedIsListedInItsPlace) {
  ImageDocument& doc = session_.document;
  doc.work.width = doc.work.height = 32;
  session_.colours.SelectColor(session_.colours.left, 0);
  session_.colours.SelectColor(session_.colours.right, 15);
  // 13 falls between two offered sizes and 100 lies beyond the largest, so the remembered size has
  // to be inserted once in the middle and once at the end.
  for (int points : {13, 100}) {
    session_.text.font.points = points;
    std::vector<std::string> sizes;
    std::string selected;
    EditorDialog::SetDriver([&](EditorDialog& d) {
      for (int i = 0; i < d.View()->ItemCount(platform::kFontSizeList); ++i) sizes.emplace_back(d.View()->ItemText(platform::kFontSizeList, i).view());
      selected = d.View()->ItemText(platform::kFontSizeList, d.View()->Selection(platform::kFontSizeList)).view();
      // Cancel ends the run without a result, hence the false expected below; only the lists as
      // they first appear matter here.
      d.Press(kIdCancel);
    });
    EXPECT_FALSE(RunTextToolDialog(session_));
    const auto at = std::find(sizes.begin(), sizes.end(), std::to_string(points));
    ASSERT_NE(at, sizes.end()) << points;
    EXPECT_EQ(selected, std::to_string(points));
    // `at` points to the 13, so its neighbours must be 12 and 14: the size is listed in order, not
    // appended.
    if (points == 13) EXPECT_EQ(*(at - 1) + " " + *(at + 1), "12 14");
    else EXPECT_EQ(at + 1, sizes.end()) << "past the largest offered";
    // The same count in both rounds: the sizes offered plus the one remembered, so the 13 of the
    // first round is gone in the second.
    EXPECT_EQ(sizes.size(), 17u);
  }
}

}  // namespace
}  // namespace tav::paint
