// The editor's dialogs as a user meets them: the number fields' checks, the options
// dialog refusing a grid size out of range, the answers of the question boxes, and the
// status-line hints.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "imageeditor/editor_dialogs.h"
#include "imageeditor/options_dialog.h"
#include "imageeditor/number_dialogs.h"
#include "imageeditor/paint_commands.h"
#include "imageeditor/paint_settings.h"
#include "imageeditor/paint_text_names.h"
#include "imageeditor/paint_texts.h"
#include "paint_test_support.h"

namespace tav::paint {
namespace {

class Dialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::StartQtOnce();
    LoadStringTables();
  }
  void TearDown() override { EditorDialog::SetDriver(nullptr); }
};

TEST(NumberFields, WholeAndRealNumbersInRange) {
  struct Row {
    const char* text;
    int lowest, highest;
    bool ok;
  };
  for (Row r : {Row{"0", 1, 255, false}, Row{"256", 1, 255, false}, Row{"255", 1, 255, true}, Row{"-255", -255, 255, true},
                Row{"-256", -255, 255, false}, Row{" 12 ", 1, 255, true}, Row{"1x", 1, 255, false}, Row{"", 1, 255, false}}) {
    int32_t v = 0;
    EXPECT_EQ(ReadWholeNumber(ByteString::Ascii(r.text), r.lowest, r.highest, &v), r.ok) << r.text;
  }
  double d = 0;
  EXPECT_FALSE(ReadRealNumber(ByteString::Ascii("12,5"), -1000, 1000, &d)) << "12 5 is no number";
  EXPECT_TRUE(ReadRealNumber(ByteString::Ascii("12.5"), -1000, 1000, &d));
  EXPECT_DOUBLE_EQ(d, 12.5);
  EXPECT_FALSE(ReadRealNumber(ByteString::Ascii("1000.5"), -1000, 1000, &d));
  for (auto [text, ok] : {std::pair{"", true}, std::pair{"0 0 0", true}, std::pair{"12 34", true},
                          std::pair{"  12  34", true}, std::pair{"1 2 3 ", true}, std::pair{"256", false},
                          std::pair{"1 2 3 4", false}, std::pair{"1 2 3  ", false}, std::pair{"1a", false}})
    EXPECT_EQ(ValidRgbText(ByteString::Ascii(text)), ok) << text;
}

TEST_F(Dialogs, AGridSizeOutOfRangeKeepsTheOptionsOpen) {
  std::vector<std::string> seen;
  int step = 0;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    seen.push_back(d.TemplateName());
    if (d.TemplateName() == "2") return d.Press(kIdOk);  // the message about the range
    if (step++ == 0) {
      EXPECT_FALSE(d.View()->ControlEnabled(132)) << "no palette display: the raster box is greyed";
      d.SetItemText(104, ByteString::Ascii("3"));
      d.View()->CheckControl(101, false);  // Grid off
    } else {
      d.SetItemText(104, ByteString::Ascii("12"));
    }
    d.Press(kIdOk);
  });
  uint16_t flags = OptionFlagsFromSettings();
  int grid = 8;
  ASSERT_TRUE(RunOptionsDialog(&flags, 1u << 6, &grid));
  EXPECT_EQ(seen, (std::vector<std::string>{"13", "2", "13"}));
  EXPECT_EQ(grid, 12);
  EXPECT_EQ(flags & 1, 0);
  const OptionsEffects e = TakeEditorOptions(flags, grid);
  EXPECT_TRUE(e.gridChanged);
  EXPECT_FALSE(e.paletteChanged) << "the colour bar is left alone";
  EXPECT_EQ(Settings().cellsPerZoomWidth, 26);
  EXPECT_FALSE(Settings().grid);
}

TEST_F(Dialogs, QuestionBoxesAnswerByTheirButtons) {
  for (auto [press, expected] : {std::pair{kIdYes, kIdYes}, std::pair{kIdNo, kIdNo}, std::pair{kIdCancel, kIdCancel}}) {
    EditorDialog::SetDriver([press = press](EditorDialog& d) { d.Press(press); });
    EXPECT_EQ(AskYesNoCancel(P(kMessageQuitCaption), P(kMessageSaveChanges)), expected);
  }
  // A button's letter answers without Alt, as in the system's message boxes: N is "Ne".
  EditorDialog::SetDriver([](EditorDialog& d) {
    QWidget* focused = d.View()->focusWidget();
    ASSERT_NE(qobject_cast<QAbstractButton*>(focused), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
    QApplication::sendEvent(focused, &press);
  });
  EXPECT_EQ(AskYesNoCancel(P(kMessageQuitCaption), P(kMessageSaveChanges)), kIdNo);
  // Escape in a Yes / No box is the hidden Cancel: 2, which callers take as No.
  EditorDialog::SetDriver([](EditorDialog& d) { d.Press(kIdCancel); });
  EXPECT_EQ(AskYesNo(P(kMessageOtherImageCaption), P(kMessageTakeOtherImage)), kIdCancel);
  int16_t values[2] = {32, 32};
  EditorDialog::SetDriver([](EditorDialog& d) {
    if (d.TemplateName() == "2") return d.Press(kIdOk);
    d.SetItemText(101, d.ItemText(101) == ByteString::Ascii("32") ? ByteString::Ascii("0") : ByteString::Ascii("40"));
    d.Press(kIdOk);
  });
  ASSERT_TRUE(RunNumberPairDialog(8, 1, values));
  EXPECT_EQ(values[0], 40);
  EXPECT_EQ(values[1], 32);
}

TEST_F(Dialogs, HintsOfCommandsAndColourCells) {
  EXPECT_EQ(HintText(kPaintColourCellLeft, 3), T(kHintColourLead) + T(kHintFirstColourName + 3) + T(kHintColourTail));
  EXPECT_EQ(HintText(kPaintColourCellRight, -2), T(kHintColourLead) + T(kHintSeeThroughBlack) + T(kHintColourTail));
  EXPECT_EQ(HintText(kPaintColourCellLeft, 20), T(kHintPaletteColour));
  EXPECT_EQ(HintText(kPaintMirror, 0), T(kHintMirror));
  EXPECT_EQ(HintText(kPaintFilledEllipseTool, 0), T(kHintFilledEllipseTool));
  EXPECT_EQ(HintText(kFieldHint, 0), T(kHintStart));
  EXPECT_TRUE(HintText(999, 0).empty());
}

}  // namespace
}  // namespace tav::paint
