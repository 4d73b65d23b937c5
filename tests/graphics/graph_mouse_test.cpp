// The mouse in the graphics window: the queue of left-button events for `readkey`, a
// Shift + right-button drag that moves a turtle and draws with its pen when dropped,
// panning with Ctrl, the popup menu and its turtle commands (the pen switched, a turtle
// picked and moved), and the last mouse point that `mouse` and `touched` read.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <string>
// The click queue's field `slots` is no Qt keyword here.
#undef slots

#include "core/codes/error_numbers.h"
#include "core/names/click_input.h"
#include "core/primitives/logo_options.h"
#include "core/services/run_state.h"
#include "core/services/turtle_chooser_services.h"
#include "core/services/turtle_selection.h"
#include "core/texts/numbered_texts.h"
#include "frame/main_window_neighbours.h"
#include "graphics/graph_mouse.h"
#include "graphics/graph_popup_menu.h"
#include "graphics/graph_window_view.h"
#include "graphics/mouse_cursors.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_making.h"
#include "graphics/turtle_record.h"
#include "platform/clipboard_data.h"
#include "platform/text_codec.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

// Sends mouse events to the graphics view and checks what they leave behind: queued clicks, turtle
// positions, ink on the paper, the popup menu and the cursor. Points are given in turtle
// coordinates and turned into view pixels by AreaX and AreaY; a Pump after the events lets pending
// work finish before results are read. The tests share MouseClickQueue, GraphMouse, the run state
// and LogoOptions.rightClicks. SetUp therefore empties the queue and declares the program idle,
// without which the right button would do nothing, and TearDown puts the run state and the option
// back.
class GraphMouseTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ClearMouseEvents();
    NoteRunState(kRunIdle);
  }
  void TearDown() override {
    NoteRunState(kRunStarting);
    LogoOptions.rightClicks = 1;
    GraphicsTest::TearDown();
  }
  QWidget* View() { return Window().View(); }
  // Gives each waiting event's kind as one digit, oldest slot first, so a press followed by a
  // release reads "02".
  static std::string Queue() {
    std::string s;
    for (int i = 0; i < MouseClickQueue.count; ++i) s += static_cast<char>('0' + MouseClickQueue.slots[i].kind);
    return s;
  }
  // Counts the pixels that are not white, with both edges included. It reads the paper and not the
  // window, so a turtle standing there adds nothing.
  int Inked(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += PaperPixel(x, y) != kWhite;
    return n;
  }
};

TEST_F(GraphMouseTest, EventsMergeSoThatALateReaderSeesTheLastClick) {
  // Kinds: 0 pressed, 1 moved, 2 released, 3 a box changed.
  const struct {
    // The events are fed in from left to right, and the queue is what must be left unread. In
    // "012" the release takes the place of the move, in "0111" repeated moves stay one, and in
    // "0121" a move after the release adds nothing.
    const char* events;
    const char* queue;
  } cases[] = {
      {"0", "0"},        {"012", "02"},    {"0202", "2"},    {"02012", "2"},  {"0121", "02"},
      {"0111", "01"},    {"011", "01"},    {"23", "23"},     {"21", "2"},     {"22", "2"},
      {"03", "03"},      {"013", "03"},    {"0212", "02"},    {"32", "32"},    {"332", "32"},
      {"302", "02"},     {"020", "20"},    {"0203", "20"},   {"2003", "20"},  {"0233", "33"},
  };
  for (const auto& c : cases) {
    ClearMouseEvents();
    // Every event has the same point, so only the order of kinds can decide the merging.
    for (const char* k = c.events; *k; ++k) RecordMouseEvent(static_cast<uint8_t>(*k - '0'), 1, 2);
    EXPECT_EQ(Queue(), c.queue) << c.events;
  }
}

TEST_F(GraphMouseTest, AClickIsQueuedForTheReaderAndNotesTheMousePoint) {
  Make("a", 50, 20);
  QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(AreaX(50), AreaY(20)));
  QTest::mouseMove(View(), QPoint(AreaX(60), AreaY(20)));
  QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(AreaX(70), AreaY(10)));
  // This move still becomes the last mouse point, which is why `mouse` gives 80 10 below and not
  // the release's 70 10.
  QTest::mouseMove(View(), QPoint(AreaX(80), AreaY(10)));  // after the release: not queued
  Pump();
  ASSERT_EQ(Queue(), "02");
  // Each slot keeps the point of its own event: the press at 50, 20 and the release at 70, 10. The
  // move to 60 between them was merged away.
  EXPECT_EQ(MouseClickQueue.slots[0].x, AreaX(50));
  EXPECT_EQ(MouseClickQueue.slots[1].y, AreaY(10));
  EXPECT_EQ(Report("key?"), "true");
  EXPECT_EQ(Report("mouse"), "80 10");
  // The pointer is 30 to the right of the turtle and 10 below it, too far to touch it; the next
  // move brings it within 2 each way.
  EXPECT_EQ(Report("touched"), "");
  QTest::mouseMove(View(), QPoint(AreaX(52), AreaY(18)));
  Pump();
  EXPECT_EQ(Report("touched"), "a");
  EXPECT_EQ(Report("readkey"), "0");  // the press, then the release
  // A release, kind 2 in the queue, is read as -2. Each `readkey` takes one event, so two of them
  // empty the queue.
  EXPECT_EQ(Report("readkey"), "-2");
  EXPECT_EQ(Queue(), "");
}

TEST_F(GraphMouseTest, ShiftRightDragMovesTheTurtleAndDrawsOneLineWhenDropped) {
  Make("a", 0, 0);
  // The grip is a little off the turtle's centre. The drag must keep that offset: moving by 40 has
  // to put the turtle at 40, not at 43.
  const QPoint start(AreaX(0) + 3, AreaY(0) + 2);
  QTest::mousePress(View(), Qt::RightButton, Qt::ShiftModifier, start);
  Pump();
  ASSERT_TRUE(GraphMouse.dragging);
  // Built by hand because the event must carry the held right button and Shift, which
  // QTest::mouseMove has no parameters for.
  QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(40, -30)), View()->mapToGlobal(QPointF(start + QPoint(40, -30))),
                   Qt::NoButton, Qt::RightButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(View(), &move);
  Pump();
  Value a = FindTurtle(ByteString("a"));
  EXPECT_EQ(TurtleX(a), 40);
  // View pixels count downwards and turtle coordinates upwards, so a move of -30 pixels gives a y
  // of 30.
  EXPECT_EQ(TurtleY(a), 30);
  // The box lies round the middle of the way from 0, 0 to 40, 30, so a line drawn during the move
  // would cross it.
  EXPECT_EQ(Inked(AreaX(0) + 14, AreaY(30) + 14, AreaX(40) - 14, AreaY(0) - 14), 0);  // lifted while moving
  QTest::mouseRelease(View(), Qt::RightButton, Qt::ShiftModifier, start + QPoint(80, 0));
  Pump();
  a = FindTurtle(ByteString("a"));
  EXPECT_EQ(TurtleX(a), 80);
  EXPECT_EQ(TurtleY(a), 0);
  EXPECT_FALSE(GraphMouse.dragging);
  // The strip is 41 pixels wide and 3 high around y = 0, so a single line fills it well past 30,
  // wherever rounding puts its row.
  EXPECT_GT(Inked(AreaX(20), AreaY(0) - 1, AreaX(60), AreaY(0) + 1), 30);  // the line from the start
  EXPECT_EQ(Queue(), "");  // the right button queues nothing

  // Nothing on empty paper, nothing while a program runs or with right clicks off.
  QTest::mousePress(View(), Qt::RightButton, Qt::ShiftModifier, QPoint(AreaX(-200), AreaY(-100)));
  Pump();
  EXPECT_FALSE(GraphMouse.dragging);
  // The button is let go after each refused press, so that the next one starts from a clean state.
  QTest::mouseRelease(View(), Qt::RightButton, Qt::ShiftModifier, QPoint(AreaX(-200), AreaY(-100)));
  NoteRunState(kRunRunning);
  QTest::mousePress(View(), Qt::RightButton, Qt::ShiftModifier, QPoint(AreaX(80), AreaY(0)));
  Pump();
  EXPECT_FALSE(GraphMouse.dragging);
  QTest::mouseRelease(View(), Qt::RightButton, Qt::ShiftModifier, QPoint(AreaX(80), AreaY(0)));
  NoteRunState(kRunIdle);
  // TearDown sets this option back to 1 for the tests that follow.
  LogoOptions.rightClicks = 0;
  QTest::mousePress(View(), Qt::RightButton, Qt::ShiftModifier, QPoint(AreaX(80), AreaY(0)));
  Pump();
  EXPECT_FALSE(GraphMouse.dragging);
}

// The item of the command in a menu's items, or null.
const MenuItem* ItemOf(const Menu& menu, uint16_t command) {
  // The result points into the menu's own items, so it may be used only while that menu lives and
  // is unchanged.
  for (const MenuItem& item : menu.items)
    if (!item.IsSeparator() && item.command == command) return &item;
  return nullptr;
}

// The popup menu open over the view, or null.
QMenu* OpenMenu(QWidget* view) {
  // A closed menu can still be a child of the view, so the name alone is not enough and visibility
  // decides.
  for (QMenu* menu : view->findChildren<QMenu*>(QStringLiteral("GraphPopupMenu")))
    if (menu->isVisible()) return menu;
  return nullptr;
}

// A missing item counts as not enabled, so the expectation `false` covers both an absent item and
// a grayed one.
bool Enabled(const MenuItem* item) { return item != nullptr && (item->flags & (kMenuGrayed | kMenuDisabled)) == 0; }

TEST_F(GraphMouseTest, ThePopupMenusItemsFollowTheMoment) {
  const ByteString penUpText = ProgramTexts().Text(39), penDownText = ProgramTexts().Text(38);
  const struct {
    GraphMenuMoment moment;
    const ByteString* penText;  // null: no pen item
    // The one layout command the menu must offer; the other one must be absent.
    uint16_t layoutCommand;
    bool paste, save;
  } cases[] = {
      {{true, false, false, false, true}, &penUpText, kCommandGraphicsLayout, false, true},
      {{true, true, true, true, false}, &penDownText, kCommandSplitLayout, true, false},
      {{false, false, false, true, true}, nullptr, kCommandGraphicsLayout, true, true},
      {{false, false, true, false, false}, nullptr, kCommandSplitLayout, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "over turtle " << c.moment.overTurtle << ", layout " << c.layoutCommand);
    std::optional<Menu> menu = GraphMenuItems(c.moment);
    ASSERT_TRUE(menu);
    const MenuItem* pen = ItemOf(*menu, kCommandTurtlePen);
    EXPECT_EQ(pen != nullptr, c.penText != nullptr);
    if (pen != nullptr) {
      EXPECT_EQ(pen->text, *c.penText);
    }
    // Checked in one direction only: over a turtle the move item must be there, and without a
    // turtle nothing is asked of it.
    EXPECT_TRUE(ItemOf(*menu, kCommandMoveTurtle) != nullptr || !c.moment.overTurtle);
    const MenuItem* layout = ItemOf(*menu, c.layoutCommand);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(ItemOf(*menu, c.layoutCommand == kCommandSplitLayout ? kCommandGraphicsLayout : kCommandSplitLayout),
              nullptr);
    if (c.layoutCommand == kCommandGraphicsLayout) {
      EXPECT_EQ(layout->text, ProgramTexts().Text(40));
    }
    EXPECT_EQ(Enabled(ItemOf(*menu, kCommandPasteDrawing)), c.paste);
    // The turtle's menu has no drawing-file saving.
    if (!c.moment.overTurtle) {
      EXPECT_EQ(Enabled(ItemOf(*menu, kCommandSaveDrawing)), c.save);
    }
  }
}

TEST_F(GraphMouseTest, TheRightButtonOpensThePopupMenuOfTheTurtleUnderIt) {
  // An empty image leaves no picture to paste, which the disabled last item below depends on.
  SetClipboardPicture(QImage());
  Make("a", 40, 0);
  QTest::mousePress(View(), Qt::RightButton, {}, QPoint(AreaX(40), AreaY(0)));
  Pump();
  QMenu* menu = OpenMenu(View());
  ASSERT_NE(menu, nullptr);
  // Commands are collected in menu order without the separators, so the comparison fixes both the
  // choice of items and their order.
  std::vector<int> commands;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) commands.push_back(action->data().toInt());
  EXPECT_EQ(commands, (std::vector<int>{350, 351, 352, 302, 214, 215}));
  EXPECT_FALSE(menu->actions().last()->isEnabled()) << "no picture on the clipboard to paste";
  // The pressed turtle's name has to outlive the menu: the pen command further down runs after the
  // menu has closed and still acts on this turtle.
  EXPECT_EQ(GraphMouse.pressed, ByteString("a"));
  menu->close();
  QTest::mouseRelease(View(), Qt::RightButton, {}, QPoint(AreaX(40), AreaY(0)));
  Pump();

  // The main window hands the pen command back: up, then down again.
  Neighbours().switchPressedTurtlePen();
  EXPECT_EQ(GetU8(FindTurtle(ByteString("a")), turtle::kPen), kPenUp);
  Neighbours().switchPressedTurtlePen();
  EXPECT_EQ(GetU8(FindTurtle(ByteString("a")), turtle::kPen), kPenDown);

  // On empty paper the drawing area's menu, and no pressed turtle; nothing while a program
  // runs.
  QTest::mousePress(View(), Qt::RightButton, {}, QPoint(AreaX(-200), AreaY(-100)));
  Pump();
  EXPECT_TRUE(GraphMouse.pressed.empty());
  menu = OpenMenu(View());
  ASSERT_NE(menu, nullptr);
  // A default moment has no turtle under the pointer, so its first item is the one expected on
  // empty paper.
  EXPECT_EQ(menu->actions().first()->text(), ToQString(GraphMenuItems({})->items.front().text));
  menu->close();
  QTest::mouseRelease(View(), Qt::RightButton, {}, QPoint(AreaX(-200), AreaY(-100)));
  Pump();
  Neighbours().switchPressedTurtlePen();  // nobody pressed: nothing
  EXPECT_EQ(GetU8(FindTurtle(ByteString("a")), turtle::kPen), kPenDown);
  NoteRunState(kRunRunning);
  QTest::mousePress(View(), Qt::RightButton, {}, QPoint(AreaX(40), AreaY(0)));
  Pump();
  EXPECT_EQ(OpenMenu(View()), nullptr);
  QTest::mouseRelease(View(), Qt::RightButton, {}, QPoint(AreaX(40), AreaY(0)));
}

TEST_F(GraphMouseTest, MoveTurtlePicksWithTheNextPressAndDrawsWhenDropped) {
  Make("a", 0, 0);
  // This only arms the picking; no turtle is chosen until the next press, which turns `picking`
  // into `dragging`.
  Neighbours().beginMoveTurtle();
  EXPECT_TRUE(GraphMouse.picking);
  EXPECT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
  // The press picks the turtle; it follows the left button and draws when dropped.
  const QPoint start(AreaX(0) + 2, AreaY(0) + 1);
  QTest::mousePress(View(), Qt::LeftButton, {}, start);
  Pump();
  EXPECT_TRUE(GraphMouse.dragging);
  EXPECT_FALSE(GraphMouse.picking);
  // Here the left button is the one held, so the event names it and no modifier.
  QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(30, 0)), View()->mapToGlobal(QPointF(start + QPoint(30, 0))),
                   Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(View(), &move);
  Pump();
  EXPECT_EQ(TurtleX(FindTurtle(ByteString("a"))), 30);
  QTest::mouseRelease(View(), Qt::LeftButton, {}, start + QPoint(60, 0));
  Pump();
  // The drop is measured from the press point, so the offset of 2 is not added: 60 and not 62.
  EXPECT_EQ(TurtleX(FindTurtle(ByteString("a"))), 60);
  EXPECT_FALSE(GraphMouse.dragging);
  // The strip covers 21 columns of the line from 0 to 60, away from both ends, so more than 15
  // inked pixels show that it was drawn.
  EXPECT_GT(Inked(AreaX(20), AreaY(0) - 1, AreaX(40), AreaY(0) + 1), 15);
  EXPECT_EQ(Queue(), "") << "the picking press is no click for the reader";

  // A press on empty paper gives up, and the next press is an ordinary click.
  Neighbours().beginMoveTurtle();
  // Either button answers the picking. This right press finds no turtle, ends the picking and
  // opens no menu.
  QTest::mousePress(View(), Qt::RightButton, {}, QPoint(AreaX(-200), AreaY(-100)));
  QTest::mouseRelease(View(), Qt::RightButton, {}, QPoint(AreaX(-200), AreaY(-100)));
  Pump();
  EXPECT_FALSE(GraphMouse.picking);
  EXPECT_FALSE(GraphMouse.dragging);
  EXPECT_EQ(OpenMenu(View()), nullptr) << "the press was used up";
  QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(AreaX(-200), AreaY(-100)));
  Pump();
  EXPECT_EQ(Queue(), "02");
}

// The chooser callback captures nothing, so it leaves its result here for the test to read.
TurtleFacts gChosen;

TEST_F(GraphMouseTest, TheMenusFirstItemOpensTheChooserAtTheMenusPoint) {
  InstallTurtleChooserTurtles();
  InstallTurtleChooser([](int x, int y) { gChosen = TurtleFactsAt(x, y); });
  Make("a", 40, 0);
  // Opens and closes the menu at a point, then moves the pointer away to 5, 5. A command that used
  // the last mouse point instead of the menu's point would then find the wrong place.
  const auto menuAt = [&](QPoint p) {
    QTest::mousePress(View(), Qt::RightButton, {}, p);
    Pump();
    if (QMenu* menu = OpenMenu(View())) menu->close();
    QTest::mouseRelease(View(), Qt::RightButton, {}, p);
    QTest::mouseMove(View(), QPoint(5, 5));  // the menu's point stays
    Pump();
  };
  menuAt(QPoint(AreaX(40), AreaY(0)));
  Neighbours().editTurtleAtPoint();
  EXPECT_TRUE(gChosen.exists);
  EXPECT_EQ(gChosen.name, ByteString("a"));
  EXPECT_EQ(gChosen.x, 40);
  EXPECT_TRUE(gChosen.penDown && gChosen.shown);
  EXPECT_FALSE(gChosen.told);

  menuAt(QPoint(AreaX(-100), AreaY(50)));
  Neighbours().editTurtleAtPoint();
  EXPECT_FALSE(gChosen.exists);
  // Without a turtle the facts still carry the menu's point in turtle coordinates, ready for a new
  // turtle to be made there.
  EXPECT_EQ(gChosen.x, -100);
  EXPECT_EQ(gChosen.y, 50);
  // The facts are changed as a user of the chooser would change them, and a turtle is made from
  // the result.
  gChosen.name = ByteString("b");
  gChosen.heading = 45;
  gChosen.penDown = false;
  MakeTurtleFromFacts(gChosen, ByteString());
  EXPECT_EQ(Error(), 0);
  Value b = FindTurtle(ByteString("b"));
  ASSERT_TRUE(b);
  EXPECT_EQ(TurtleX(b), -100);
  EXPECT_EQ(TurtleHeading(b), 45);
  EXPECT_EQ(GetU8(b, turtle::kPen), kPenUp);
  // The new turtle's selection bit is among the told ones, so commands now reach it.
  EXPECT_NE(SelectionMask(b) & TellMask(), 0u) << "told";
  // Both hooks are taken out again, or later tests would still run this test's callback.
  InstallTurtleChooser(nullptr);
  InstallTurtleChooserTurtles(nullptr);
}

TEST_F(GraphMouseTest, CtrlRightDragPansTheOtherWayToThePointer) {
  // The area must be larger than the window, as there is otherwise no range to scroll in.
  ASSERT_TRUE(Window().SetAreaSize(1200, 900, false, true));
  Pump();
  ASSERT_GT(Window().RangeX(), 100);
  Window().ScrollTo(100, 100);
  const QPoint p(200, 200);
  QTest::mousePress(View(), Qt::RightButton, Qt::ControlModifier, p);
  QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(-30, -20)), View()->mapToGlobal(QPointF(p + QPoint(-30, -20))),
                   Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(View(), &move);
  QTest::mouseRelease(View(), Qt::RightButton, Qt::ControlModifier, p + QPoint(-30, -20));
  Pump();
  // The paper follows the pointer, so the scroll position runs against it: a move of -30, -20
  // takes 100, 100 to 130, 120. The release at the same point adds nothing.
  EXPECT_EQ(Window().ScrollX(), 130);
  EXPECT_EQ(Window().ScrollY(), 120);
  EXPECT_FALSE(GraphMouse.panning);
}

TEST_F(GraphMouseTest, TheCursorIsChosenByNumberOrFromAnImage) {
  Ok("[setmousecursor 3]");
  EXPECT_EQ(View()->cursor().shape(), Qt::IBeamCursor);
  // The direct call accepts 20 and treats it as 0, while the command further down refuses 16 with
  // an error.
  SetMouseCursorNumber(20);  // as 0: the window's own
  EXPECT_FALSE(View()->testAttribute(Qt::WA_SetCursor));
  Ok("[setmousecursor emptyimage]");
  EXPECT_EQ(View()->cursor().shape(), Qt::BlankCursor);
  RunRows({
      {"[setmousecursor 16]", "", kErrorOutOfRange},
      {"[setmousecursor [1 2]]", "", kErrorNeedsWord},
  });
  // The empty image counts as cursor 11, and neither refused command has changed it.
  EXPECT_EQ(MouseCursorNumber(), 11);
  // 12 to 15 are the program's own pictures; the pen points with its tip.
  for (int n : {12, 13, 14, 15}) {
    SetMouseCursorNumber(n);
    EXPECT_EQ(View()->cursor().shape(), Qt::BitmapCursor) << n;
    EXPECT_EQ(View()->cursor().pixmap().size(), QSize(32, 32)) << n;
  }
  // In a picture of 32 by 32 this is near the bottom left corner. It belongs to number 15, the
  // last one set by the loop.
  EXPECT_EQ(View()->cursor().hotSpot(), QPoint(1, 30));
  SetMouseCursorNumber(11);
  // The turtle's phases: the second while the left button is down.
  Ok("[setmousecursor getshape]");
  // -1 stands for a cursor made from an image, which has no number.
  EXPECT_EQ(MouseCursorNumber(), -1);
  EXPECT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
  // The key identifies the pixmap's contents, so a different key while the button is down shows
  // that another phase is in use.
  const qint64 normal = View()->cursor().pixmap().cacheKey();
  QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(10, 10));
  Pump();
  EXPECT_NE(View()->cursor().pixmap().cacheKey(), normal);
  QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(10, 10));
  Pump();
  Ok("[setmousecursor []]");
  EXPECT_EQ(MouseCursorNumber(), 0);
}

}  // namespace
}  // namespace tav::testing
