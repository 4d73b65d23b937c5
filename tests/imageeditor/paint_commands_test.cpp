// The editing commands, on a session alone where their work is the session's and through
// the main window's dispatcher where the window shows it, and the tool bars' mouse
// tracking, on the offscreen platform.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "imageeditor/app/paint_window.h"
#include "imageeditor/art/tool_bar_art.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/commands/command_bars.h"
#include "imageeditor/commands/command_table.h"
#include "imageeditor/commands/command_window.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/commands/paint_menus.h"
#include "imageeditor/dialogs/palette_window.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/tools/drawing_tools.h"
#include "imageeditor/tools/tool_engine.h"
#include "imageeditor/views/tool_bar.h"
#include "imageeditor/views/zoomed_view.h"
#include "paint_pixels.h"
#include "paint_test_support.h"
#include "platform/clipboard_data.h"
#include "platform/host_path.h"
#include "platform/pump.h"

namespace tav::paint {
namespace {

using test_support::Rows;
using test_support::SetPhase;
using Grid = std::vector<std::string>;

// What every command test shares: a session, a settings folder of its own, and the
// dialogs' driver.
class CommandTest : public ::testing::Test {
 protected:
  // Widgets and images need a running Qt application, so it is started once before the first test
  // of the suite.
  static void SetUpTestSuite() { test_support::StartQtOnce(); }
  void SetUp() override {
    LoadStringTables();
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/paint_commands_XXXXXX";
    folder_ = mkdtemp(pattern);
    // Commands::SetUp calls this SetUp first, so the variable is in place before the main window
    // is made and set up.
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    // Number dialogs take the queued answers; every other dialog is cancelled.
    EditorDialog::SetDriver([this](EditorDialog& d) {
      // The name is recorded before the dialog is answered, so cancelled dialogs count in dialogs_
      // too.
      dialogs_.push_back(d.TemplateName());
      if (answers_.empty()) return d.Press(kIdCancel);
      // The answer is copied, because the erase below destroys the front element.
      const std::vector<std::string> answer = answers_.front();
      answers_.erase(answers_.begin());
      // The strings go into the items numbered from 101 up: for {"8", "3"} item 101 gets 8 and
      // item 102 gets 3.
      for (size_t i = 0; i < answer.size(); ++i) d.SetItemText(101 + static_cast<int>(i), ByteString::Ascii(answer[i]));
      d.Press(kIdOk);
    });
  }
  void TearDown() override {
    // The driver holds this fixture's address, so it must be gone before the fixture is destroyed.
    EditorDialog::SetDriver(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    std::system(("rm -rf " + folder_).c_str());
  }
  // This reads the working phase, not the copies stored in the image, one string a row and one
  // character a pixel.
  Grid Phase() const { return Rows(session_.document.work); }
  std::string folder_;
  std::vector<std::string> dialogs_;
  // One inner list for each dialog that is to be answered, in the order the dialogs open; the
  // driver takes them from the front.
  std::vector<std::vector<std::string>> answers_;
  PaintSession session_;
};

// The commands in the main window, through its dispatcher, for what the window shows.
class Commands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The window works on the fixture's own session, so a test can change the session directly and
    // look at the window, or the other way round.
    window_ = std::make_unique<PaintWindow>(session_);
    SetDialogParent(window_.get());
    window_->Setup({});
    // The picture is lopsided on purpose of the checks: turning it left or right, or reversing its
    // rows or columns, gives a different grid each time.
    SetPhase(session_.document.work, {"r#..", "#...", "...b"});
    session_.document.work.hotX = session_.document.work.hotY = 0;
  }
  void TearDown() override {
    // The window goes first, while the session it was built on and the dialogs' driver still
    // exist; the dialogs' parent pointed at it and is cleared next.
    window_.reset();
    SetDialogParent(nullptr);
    CommandTest::TearDown();
  }
  std::unique_ptr<PaintWindow> window_;
};

// The commands whose work is the session's alone run on it without a window.
class SessionCommand : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // There is no window whose Setup prepares a document, so the image is made here, with the size
    // of the rows below, 4 across and 3 down.
    session_.document.NewImage(4, 3);
    SetPhase(session_.document.work, {"r#..", "#...", "...b"});
  }
  // RunCommand returns false for a number it does not know, so this checks that the command was
  // found; what it did is for the test to check.
  void Run(int command) { EXPECT_TRUE(RunCommand(session_, none_, command)) << command; }
  CommandWindow none_;
};

TEST_F(Commands, PhaseTransformsAndUndoAsATable) {
  struct Case {
    std::vector<int> commands;
    std::vector<std::vector<std::string>> answers;
    Grid rows;
  };
  // Turning left makes the last column, read downwards, the first row: '.', '.', 'b' gives "..b".
  // kPaintFlipUpsideDown reverses each row from left to right, while kPaintMirror reverses the
  // order of the rows. Stretching to 8 x 3 doubles each pixel across, and an image size of 2 x 2
  // keeps the top left corner.
  const std::vector<Case> cases = {
      {{kPaintRotateLeft}, {}, {"..b", "...", "#..", "r#."}},
      {{kPaintRotateRight}, {}, {".#r", "..#", "...", "b.."}},
      {{kPaintFlipUpsideDown}, {}, {"..#r", "...#", "b..."}},
      {{kPaintMirror}, {}, {"...b", "#...", "r#.."}},
      {{kPaintStretch}, {{"8", "3"}}, {"rr##....", "##......", "......bb"}},
      {{kPaintImageSize}, {{"2", "2"}}, {"r#", "#."}},
  };
  for (const Case& c : cases) {
    // The right slot's colour serves as the background. It and the phase are set afresh for each
    // case, so a case that fails does not spoil the next.
    session_.colours.SelectColor(session_.colours.right, 15);
    SetPhase(session_.document.work, {"r#..", "#...", "...b"});
    const Grid before = Phase();
    // The queue is replaced, not added to, so an answer left over from one case cannot reach the
    // dialog of another.
    answers_ = c.answers;
    for (int command : c.commands) window_->Command(command);
    EXPECT_EQ(Phase(), c.rows) << c.commands[0];
    // A single undo has to bring back the size as well as the pixels: after a turn the phase is 3
    // x 4 and must be 4 x 3 again.
    window_->Command(kPaintUndo);
    EXPECT_EQ(Phase(), before) << "undo after " << c.commands[0];
  }
  // Crop to content against a white background.
  SetPhase(session_.document.work, {"....", ".r#.", "....", "...."});
  window_->Command(kPaintCrop);
  EXPECT_EQ(Phase(), (Grid{"r#"}));
  // The width is padded to three places and the height is not, hence two blanks before the 2.
  EXPECT_EQ(window_->ItemText(kFieldImageSize).bytes(), "  2 x 1");
}

TEST_F(SessionCommand, RevertingAndARightClickOnThePhaseNumberDropTheEditsSinceTheStore) {
  // Both commands are held to the same result, so the whole sequence runs once for each.
  for (int command : {kPaintRevertPhase, kPaintPhaseAsStored}) {
    SetPhase(session_.document.work, {"r#..", "#...", "...b"});
    // The pixels are put in by a helper and not by a tool, so the phase is marked as modified by
    // hand, here before it is stored and again before the command.
    session_.document.work.phaseModified = true;
    session_.document.StorePhase();
    const Grid stored = Phase();
    SetPhase(session_.document.work, {"bbbb", "bbbb", "bbbb"});
    session_.document.work.phaseModified = true;
    Run(command);
    EXPECT_EQ(Phase(), stored) << command;
  }
}

TEST_F(Commands, ChoosingToolsPressesTheirButtons) {
  // The reference stays good through the test, since the bars belong to the window; each check
  // below reads their present state.
  const PaintBars& bars = window_->Bars();
  EXPECT_TRUE(bars.tools->ItemPressed(kPaintPenTool));
  EXPECT_TRUE(bars.colourSlots->ItemPressed(kPaintPenWidth1));
  window_->Command(kPaintEllipseTool);
  EXPECT_EQ(session_.tools.Tool(), kToolEllipse);
  EXPECT_TRUE(bars.tools->ItemPressed(kPaintEllipseTool));
  EXPECT_FALSE(bars.tools->ItemPressed(kPaintPenTool));
  window_->Command(kPaintSelectionTool);
  EXPECT_EQ(session_.tools.Tool(), kToolSelection);
  // The selection button is on the main bar and the drawing tools are on another, so pressing one
  // has to release a button across bars.
  EXPECT_TRUE(bars.main->ItemPressed(kPaintSelectionTool));
  EXPECT_FALSE(bars.tools->ItemPressed(kPaintEllipseTool));
  window_->Command(kPaintPenWidth4);
  EXPECT_EQ(session_.tools.PenWidth(), 4);
  EXPECT_TRUE(bars.colourSlots->ItemPressed(kPaintPenWidth4));
  // The selection commands are offered only while something is selected.
  EXPECT_FALSE(bars.main->ItemEnabled(kPaintCut));
  EXPECT_FALSE(window_->MenuItemEnabled(kPaintDelete));
  window_->Command(kPaintPreviousPhase);  // a phase command goes back to the pen
  EXPECT_EQ(session_.tools.Tool(), kToolPen);
  EXPECT_FALSE(bars.main->ItemPressed(kPaintSelectionTool));
}

TEST_F(SessionCommand, SelectionCommandsNeedASelection) {
  Run(kPaintSelectionTool);
  // The selection tool is active but nothing has been dragged out, so the turn shows a message,
  // which the driver cancels, and leaves the picture alone.
  Run(kPaintRotateLeft);
  ASSERT_EQ(dialogs_.size(), 1u) << "P24 is shown";
  EXPECT_EQ(Phase(), (Grid{"r#..", "#...", "...b"}));
  // Cut, copy and delete do nothing without the selection tool.
  Run(kPaintPenTool);
  Run(kPaintDelete);
  EXPECT_EQ(Phase(), (Grid{"r#..", "#...", "...b"}));
}

TEST_F(Commands, ASelectionIsTransformedCopiedAndPasted) {
  ImageDocument& doc = session_.document;
  window_->Command(kPaintSelectionTool);
  ToolEngine& tools = session_.tools;
  tools.Press(doc, 0, 0, false, false, false);
  // Both ends of the drag belong to the selection: from (0, 0) to (1, 1) is 2 x 2 pixels.
  tools.Move(doc, 1, 1, false);
  tools.Release(doc, false);
  EXPECT_TRUE(window_->MenuItemEnabled(kPaintCut));
  EXPECT_EQ(window_->ItemText(kFieldShapeSize).bytes(), "  2 x 2");
  // The selected block "r#", "#." becomes "#r", ".#"; it floats above the phase and reaches the
  // pixels when another tool is chosen.
  window_->Command(kPaintFlipUpsideDown);  // mirrored in place, floating
  EXPECT_TRUE(tools.Selection().Floating());
  window_->Command(kPaintCopy);
  window_->Command(kPaintPenTool);  // committed
  EXPECT_EQ(Phase(), (Grid{"#r..", ".#..", "...b"}));
  window_->Command(kPaintPaste);
  EXPECT_EQ(tools.Tool(), kToolSelection);
  ASSERT_TRUE(tools.Selection().Floating());
  // The pasted block starts at the top left corner. Moved by (2, 1), its rows "#r" and ".#" land
  // in the last two columns of the second and third rows, where its '#' covers the 'b'.
  session_.tools.Selection().MoveBy(doc.work, 2, 1, false);
  window_->Command(kPaintPenTool);
  EXPECT_EQ(Phase(), (Grid{"#r..", ".##r", "...#"}));
  // One undo takes back the paste with its move, while the flip committed before it stays.
  window_->Command(kPaintUndo);
  EXPECT_EQ(Phase(), (Grid{"#r..", ".#..", "...b"}));
}

TEST_F(Commands, TransformsThatChangeASelectionsSizeShowTheNewSize) {
  // A white phase of 20 x 12 with a black block of 5 x 3 at (2, 1); a selection of 13 x 10.
  Grid rows(12, std::string(20, '.'));
  for (int y = 1; y <= 3; ++y) rows[static_cast<size_t>(y)].replace(2, 5, "#####");
  SetPhase(session_.document.work, rows);
  // With the background white, the later crop can tell the black block from what surrounds it.
  session_.colours.SelectColor(session_.colours.right, 15);
  window_->Command(kPaintSelectionTool);
  ImageDocument& doc = session_.document;
  session_.tools.Press(doc, 0, 0, false, false, false);
  session_.tools.Move(doc, 12, 9, false);
  session_.tools.Release(doc, false);
  ASSERT_EQ(window_->ItemText(kFieldShapeSize).bytes(), " 13 x 10");
  struct Step {
    int command;
    std::vector<std::string> answer;
    const char* shown;
  };
  // The steps build on one another, so their order matters: 13 x 10 is turned to 10 x 13 and back,
  // cropped to the block's 5 x 3 and stretched to 7 x 4. Just the stretch asks for numbers.
  for (const Step& s : {Step{kPaintRotateLeft, {}, " 10 x 13"}, Step{kPaintRotateRight, {}, " 13 x 10"},
                        Step{kPaintCrop, {}, "  5 x 3"}, Step{kPaintStretch, {"7", "4"}, "  7 x 4"}}) {
    if (!s.answer.empty()) answers_.push_back(s.answer);
    window_->Command(s.command);
    EXPECT_EQ(window_->ItemText(kFieldShapeSize).bytes(), s.shown) << "after command " << s.command;
    // The field could show the right text over a selection of another size, so the selection's own
    // width and height are put through the same formatting and compared as well.
    EXPECT_EQ(ShapeSizeText(session_.tools.Selection().Width(), session_.tools.Selection().Height()).bytes(), s.shown)
        << "the selection is that size";
  }
}

TEST_F(Commands, TheHotSpotToolPlacesTheHotSpotOnceAndGoesBackToThePen) {
  window_->Command(kPaintHotSpotTool);
  EXPECT_EQ(session_.tools.Tool(), kToolHotSpot);
  ImageDocument& doc = session_.document;
  // Release carries no position, so the hot spot lands where the last Move was, at (2, 1), and not
  // where the button went down.
  session_.tools.Press(doc, 3, 2, false, false, false);
  session_.tools.Move(doc, 2, 1, false);
  session_.tools.Release(doc, false);
  EXPECT_EQ(doc.work.hotX, 2);
  EXPECT_EQ(doc.work.hotY, 1);
  // The field counts from 1 while the document counts from 0, so (2, 1) is shown as 3,2.
  EXPECT_EQ(window_->ItemText(kFieldHotSpot).bytes(), "3,2");
  EXPECT_EQ(session_.tools.Tool(), kToolPen);
  EXPECT_TRUE(window_->Bars().tools->ItemPressed(kPaintPenTool));
  EXPECT_EQ(Phase(), (Grid{"r#..", "#...", "...b"}));
}

TEST_F(Commands, ALargePhaseScrollsAndTheRealSizeViewMovesItsOrigin) {
  session_.settings.gridSize = 16;
  WorkingPhase& work = session_.document.work;
  // The bitmap is swapped directly, so whatever must agree with it is changed by hand: the mask of
  // the old size is dropped and the width and height are set. RefreshViews then makes the window
  // take up the new phase.
  work.colour = Bitmap::MakeColour(255, 255);
  work.mask.reset();
  work.width = work.height = 255;
  window_->RefreshViews(true);
  ZoomedView& zoom = *window_->Zoom();
  EXPECT_TRUE(zoom.Scrolled());
  // With cells of 16 pixels both sums give 306 / 16, so 19 whole columns and 19 whole rows are
  // shown.
  EXPECT_EQ(zoom.ShownColumns(), (322 - 16) / 16);
  EXPECT_EQ(zoom.ShownRows(), (321 - 16 + 1) / 16);
  // A click near the real-size view's bottom-right corner scrolls only as far as it can.
  window_->RealSizeClick(QPoint(354 + 250, 101 + 250));
  EXPECT_EQ(zoom.OriginX(), 255 - zoom.ShownColumns());
  EXPECT_EQ(zoom.OriginY(), 255 - zoom.ShownRows());
  window_->RealSizeClick(QPoint(354 + 10, 101 + 20));
  EXPECT_EQ(zoom.OriginX(), 10);
  EXPECT_EQ(zoom.OriginY(), 20);
  // Without Zoom the view shows the phase at its real size, without scrolling.
  window_->Command(kPaintZoom);
  EXPECT_FALSE(zoom.Scrolled());
  // At real size each pixel takes one screen pixel, and the view is one wider than the phase: 255
  // + 1.
  EXPECT_EQ(zoom.width(), 256);
  window_->Command(kPaintZoom);
  session_.settings.gridSize = 8;
}

TEST_F(Commands, TheStatusLineSaysWhereThePointerIsOverTheZoomedView) {
  // A phase too large for the view: the view scrolls, with its bars beside the cells.
  WorkingPhase& work = session_.document.work;
  work.colour = Bitmap::MakeColour(100, 100);
  work.mask.reset();
  work.width = work.height = 100;
  window_->RefreshViews(true);
  ZoomedView& zoom = *window_->Zoom();
  ASSERT_TRUE(zoom.Scrolled());
  QWidget& client = *zoom.parentWidget();
  // The event goes to the child widget under the point, in that widget's own coordinates, or to
  // the client itself where no child lies. The pump runs afterwards so that queued work is done
  // before the hint is read.
  auto moveTo = [&](QPoint at) {
    QWidget* under = client.childAt(at) ? client.childAt(at) : &client;
    const QPoint local = under->mapFrom(&client, at);
    QMouseEvent move(QEvent::MouseMove, local, under->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(under, &move);
    for (int i = 0; i < 3; ++i) platform::pump(platform::PumpWait::kNoWait);
  };
  const QRect view = zoom.geometry();
  // Three pixels in from the right edge is still inside the cells, close to where the vertical bar
  // begins.
  const QPoint lastCell(view.right() - 3, view.center().y());
  struct Row {
    QPoint at;
    int hint;
    const char* where;
  };
  // The order is part of the test: the same cell comes again after the vertical bar, so the hint
  // must change back on return and not just on leaving.
  for (Row r : {Row{lastCell, kHintDrawHere, "a cell"},
                Row{QPoint(view.right() + 8, view.center().y()), kHintOutsideImage, "the vertical bar"},
                Row{lastCell, kHintDrawHere, "the same cell again"},
                Row{QPoint(view.center().x(), view.bottom() + 8), kHintOutsideImage, "the horizontal bar"},
                Row{QPoint(view.right() + 8, view.bottom() + 8), kHintOutsideImage, "the corner between the bars"},
                Row{QPoint(2, view.center().y()), kHintStart, "the window beside the view"}}) {
    moveTo(r.at);
    EXPECT_EQ(window_->ItemText(kFieldHint).view(), T(r.hint).view()) << r.where;
  }
}

TEST_F(CommandTest, ReplacingAFileIsAskedFirst) {
  // An empty name and a file that does not exist both count as agreed without a question, so no
  // dialog may have opened so far.
  EXPECT_TRUE(ConfirmReplaceFile(ByteString()));
  EXPECT_TRUE(ConfirmReplaceFile(DosName(folder_ + "/none.lgw")));
  EXPECT_TRUE(dialogs_.empty());
  const std::string there = folder_ + "/there.lgw";
  // Opening for writing and closing at once leaves an empty file; its existence is enough to bring
  // the question.
  std::fclose(std::fopen(there.c_str(), "w"));
  EXPECT_FALSE(ConfirmReplaceFile(DosName(there))) << "the question is not answered Yes";
  EXPECT_EQ(dialogs_.size(), 1u);
}

TEST_F(Commands, ColourCellsChooseTheSlots) {
  // A click on the cell bar's blue cell chooses it for the left slot.
  ToolBar& cells = *window_->Bars().cells;
  const QRect first = cells.ItemRect(101);  // cell 0; cell 1 follows after a gap of 2
  // The centre of cell 1 is reached from cell 0's right edge: across the gap and then half a cell,
  // both cells being equally wide.
  const QPoint at(first.right() + 2 + first.width() / 2, first.center().y());
  QMouseEvent press(QEvent::MouseButtonPress, at, cells.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, cells.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&cells, &press);
  QApplication::sendEvent(&cells, &release);
  for (int i = 0; i < 3; ++i) platform::pump(platform::PumpWait::kNoWait);
  EXPECT_EQ(session_.colours.left.index, 1);
  window_->Command(kPaintSwapSlots);
  EXPECT_EQ(session_.colours.right.index, 1);
  // The right slot held -1 before the swap, and that is what the left slot now has.
  EXPECT_EQ(session_.colours.left.index, -1);
}

TEST_F(Commands, CtrlAndAClickOnAColourCellMixesItsColour) {
  // The extended cells: cell 16, the first of the third row, is the palette's next entry.
  session_.colours.ResetPalette();
  ToolBar& cells = *window_->Bars().cells;
  LayoutColorCells(cells, true, 334);
  std::vector<std::string> shown;
  // This takes the place of the fixture's driver, so dialogs are noted in shown and not in
  // dialogs_, and the queued answers are not used.
  EditorDialog::SetDriver([&](EditorDialog& d) {
    shown.push_back(d.TemplateName());
    d.SetItemText(kIdColourField, ByteString::Ascii("12 34 56"));
    d.Press(kIdOk);
  });
  const QPoint at(13, 44);
  // The plain click must come first, while the cell is still empty; the click with Ctrl then fills
  // it, and the count goes from 16 to 17.
  for (Qt::KeyboardModifier held : {Qt::NoModifier, Qt::ControlModifier}) {
    QMouseEvent press(QEvent::MouseButtonPress, at, cells.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, held);
    QMouseEvent release(QEvent::MouseButtonRelease, at, cells.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, held);
    QApplication::sendEvent(&cells, &press);
    QApplication::sendEvent(&cells, &release);
    for (int i = 0; i < 3; ++i) platform::pump(platform::PumpWait::kNoWait);
    // Without Ctrl the empty cell chooses nothing; with it the new colour is chosen too.
    EXPECT_EQ(shown.size(), held == Qt::NoModifier ? 0u : 1u);
    EXPECT_EQ(session_.colours.palette.count, held == Qt::NoModifier ? 16 : 17);
    // Both sides are truth values: the left slot holds 16 exactly when Ctrl was held.
    EXPECT_EQ(session_.colours.left.index == 16, held == Qt::ControlModifier);
  }
  EXPECT_EQ(session_.colours.palette.entries[16], (PaletteEntry{12, 34, 56, 0}));
  session_.colours.ResetPalette();
}

TEST_F(Commands, ThePaletteWindowShowsTheColourUnderTheCursor) {
  // The phase's first row is red, black, white, white; its last pixel is made transparent.
  session_.document.work.mask = Bitmap::MakeMono(4, 3);
  // A set mask bit makes the pixel transparent; (3, 2) is the 'b' in the bottom right corner.
  SetMaskBitAt(*session_.document.work.mask, 3, 2, true);
  window_->RefreshViews(true);
  window_->Command(kPaintPaletteWindow);
  ASSERT_TRUE(PaletteWindowOpen());
  ZoomedView& zoom = *window_->Zoom();
  // One phase pixel covers u view pixels each way, so adding u / 2 below aims at the middle of a
  // cell, or at the pixel itself when u is 1.
  const int u = session_.settings.zoom ? session_.settings.gridSize : 1;
  struct Row {
    int x, y;
    const char* info;
  };
  // The transparent pixel comes right after the black one, so "0 0 0" there means that the text
  // was kept; the white pixel after it shows that the text still follows the pointer.
  for (Row r : {Row{0, 0, "255 0 0"}, Row{1, 0, "0 0 0"}, Row{3, 2, "0 0 0"}, Row{2, 0, "255 255 255"}}) {
    const QPoint at(r.x * u + u / 2, r.y * u + u / 2);
    QMouseEvent move(QEvent::MouseMove, at, zoom.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&zoom, &move);
    EXPECT_EQ(PaletteInfoText().view(), r.info) << r.x << "," << r.y << " (a transparent pixel changes nothing)";
  }
  window_->Command(kPaintPaletteWindow);
  EXPECT_FALSE(PaletteWindowOpen());
}

// The colour a slot's item of the colour-slot bar shows, as drawn.
QRgb SlotShown(ToolBar& slotBar, int item) {
  // The backing picture is brought up to date first, or the pixel could be from before the last
  // change.
  slotBar.UpdateNow();
  // Item places are in unscaled units and the backing is in scaled pixels, hence the
  // multiplication. The alpha is forced to full because qRgb gives full alpha too.
  return slotBar.Backing().pixel(slotBar.ItemRect(item).center() * slotBar.Scale()) | 0xFF000000u;
}

TEST_F(Commands, AColourPickedInThePaletteWindowShowsInItsSlot) {
  session_.colours.ResetPalette();
  window_->Command(kPaintPaletteWindow);
  ASSERT_TRUE(PaletteWindowOpen());
  ToolBar& slotBar = *window_->Bars().colourSlots;
  // A colour added with Ctrl and a click on the first empty cell, then picked with a left click.
  EditorDialog::SetDriver([](EditorDialog& d) {
    d.SetItemText(kIdColourField, ByteString::Ascii("12 34 56"));
    d.Press(kIdOk);
  });
  // The second argument stands for the right button and the third for Ctrl, so this click adds a
  // colour and the next one picks it for the left slot.
  ClickPaletteCell(16, false, true);
  ASSERT_EQ(session_.colours.palette.count, 17);
  ClickPaletteCell(16, false, false);
  EXPECT_EQ(session_.colours.left.colour, Rgb(12, 34, 56));
  EXPECT_EQ(SlotShown(slotBar, kPaintLeftSlot), qRgb(12, 34, 56));
  // An entry beyond the colour-cell bar's page, picked with a right click.
  LogicalPalette wide = session_.colours.palette;
  // Entry i becomes (i, 2i, 3i), so entry 40 is (40, 80, 120) and each part fits in a byte.
  // Entries up to 16 are kept, among them the one the left slot shows.
  for (int i = 17; i <= 40; ++i) wide.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i), 0};
  wide.count = 41;
  ChangePalette(session_, wide);
  // The page is put at the first one, so that the check at the end can tell whether picking entry
  // 40 turned the page.
  session_.colours.palettePage = 0;
  ClickPaletteCell(40, true, false);
  EXPECT_EQ(session_.colours.right.colour, Rgb(40, 80, 120));
  EXPECT_EQ(SlotShown(slotBar, kPaintRightSlot), qRgb(40, 80, 120));
  EXPECT_EQ(SlotShown(slotBar, kPaintLeftSlot), qRgb(12, 34, 56)) << "the left slot kept its colour through the change";
  EXPECT_EQ(session_.colours.palettePage, 0);
  window_->Command(kPaintPaletteWindow);
  session_.colours.ResetPalette();
}

// A command runs on a session alone, without a window: the face the commands ask asks
// nothing, and the session is all that changes.
TEST(SessionCommands, RunWithoutAWindow) {
  // This test uses no fixture, so it loads the texts itself.
  LoadStringTables();
  PaintSession session;
  ImageDocument& doc = session.document;
  CommandWindow none;
  doc.NewImage(4, 3);
  SetPhase(doc.work, {"r#..", "#...", "...b"});
  const Grid before = Rows(doc.work);
  EXPECT_TRUE(RunCommand(session, none, kPaintRotateLeft));
  EXPECT_EQ(Rows(doc.work), (Grid{"..b", "...", "#..", "r#."}));
  EXPECT_TRUE(RunCommand(session, none, kPaintUndo));
  EXPECT_EQ(Rows(doc.work), before);
  // A tool is chosen; a phase command goes back to the pen first.
  EXPECT_TRUE(RunCommand(session, none, kPaintEllipseTool));
  EXPECT_EQ(session.tools.Tool(), kToolEllipse);
  EXPECT_TRUE(RunCommand(session, none, kPaintInsertPhaseAfter));
  EXPECT_EQ(session.tools.Tool(), kToolPen);
  EXPECT_EQ(doc.image.count, 2);
  // Phases are counted from 1: the new one goes in behind the first and becomes the current one.
  EXPECT_EQ(doc.current, 2);
  EXPECT_TRUE(RunCommand(session, none, kPaintPenWidth3));
  EXPECT_EQ(session.tools.PenWidth(), 3);
  EXPECT_TRUE(RunCommand(session, none, kPaintSwapSlots));
  EXPECT_FALSE(RunCommand(session, none, 999)) << "no command of that number";
}

// The table holds each command once, each key once, a menu text for every menu item, and
// every bar item inside its bar; the menus and the bars are made of its rows alone.
TEST(CommandTable, EveryCommandAndKeyOnceAndEveryItemInItsPlace) {
  std::set<int> numbers;
  std::set<std::tuple<int, bool, bool, bool>> keys;
  for (const CommandRow& row : CommandRows()) {
    // insert reports false in second when the number was in the set already, which is how a
    // repeated command is found.
    EXPECT_TRUE(numbers.insert(row.command).second) << row.command << " twice";
    EXPECT_NE(row.handler, nullptr) << row.command;
    // Addresses are compared, so FindCommand has to return the row of the table itself and not a
    // copy.
    EXPECT_EQ(FindCommand(row.command), &row);
    if (row.menu.popup != Popup::kNone) {
      EXPECT_GT(row.menu.text, 0) << row.command;
    }
    for (const Accelerator& a : row.keys) {
      // A virtual key of 0 marks an unused place in the row's list of keys.
      if (a.virtualKey == 0) continue;
      // The modifiers are part of the key, so the same key with and without Ctrl counts as two.
      EXPECT_TRUE(keys.insert({a.virtualKey, a.shift, a.control, a.alt}).second) << row.command << ": a key twice";
    }
    if (row.bar.bar != Bar::kNone) {
      EXPECT_GT(row.bar.x, 0) << row.command;
      EXPECT_GT(row.bar.y, 0) << row.command << ": an item's place is its corner on the bar";
    }
  }
  size_t items = 0;
  for (const MenuPopup& popup : MainMenu()) {
    EXPECT_FALSE(popup.items.empty());
    // Entries whose text is 0 are left out, since no command row stands behind them in the count
    // below.
    for (const MenuEntry& e : popup.items) items += e.text != 0;
  }
  EXPECT_EQ(items, static_cast<size_t>(std::count_if(CommandRows().begin(), CommandRows().end(),
                                                      [](const CommandRow& r) { return r.menu.popup != Popup::kNone; })));
}

// Mouse tracking of a bar alone.
class Bar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_support::StartQtOnce(); }
  void SetUp() override {
    // The numbers before a picture's name are the gaps from the item before it, across and down,
    // and a push button's second number is the command for the right button, 0 for none.
    bar_.PlaceToolbar(0, 0, 200, 40);
    bar_.AddPushButton(kPaintRotateLeft, 0, 3, 3, "rotl");
    bar_.AddPushButton(kPaintRotateRight, kPaintTurnByAngle, 0, 0, "rotr");
    bar_.AddToggle(kPaintPenTool, 0, 5, 0, "pen1", "pen2");
    bar_.AddToggle(kPaintFillTool, 0, 0, 0, "fill1", "fill2");
    bar_.AddField(kFieldShapeSize, -1, 5, 0, 30, 12, false);
    bar_.onCommand = [this](int c) { posted_.push_back(c); };
  }
  // A null offAt means a release where the press was. QPoint(0, 0) is null as well, so that point
  // cannot be given as a place to release.
  void Click(int command, Qt::MouseButton button, QPoint offAt = QPoint()) {
    const QPoint at = bar_.ItemRect(command).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar_.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&bar_, &press);
    const QPoint end = offAt.isNull() ? at : offAt;
    // The move is sent with the button held, so the bar sees the pointer leave the item before the
    // release comes.
    QMouseEvent move(QEvent::MouseMove, end, bar_.mapToGlobal(end), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(&bar_, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, bar_.mapToGlobal(end), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar_, &release);
  }
  ColourModel colours_;
  // The bar is built with a reference to colours_, so colours_ must stay declared before it:
  // members are built in this order and destroyed in the reverse one.
  ToolBar bar_{nullptr, colours_};
  std::vector<int> posted_;
};

TEST_F(Bar, ClicksPostCommandsAsTheButtonsKindSays) {
  Click(kPaintRotateLeft, Qt::LeftButton);
  Click(kPaintRotateLeft, Qt::LeftButton, QPoint(190, 35));  // released off the button: nothing
  Click(kPaintRotateLeft, Qt::RightButton);                  // no alternative: nothing
  Click(kPaintRotateRight, Qt::RightButton);                 // the alternative
  Click(kPaintFillTool, Qt::LeftButton, QPoint(190, 35));    // a toggle posts wherever it is released
  Click(kFieldShapeSize, Qt::LeftButton);                    // a field of -1 never posts
  // Of the six clicks three post: the first, the right click with an alternative and the toggle
  // released elsewhere.
  EXPECT_EQ(posted_, (std::vector<int>{kPaintRotateLeft, kPaintTurnByAngle, kPaintFillTool}));
  EXPECT_FALSE(bar_.ItemPressed(kPaintRotateLeft));
  EXPECT_TRUE(bar_.ItemPressed(kPaintFillTool));
  Click(kPaintPenTool, Qt::LeftButton);
  EXPECT_TRUE(bar_.ItemPressed(kPaintPenTool));
  // The toggles share one choice, so pressing the pen releases the fill.
  EXPECT_FALSE(bar_.ItemPressed(kPaintFillTool));
  Click(kPaintFillTool, Qt::RightButton);  // a right click never changes a toggle
  EXPECT_TRUE(bar_.ItemPressed(kPaintPenTool));
  bar_.EnableItem(kPaintRotateLeft, false);
  Click(kPaintRotateLeft, Qt::LeftButton);
  // The click on the pen made it four; the right click on the toggle and the click on the disabled
  // button added nothing.
  EXPECT_EQ(posted_.size(), 4u);
}

TEST(ToolPictures, EveryButtonHasAPictureAtEachScale) {
  const char* const names[] = {
      "help", "save", "open", "rect1", "rect2", "cut", "copy", "paste", "undo", "left", "right", "cont",
      "insb", "insa", "delete", "quit", "pen1", "pen2", "fill1", "fill2", "text", "line1", "line2", "square1",
      "square2", "fsquare1", "fsquare2", "ellipse1", "ellipse2", "fellipse1", "fellipse2", "anim", "photo",
      "stretch", "minsize", "flipv", "fliph", "rotl", "rotr", "rot", "sink", "buttonu", "buttond", "change",
      "palette", "pixel1", "pixel1p", "pixel2", "pixel2p", "pixel3", "pixel3p", "pixel4", "pixel4p", "pixel5",
      "pixel5p", "palup", "paldn"};
  for (const char* name : names)
    for (int scale : {1, 2}) {
      const QImage picture = ToolPicture(name, scale);
      EXPECT_EQ(picture.devicePixelRatio(), scale) << name;
      // The corner pixel is taken as the ground, and each pixel that differs from it counts as
      // drawn.
      const QRgb ground = picture.pixel(0, 0);
      int drawn = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != ground;
      // The limit grows with the area: more than 8 drawn pixels at scale 1 and more than 32 at
      // scale 2.
      EXPECT_GT(drawn, 8 * scale * scale) << name << " at " << scale;
    }
  // QImage's size is in device pixels, so 44 x 40 at scale 2 is a picture of 22 x 20 units.
  EXPECT_EQ(ToolPicture("pen1", 2).size(), QSize(44, 40));
  EXPECT_NE(ToolPicture("pen1", 1), ToolPicture("pen2", 1)) << "a toggle's pressed picture differs";
}

TEST_F(SessionCommand, PastingAPictureLargerThan255IsCut) {
  QImage wide(300, 10, QImage::Format_RGB32);
  wide.fill(Qt::red);
  ASSERT_TRUE(SetClipboardPicture(wide));
  Run(kPaintPaste);
  // The driver cancels this dialog, and the paste goes on all the same with the width cut from 300
  // to 255.
  EXPECT_EQ(dialogs_.size(), 1u) << "P26 is shown";
  EXPECT_EQ(session_.tools.Tool(), kToolSelection);
  EXPECT_EQ(session_.tools.Selection().Width(), 255);
  EXPECT_EQ(session_.tools.Selection().Height(), 10);
  Run(kPaintPenTool);
  // Choosing the pen commits the selection, and the phase keeps its 4 x 3 pixels: of the 255 red
  // columns four fall on it.
  EXPECT_EQ(Phase()[0], "rrrr");
}

TEST_F(Bar, AFieldsTextReplacesItsProgressBar) {
  bar_.ShowProgress(441, 20);
  bar_.UpdateNow();
  // The point is just inside the field's left end, where the bar's filled part is drawn, so its
  // colour tells progress from the plain field.
  const QPoint inside = bar_.ItemRect(441).topLeft() + QPoint(3, 3);
  EXPECT_EQ(bar_.Backing().pixel(inside * bar_.Scale()), 0xFF808080u);
  bar_.SetItemText(441, ByteString::Ascii("1"));
  bar_.UpdateNow();
  EXPECT_EQ(bar_.Backing().pixel(inside * bar_.Scale()), 0xFFC0C0C0u);
}

TEST_F(Bar, ItemsGoInRows) {
  EXPECT_EQ(bar_.ItemRect(242), QRect(QPoint(3, 3), QPoint(28, 26)));
  // With a gap of 0 an item begins on the last pixel of the one before, 28, so neighbours share an
  // edge. The gap of 5 then puts the next at 53 + 5 = 58.
  EXPECT_EQ(bar_.ItemRect(243).left(), 28);
  EXPECT_EQ(bar_.ItemRect(462).left(), 58);
  // The field was added as 30 x 12 and takes 33 x 15 pixels, since both corners of this QRect
  // belong to it.
  EXPECT_EQ(bar_.ItemRect(441), QRect(QPoint(113, 3), QPoint(145, 17)));
}

TEST(MainBar, TheLinkedEditorsReturnButtonLiesWholeOnTheBar) {
  test_support::StartQtOnce();
  ColourModel colours;
  ToolBar bar(nullptr, colours);
  FillMainBar(bar, true);
  const QRect quit = bar.ItemRect(kPaintSaveAndReturn);
  EXPECT_GT(quit.left(), bar.ItemRect(kPaintDeletePhase).right());
  // right() is the button's last pixel and width() - 1 the bar's, so strictly less leaves the
  // frame uncovered.
  EXPECT_LT(quit.right(), bar.width() - 1) << "the bar's frame is its last pixel";
}

}  // namespace
}  // namespace tav::paint
