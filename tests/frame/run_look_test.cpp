/*
 * Checks that menus, accelerator table, speed bar, other windows and wait cursor follow the run
 * state. SetRunState drives most tests: running swaps the accelerator table at once and, after
 * about half a second of pumping, the menu, the enabled buttons and the visible windows; idle puts
 * them back without pumping. The fixture builds the main window, resets the options and enters the
 * idle state before each test. Neighbours(), LogoOptions and MainFrame outlive a test, so the
 * fixture puts back what the tests change in them. Further tests compare the speed buttons with
 * their bitmaps and check who holds the keyboard after a click.
 */
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "core/primitives/logo_options.h"
#include "core/services/message_poll.h"
#include "core/services/run_state.h"
#include "frame/main_accelerators.h"
#include "frame/main_window.h"
#include "frame/main_window_neighbours.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "frame/resource_bitmaps.h"
#include "frame/run_look.h"
#include "frame/speed_bar.h"
#include "frame/text_window.h"
#include "frame/wait_cursor.h"
#include "frame_fixture.h"
#include "platform/message_queue.h"
#include "platform/pump.h"

namespace tav::testing {
namespace {

// A top-level frame window of the main window, named by its window class.
class OwnedWindow : public LogoFrameWindow {
 public:
  // The object name carries the class name, and that name decides the window's fate in a run:
  // "LogoFileWindow" is hidden, "LogoMCIWindow" stays. Qt::Window keeps the widget a separate
  // top-level window although it has a parent, so it can be hidden while the main window stays.
  OwnedWindow(LogoWindow* parent, const char* className) : LogoFrameWindow(parent) {
    auto* widget = new QWidget(parent->Widget(), Qt::Window);
    widget->setObjectName(QString::fromLatin1(className));
    widget->resize(100, 80);
    SetTopWidget(widget);
    widget->show();
  }
};

class RunLookTest : public FrameTest {
 protected:
  void SetUp() override {
    // The copy is taken before the next line replaces a callback, so TearDown can put back the
    // table as it was.
    saved_ = Neighbours();
    // The callback holds this fixture's address, so it must be gone from the table before the
    // fixture is destroyed.
    Neighbours().showHistoryDialog = [this] { history_ = true; };
    FrameTest::SetUp();
    ResetLogoOptions();
    // Entering the idle state is what builds the main menu and sets the buttons, so each test
    // starts from a finished idle look.
    SetRunState(kRunIdle);
  }
  void TearDown() override {
    // The window goes first, while the test's callbacks are still in place; the saved ones return
    // afterwards.
    FrameTest::TearDown();
    Neighbours() = saved_;
    ResetLogoOptions();
    // A test that ended before a run used the flag up would otherwise make the next test's first
    // run hide nothing.
    MainFrame.SkipHideOnce = false;
  }

  // Tells the look by the menu alone: the running look shows noMenu. Buttons and windows are
  // checked separately.
  bool RunningLook() { return main_->MenuBar()->Shown() == &main_->Menus().noMenu; }
  // Turns the pump until the running look shows or `ms` pass; the time it took.
  qint64 AwaitRunningLook(int ms) {
    QElapsedTimer clock;
    clock.start();
    // No slot is connected. The timeouts are there to end the kWait pump about every 10 ms, so
    // that the loop gets to check its time limit even when nothing else happens.
    QTimer tick;  // wakes the blocking pump
    tick.start(10);
    while (!RunningLook() && clock.elapsed() < ms) platform::pump(platform::PumpWait::kWait);
    // A result of `ms` or more usually means that the look never came, so callers check
    // RunningLook() as well.
    return clock.elapsed();
  }
  // A set of command ids, so comparisons do not depend on the order of the buttons.
  std::set<int> EnabledButtons() {
    std::set<int> on;
    for (SpeedButton* b : main_->Speed()->Buttons())
      if (b->isEnabled()) on.insert(b->CommandId());
    return on;
  }
  // Keys go to the text window, as a user's typing would; pumping lets the messages a key causes
  // be handled before the test looks at the result.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(TextView(), static_cast<Qt::Key>(key), mods);
    Pump();
  }

  MainWindowNeighbours saved_;
  bool history_ = false;
};

// The commands of all twelve speed buttons. The idle expectations take kCmdStop out of a copy.
const std::set<int> kAllButtons = {kCmdHelpContents,   kCmdSaveProjectAs, kCmdOpenProject, kCmdMemoryWindow,
                                   kCmdGraphicsLayout, kCmdSplitLayout,   kCmdTextLayout,  kCmdLessons,
                                   kCmdChooserForWord, kCmdButtons,       kCmdDemos,       kCmdStop};

TEST_F(RunLookTest, TheFirstIdleStateBuildsTheMainMenuAndEnablesTheButtons) {
  EXPECT_FALSE(main_->MenuNotBuilt());
  QMenuBar* bar = main_->MenuBar()->Bar();
  // An assertion, because the lines below index actions 0 and 6.
  ASSERT_EQ(bar->actions().size(), 7);
  EXPECT_EQ(bar->actions().at(0)->text(), QString::fromUtf8("&Projektas"));
  EXPECT_EQ(bar->actions().at(6)->text(), QString::fromUtf8("&Žinynas"));
  // The key shown after the tab; the accelerators are our own, not Qt's shortcuts.
  EXPECT_EQ(main_->MenuBar()->ActionOf(kCmdOpenProject)->text(), QString::fromUtf8("&Atverti...\tF3"));
  // With a Qt shortcut set as well, F3 would have a second route to the command beside the
  // accelerator table.
  EXPECT_TRUE(main_->MenuBar()->ActionOf(kCmdOpenProject)->shortcut().isEmpty());
  EXPECT_EQ(main_->Menus().main.IsChecked(kCmdSplitLayout), true);
  EXPECT_EQ(main_->Menus().main.IsEnabled(kCmdNextWindow), false);  // no other frame window
  std::set<int> expected = kAllButtons;
  // In the idle state there is nothing to stop, so the other eleven buttons are the ones enabled.
  expected.erase(kCmdStop);
  EXPECT_EQ(EnabledButtons(), expected);
  EXPECT_EQ(main_->Menus().active, LoadAccelerators("Logo"));
}

TEST_F(RunLookTest, AfterHalfASecondOfRunningTheLookChangesUntilTheNextPrompt) {
  auto* other = new OwnedWindow(main_, "LogoFileWindow");
  auto* active = new OwnedWindow(main_, "LogoFileWindow");
  // One of the two windows has to be active when the run starts, since the active one gets a
  // different mark when hidden.
  QApplication::setActiveWindow(active->Widget());
  // Taken while the full menu shows. The running menu must keep this height, or the window's
  // contents would shift at each change of look.
  const int barHeight = main_->MenuBar()->Bar()->height();
  SetRunState(kRunRunning);
  // Nothing changes at the moment of starting; the look waits for time to pass and messages to be
  // pumped.
  EXPECT_FALSE(RunningLook());
  // The lower bound leaves 50 ms under the half second for timer tolerance. A timeout at 3000
  // would satisfy it too, which is why the next line asserts the look itself.
  EXPECT_GE(AwaitRunningLook(3000), 450);
  ASSERT_TRUE(RunningLook());
  QMenuBar* bar = main_->MenuBar()->Bar();
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_FALSE(bar->actions().at(0)->isEnabled());
  EXPECT_EQ(bar->height(), barHeight);
  // Stop (500) is now enabled, and of the others just the three layout buttons remain.
  EXPECT_EQ(EnabledButtons(), (std::set<int>{500, 301, 302, 303}));
  // Hidden, the active one marked as such; the main window took its place.
  EXPECT_FALSE(other->Widget()->isVisible());
  // The LogoClosed property records that the run hid the window: 1 for an ordinary window, 2 for
  // the one that was active.
  EXPECT_EQ(other->Widget()->property("LogoClosed").toInt(), 1);
  EXPECT_FALSE(active->Widget()->isVisible());
  EXPECT_EQ(active->Widget()->property("LogoClosed").toInt(), 2);

  // Going idle restores everything within the call; the checks below run without pumping.
  SetRunState(kRunIdle);
  EXPECT_FALSE(RunningLook());
  // The same QMenuBar object is refilled, so the pointer taken during the run still serves.
  EXPECT_EQ(bar->actions().size(), 7);
  EXPECT_TRUE(other->Widget()->isVisible());
  EXPECT_TRUE(active->Widget()->isVisible());
  // The property is removed, not set to 0, so a window that is back carries no mark into the next
  // run.
  EXPECT_FALSE(other->Widget()->property("LogoClosed").isValid());
  std::set<int> expected = kAllButtons;
  expected.erase(kCmdStop);
  EXPECT_EQ(EnabledButtons(), expected);
  // Two other frame windows exist here, so the command that is disabled in the first test is
  // enabled.
  EXPECT_EQ(main_->Menus().main.IsEnabled(kCmdNextWindow), true);
}

TEST_F(RunLookTest, AShortRunNeverShowsTheRunningLook) {
  SetRunState(kRunRunning);
  Pump();
  SetRunState(kRunIdle);
  // Used as a plain wait: 700 ms is longer than the half second, so a change still pending from
  // the finished run would show up here.
  AwaitRunningLook(700);
  EXPECT_FALSE(RunningLook());
}

TEST_F(RunLookTest, LessonWindowsStayUnlessOptionHideproblemsAndTheVideoWindowAlways) {
  auto* lesson = new OwnedWindow(main_, "TUwindow");
  auto* video = new OwnedWindow(main_, "LogoMCIWindow");
  // Both rounds use the same two windows, so the second also depends on the first having brought
  // them back.
  for (uint8_t hide : {0, 1}) {
    LogoOptions.hideProblems = hide;
    SetRunState(kRunRunning);
    AwaitRunningLook(3000);
    // With hideProblems 0 the lesson window stays through the run, with 1 it is hidden. The video
    // window stays in both rounds.
    EXPECT_EQ(lesson->Widget()->isVisible(), hide == 0);
    EXPECT_TRUE(video->Widget()->isVisible());
    SetRunState(kRunIdle);
    EXPECT_TRUE(lesson->Widget()->isVisible());
  }
}

TEST_F(RunLookTest, AfterNewOrOpenTheFirstRunHidesNothingTheSecondDoes) {
  auto* other = new OwnedWindow(main_, "LogoFileWindow");
  MainFrame.SkipHideOnce = true;
  SetRunState(kRunRunning);
  AwaitRunningLook(3000);
  // The flag holds back the hiding alone; menu and look still change.
  EXPECT_TRUE(RunningLook());
  EXPECT_TRUE(other->Widget()->isVisible());
  SetRunState(kRunIdle);
  // The test does not touch the flag again: the first run has used it up, so this one hides the
  // window.
  SetRunState(kRunRunning);
  AwaitRunningLook(3000);
  EXPECT_FALSE(other->Widget()->isVisible());
  SetRunState(kRunIdle);
}

TEST_F(RunLookTest, OptionFkeysChoosesTheRunningTableAndSaveOffTheSaveButton) {
  SetRunState(kRunRunning);
  // The accelerator table changes with the run state itself, without the half-second wait of the
  // menu.
  EXPECT_EQ(main_->Menus().active, LoadAccelerators("LogoRun"));
  // Changing the option during a run swaps the table immediately; no new run state is needed.
  SetFunctionKeysOption(0);
  EXPECT_EQ(main_->Menus().active, LoadAccelerators("LogoRun0"));
  SetFunctionKeysOption(1);
  EXPECT_EQ(main_->Menus().active, LoadAccelerators("LogoRun"));
  SetRunState(kRunIdle);
  EXPECT_EQ(main_->Menus().active, LoadAccelerators("Logo"));
  // The option is written directly, so the test passes through a run and back to idle to have the
  // buttons set anew.
  LogoOptions.save = 0;
  SetRunState(kRunRunning);
  SetRunState(kRunIdle);
  EXPECT_FALSE(main_->Speed()->Button(213)->isEnabled());
}

TEST_F(RunLookTest, KeysOfTheActiveTableBecomeCommands) {
  main_->View()->activateWindow();
  QApplication::setActiveWindow(main_->View());
  Pump();
  SetRunState(kRunIdle);
  // Accelerators act for this window. If it were another, the key checks below would fail for a
  // reason that has nothing to do with the tables.
  ASSERT_EQ(Application()->AcceleratorWindow(), main_);
  Key(Qt::Key_F5);
  EXPECT_EQ(main_->ScreenLayout(), kGraphicsLayout);
  Key(Qt::Key_F6);
  EXPECT_EQ(main_->ScreenLayout(), kSplitLayout);
  // Ctrl+K opens the history instead of reaching the line editor.
  Key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(history_);
  // A key that became a command must not also be left in the text window's queue.
  EXPECT_TRUE(TakeKeys().empty());

  // Running with option fkeys 0: F1 reaches the program, F12 still stops it.
  SetFunctionKeysOption(0);
  SetRunState(kRunRunning);
  Key(Qt::Key_F1);
  // A function key is queued as two entries, 0 and then its code: F1 gives 59, and F7, six keys
  // on, gives 65.
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{0, 59}));
  Key(Qt::Key_F7);
  // F7 went to the program as a key, so the layout chosen with F6 still stands.
  EXPECT_EQ(main_->ScreenLayout(), kSplitLayout);
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{0, 65}));
  Key(Qt::Key_F12);
  EXPECT_TRUE(StopRequested());
  // The request stays pending until cleared, and would otherwise reach into the rest of the test.
  ClearStopRequest();
  // With fkeys 1 the layout keys keep their commands.
  SetFunctionKeysOption(1);
  Key(Qt::Key_F7);
  EXPECT_EQ(main_->ScreenLayout(), kTextLayout);
  SetRunState(kRunIdle);
}

TEST_F(RunLookTest, TheHourglassStackCountsPastItsTenSlots) {
  // Twelve pushes go two past the ten slots; the depth must count those too, or the pops below
  // would not balance.
  for (int i = 0; i < 12; ++i) PushWaitCursor(true);
  EXPECT_EQ(WaitCursorDepth(), 12);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  for (int i = 0; i < 12; ++i) PopWaitCursor(true);
  EXPECT_EQ(WaitCursorDepth(), 0);
  // A null override cursor shows that Qt's own stack is empty as well, not just the counter.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  PushWaitCursor(true);
  PushWaitCursor(true);
  // One reset drops both levels, whatever the depth.
  ResetWaitCursor();
  EXPECT_EQ(WaitCursorDepth(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- The speed bar --------------------------------------------------------------------

TEST_F(RunLookTest, TheSpeedButtonsStandInTheirPlacesAndShowTheirFaces) {
  // Pairs of command id and x. Neighbours stand 51 apart, except for two wider steps of 64, from
  // 154 to 218 and from 371 to 435, which divide the bar into groups.
  const std::vector<std::pair<int, int>> places = {{600, 1},   {213, 52},  {211, 103}, {304, 154},
                                                   {302, 218}, {301, 269}, {303, 320}, {995, 371},
                                                   {996, 435}, {997, 486}, {998, 537}, {500, 588}};
  QWidget* strip = main_->Speed()->Widget();
  EXPECT_EQ(strip->geometry(), QRect(-1, -1, 1026, 41));
  Pump();
  for (auto [command, x] : places) {
    SpeedButton* button = main_->Speed()->Button(command);
    ASSERT_NE(button, nullptr);
    // The button lies one pixel inside its place: command 213 at x 52 gives the rectangle 53, 2,
    // 50, 37.
    EXPECT_EQ(button->geometry(), QRect(x + 1, 2, 50, 37)) << command;
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
  }
  // A raised face and a disabled one, each its bitmap less the frame.
  for (int command : {kCmdHelpContents, kCmdStop}) {
    // In the idle state help is enabled and stop disabled, so the two show a plain face and a "_D"
    // face.
    SpeedButton* button = main_->Speed()->Button(command);
    std::string name = command == kCmdHelpContents ? "HELP_ICON" : "STOP_ICON_D";
    QImage bitmap = LoadResourceBitmap(name);
    // Cuts the one-pixel frame off the 52 by 39 bitmap, leaving 50 by 37. Both images are
    // converted to one format because QImage comparison covers the pixel format too.
    QImage face = bitmap.copy(1, 1, 50, 37).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32), face) << name;
  }
}

TEST_F(RunLookTest, EveryButtonHasItsThreeFaces) {
  for (const char* name : {"HELP_ICON", "SAVE_ICON", "LOAD_ICON", "PROC_ICON", "GS_ICON", "SS_ICON", "TS_ICON",
                           "PROBL_ICON", "LCHOOSER_ICON", "CHOOSER_ICON", "F11_ICON", "STOP_ICON"}) {
    for (const char* suffix : {"", "_S", "_D"}) {
      QImage face = LoadResourceBitmap(std::string(name) + suffix);
      EXPECT_EQ(face.size(), QSize(52, 39)) << name << suffix;
    }
    // Names are found without regard to case.
    EXPECT_NE(FindResourceBitmap(QString::fromLatin1(name).toLower().toStdString()), nullptr);
    // The three faces differ.
    EXPECT_NE(LoadResourceBitmap(name), LoadResourceBitmap(std::string(name) + "_D"));
  }
  EXPECT_EQ(FindResourceBitmap("NO_SUCH_ICON"), nullptr);
}

TEST_F(RunLookTest, AClickCarriesOutTheButtonsCommandAndKeepsTheKeyboardWithTheTextWindow) {
  SpeedButton* gs = main_->Speed()->Button(302);
  QTest::mouseClick(gs, Qt::LeftButton);
  Pump();
  EXPECT_EQ(main_->ScreenLayout(), kGraphicsLayout);
  EXPECT_EQ(MainFrame.LastPressedButton, 302);
  // A disabled button does nothing.
  SpeedButton* stop = main_->Speed()->Button(500);
  ASSERT_FALSE(stop->isEnabled());
  // Split differs from the graphics layout set above, so the check below shows both that this
  // click worked and that the click on stop changed nothing.
  QTest::mouseClick(main_->Speed()->Button(301), Qt::LeftButton);
  QTest::mouseClick(stop, Qt::LeftButton);
  Pump();
  EXPECT_EQ(main_->ScreenLayout(), kSplitLayout);
  // The keys still reach the text window.
  PostText(TextView(), QStringLiteral("a"));
  Pump();
  EXPECT_EQ(TakeKeys(), std::vector<uint16_t>{'a'});
}

// While an item editor stores its text or waits for the image editor, the keyboard stays
// with it: neither a click on a speed button nor a press let go off its button takes it
// to the main window, though the clicked command is carried out.
TEST_F(RunLookTest, ASpeedButtonTakesNoKeyboardWhileAnItemEditorStoresOrWaits) {
  QLineEdit editor;  // a window of its own that has the keyboard, as an item editor has
  editor.show();
  // A failed assertion in here leaves the lambda, not the test; the checks that follow still run.
  const auto focusEditor = [&] {
    editor.activateWindow();
    editor.setFocus();
    Pump();
    ASSERT_EQ(QApplication::focusWidget(), &editor);
  };
  SpeedBar* bar = main_->Speed();
  struct Case {
    const char* name;
    bool* flag;
  };
  // Each case points at a global flag, which is cleared again before the last checks of its round.
  for (const Case& c : {Case{"storing", &EditorFlags.EditorStoringFlag}, Case{"waiting", &EditorFlags.EditorQuestionFlag}}) {
    *c.flag = true;
    focusEditor();
    // Posts the bar's release message directly, so this path is tried without the command that a
    // full click carries out.
    platform::PostMessage(bar, kSpeedButtonUp, kCmdGraphicsLayout, 0);
    Pump();
    EXPECT_EQ(QApplication::focusWidget(), &editor) << c.name << ": a press let go off its button";
    focusEditor();
    QTest::mouseClick(bar->Button(kCmdGraphicsLayout), Qt::LeftButton);
    Pump();
    *c.flag = false;
    EXPECT_EQ(QApplication::focusWidget(), &editor) << c.name << ": a click";
    EXPECT_EQ(main_->ScreenLayout(), kGraphicsLayout) << c.name << ": the command is carried out";
    // Back to split, so that the next round's layout check cannot pass on this round's result.
    main_->SplitLayout();
  }
  // Once the editor is done, a click gives the keyboard back to the main window.
  focusEditor();
  // The counterpart with both flags clear: the same click now does move the keyboard.
  QTest::mouseClick(bar->Button(kCmdGraphicsLayout), Qt::LeftButton);
  Pump();
  EXPECT_EQ(QApplication::activeWindow(), main_->View());
  EXPECT_NE(QApplication::focusWidget(), &editor);
}

}  // namespace
}  // namespace tav::testing
