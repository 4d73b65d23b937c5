/*
 * Drives the debugger window over a working interpreter, through its buttons, its system menu and
 * messages sent to it. A `debug` line only prepares a run; the first step comes when the run state
 * next turns idle, so tests call Logo(), then BecomeIdle(), then click. The stopping place is read
 * from the global debug marker through Place(), and printed or traced text is collected from the
 * text window by an observer. Heap, name tree and debugger state are global, so the fixture builds
 * them in order for each test and clears them afterwards.
 */
#include "frame/debugger.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/debug_run.h"
#include "core/eval/evaluator.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/interpreter_units.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/primitives/text_io.h"
#include "core/services/run_state.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "core/texts/numbered_texts.h"
#include "frame/debug_marker.h"
#include "frame/debug_window.h"
#include "frame/memory_window_link.h"
#include "frame/run_look.h"
#include "frame_fixture.h"
#include "platform/dialog_view.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

using testing::Bytes;

// The item views as the debugger sees them: opening a procedure's view marks its record
// as shown (as the memory window does), and every request is logged.
class ViewsDouble : public MemoryWindowFace {
 public:
  std::vector<std::string> log;
  LogoWindow* Window() override { return nullptr; }
  void PlaceMemoryWindow() override {}
  int SelectedEntryCount() override { return 0; }
  std::vector<EntryText> EntryTexts() override { return {}; }
  bool HasActiveEditor() override { return false; }
  bool ActiveEditorLinked() override { return false; }
  bool CloseActiveEditor() override { return true; }
  void OpenProcedureView(const ByteString& name) override {
    log.push_back("open " + name.bytes());
    Value record = LookupName(NameStore.NameTree, name);
    // The first view gets 1 and the next 2, so an opened record holds a nonzero number, which is
    // what counts as open. A name without a record is logged but marks nothing.
    if (record) SetU32(record, name_record::kProcedureWindow, ++lastView_);
  }
  void BringProcedureViewToTop(const ByteString& name) override { log.push_back("top " + name.bytes()); }
  void RepaintProcedureView(const ByteString& name) override { log.push_back("repaint " + name.bytes()); }
  void RepaintPictureViews(bool) override {}
  bool EditValueInEditor(const ByteString&, Value) override { return false; }
  bool MoveFileWindow(LogoWindow*, int, int) override { return false; }

 private:
  // Last number handed out; it is raised before use, so 0 is not given to a view.
  uint32_t lastView_ = 0;
};

// The main window with an interpreter behind it, as the program runs them.
class DebugWindowTest : public testing::FrameTest {
 protected:
  // The order matters: values and names live in the heap, and primitive names need the name tree.
  // The two procedures are defined last, through the interpreter itself. If the heap assertion
  // fails, the test body is skipped but TearDown still runs.
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_TRUE(InitHeap(HeapOptions{}));
    InitValues();
    InitNameTree();
    InitPrimitiveNames();
    EnterEnglishPrimitiveNames();
    InstallPrimitiveGroups();
    ResetPrinter();
    InitTextIo();
    InitDebuggerUnit();
    InitDebuggerOptions();
    // Trace output would land in the same text that the tests compare, so both traces start off.
    DebugControl.traceLines = DebugControl.traceCalls = 0;
    // Carriage returns are dropped so that expected texts need only "\n". The observer captures
    // this fixture, so TearDown has to remove it before the fixture is destroyed.
    LogoTextWindow::SetWriteObserver([this](const uint8_t* text, size_t n) {
      for (size_t i = 0; i < n; ++i)
        if (text[i] != '\r') written.push_back(static_cast<char>(text[i]));
    });
    // Running outer prints a, then 5 and 10 from inner, then b. Lines count from 1, so "outer:2"
    // is the call `inner 5`.
    Logo("define \"inner [[n] [print :n] [print :n * 2]]");
    Logo("define \"outer [[] [print \"a] [inner 5] [print \"b]]");
    ASSERT_NE(Window(), nullptr);
    SetRunState(kRunIdle);  // the program's first idle state builds the menus
  }
  // Cleans up in reverse: the run is ended while the heap still exists, because undoing suspended
  // calls writes variable values back into it.
  void TearDown() override {
    LogoTextWindow::SetWriteObserver(nullptr);
    // views is a member of this fixture, so a global pointer to it must not survive the test.
    // Another memory window, if one is set, is left alone.
    if (TheMemoryWindow() == &views) SetTheMemoryWindow(nullptr);
    if (DebugFlags.on) EndDebugRun();
    DebugMarker.DebugProcedure = Value();
    DebugMarker.DebugLine = -1;
    // Nothing may point into the heap once it is gone: the frame's tests that follow run
    // without one.
    ClearErrorState();
    ReleaseHeap();
    EmptyList = Value();
    EmptyWord = Value();
    NameStore.NameTree = Value();
    FrameTest::TearDown();
  }

  // A typed line, run as the top-level loop runs it.
  void Logo(const char* line) {
    ErrorState.ErrorCode = 0;
    NoteRunState(kRunRunning);
    // The root keeps the parsed list alive for the collector while the line runs and allocates.
    Root list(ParseLine(Bytes(line)));
    RunList(EvalContext::kRunList, list);
    NoteRunState(kRunIdle);
    RefreshMemoryWindow();
  }
  // The top-level loop waits for a line again.
  void BecomeIdle() {
    // Logo() has already left the state idle, so it goes through running first to enter idle anew.
    // The pump then handles whatever that queued.
    SetRunState(kRunRunning);
    SetRunState(kRunIdle);
    Pump();
  }
  DebugWindow* Window() { return TheDebugWindow(); }
  Value Record(const char* name) { return LookupName(NameStore.NameTree, ByteString(name)); }
  // The memory window's views take part from here on.
  void WithViews() { SetTheMemoryWindow(&views); }
  QAbstractButton* Button(int id) { return Window()->Button(id); }
  // The pump after the click carries out what the button queued, so a step, or a whole run or
  // animation, is over when this returns.
  void Click(int id) {
    QTest::mouseClick(Button(id), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    Pump();
  }
  // "off" without a run, "nowhere" when a run exists but has not stopped at a line yet (the
  // marker's line is negative), otherwise procedure and line, as in "outer:2".
  std::string Place() const {
    if (!DebugFlags.on) return "off";
    if (DebugMarker.DebugLine < 0) return "nowhere";
    return GetString(DebugMarker.DebugProcedure).bytes() + ":" + std::to_string(DebugMarker.DebugLine);
  }
  // Empties the buffer as it reads, so each check sees only the text since the previous take.
  std::string TakeWritten() {
    std::string out;
    out.swap(written);
    return out;
  }
  // Reads the value now in the name's record, so during a suspended call it gives the call's
  // input. An unknown name gives an empty Value.
  Value VariableValue(const char* name) {
    Value record = LookupName(NameStore.NameTree, ByteString(name));
    return record ? GetRef(record, name_record::kValue) : Value();
  }

  std::string written;
  ViewsDouble views;
};

TEST_F(DebugWindowTest, TheWindowSitsInTheCornerWithItsSevenFaces) {
  using namespace platform::metrics;
  DebugWindow* window = Window();
  QWidget* view = window->Widget();
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(view->windowTitle(), ToQString(ProgramTexts().Text(470)));
  const QSize face = window->Face(DebugWindow::kStep, true).size();
  const int w = face.width(), h = face.height();
  EXPECT_EQ(face, QSize(32, 26));
  // The window rectangle: 5w + 26 by 2h + 16 and the caption; the client area inside the
  // caption and the thin border.
  const int width = 5 * w + 26, height = 2 * h + kCaptionHeight + 16;
  EXPECT_EQ(view->size(), QSize(width - 2, height - kCaptionHeight - 1));
  // The outer rectangle stands one frame width off the right and bottom screen edges; the client
  // area begins one border pixel in and a caption height down from its corner.
  EXPECT_EQ(view->pos(), QPoint(ScreenWidth() - width - kFrameWidth + 1, ScreenHeight() - height - kFrameWidth + kCaptionHeight));
  struct Expected {
    int id;
    const char* text;
    QPoint at;
  };
  // Columns are w + 3 = 35 apart, so the top row starts at 6, 41, 76, 111 and 146. Stop is placed
  // from the right edge, at 186 - 32 - 8 = 146, which puts it exactly under Animate.
  const Expected buttons[] = {
      {DebugWindow::kStep, "Step", {6, 6}},
      {DebugWindow::kProcStep, "ProcStep", {6 + (w + 3), 6}},
      {DebugWindow::kEndProc, "EndProc", {6 + 2 * (w + 3), 6}},
      {DebugWindow::kRun, "Run", {6 + 3 * (w + 3), 6}},
      {DebugWindow::kAnimate, "Animate", {6 + 4 * (w + 3), 6}},
      {DebugWindow::kPause, "Pause", {6, 6 + (h + 3)}},
      {DebugWindow::kStop, "Stop", {width - w - 8, 6 + (h + 3)}},
  };
  for (const Expected& b : buttons) {
    SCOPED_TRACE(b.text);
    QAbstractButton* button = Button(b.id);
    EXPECT_EQ(button->text(), QString::fromLatin1(b.text));
    EXPECT_EQ(button->geometry(), QRect(b.at, face));
    // Drawn from its faces: the pressed one while it is held down.
    for (bool down : {false, true}) {
      // setDown changes only the look; no click is emitted, so no debugger command runs while the
      // faces are compared.
      button->setDown(down);
      // Both sides are brought to one pixel format, since images in different formats do not
      // compare equal even when they look the same.
      EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32),
                window->Face(b.id, down).convertToFormat(QImage::Format_RGB32));
    }
    button->setDown(false);
    // Without this the comparison above would also pass for a button whose two faces were the same
    // picture.
    EXPECT_NE(window->Face(b.id, false), window->Face(b.id, true));
  }
}

TEST_F(DebugWindowTest, TheSystemMenuCarriesTheOptionsWithTheirChecks) {
  const SystemMenu& menu = Window()->SysMenu();
  ASSERT_EQ(menu.Items().size(), 7u);
  EXPECT_EQ(menu.Items()[0].command, platform::kScMove);
  EXPECT_EQ(menu.Items()[1].command, platform::kScClose);
  EXPECT_EQ(menu.Items()[2].command, 0);
  const int commands[] = {DebugWindow::kTraceLinesCommand, DebugWindow::kTraceCallsCommand,
                          DebugWindow::kShowProceduresCommand, DebugWindow::kTailCallsCommand};
  // Item 3 + k, command k and text 471 + k have to stay in step: k = 2 is item 5 with text 473.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(menu.Items()[3 + k].command, commands[k]);
    EXPECT_EQ(menu.Items()[3 + k].text, ProgramTexts().Text(static_cast<uint16_t>(471 + k)));
  }
  // Toggled through the system command, the low four bits aside.
  EXPECT_EQ(DebugControl.traceLines, 0);
  // SendMessage returns after the window has handled the command, so the option and its check mark
  // can be read at once, without a pump.
  platform::SendMessage(Window(), platform::kWmSysCommand, DebugWindow::kTraceLinesCommand + 3);
  EXPECT_EQ(DebugControl.traceLines, 1);
  EXPECT_TRUE(menu.IsChecked(DebugWindow::kTraceLinesCommand));
  platform::SendMessage(Window(), platform::kWmSysCommand, DebugWindow::kTailCallsCommand);
  EXPECT_EQ(DebugControl.tailCalls, 1);
  EXPECT_TRUE(menu.IsChecked(DebugWindow::kTailCallsCommand));
  // This option starts out set, unlike the two before it, so one toggle clears it.
  platform::SendMessage(Window(), platform::kWmSysCommand, DebugWindow::kShowProceduresCommand);
  EXPECT_EQ(DebugControl.debugByte, 0);
  EXPECT_FALSE(menu.IsChecked(DebugWindow::kShowProceduresCommand));
}

TEST_F(DebugWindowTest, StepsFromTheButtonsWhileIdle) {
  // An empty list gives the debugger nothing to run, so its window stays hidden.
  Logo("debug []");
  EXPECT_FALSE(Window()->Widget()->isVisible());
  // The list holds two instructions; `print "z` follows outer, so z must come out last.
  Logo("debug [outer print \"z]");
  EXPECT_TRUE(Window()->Widget()->isVisible());
  EXPECT_EQ(Place(), "nowhere");
  // The first step comes with the next idle state, and abandons no typed line.
  BecomeIdle();
  EXPECT_EQ(Place(), "outer:1");
  EXPECT_TRUE(TakeKeys().empty());
  TakeWritten();
  Click(DebugWindow::kStep);
  EXPECT_EQ(Place(), "outer:2");
  EXPECT_EQ(TakeWritten(), "a\n");
  // Later steps make the line editor start its line afresh.
  EXPECT_EQ(TakeKeys(), std::vector<uint16_t>{26});
  // ProcStep runs the whole call `inner 5` and stops on the next line of outer, where Step would
  // have stopped at "inner:1".
  Click(DebugWindow::kProcStep);
  EXPECT_EQ(Place(), "outer:3");
  EXPECT_EQ(CurrentRunState(), kRunIdle);
  EXPECT_TRUE(Window()->StepButtonsEnabled());
  Click(DebugWindow::kRun);
  EXPECT_EQ(Place(), "off");
  EXPECT_FALSE(Window()->Widget()->isVisible());
  // Nothing was taken since the first step, so 5 and 10 are from the ProcStep, b and z from the
  // Run.
  EXPECT_EQ(TakeWritten(), "5\n10\nb\nz\n");
}

TEST_F(DebugWindowTest, AStepRunsWithItsButtonsOffAndRefusesAnother) {
  Logo("define \"busy [[] [wait 100] [print 1] [print 2]]");
  Logo("debug [busy]");
  BecomeIdle();
  ASSERT_EQ(Place(), "busy:1");
  // Both start at the failing value, so a timer that does not fire during the run cannot let the
  // test pass.
  bool looked = false, enabledMeanwhile = true;
  uint8_t stateMeanwhile = 0;
  // The delay is meant to land inside the `wait` of busy, while the run is still in progress and
  // messages are being served.
  QTimer::singleShot(30, [&] {
    looked = true;
    enabledMeanwhile = Window()->StepButtonsEnabled();
    stateMeanwhile = CurrentRunState();
    // A click that gets through meanwhile is refused.
    platform::PostMessage(Window(), platform::kWmCommand, DebugWindow::kStep, 0);
  });
  Click(DebugWindow::kRun);
  EXPECT_TRUE(looked);
  EXPECT_FALSE(enabledMeanwhile);
  EXPECT_EQ(stateMeanwhile, kRunRunning);
  EXPECT_EQ(Place(), "off");
  // Each line printed once shows that the posted Step did not disturb the run under way.
  EXPECT_EQ(TakeWritten(), "1\n2\n");
}

TEST_F(DebugWindowTest, PauseDuringAnimateEndsTheLoopAfterTheStep) {
  Logo("define \"many [[] [print 1] [print 2] [print 3] [print 4] [print 5] [print 6] [print 7] [print 8]]");
  Logo("debug [many]");
  BecomeIdle();
  ASSERT_EQ(Place(), "many:1");
  bool animating = false;
  QTimer::singleShot(150, [&] {
    animating = DebugAnimating();
    // Clicked directly and not through Click(), whose Pump() would nest inside the one already
    // running the animation.
    QTest::mouseClick(Button(DebugWindow::kPause), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  });
  TakeWritten();
  // Returns only when the animation has ended, so the checks that follow see the state after the
  // pause.
  Click(DebugWindow::kAnimate);
  EXPECT_TRUE(animating);
  EXPECT_FALSE(DebugAnimating());
  EXPECT_TRUE(DebugFlags.on);
  EXPECT_EQ(CurrentRunState(), kRunIdle);
  EXPECT_TRUE(Window()->StepButtonsEnabled());
  const std::string printed = TakeWritten();
  EXPECT_FALSE(printed.empty());
  // An 8 in the output would mean the loop had reached the last line and the pause had ended
  // nothing.
  EXPECT_EQ(printed.find('8'), std::string::npos) << printed;
  // How many steps fit in before the pause depends on timing, so the place is worked out from the
  // output: three printed lines mean a stop at "many:4".
  EXPECT_EQ(Place(), "many:" + std::to_string(1 + std::count(printed.begin(), printed.end(), '\n')));
  // Animate to the end closes the debugger.
  Click(DebugWindow::kAnimate);
  EXPECT_EQ(Place(), "off");
}

TEST_F(DebugWindowTest, StopWhileSuspendedUndoesTheAbandonedCalls) {
  // The same name is inner's input, so the call hides this 99 with 5 until it is undone.
  Logo("make \"n 99");
  Logo("debug [outer]");
  BecomeIdle();
  Click(DebugWindow::kStep);
  // The first step goes from "outer:1" to "outer:2"; this one enters the call and stops in inner.
  Click(DebugWindow::kStep);
  ASSERT_EQ(Place(), "inner:1");
  EXPECT_EQ(WordText(VariableValue("n")).bytes(), "5");
  Click(DebugWindow::kStop);
  EXPECT_EQ(Place(), "off");
  EXPECT_FALSE(Window()->Widget()->isVisible());
  EXPECT_EQ(WordText(VariableValue("n")).bytes(), "99");
  // Stopping a suspended run is no error, unlike a stop that interrupts a step in progress.
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

TEST_F(DebugWindowTest, TheWindowsCloseIsTheDebuggersClose) {
  Logo("debug [outer]");
  BecomeIdle();
  ASSERT_EQ(Place(), "outer:1");
  platform::SendMessage(Window(), platform::kWmSysCommand, platform::kScClose);
  EXPECT_EQ(Place(), "off");
  // A new `debug` that is accepted without an error shows that the close ended the old run
  // entirely and did not merely hide the window.
  Logo("debug [print 1]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_TRUE(DebugFlags.on);
}

TEST_F(DebugWindowTest, AStopDuringAStepEndsTheRunAndStaysToBeReported) {
  // The repeat count is far too high to finish during the test, so the run can end in time only if
  // the stop breaks into the loop.
  Logo("define \"forever [[] [print 1] [repeat 100000000 [make \"x 1]] [print 2]]");
  Logo("debug [forever]");
  BecomeIdle();
  QTimer::singleShot(100, [&] {
    QTest::mouseClick(Button(DebugWindow::kStop), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  });
  Click(DebugWindow::kRun);
  EXPECT_EQ(Place(), "off");
  // The stop code stays set after the debugger has closed, so the top-level loop can still report
  // it.
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStop);
  EXPECT_FALSE(Window()->Widget()->isVisible());
}

TEST_F(DebugWindowTest, ReplacingTheWorkspaceClosesTheDebugger) {
  Logo("make \"n 99");
  Logo("debug [outer]");
  BecomeIdle();
  Click(DebugWindow::kStep);
  Click(DebugWindow::kStep);
  ASSERT_EQ(Place(), "inner:1");
  // As `erall` or a load asks it while the typed instruction runs.
  NoteRunState(kRunRunning);
  StopDebugging();
  NoteRunState(kRunIdle);
  EXPECT_EQ(Place(), "off");
  EXPECT_EQ(WordText(VariableValue("n")).bytes(), "99");
}

TEST_F(DebugWindowTest, TheFirstStepOpensTheViewItStopsIn) {
  // Needed before BecomeIdle(), because the first step already asks for a view.
  WithViews();
  Logo("debug [outer]");
  BecomeIdle();
  EXPECT_EQ(Place(), "outer:1");
  // Opening marks the record, which is why the next stop in outer brings the view up without a
  // second open.
  EXPECT_EQ(views.log, (std::vector<std::string>{"open outer", "top outer"}));
  views.log.clear();
  // The next stop is in the open view: it comes to the top; the old mark went first.
  Click(DebugWindow::kStep);
  EXPECT_EQ(Place(), "outer:2");
  EXPECT_EQ(views.log, (std::vector<std::string>{"repaint outer", "top outer"}));
}

TEST_F(DebugWindowTest, WithoutShowingProceduresAStepRunsThroughClosedViews) {
  WithViews();
  DebugControl.debugByte = 0;
  Logo("debug [outer]");
  BecomeIdle();
  EXPECT_EQ(Place(), "outer:1");  // the first step shows procedures whatever the option
  Click(DebugWindow::kStep);
  TakeWritten();
  // inner's view is closed: the step runs it to its end and stops in outer, whose view
  // is open.
  Click(DebugWindow::kStep);
  EXPECT_EQ(TakeWritten(), "5\n10\n");
  EXPECT_EQ(Place(), "outer:3");
  // Showing procedures for the first step must not leave the option switched on.
  EXPECT_EQ(DebugControl.debugByte, 0);
  Click(DebugWindow::kStop);
  // With inner's view open the step stops in it.
  SetU32(Record("inner"), name_record::kProcedureWindow, 77);
  Logo("debug [outer]");
  BecomeIdle();
  Click(DebugWindow::kStep);
  Click(DebugWindow::kStep);
  EXPECT_EQ(Place(), "inner:1");
  EXPECT_EQ(views.log.back(), "top inner");
}

TEST_F(DebugWindowTest, HiddenProceduresAreNeverStoppedInNorTraced) {
  // Both traces are on so that a trace from inside inner would appear in the written text and be
  // caught below.
  DebugControl.traceLines = DebugControl.traceCalls = 1;
  Value inner = Record("inner");
  // Adds the secret bit to the flags already there; a plain store would wipe the others.
  SetU8(inner, name_record::kFlags, GetU8(inner, name_record::kFlags) | kNameSecret);
  Logo("debug [outer]");
  BecomeIdle();
  Click(DebugWindow::kStep);
  ASSERT_EQ(Place(), "outer:2");
  TakeWritten();
  // Step, not ProcStep, and still the stop is in outer: the call to a hidden procedure runs
  // through to its end.
  Click(DebugWindow::kStep);
  EXPECT_EQ(Place(), "outer:3");
  const std::string printed = TakeWritten();
  // Only the call shows, as outer's step made it: nothing inside, and no exit.
  EXPECT_NE(printed.find("5\n10\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("print :n"), std::string::npos) << printed;
  // This is the text a traced exit of inner would print.
  EXPECT_EQ(printed.find("baigta: inner"), std::string::npos) << printed;
}

}  // namespace
}  // namespace tav
