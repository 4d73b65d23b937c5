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
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/commands/status_hints.h"
#include "imageeditor/dialogs/options_dialog.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/host_path.h"
#include "platform/raster/raster_device.h"

namespace tav::paint {
namespace {

// Runs the editor's modal dialogs without a user. A test installs a driver with
// EditorDialog::SetDriver; it is called with the dialog being shown, reads or sets its controls
// and presses a button, which lets the blocked call return its answer. When an entry is refused,
// the driver is called again for the message and once more for the dialog, so drivers tell the
// calls apart by template name, a step count or a field's text. The driver is shared by the whole
// program and is taken away after each test. PictureMemory adds invented memory figures, a
// temporary folder and a record of the boxes shown.
class Dialogs : public ::testing::Test {
 protected:
  // Qt must be running before a dialog can be built. PictureMemory inherits this function and is a
  // suite of its own, so it runs again in the same program, and both calls have to bear being
  // repeated.
  static void SetUpTestSuite() {
    test_support::StartQtOnce();
    LoadStringTables();
  }
  // Drivers capture a test's local variables by reference. One left installed would reach into a
  // finished test as soon as a later one opened a dialog.
  void TearDown() override { EditorDialog::SetDriver(nullptr); }
};

TEST(NumberFields, WholeAndRealNumbersInRange) {
  struct Row {
    const char* text;
    int lowest, highest;
    bool ok;
  };
  // Both limits belong to the range, as 255 and -255 show. Blanks around the number are accepted,
  // but a letter after it or an empty field is refused.
  for (Row r : {Row{"0", 1, 255, false}, Row{"256", 1, 255, false}, Row{"255", 1, 255, true}, Row{"-255", -255, 255, true},
                Row{"-256", -255, 255, false}, Row{" 12 ", 1, 255, true}, Row{"1x", 1, 255, false}, Row{"", 1, 255, false}}) {
    int32_t v = 0;
    EXPECT_EQ(ReadWholeNumber(ByteString::Ascii(r.text), r.lowest, r.highest, &v), r.ok) << r.text;
  }
  double d = 0;
  // The decimal sign is the point. A comma makes the text invalid as a whole; it is not read as 12
  // with the rest dropped.
  EXPECT_FALSE(ReadRealNumber(ByteString::Ascii("12,5"), -1000, 1000, &d)) << "12 5 is no number";
  EXPECT_TRUE(ReadRealNumber(ByteString::Ascii("12.5"), -1000, 1000, &d));
  EXPECT_DOUBLE_EQ(d, 12.5);
  EXPECT_FALSE(ReadRealNumber(ByteString::Ascii("1000.5"), -1000, 1000, &d));
  // Up to three numbers of at most 255 may stand in the field, and fewer pass too, even none. One
  // blank after the third number is accepted and a second one is refused.
  for (auto [text, ok] : {std::pair{"", true}, std::pair{"0 0 0", true}, std::pair{"12 34", true},
                          std::pair{"  12  34", true}, std::pair{"1 2 3 ", true}, std::pair{"256", false},
                          std::pair{"1 2 3 4", false}, std::pair{"1 2 3  ", false}, std::pair{"1a", false}})
    EXPECT_EQ(ValidRgbText(ByteString::Ascii(text)), ok) << text;
}

// The control names beside the templates stand for controls of the kinds the code treats
// them as.
TEST(PaintTemplates, TheControlNamesAreControlsOfTheirTemplates) {
  using platform::ControlKind;
  // Each row ties a control to one dialog because the same id serves several: kIdHelpButton, for
  // instance, has to be a button in each template listed with it. Code that starts using a control
  // by name in another dialog needs a row here.
  const struct {
    const char* dialog;
    int id;
    ControlKind kind;
  } rows[] = {
      {"QUESTION", kIdQuestionText, ControlKind::kStatic},          {"YESNO", kIdQuestionText, ControlKind::kStatic},
      {"MESSAGE", kIdQuestionText, ControlKind::kStatic},          {"INFO", kIdInfoText, ControlKind::kStatic},
      {"ABOUT", kIdAboutPicture, ControlKind::kBlackFrame},    {"ABOUT", kIdAboutProgram, ControlKind::kStatic},
      {"ABOUT", kIdAboutSuite, ControlKind::kStatic},          {"ABOUT", kIdAboutShapesButton, ControlKind::kButton},
      {"ABOUT", kIdAboutColoursButton, ControlKind::kButton},  {"OPTIONS", kIdOptionsZoomGroup, ControlKind::kGroupBox},
      {"OPTIONS", kIdOptionsFramesGroup, ControlKind::kGroupBox}, {"OPTIONS", kIdOptionsPaletteGroup, ControlKind::kGroupBox},
      {"OPTIONS", kIdOptionsGridSizeLabel, ControlKind::kStatic}, {"OPTIONS", kIdOptionsGridSize, ControlKind::kEdit},
      {"NUMBERS", kIdNumberFirst, ControlKind::kEdit},             {"NUMBERS", kIdNumberSecond, ControlKind::kEdit},
      {"NUMBERS", kIdNumberFirstLabel, ControlKind::kStatic},      {"NUMBERS", kIdNumberSecondLabel, ControlKind::kStatic},
      {"NUMBER", kIdNumberFirst, ControlKind::kEdit},            {"NUMBER", kIdNumberFirstLabel, ControlKind::kStatic},
      {"DESKTOPICON", kIdIconGroupsLabel, ControlKind::kStatic},      {"DESKTOPICON", kIdIconGroups, ControlKind::kListBox},
      {"DESKTOPICON", kIdIconItemsLabel, ControlKind::kStatic},       {"DESKTOPICON", kIdIconItems, ControlKind::kListBox},
      {"DESKTOPICON", kIdIconNewLabel, ControlKind::kStatic},         {"DESKTOPICON", kIdIconNew, ControlKind::kBlackFrame},
      {"DESKTOPICON", kIdIconPresentLabel, ControlKind::kStatic},     {"DESKTOPICON", kIdIconPresent, ControlKind::kBlackFrame},
      {"DESKTOPICON", kIdIconItemName, ControlKind::kStatic},
      {"PHASELIST", kIdPhasesList, ControlKind::kListBox},           {"PHASELIST", kIdPhasesInsertBefore, ControlKind::kButton},
      {"PHASELIST", kIdPhasesInsertAfter, ControlKind::kButton},     {"PHASELIST", kIdPhasesDelete, ControlKind::kButton},
      {"PHASELIST", kIdPhasesCopy, ControlKind::kButton},            {"PHASELIST", kIdPhasesIndicator, ControlKind::kCheckBox},
      {"PHASELIST", kIdPhasesSize, ControlKind::kStatic},            {"PHASELIST", kIdPhasesLabel, ControlKind::kStatic},
      {"PHASELIST", kIdHelpButton, ControlKind::kButton},            {"ANIMATION", kIdHelpButton, ControlKind::kButton},
      {"ANIMATION", kIdPreviewPicture, ControlKind::kBlackFrame},   {"ANIMATION", kIdPreviewPlay, ControlKind::kButton},
      {"ANIMATION", kIdPreviewSpeedLabel, ControlKind::kStatic},    {"ANIMATION", kIdPreviewSpeedBar, ControlKind::kScrollBar},
      {"ANIMATION", kIdPreviewCycle, ControlKind::kCheckBox},       {"ANIMATION", kIdPreviewBackwards, ControlKind::kCheckBox},
      {"ANIMATION", kIdPreviewStep, ControlKind::kButton},          {"ANIMATION", kIdPreviewPhaseLabel, ControlKind::kStatic},
      {"ANIMATION", kIdPreviewPhaseText, ControlKind::kStatic},     {"ANIMATION", kIdPreviewPhaseBar, ControlKind::kScrollBar},
      {"COLOURCHOOSER", kIdColourField, ControlKind::kEdit},            {"COLOURCHOOSER", kIdColourBaseList, ControlKind::kListBox},
      {"COLOURCHOOSER", kIdColourHiddenHelp, ControlKind::kButton},     {"COLOURCHOOSER", kIdColourSample, ControlKind::kBlackFrame},
      {"COLOURCHOOSER", kIdColourRedBar, ControlKind::kScrollBar},      {"COLOURCHOOSER", kIdColourGreenBar, ControlKind::kScrollBar},
      {"COLOURCHOOSER", kIdColourBlueBar, ControlKind::kScrollBar},     {"BASECOLOURS", kIdColourBaseList, ControlKind::kListBox},
      {"TEXTTOOL", kIdTextFontLabel, ControlKind::kStatic},        {"TEXTTOOL", kIdTextStyleLabel, ControlKind::kStatic},
      {"TEXTTOOL", kIdTextSizeLabel, ControlKind::kStatic},        {"TEXTTOOL", kIdTextLabel, ControlKind::kStatic},
      {"TEXTTOOL", kIdTextField, ControlKind::kEdit},              {"TEXTTOOL", kIdTextPreview, ControlKind::kBlackFrame},
      {"TEXTTOOL", kIdTextUp, ControlKind::kButton},               {"TEXTTOOL", kIdTextDown, ControlKind::kButton},
      {"TEXTTOOL", kIdHelpButton, ControlKind::kButton},
      {"OPENIMAGE", kIdFileNameLabel, ControlKind::kStatic},
      {"OPENIMAGE", kIdFileName, ControlKind::kEdit},
      {"OPENIMAGE", kIdFiles, ControlKind::kListBox},
      {"OPENIMAGE", kIdFoldersLabel, ControlKind::kStatic},
      {"OPENIMAGE", kIdCurrentFolder, ControlKind::kStatic},
      {"OPENIMAGE", kIdFolders, ControlKind::kListBox},
      {"OPENIMAGE", kIdTypesLabel, ControlKind::kStatic},
      {"OPENIMAGE", kIdTypes, ControlKind::kComboBox},
      {"OPENIMAGE", kIdDrivesLabel, ControlKind::kStatic},
      {"OPENIMAGE", kIdDrives, ControlKind::kComboBox},
      {"OPENIMAGE", kIdHelpButton, ControlKind::kButton},
      {"OPENOTHER", kIdFileNameLabel, ControlKind::kStatic},
      {"OPENOTHER", kIdFileName, ControlKind::kEdit},
      {"OPENOTHER", kIdFiles, ControlKind::kListBox},
      {"OPENOTHER", kIdFoldersLabel, ControlKind::kStatic},
      {"OPENOTHER", kIdCurrentFolder, ControlKind::kStatic},
      {"OPENOTHER", kIdFolders, ControlKind::kListBox},
      {"OPENOTHER", kIdTypesLabel, ControlKind::kStatic},
      {"OPENOTHER", kIdTypes, ControlKind::kComboBox},
      {"OPENOTHER", kIdDrivesLabel, ControlKind::kStatic},
      {"OPENOTHER", kIdDrives, ControlKind::kComboBox},
      {"OPENOTHER", kIdHelpButton, ControlKind::kButton},
      {"SAVEIMAGE", kIdFileNameLabel, ControlKind::kStatic},
      {"SAVEIMAGE", kIdFileName, ControlKind::kEdit},
      {"SAVEIMAGE", kIdFiles, ControlKind::kListBox},
      {"SAVEIMAGE", kIdFoldersLabel, ControlKind::kStatic},
      {"SAVEIMAGE", kIdCurrentFolder, ControlKind::kStatic},
      {"SAVEIMAGE", kIdFolders, ControlKind::kListBox},
      {"SAVEIMAGE", kIdTypesLabel, ControlKind::kStatic},
      {"SAVEIMAGE", kIdTypes, ControlKind::kComboBox},
      {"SAVEIMAGE", kIdDrivesLabel, ControlKind::kStatic},
      {"SAVEIMAGE", kIdDrives, ControlKind::kComboBox},
      {"SAVEIMAGE", kIdHelpButton, ControlKind::kButton},
      {"OPENIMAGE", kIdFileOpenContents, ControlKind::kCheckBox},
      {"OPENOTHER", kIdFileOpenContents, ControlKind::kCheckBox},
      {"OPENIMAGE", kIdFileMore, ControlKind::kButton},
      {"OPENIMAGE", kIdFileShowPhases, ControlKind::kCheckBox},
      {"OPENIMAGE", kIdFilePhaseStrip, ControlKind::kListBox},
      {"SAVEIMAGE", kIdFileShapeLabel, ControlKind::kStatic},
      {"SAVEIMAGE", kIdFileShapeField, ControlKind::kEdit},
  };
  for (const auto& row : rows) {
    const platform::DialogTemplate* dialog = FindPaintTemplate(row.dialog);
    // A missing dialog or control ends the test, since the next line would follow a null pointer.
    // A wrong kind is only reported, and the remaining rows are still checked.
    ASSERT_NE(dialog, nullptr) << row.dialog;
    const platform::ControlTemplate* control = dialog->Control(row.id);
    ASSERT_NE(control, nullptr) << row.dialog << " " << row.id;
    EXPECT_EQ(control->kind, row.kind) << row.dialog << " " << row.id;
  }
  // The option boxes are taken from the list the code itself uses, so a box added there is checked
  // without a row above.
  for (int box : kOptionBoxes) {
    const platform::ControlTemplate* control = FindPaintTemplate(kOptionsDialog)->Control(box);
    ASSERT_NE(control, nullptr) << box;
    EXPECT_EQ(control->kind, ControlKind::kCheckBox) << box;
  }
}

TEST_F(Dialogs, AGridSizeOutOfRangeKeepsTheOptionsOpen) {
  std::vector<std::string> seen;
  int step = 0;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    seen.push_back(d.TemplateName());
    // Message boxes are answered before the step is counted, so step counts only the calls for the
    // options dialog.
    if (d.TemplateName() == "MESSAGE") return d.Press(kIdOk);  // the message about the range
    if (step++ == 0) {
      EXPECT_FALSE(d.View()->ControlEnabled(kIdOptionsDither)) << "no palette display: the raster box is greyed";
      d.SetItemText(kIdOptionsGridSize, ByteString::Ascii("3"));
      // The box is cleared only in the first round, and the second round does not touch it. The
      // flags checked at the end thus show that the refusal kept what had been entered.
      d.View()->CheckControl(kIdOptionsGrid, false);
    } else {
      d.SetItemText(kIdOptionsGridSize, ByteString::Ascii("12"));
    }
    d.Press(kIdOk);
  });
  PaintSession session;
  uint16_t flags = OptionFlagsFromSettings(session.settings);
  int grid = 8;
  // The dialog works on the flags and the grid size alone and does not see the session.
  ASSERT_TRUE(RunOptionsDialog(&flags, 1u << 6, &grid));
  // The refused 3 leads to the message, and the options then come back for the 12.
  EXPECT_EQ(seen, (std::vector<std::string>{"OPTIONS", "MESSAGE", "OPTIONS"}));
  EXPECT_EQ(grid, 12);
  // Bit 0 of the flags is the grid box.
  EXPECT_EQ(flags & 1, 0);
  // Only this call carries the answers into the session's settings; its result tells which parts
  // of the editor are affected.
  const OptionsEffects e = TakeEditorOptions(session, flags, grid);
  EXPECT_TRUE(e.gridChanged);
  EXPECT_FALSE(e.paletteChanged) << "the colour bar is left alone";
  EXPECT_EQ(session.settings.cellsPerZoomWidth, 26);
  EXPECT_FALSE(session.settings.grid);
}

TEST_F(Dialogs, QuestionBoxesAnswerByTheirButtons) {
  for (auto [press, expected] : {std::pair{kIdYes, kIdYes}, std::pair{kIdNo, kIdNo}, std::pair{kIdCancel, kIdCancel}}) {
    // The name is bound anew in the capture because a lambda cannot portably capture a structured
    // binding by name before C++20.
    EditorDialog::SetDriver([press = press](EditorDialog& d) { d.Press(press); });
    EXPECT_EQ(AskYesNoCancel(P(kMessageQuitCaption), P(kMessageSaveChanges)), expected);
  }
  // A button's letter answers without Alt, as in the system's message boxes: N is "Ne".
  EditorDialog::SetDriver([](EditorDialog& d) {
    // The key goes to the button that has the focus, as a real key press would. The letter
    // therefore has to be recognised even though that button need not be the one it belongs to.
    QWidget* focused = d.View()->focusWidget();
    ASSERT_NE(qobject_cast<QAbstractButton*>(focused), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
    // sendEvent delivers the event before it returns, so an event on the stack is enough here.
    QApplication::sendEvent(focused, &press);
  });
  EXPECT_EQ(AskYesNoCancel(P(kMessageQuitCaption), P(kMessageSaveChanges)), kIdNo);
  // Escape in a Yes / No box is the hidden Cancel: 2, which callers take as No.
  EditorDialog::SetDriver([](EditorDialog& d) { d.Press(kIdCancel); });
  // The answer is neither kIdYes nor kIdNo, so a caller that compares with kIdNo alone would miss
  // it.
  EXPECT_EQ(AskYesNo(P(kMessageOtherImageCaption), P(kMessageTakeOtherImage)), kIdCancel);
  // The array carries the starting values in and the accepted ones out.
  int16_t values[2] = {32, 32};
  EditorDialog::SetDriver([](EditorDialog& d) {
    if (d.TemplateName() == "MESSAGE") return d.Press(kIdOk);
    // The first call finds the starting 32 and enters 0, which is refused with a message. The next
    // call finds the field no longer at 32 and enters 40, which is accepted. Without the change of
    // value the driver would enter 0 for ever.
    d.SetItemText(101, d.ItemText(101) == ByteString::Ascii("32") ? ByteString::Ascii("0") : ByteString::Ascii("40"));
    d.Press(kIdOk);
  });
  ASSERT_TRUE(RunNumberPairDialog(8, 1, values));
  EXPECT_EQ(values[0], 40);
  // The second field was not touched and keeps its starting value.
  EXPECT_EQ(values[1], 32);
}

TEST_F(Dialogs, HintsOfCommandsAndColourCells) {
  // A base colour's name is found by adding its index to the first name, so the name texts must
  // stay consecutive and in palette order.
  EXPECT_EQ(HintText(kPaintColourCellLeft, 3), T(kHintColourLead) + T(kHintFirstColourName + 3) + T(kHintColourTail));
  // Transparent cells have negative indices and get a name of their own, which must not be looked
  // up by adding to the first name.
  EXPECT_EQ(HintText(kPaintColourCellRight, -2), T(kHintColourLead) + T(kHintSeeThroughBlack) + T(kHintColourTail));
  // Index 20 lies beyond the sixteen base colours. Such a colour has no name, so one general text
  // stands for it.
  EXPECT_EQ(HintText(kPaintColourCellLeft, 20), T(kHintPaletteColour));
  EXPECT_EQ(HintText(kPaintMirror, 0), T(kHintMirror));
  EXPECT_EQ(HintText(kPaintFilledEllipseTool, 0), T(kHintFilledEllipseTool));
  EXPECT_EQ(HintText(kFieldHint, 0), T(kHintStart));
  // An unknown command gives an empty text and not an error.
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
    // mkdtemp writes the final name into this array, so it has to be writable and cannot be a
    // string literal.
    char pattern[] = "/tmp/paint_memory_XXXXXX";
    folder_ = mkdtemp(pattern);
    // One driver answers all boxes with OK. It adds one entry to each record per box, so the same
    // index in boxes_ and clipped_ means the same box.
    EditorDialog::SetDriver([this](EditorDialog& d) {
      boxes_.push_back(d.ItemText(kIdQuestionText).bytes());
      clipped_.push_back(d.View()->ClippedTexts(false));
      d.Press(kIdOk);
    });
  }
  void TearDown() override {
    // The probe is shared by the whole program like the driver. Left in place, it would give later
    // tests this test's figures.
    SetMemoryProbe(nullptr);
    Dialogs::TearDown();
    std::system(("rm -rf " + folder_).c_str());
  }
  ByteString Name(const char* file) const { return DosName(folder_ + "/" + file); }
  std::string folder_;
  std::vector<std::string> boxes_;
  std::vector<std::vector<int>> clipped_;  // the controls each box cut the text of
};

TEST_F(PictureMemory, LowMemoryStopsEveryReaderWithP44BeforeItMakesBitmaps) {
  // One phase, saved as an image, a picture and an icon, and put on the clipboard.
  PaintSession session;
  // Everything to be read later is written while no probe is set, so the low figures below meet
  // only the readers.
  ImageDocument& source = session.document;
  source.NewImage(6, 4);
  source.StorePhase();
  ASSERT_TRUE(SaveLgwFile(source, Name("one.lgw")));
  ASSERT_TRUE(SavePhaseBmp(source, Name("one.bmp")));
  ASSERT_TRUE(SaveIconFile(source, Name("one.ico")));
  PhaseTable copy;
  // Phases in the table are numbered from 1, so a table with a count of 1 has its phase at index
  // 1.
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
  // Memory is low only when the free share is small and the room itself is too little. 4 of 80 MiB
  // is exactly 5 per cent and counts as low, while 6 of 100 does not. 800 of 16384 MiB is under 5
  // per cent too, yet 800 MiB is room enough. Figures that cannot be read must not stop a reader.
  const Row rows[] = {
      {"4 of 80 MiB free under a limit", Memory(80 * kMiB, 4 * kMiB), true},
      {"nothing free", Memory(80 * kMiB, 0), true},
      {"6 per cent free", Memory(100 * kMiB, 6 * kMiB), false},
      {"5 per cent of a large machine still holds the largest bitmap", Memory(16384 * kMiB, 800 * kMiB), false},
      {"figures that cannot be read", platform::MemoryFigures{}, false},
  };
  for (const Row& r : rows) {
    SetMemoryProbe([m = r.memory] { return m; });
    // The record gathers boxes over the whole test, so each row has to start with an empty one.
    boxes_.clear();
    // A fresh document for each row keeps a picture loaded in an earlier row from hiding a failed
    // load.
    PaintSession reading;
    ImageDocument& doc = reading.document;
    PhaseTable pasted;
    EXPECT_EQ(LoadLgwFile(doc, Name("one.lgw"), false), !r.low) << r.what;
    EXPECT_EQ(LoadBitmapF(doc, Name("one.bmp"), 255, false) != nullptr, !r.low) << r.what;
    EXPECT_EQ(LoadIconF(doc, Name("one.ico"), 1, false), !r.low) << r.what;
    // The readers report failure each in their own way: false for images and icons, a null pointer
    // for bitmaps, and kPasteNothing here.
    EXPECT_EQ(LoadTableFromClipboard(pasted, 1), r.low ? kPasteNothing : kPasteImage) << r.what;
    // A low row expects the message four times, once from each reader, so a reader that stays
    // silent or complains twice fails. Other rows expect no box at all.
    const std::vector<std::string> expected(r.low ? 4 : 0, P(kMessageMemoryLow).bytes());
    EXPECT_EQ(boxes_, expected) << r.what;
  }
  // The clipboard belongs to the whole program, and a later test should not find this table on it.
  QGuiApplication::clipboard()->clear();
}

TEST_F(PictureMemory, TheDiagnosticsCountTheRasterObjectsAndTellTheFreeShare) {
  // 74 of 200 MiB is 37 per cent, the last number in both expected texts.
  SetMemoryProbe([] { return Memory(200 * kMiB, 74 * kMiB); });
  // Bitmaps may already be alive before this test, so the expected texts count from here and not
  // from zero.
  const size_t bitmaps = Bitmap::LiveCount();
  ShowGdiInfo();
  // These two bitmaps and the context below must still exist when the second box is built: it
  // should show two more bitmaps and one context.
  std::unique_ptr<Bitmap> colour = Bitmap::MakeColour(3, 3), mono = Bitmap::MakeMono(3, 3);
  DeviceContext context(colour.get());
  ShowGdiInfo();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0], GdiInfoText(static_cast<unsigned>(bitmaps), 0, 0, 0, 0, 0, 0, 0, 37).bytes());
  EXPECT_EQ(boxes_[1], GdiInfoText(static_cast<unsigned>(bitmaps + 2), 1, 0, 0, 0, 0, 0, 0, 37).bytes());
  // The box shows all nine lines, down to the free share, and its button below them.
  EXPECT_EQ(clipped_[0], std::vector<int>{});
  // Without figures the box is not shown.
  SetMemoryProbe([] { return platform::MemoryFigures{}; });
  ShowGdiInfo();
  // The count is still two, so the last call returned without opening a box.
  EXPECT_EQ(boxes_.size(), 2u);
}

}  // namespace
}  // namespace tav::paint
