// The editor's dialogs as a user meets them: the number fields' checks, the options
// dialog refusing a grid size out of range, the answers of the question boxes, the
// status-line hints, the diagnostics box and the readers' check of memory for pictures.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <string>
#include <vector>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/commands/status_hints.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/dialogs/options_dialog.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/session/paint_session.h"
#include "paint_test_support.h"
#include "platform/host_path.h"
#include "platform/raster/raster_device.h"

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

// The control names beside the templates stand for controls of the kinds the code treats
// them as.
TEST(PaintTemplates, TheControlNamesAreControlsOfTheirTemplates) {
  using platform::ControlKind;
  const struct {
    const char* dialog;
    int id;
    ControlKind kind;
  } rows[] = {
      {"1", kIdQuestionText, ControlKind::kStatic},          {"9", kIdQuestionText, ControlKind::kStatic},
      {"2", kIdQuestionText, ControlKind::kStatic},          {"1001", kIdInfoText, ControlKind::kStatic},
      {"999", kIdAboutPicture, ControlKind::kBlackFrame},    {"999", kIdAboutProgram, ControlKind::kStatic},
      {"999", kIdAboutSuite, ControlKind::kStatic},          {"999", kIdAboutShapesButton, ControlKind::kButton},
      {"999", kIdAboutColoursButton, ControlKind::kButton},  {"13", kIdOptionsZoomGroup, ControlKind::kGroupBox},
      {"13", kIdOptionsFramesGroup, ControlKind::kGroupBox}, {"13", kIdOptionsPaletteGroup, ControlKind::kGroupBox},
      {"13", kIdOptionsGridSizeLabel, ControlKind::kStatic}, {"13", kIdOptionsGridSize, ControlKind::kEdit},
      {"3", kIdNumberFirst, ControlKind::kEdit},             {"3", kIdNumberSecond, ControlKind::kEdit},
      {"3", kIdNumberFirstLabel, ControlKind::kStatic},      {"3", kIdNumberSecondLabel, ControlKind::kStatic},
      {"11", kIdNumberFirst, ControlKind::kEdit},            {"11", kIdNumberFirstLabel, ControlKind::kStatic},
      {"12", kIdIconGroupsLabel, ControlKind::kStatic},      {"12", kIdIconGroups, ControlKind::kListBox},
      {"12", kIdIconItemsLabel, ControlKind::kStatic},       {"12", kIdIconItems, ControlKind::kListBox},
      {"12", kIdIconNewLabel, ControlKind::kStatic},         {"12", kIdIconNew, ControlKind::kBlackFrame},
      {"12", kIdIconPresentLabel, ControlKind::kStatic},     {"12", kIdIconPresent, ControlKind::kBlackFrame},
      {"12", kIdIconItemName, ControlKind::kStatic},
      {"5", kIdPhasesList, ControlKind::kListBox},           {"5", kIdPhasesInsertBefore, ControlKind::kButton},
      {"5", kIdPhasesInsertAfter, ControlKind::kButton},     {"5", kIdPhasesDelete, ControlKind::kButton},
      {"5", kIdPhasesCopy, ControlKind::kButton},            {"5", kIdPhasesIndicator, ControlKind::kCheckBox},
      {"5", kIdPhasesSize, ControlKind::kStatic},            {"5", kIdPhasesLabel, ControlKind::kStatic},
      {"5", kIdHelpButton, ControlKind::kButton},            {"15", kIdHelpButton, ControlKind::kButton},
      {"15", kIdPreviewPicture, ControlKind::kBlackFrame},   {"15", kIdPreviewPlay, ControlKind::kButton},
      {"15", kIdPreviewSpeedLabel, ControlKind::kStatic},    {"15", kIdPreviewSpeedBar, ControlKind::kScrollBar},
      {"15", kIdPreviewCycle, ControlKind::kCheckBox},       {"15", kIdPreviewBackwards, ControlKind::kCheckBox},
      {"15", kIdPreviewStep, ControlKind::kButton},          {"15", kIdPreviewPhaseLabel, ControlKind::kStatic},
      {"15", kIdPreviewPhaseText, ControlKind::kStatic},     {"15", kIdPreviewPhaseBar, ControlKind::kScrollBar},
      {"14", kIdColourField, ControlKind::kEdit},            {"14", kIdColourBaseList, ControlKind::kListBox},
      {"14", kIdColourHiddenHelp, ControlKind::kButton},     {"14", kIdColourSample, ControlKind::kBlackFrame},
      {"14", kIdColourRedBar, ControlKind::kScrollBar},      {"14", kIdColourGreenBar, ControlKind::kScrollBar},
      {"14", kIdColourBlueBar, ControlKind::kScrollBar},     {"16", kIdColourBaseList, ControlKind::kListBox},
      {"10", kIdTextFontLabel, ControlKind::kStatic},        {"10", kIdTextStyleLabel, ControlKind::kStatic},
      {"10", kIdTextSizeLabel, ControlKind::kStatic},        {"10", kIdTextLabel, ControlKind::kStatic},
      {"10", kIdTextField, ControlKind::kEdit},              {"10", kIdTextPreview, ControlKind::kBlackFrame},
      {"10", kIdTextUp, ControlKind::kButton},               {"10", kIdTextDown, ControlKind::kButton},
      {"10", kIdHelpButton, ControlKind::kButton},
      {"6", kIdFileNameLabel, ControlKind::kStatic},
      {"6", kIdFileName, ControlKind::kEdit},
      {"6", kIdFiles, ControlKind::kListBox},
      {"6", kIdFoldersLabel, ControlKind::kStatic},
      {"6", kIdCurrentFolder, ControlKind::kStatic},
      {"6", kIdFolders, ControlKind::kListBox},
      {"6", kIdTypesLabel, ControlKind::kStatic},
      {"6", kIdTypes, ControlKind::kComboBox},
      {"6", kIdDrivesLabel, ControlKind::kStatic},
      {"6", kIdDrives, ControlKind::kComboBox},
      {"6", kIdHelpButton, ControlKind::kButton},
      {"7", kIdFileNameLabel, ControlKind::kStatic},
      {"7", kIdFileName, ControlKind::kEdit},
      {"7", kIdFiles, ControlKind::kListBox},
      {"7", kIdFoldersLabel, ControlKind::kStatic},
      {"7", kIdCurrentFolder, ControlKind::kStatic},
      {"7", kIdFolders, ControlKind::kListBox},
      {"7", kIdTypesLabel, ControlKind::kStatic},
      {"7", kIdTypes, ControlKind::kComboBox},
      {"7", kIdDrivesLabel, ControlKind::kStatic},
      {"7", kIdDrives, ControlKind::kComboBox},
      {"7", kIdHelpButton, ControlKind::kButton},
      {"8", kIdFileNameLabel, ControlKind::kStatic},
      {"8", kIdFileName, ControlKind::kEdit},
      {"8", kIdFiles, ControlKind::kListBox},
      {"8", kIdFoldersLabel, ControlKind::kStatic},
      {"8", kIdCurrentFolder, ControlKind::kStatic},
      {"8", kIdFolders, ControlKind::kListBox},
      {"8", kIdTypesLabel, ControlKind::kStatic},
      {"8", kIdTypes, ControlKind::kComboBox},
      {"8", kIdDrivesLabel, ControlKind::kStatic},
      {"8", kIdDrives, ControlKind::kComboBox},
      {"8", kIdHelpButton, ControlKind::kButton},
      {"6", kIdFileOpenContents, ControlKind::kCheckBox},
      {"7", kIdFileOpenContents, ControlKind::kCheckBox},
      {"6", kIdFileMore, ControlKind::kButton},
      {"6", kIdFileShowPhases, ControlKind::kCheckBox},
      {"6", kIdFilePhaseStrip, ControlKind::kListBox},
      {"8", kIdFileShapeLabel, ControlKind::kStatic},
      {"8", kIdFileShapeField, ControlKind::kEdit},
  };
  for (const auto& row : rows) {
    const platform::DialogTemplate* dialog = FindPaintTemplate(row.dialog);
    ASSERT_NE(dialog, nullptr) << row.dialog;
    const platform::ControlTemplate* control = dialog->Control(row.id);
    ASSERT_NE(control, nullptr) << row.dialog << " " << row.id;
    EXPECT_EQ(control->kind, row.kind) << row.dialog << " " << row.id;
  }
  for (int box : kOptionBoxes) {
    const platform::ControlTemplate* control = FindPaintTemplate("13")->Control(box);
    ASSERT_NE(control, nullptr) << box;
    EXPECT_EQ(control->kind, ControlKind::kCheckBox) << box;
  }
}

TEST_F(Dialogs, AGridSizeOutOfRangeKeepsTheOptionsOpen) {
  std::vector<std::string> seen;
  int step = 0;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    seen.push_back(d.TemplateName());
    if (d.TemplateName() == "2") return d.Press(kIdOk);  // the message about the range
    if (step++ == 0) {
      EXPECT_FALSE(d.View()->ControlEnabled(kIdOptionsDither)) << "no palette display: the raster box is greyed";
      d.SetItemText(kIdOptionsGridSize, ByteString::Ascii("3"));
      d.View()->CheckControl(kIdOptionsGrid, false);
    } else {
      d.SetItemText(kIdOptionsGridSize, ByteString::Ascii("12"));
    }
    d.Press(kIdOk);
  });
  PaintSession session;
  uint16_t flags = OptionFlagsFromSettings(session.settings);
  int grid = 8;
  ASSERT_TRUE(RunOptionsDialog(&flags, 1u << 6, &grid));
  EXPECT_EQ(seen, (std::vector<std::string>{"13", "2", "13"}));
  EXPECT_EQ(grid, 12);
  EXPECT_EQ(flags & 1, 0);
  const OptionsEffects e = TakeEditorOptions(session, flags, grid);
  EXPECT_TRUE(e.gridChanged);
  EXPECT_FALSE(e.paletteChanged) << "the colour bar is left alone";
  EXPECT_EQ(session.settings.cellsPerZoomWidth, 26);
  EXPECT_FALSE(session.settings.grid);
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

constexpr uint64_t kMiB = uint64_t{1} << 20;

// Memory for pictures as the probe tells it: `room` of `total` bytes still free.
platform::MemoryFigures Memory(uint64_t total, uint64_t room) { return {true, total, room}; }

// The diagnostics and the readers against memory figures put in through the probe; every
// box shown is answered, its text kept.
class PictureMemory : public Dialogs {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/paint_memory_XXXXXX";
    folder_ = mkdtemp(pattern);
    EditorDialog::SetDriver([this](EditorDialog& d) {
      boxes_.push_back(d.ItemText(kIdQuestionText).bytes());
      d.Press(kIdOk);
    });
  }
  void TearDown() override {
    SetMemoryProbe(nullptr);
    Dialogs::TearDown();
    std::system(("rm -rf " + folder_).c_str());
  }
  ByteString Name(const char* file) const { return DosName(folder_ + "/" + file); }
  std::string folder_;
  std::vector<std::string> boxes_;
};

TEST_F(PictureMemory, LowMemoryStopsEveryReaderWithP44BeforeItMakesBitmaps) {
  // One phase, saved as an image, a picture and an icon, and put on the clipboard.
  PaintSession session;
  ImageDocument& source = session.document;
  source.NewImage(6, 4);
  source.StorePhase();
  ASSERT_TRUE(SaveLgwFile(source, Name("one.lgw")));
  ASSERT_TRUE(SavePhaseBmp(source, Name("one.bmp")));
  ASSERT_TRUE(SaveIconFile(source, Name("one.ico")));
  PhaseTable copy;
  copy[1].width = 6;
  copy[1].height = 4;
  copy[1].working = test_support::Picture(6, 4, 3);
  copy.count = 1;
  ASSERT_TRUE(CopyTableToClipboard(copy));
  struct Row {
    const char* what;
    platform::MemoryFigures memory;
    bool low;
  };
  const Row rows[] = {
      {"4 of 80 MiB free under a limit", Memory(80 * kMiB, 4 * kMiB), true},
      {"nothing free", Memory(80 * kMiB, 0), true},
      {"6 per cent free", Memory(100 * kMiB, 6 * kMiB), false},
      {"5 per cent of a large machine still holds the largest bitmap", Memory(16384 * kMiB, 800 * kMiB), false},
      {"figures that cannot be read", platform::MemoryFigures{}, false},
  };
  for (const Row& r : rows) {
    SetMemoryProbe([m = r.memory] { return m; });
    boxes_.clear();
    PaintSession reading;
    ImageDocument& doc = reading.document;
    PhaseTable pasted;
    EXPECT_EQ(LoadLgwFile(doc, Name("one.lgw"), false), !r.low) << r.what;
    EXPECT_EQ(LoadBitmapF(doc, Name("one.bmp"), 255, false) != nullptr, !r.low) << r.what;
    EXPECT_EQ(LoadIconF(doc, Name("one.ico"), 1, false), !r.low) << r.what;
    EXPECT_EQ(LoadTableFromClipboard(pasted, 1), r.low ? kPasteNothing : kPasteImage) << r.what;
    const std::vector<std::string> expected(r.low ? 4 : 0, P(kMessageMemoryLow).bytes());
    EXPECT_EQ(boxes_, expected) << r.what;
  }
  QGuiApplication::clipboard()->clear();
}

TEST_F(PictureMemory, TheDiagnosticsCountTheRasterObjectsAndTellTheFreeShare) {
  SetMemoryProbe([] { return Memory(200 * kMiB, 74 * kMiB); });
  const size_t bitmaps = Bitmap::LiveCount();
  ShowGdiInfo();
  std::unique_ptr<Bitmap> colour = Bitmap::MakeColour(3, 3), mono = Bitmap::MakeMono(3, 3);
  DeviceContext context(colour.get());
  ShowGdiInfo();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0], GdiInfoText(static_cast<unsigned>(bitmaps), 0, 0, 0, 0, 0, 0, 0, 37).bytes());
  EXPECT_EQ(boxes_[1], GdiInfoText(static_cast<unsigned>(bitmaps + 2), 1, 0, 0, 0, 0, 0, 0, 37).bytes());
  // Without figures the box is not shown.
  SetMemoryProbe([] { return platform::MemoryFigures{}; });
  ShowGdiInfo();
  EXPECT_EQ(boxes_.size(), 2u);
}

}  // namespace
}  // namespace tav::paint
