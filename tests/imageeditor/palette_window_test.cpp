// The palette window's operations as tables (the sort keys and sorts, the reduction of
// similar colours, palette files taken in), the window's clicks and marking, and the colour
// chooser driven on the offscreen platform.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QPushButton>
#include <QWidget>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/dialogs/paint_colour_chooser.h"
#include "imageeditor/dialogs/palette_window.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/dialog_view.h"
#include "platform/host_path.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"
#include "tests/platform/file_size_limit.h"
#include "tests/platform/scratch_folder.h"

namespace tav::paint {
namespace {

// Checks the palette's sorting, reduction and file merging on palettes built from the base colours
// plus a few extended ones, then the window and the dialogs that use them. The palette window is
// one for the whole program: TogglePaletteWindow opens it on a session and closes it when called
// again, and the clicks and commands in between reach it without naming it. Its effects are read
// from session_.colours, while a dialog driver set by the test plays the user. Extended colours
// start at entry 16, which is why the expected indices do.
LogicalPalette WithExtended(std::initializer_list<PaletteEntry> extended) {
  const ColourModel base;
  LogicalPalette p = base.palette;
  for (const PaletteEntry& e : extended) p.entries[p.count++] = e;
  return p;
}

// Gives the red of each extended entry in order. The tests choose reds that differ, so this list
// shows both which colours are left and how they are ordered.
std::vector<int> Reds(const LogicalPalette& p) {
  std::vector<int> r;
  for (int i = kBaseColours; i < p.count; ++i) r.push_back(p.entries[i].red);
  return r;
}

class PaletteTest : public test_support::TablesTest {
 protected:
  // The driver goes first, as it refers to locals of a test that has ended. The window is toggled
  // only if it is open, since toggling a closed one would open it; it can still be open when an
  // ASSERT left the test early.
  void TearDown() override {
    EditorDialog::SetDriver(nullptr);
    if (PaletteWindowOpen()) TogglePaletteWindow(nullptr, session_);
    session_.colours.ResetPalette();
  }
};

TEST_F(PaletteTest, KeysClipSmallComponentsAndFindTheNearestBaseColour) {
  struct Row {
    int a, b, diff;
  };
  // Components below 8 count as 8 before they are compared. So 0 against 9 is 8 against 9, which
  // gives 1, and 255 against 0 is 247 squared.
  for (Row r : {Row{0, 7, 0}, Row{3, 5, 0}, Row{0, 8, 0}, Row{0, 9, 1}, Row{10, 20, 100}, Row{255, 0, 247 * 247}})
    EXPECT_EQ(ClippedSquareDiff(r.a, r.b), r.diff) << r.a << " " << r.b;
  // Each component counts by its square above 8: 18 gives 10 * 10, 7 gives 0 and 10 gives 2 * 2,
  // together 104.
  EXPECT_EQ(BrightnessKey({18, 7, 10, 0}), 100u + 0u + 4u);
  const PaletteEntry white = BaseColour(15);
  // The index of the nearest base colour sits above bit 18 and the brightness below it. The
  // largest brightness, 3 * 247 * 247 = 183027, is less than 2 to the 18th, 262144, so it cannot
  // spill into the index.
  EXPECT_EQ(BaseColourKey(white) >> 18, 15u);
  EXPECT_EQ(BaseColourKey({0, 0, 0, 0}), 0u) << "black is base colour 0, brightness 0";
}

TEST_F(PaletteTest, SortsPutKeysInAscendingOrderFromEntry16) {
  // By brightness the pure red 120 (112 squared, 12544) ranks above the grey 50 (3 * 42 squared,
  // 5292), and the grey 5 is 0.
  LogicalPalette p = WithExtended({{200, 200, 200, 0}, {50, 50, 50, 0}, {120, 0, 0, 0}, {5, 5, 5, 0}});
  LogicalPalette bright = p;
  SortExtendedColours(bright, false);
  EXPECT_EQ(Reds(bright), (std::vector<int>{5, 50, 120, 200}));
  LogicalPalette base = p;
  SortExtendedColours(base, true);
  // Compares neighbours among the extended entries only, beginning with 16 and 17. Equal keys are
  // allowed.
  for (int i = kBaseColours + 1; i < base.count; ++i)
    EXPECT_LE(BaseColourKey(base.entries[i - 1]), BaseColourKey(base.entries[i]));
  LogicalPalette one = WithExtended({{9, 9, 9, 0}});
  LogicalPalette same = one;
  SortExtendedColours(same, false);
  EXPECT_EQ(Reds(same), Reds(one)) << "with 17 colours nothing changes";
  // Of equal keys the first found counts as the largest and goes to the end.
  LogicalPalette ties = WithExtended({{100, 1, 0, 0}, {100, 2, 0, 0}});
  SortExtendedColours(ties, false);
  // Greens 1 and 2 both count as 8, so the keys are equal. The first colour has moved to the end,
  // which leaves the one with green 2 at entry 16.
  EXPECT_EQ(ties.entries[16].green, 2);
}

TEST_F(PaletteTest, SimilarColoursAreMarkedAroundTheEntryWithTheMostNeighbours) {
  struct Row {
    std::vector<PaletteEntry> extended;
    int threshold;
    std::vector<int> marked;
  };
  // Two colours are similar when the sum of their squared differences is below the threshold, not
  // equal to it: reds 100 and 103 differ by 9, which passes 10 but not 9. Of such a pair the first
  // stays and entry 17 is marked. In the row of three, 100 and 104 differ by 16, so only the
  // middle one is near both others.
  const std::vector<Row> rows = {
      // Components below 8 count as equal: near black goes, as black is a base colour.
      {{{3, 7, 0, 0}, {100, 100, 100, 0}}, 10, {16}},
      // 100/102/104: the middle one has two neighbours under 10 and stays.
      {{{100, 50, 50, 0}, {102, 50, 50, 0}, {104, 50, 50, 0}}, 10, {16, 18}},
      {{{100, 50, 50, 0}, {103, 50, 50, 0}}, 9, {}},
      {{{100, 50, 50, 0}, {103, 50, 50, 0}}, 10, {17}},
  };
  for (const Row& r : rows) {
    LogicalPalette p = WithExtended({});
    // Appended by hand, as WithExtended takes only a braced list and not a vector.
    for (const PaletteEntry& e : r.extended) p.entries[p.count++] = e;
    const MarkSet marks = SimilarColours(p, r.threshold);
    std::vector<int> got;
    for (int i = 0; i < kMaxPaletteEntries; ++i)
      if (marks[i]) got.push_back(i);
    EXPECT_EQ(got, r.marked) << r.threshold;
    // A MarkSet as constructed marks nothing, so removing by it must keep the count.
    MarkSet none;
    EXPECT_EQ(WithoutMarked(p, marks).count, p.count - static_cast<int>(got.size()));
    EXPECT_EQ(WithoutMarked(p, none).count, p.count);
  }
}

TEST_F(PaletteTest, FileColoursSkipKnownOnesAndReplacingKeepsAt240) {
  LogicalPalette current = WithExtended({{1, 2, 3, 0}});
  LogicalPalette file;
  // The count is cleared so that the file's colours start at entry 0, without the base colours a
  // palette normally begins with.
  file.count = 0;
  file.entries[file.count++] = BaseColour(4);        // a base colour again
  file.entries[file.count++] = {1, 2, 3, 0};          // in the palette
  file.entries[file.count++] = {9, 9, 9, 0};
  file.entries[file.count++] = {9, 9, 9, 0};          // twice in the file
  LogicalPalette out;
  ASSERT_TRUE(TakeFileColours(current, file, true, &out));
  // Of the file's four colours only {9, 9, 9} is new: 16 base colours, the one there before and
  // this one make 18.
  EXPECT_EQ(out.count, 18);
  ASSERT_TRUE(TakeFileColours(current, file, false, &out));
  // With false the extended colours of the palette are replaced. The list still begins with 1
  // because the file brings {1, 2, 3} itself.
  EXPECT_EQ(Reds(out), (std::vector<int>{1, 9}));
  LogicalPalette many;
  many.count = 0;
  for (int i = 0; i < 256; ++i) many.entries[many.count++] = {static_cast<uint8_t>(i), 77, 77, 0};
  ASSERT_TRUE(TakeFileColours(current, many, false, &out));
  EXPECT_EQ(out.count, 256);
  // 16 base colours leave room for 240, reds 0 to 239. Had {1, 2, 3} been kept, the last red would
  // be 238.
  EXPECT_EQ(out.entries[255].red, 239) << "the first 240 new ones";
  LogicalPalette nothing;
  nothing.count = 0;
  // A file without colours is reported as false.
  EXPECT_FALSE(TakeFileColours(current, nothing, true, &out));
}

TEST_F(PaletteTest, ClicksFillTheSlotsAndMarkingDropsTheMarkedColours) {
  QWidget main;
  ChangePalette(session_, WithExtended({{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}}));
  TogglePaletteWindow(&main, session_);
  ASSERT_TRUE(PaletteWindowOpen());
  session_.colours.palettePage = 0;
  // The second argument picks the right slot instead of the left, the third stands for Ctrl.
  ClickPaletteCell(17, true, false);
  EXPECT_EQ(session_.colours.right.colour, Rgb(40, 50, 60));
  EXPECT_EQ(session_.colours.palettePage, 0);
  ClickPaletteCell(3, false, false);
  EXPECT_EQ(session_.colours.left.colour, BaseColourRef(3));
  EXPECT_FALSE(PaletteMenuItemEnabled(session_.colours.palette, kPaletteDropUnused)) << "needs a palette display";
  EXPECT_FALSE(PaletteMenuItemEnabled(session_.colours.palette, kPaletteMarkSimilar));
  EXPECT_TRUE(PaletteMenuItemEnabled(session_.colours.palette, kPaletteSortByLightness));
  // From here until the marks are confirmed, clicks mark cells for removal.
  PaletteWindowCommand(kPaletteMark);
  EXPECT_EQ(PaletteWindowWidget()->windowModality(), Qt::WindowModal) << "marking holds the main window";
  EXPECT_TRUE(PaletteWindowWidget()->isEnabled());
  ClickPaletteCell(16, false, false);
  ClickPaletteCell(18, false, false);
  ClickPaletteCell(4, false, false);  // base colours cannot be marked
  PaletteWindowCommand(kPaletteConfirmMarks);
  EXPECT_EQ(PaletteWindowWidget()->windowModality(), Qt::NonModal);
  // Entries 16 and 18 are gone, and the colour of entry 17 has moved down to 16.
  EXPECT_EQ(Reds(session_.colours.palette), (std::vector<int>{40}));
  EXPECT_EQ(session_.colours.right.colour, Rgb(40, 50, 60)) << "the slot follows its colour to entry 16";
  EXPECT_EQ(session_.colours.right.index, 16);
  // Showing a colour fills the info text with its three components, which is read back next.
  ShowColorInPalette(Rgb(40, 50, 60));
  EXPECT_EQ(PaletteInfoText().view(), "40 50 60");
  PaletteWindowCommand(kPaletteBaseColours);
  EXPECT_EQ(session_.colours.palette.count, kBaseColours);
  // Closed here and not left to TearDown, which runs only after the local `main` is destroyed.
  TogglePaletteWindow(nullptr, session_);
  EXPECT_FALSE(PaletteWindowOpen());
}

TEST_F(PaletteTest, MarkingButtonsShowTheirTextsWholeInTheWindowFont) {
  QWidget main;
  ChangePalette(session_, WithExtended({{10, 20, 30, 0}}));
  TogglePaletteWindow(&main, session_);
  // Marking is begun because the two buttons looked for next belong to it.
  PaletteWindowCommand(kPaletteMark);
  const QList<QPushButton*> buttons = PaletteWindowWidget()->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 2);
  for (const QPushButton* b : buttons) {
    // isVisibleTo asks whether the button would show with its window, so it does not depend on the
    // window itself being on screen.
    EXPECT_TRUE(b->isVisibleTo(PaletteWindowWidget()));
    EXPECT_EQ(b->font().pixelSize(), 10) << "8-point Helv";
    EXPECT_EQ(b->size(), QSize(60, 16));
    // The text is measured against the fixed width of 60, so a longer text or a wider font fails
    // here.
    EXPECT_LE(platform::PushButtonTextWidth(b), b->width()) << b->text().toStdString() << " is cut";
  }
  PaletteWindowCommand(kPaletteCancelMarks);
  TogglePaletteWindow(nullptr, session_);
}

TEST_F(PaletteTest, LoadingWithAltAndCtrlTakesTheSystemPaletteAndDialogsHideTheWindow) {
  QWidget main;
  ChangePalette(session_, WithExtended({{10, 20, 30, 0}}));
  TogglePaletteWindow(&main, session_);
  std::vector<std::string> opened;
  std::vector<bool> shownMeanwhile;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    opened.push_back(d.TemplateName());
    // Noted while the dialog is open, the only time at which the window should be hidden.
    shownMeanwhile.push_back(PaletteWindowWidget()->isVisible());
    d.Press(kIdCancel);
  });
  EXPECT_FALSE(PaletteMenuItemEnabled(session_.colours.palette, kPaletteGrabSystem)) << "a display without a palette";
  // The second argument stands for Alt and Ctrl held. That makes it the system palette's command,
  // which this display does not offer, so no dialog may appear.
  PaletteWindowCommand(kPaletteOpen, true);
  EXPECT_EQ(opened.size(), 0u) << "no file dialog: the command is the system palette's";
  PaletteWindowCommand(kPaletteOpen);
  EXPECT_EQ(opened.size(), 1u) << "the palette file dialog";
  // The file dialog was cancelled, so the one extended colour is still there.
  EXPECT_EQ(session_.colours.palette.count, kBaseColours + 1);
  // Every dialog of the editor, the colour chooser of a Ctrl+click too, hides the window.
  ClickPaletteCell(16, false, true);
  EXPECT_EQ(opened.size(), 2u) << "the colour chooser";
  EXPECT_EQ(shownMeanwhile, (std::vector<bool>{false, false}));
  EXPECT_TRUE(PaletteWindowWidget()->isVisible()) << "and shows it again";
  TogglePaletteWindow(nullptr, session_);
}

// A palette that cannot be written (here past the file-size limit) is said, as every
// failed save of the editor is, and leaves no file; with room the file is written.
TEST_F(PaletteTest, APaletteThatCannotBeWrittenIsSaid) {
  QWidget main;
  testing::ScratchFolder scratch;
  const std::string kept = CurrentFolderPath();
  // The driver types a name without a folder, so the palette file lands in the current folder.
  SetCurrentFolderPath(scratch.path());
  ChangePalette(session_, WithExtended({{10, 20, 30, 0}, {40, 50, 60, 0}}));
  TogglePaletteWindow(&main, session_);
  std::vector<std::string> messages;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    if (d.TemplateName() == "MESSAGE") {
      messages.push_back(d.ItemText(kIdQuestionText).bytes());
      return d.Press(kIdOk);
    }
    // Dialogs other than the message box are taken for the file dialog and get a name and OK.
    d.SetItemText(kIdFileName, ByteString::Ascii("colours.pal"));
    d.Press(kIdOk);
  });
  {
    // The limit holds for this block only; the second save, after it, has room again.
    testing::FileSizeLimit limit(0);
    PaletteWindowCommand(kPaletteSave);
  }
  EXPECT_EQ(messages, std::vector<std::string>{P(kMessageCannotSavePalette).bytes()});
  struct stat st;
  // A file can be created even when no byte may be written, so an empty one could stay behind if
  // the failed save did not remove it.
  EXPECT_NE(stat((scratch / "colours.pal").c_str(), &st), 0) << "no file is left";
  PaletteWindowCommand(kPaletteSave);
  // Still the one message of the first attempt, so the second save was silent.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(stat((scratch / "colours.pal").c_str(), &st), 0);
  TogglePaletteWindow(nullptr, session_);
  SetCurrentFolderPath(kept);
}

TEST_F(PaletteTest, TheChooserRefusesKnownColoursAndAddsANewOne) {
  LogicalPalette copy = WithExtended({{10, 20, 30, 0}});
  ChangePalette(session_, copy);
  // The palette has 17 colours, so 16 can be edited, 17 is the place for a new colour and 18 is
  // past it.
  EXPECT_FALSE(ColorChooser(5, &copy, session_.colours)) << "base colours are not edited";
  EXPECT_FALSE(ColorChooser(18, &copy, session_.colours)) << "past the count";
  // Counts the driver's calls. Each call plays one round of the dialog, and the number at the end
  // shows how many rounds it took.
  int step = 0;
  std::vector<int> baseSelection;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    ASSERT_EQ(d.TemplateName(), "COLOURCHOOSER");
    switch (step++) {
      case 0:
        EXPECT_EQ(d.ItemText(kIdColourField).view(), "0 0 0");
        baseSelection.push_back(d.View()->Selection(kIdColourBaseList));
        d.SetItemText(kIdColourField, ByteString::Ascii("12 34 56 7"));  // a fourth number is refused
        // The change notice is posted, so the dialog handles it after the driver has returned and
        // the outcome is read in the next round.
        return platform::PostMessage(&d, platform::kWmCommand, kIdColourField, platform::kEnChange);
      case 1:
        // The refused text has been replaced by the last valid colour.
        EXPECT_EQ(d.ItemText(kIdColourField).view(), "0 0 0");
        d.SetItemText(kIdColourField, ByteString::Ascii("10 20 30"));  // entry 16 has it
        d.Press(kIdOk);
        return platform::PostMessage(&d, platform::kWmCommand, kIdColourField, platform::kEnChange);
      case 2:
        d.SetItemText(kIdColourField, ByteString::Ascii("12 34 56 "));
        return d.Press(kIdOk);
      // Ends the dialog should it stay open after the valid colour; the count of rounds then fails
      // the test.
      default: d.Press(kIdCancel);
    }
  });
  ASSERT_TRUE(ColorChooser(17, &copy, session_.colours));
  EXPECT_EQ(baseSelection, (std::vector<int>{0})) << "black is base colour 0";
  // Index 17 was the count before, so the accepted colour is added and not written over another.
  EXPECT_EQ(copy.count, 18);
  EXPECT_EQ(copy.entries[17], (PaletteEntry{12, 34, 56, 0}));
  EXPECT_EQ(step, 3) << "the known colour kept the dialog open";
}

TEST_F(PaletteTest, TheFieldReadsThreeNumbersOnly) {
  struct Row {
    const char* text;
    bool ok;
  };
  // Blanks before and after are accepted, but there must be exactly three numbers, each at most
  // 255.
  for (Row r : {Row{"12 34 56", true}, Row{"12 34 56 ", true}, Row{" 1 2 3", true}, Row{"12 34", false},
                Row{"12 34 56 7", false}, Row{"256 0 0", false}, Row{"1 x 3", false}}) {
    PaletteEntry e;
    EXPECT_EQ(ParseColourText(ByteString::Ascii(r.text), &e), r.ok) << r.text;
  }
}

TEST_F(PaletteTest, TheBaseColourDialogStartsAt15ForOtherColours) {
  std::vector<int> seen;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    // Read before the selection is changed, so it is the one the dialog opened with.
    seen.push_back(d.View()->Selection(kIdColourBaseList));
    d.View()->SetSelection(kIdColourBaseList, 9);
    d.Press(kIdOk);
  });
  ChangePalette(session_, WithExtended({{10, 20, 30, 0}}));
  // Entry 16 is the first past the base colours and has no row in the base list, so the dialog
  // starts at 15.
  int index = 16;
  ASSERT_TRUE(RunBaseColorDialog(&index, session_.colours));
  // The choice comes back through the index passed in.
  EXPECT_EQ(index, 9);
  index = 4;
  ASSERT_TRUE(RunBaseColorDialog(&index, session_.colours));
  EXPECT_EQ(seen, (std::vector<int>{15, 4}));
}

}  // namespace
}  // namespace tav::paint
