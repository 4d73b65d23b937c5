/*
 * Sends menu commands to the main window by number and checks what each one causes. A test posts
 * the command message, pumps the queue, and then reads the effect from a call log, the captured
 * output, the key queue or the menu model. The fixture puts recorders in place of the neighbours'
 * functions, the graphics area and the dialogs before the base set-up runs, and takes them out
 * after the base tear-down. Options, run state and project flags are global, so a test that
 * changes them relies on the fixture's resets or puts them back itself.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/halt_request.h"
#include "core/services/message_poll.h"
#include "core/services/print_services.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/texts/numbered_texts.h"
#include "frame/frame_options.h"
#include "frame/graphics_area_service.h"
#include "frame/logo_dialog.h"
#include "frame/main_accelerators.h"
#include "frame/main_commands.h"
#include "frame/main_window.h"
#include "frame/main_window_neighbours.h"
#include "frame/menu_commands.h"
#include "frame/run_look.h"
#include "frame/speed_bar.h"
#include "frame/text_window.h"
#include "frame_fixture.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav::testing {
namespace {

// Points at the running test's calls_, so that lambdas without captures and RecordingGraphics can
// log too. It is null between tests, and Call then drops the entry.
std::vector<std::string>* gCalls = nullptr;
void Call(const std::string& what) {
  if (gCalls != nullptr) gCalls->push_back(what);
}

// The graphics window as the commands see it, recording what they ask.
class RecordingGraphics : public GraphicsArea {
 public:
  explicit RecordingGraphics(QWidget* parent) : widget_(new QWidget(parent)) {}
  // The widget is also a child of the client widget, so the area has to be destroyed before its
  // parent, which would otherwise delete the child first.
  ~RecordingGraphics() override { delete widget_; }
  QWidget* Widget() override { return widget_; }
  void PlaceGraphWindow(int, int, bool, bool) override { widget_->show(); }
  void ClearScreen() override { Call("clear screen"); }
  void SetTurtlesVisible(bool show, bool all) override {
    // The entry is put together from the two flags: show false and all true gives "hide all".
    Call(std::string(show ? "show" : "hide") + (all ? " all" : " told"));
  }
  bool SetAreaSize(int width, int height, bool, bool) override {
    Call("area " + std::to_string(width) + "x" + std::to_string(height));
    // Only the width decides: 5000 is refused and 800 is accepted. The page size test needs this
    // refusal to make the dialog come a second time.
    return width <= 2000;
  }
 private:
  QWidget* widget_;
};

// Every neighbour records its call; the dialogs answer as the test sets.
class MainCommands : public FrameTest {
 protected:
  // The order matters. The neighbours are saved before they are overwritten, and all recorders are
  // in place before the base set-up, so that whatever it creates or calls already meets them.
  // Options and run state are reset after it, so each test starts idle with default options.
  void SetUp() override {
    gCalls = &calls_;
    saved_ = Neighbours();
    MainWindowNeighbours& n = Neighbours();
    n.savePathDialog = [this](const ByteString& start, ByteString* folder) {
      Call("folder dialog " + ToUtf8(start));
      *folder = ByteString::Ascii("C:\\LOGO");
      // The folder is filled in whatever the answer is, so a caller has to go by the result and
      // not by the text.
      return confirm_;
    };
    n.setPath = [](const ByteString& folder) { Call("setpath " + ToUtf8(folder)); };
    n.showHistoryDialog = [] { Call("history"); };
    n.showAboutBox = [] { Call("about"); };
    n.projectCommand = [](int command) { Call("project " + std::to_string(command)); };
    n.toggleButtonsWindow = [] { Call("buttons"); };
    n.editTurtleAtPoint = [] { Call("turtle editor"); };
    n.switchPressedTurtlePen = [] { Call("pen"); };
    n.beginMoveTurtle = [] { Call("move turtle"); };
    n.offerCommandToLibraries = [](int command) {
      Call("library " + std::to_string(command));
      // True tells the caller that a library took the command.
      return true;
    };
    n.pageSizeDialog = [this](PageSizeChoice* choice) {
      Call("page size");
      // When the queued choices run out the dialog answers false, so a command that asks
      // repeatedly gets a refusal and not an old choice.
      if (pages_.empty()) return false;
      *choice = pages_.front();
      pages_.erase(pages_.begin());
      return true;
    };
    InstallGraphicsAreaMaker([](LogoMainWindow*, QWidget* client, bool) -> std::unique_ptr<GraphicsArea> {
      return std::make_unique<RecordingGraphics>(client);
    });
    // The bytes are collected as the text window writes them, in the program's own encoding and
    // not in UTF-8.
    LogoTextWindow::SetWriteObserver([this](const uint8_t* text, size_t n) { shown_.append(text, text + n); });
    // A report over the main window is an error dialog: what it shows counts as shown.
    LogoDialog::SetDriver([this](LogoDialog& dialog) {
      shown_ += dialog.View()->Caption().bytes();
      // Both texts are added without a separator, and the dialog is then ended at once because
      // nobody is there to press a button.
      for (int id : {101, 102}) shown_ += dialog.View()->ControlText(id).bytes();
      dialog.EndDialog(kIdCancel);
    });
    FrameTest::SetUp();
    ResetLogoOptions();
    SetRunState(kRunIdle);
    // Set-up may have logged calls and queued keys. Both are dropped so that a test compares only
    // what its own commands caused.
    calls_.clear();
    TakeKeys();
  }
  void TearDown() override {
    // The base tears down first, while the recorders still stand. The observer, the driver and
    // some neighbours hold a pointer to this fixture, so they must be gone before it is destroyed.
    FrameTest::TearDown();
    LogoTextWindow::SetWriteObserver(nullptr);
    LogoDialog::SetDriver(nullptr);
    InstallGraphicsAreaMaker(nullptr);
    // Putting back the whole structure also undoes a function that a single test has replaced,
    // such as askLibrariesForHelp.
    Neighbours() = saved_;
    gCalls = nullptr;
    ResetLogoOptions();
  }

  // The command goes through the message queue, and the pump handles it before this returns, so
  // callers can check the effect on the next line.
  void Command(int id) {
    platform::PostMessage(main_, platform::kWmCommand, id);
    Pump();
  }
  // The sought text is converted to the program's encoding first, because shown_ holds those
  // bytes.
  bool ShownContains(const char* utf8) { return ByteString(shown_).view().find(Bytes(utf8).view()) != std::string::npos; }

  std::vector<std::string> calls_;
  MainWindowNeighbours saved_;
  std::string shown_;
  bool confirm_ = true;
  // Answers for the page size dialog, taken from the front, one each time it opens.
  std::vector<PageSizeChoice> pages_;
};

// Commands whose whole effect is a call of their neighbour (or of the graphics).
struct CallCase {
  int command;
  uint8_t state;
  // The exact log expected, in order. An empty list means that no recorder may be reached.
  std::vector<std::string> calls;
};

// The state is part of each case because the same command can be refused in another one. For
// kCmdSetPath when idle, the dialog logs its start "*.*" and fills in C:\LOGO, which setPath then
// logs, making two entries; when running there are none. The number just below the first library
// command checks the lower edge of that range.
TEST_F(MainCommands, EachCommandCallsWhatItStandsFor) {
  const std::vector<CallCase> cases = {
      {kCmdSetPath, kRunIdle, {"folder dialog *.*", "setpath C:\\LOGO"}},
      {kCmdSetPath, kRunRunning, {}},  // idle only
      {kCmdHistory, kRunIdle, {"history"}},
      {kCmdEditTurtle, kRunIdle, {"turtle editor"}},
      {kCmdSwitchTurtlePen, kRunRunning, {"pen"}},
      {kCmdMoveTurtle, kRunIdle, {"move turtle"}},
      {kCmdNothing, kRunIdle, {}},
      {kCmdClearGraphics, kRunRunning, {"clear screen"}},
      {kCmdClearBoth, kRunIdle, {"clear screen"}},
      {kCmdHideTurtles, kRunIdle, {"hide told"}},
      {kCmdShowTurtles, kRunRunning, {"show told"}},
      {kCmdHideAllTurtles, kRunIdle, {"hide all"}},
      {kCmdShowAllTurtles, kRunRunning, {"show all"}},
      {kCmdHideAllTurtles, kRunStarting, {}},  // once the program has started
      {kCmdAbout, kRunIdle, {"about"}},
      {kCmdButtons, kRunIdle, {"buttons"}},
      {kCmdFirstLibrary, kRunIdle, {"library 2000"}},
      {kCmdLastLibrary, kRunRunning, {"library 2009"}},
      {kCmdFirstLibrary - 1, kRunIdle, {}},
      {kCmdNewProject, kRunIdle, {"project 210"}},
      {kCmdOpenProject, kRunIdle, {"project 211"}},
      {kCmdSaveProject, kRunIdle, {"project 212"}},
      {kCmdSaveProjectAs, kRunIdle, {"project 213"}},
      {kCmdDrawingToClipboard, kRunIdle, {"project 214"}},
      {kCmdDrawingFromClipboard, kRunIdle, {"project 215"}},
      {kCmdLoadDrawing, kRunIdle, {"project 200"}},
      {kCmdSaveDrawing, kRunIdle, {"project 201"}},
      {kCmdAttachProject, kRunIdle, {"project 2110"}},
      {kCmdSaveProjectKey, kRunIdle, {"project 2120"}},
      {kCmdRunStartup, kRunIdle, {"project 503"}},
      {kCmdDemos, kRunRunning, {"project 998"}},  // the project commands decide for themselves
  };
  for (const CallCase& c : cases) {
    calls_.clear();
    NoteRunState(c.state);
    Command(c.command);
    EXPECT_EQ(calls_, c.calls) << "command " << c.command << " in state " << int(c.state);
  }
  // The last case leaves the state at running, so idle is put back for what follows.
  NoteRunState(kRunIdle);
}

// The flag is cleared before each command, so a mark left by the one before cannot pass for its
// own. kCmdNothing is the counter-check: a command that does nothing must leave the flag alone.
TEST_F(MainCommands, ChangingCommandsMarkTheWorkspaceChanged) {
  for (int command : {kCmdSpeedBar, kCmdSwitchTurtlePen, kCmdClearGraphics, kCmdHideTurtles, kCmdShowAllTurtles}) {
    CurrentProject.WorkspaceChanged = false;
    Command(command);
    EXPECT_TRUE(CurrentProject.WorkspaceChanged) << command;
  }
  CurrentProject.WorkspaceChanged = false;
  Command(kCmdNothing);
  EXPECT_FALSE(CurrentProject.WorkspaceChanged);
}

// The three layouts exclude each other, so choosing one must also take the check mark off the one
// before. The speed bar item has no check mark tested here; its text changes instead, message 12
// while the bar is hidden and message 11 while it is shown.
TEST_F(MainCommands, LayoutsAndTheSpeedBarFollowTheirCommandsAndMenuItems) {
  MenuModel& menu = main_->Menus().main;
  Command(kCmdGraphicsLayout);
  EXPECT_EQ(main_->ScreenLayout(), kGraphicsLayout);
  EXPECT_EQ(menu.IsChecked(kCmdGraphicsLayout), true);
  EXPECT_EQ(menu.IsChecked(kCmdSplitLayout), false);
  Command(kCmdTextLayout);
  EXPECT_EQ(main_->ScreenLayout(), kTextLayout);
  EXPECT_EQ(menu.IsChecked(kCmdTextLayout), true);
  Command(kCmdSplitLayout);
  EXPECT_EQ(main_->ScreenLayout(), kSplitLayout);
  EXPECT_EQ(menu.IsChecked(kCmdSplitLayout), true);
  EXPECT_EQ(menu.IsChecked(kCmdTextLayout), false);

  Command(kCmdSpeedBar);
  EXPECT_TRUE(main_->IsSpeedBarHidden());
  EXPECT_EQ(MainFrame.SpeedBarHeight, 0);
  EXPECT_EQ(menu.ItemText(kCmdSpeedBar), CopyMessageText(12));
  Command(kCmdSpeedBar);
  EXPECT_FALSE(main_->IsSpeedBarHidden());
  EXPECT_EQ(menu.ItemText(kCmdSpeedBar), CopyMessageText(11));
}

// Each command is sent twice. An option that starts at 1 is checked, goes to 0 and loses its mark,
// then returns to 1. The last comparison therefore expects options that start as 0 or 1.
TEST_F(MainCommands, OptionTogglesFlipTheOptionAndItsCheckMark) {
  struct Toggle {
    int command;
    uint8_t* option;
  };
  const std::vector<Toggle> toggles = {
      {kCmdErrorsInWindow, &LogoOptions.error}, {kCmdSecondHelpFile, &LogoOptions.help},
      {kCmdHighlight, &LogoOptions.highlight},  {kCmdIndent, &LogoOptions.indent},
      {kCmdAutoPath, &LogoOptions.autopath},    {kCmdStepping, &LogoOptions.stepping}};
  MenuModel& menu = main_->Menus().main;
  for (const Toggle& t : toggles) {
    const uint8_t before = *t.option;
    EXPECT_EQ(menu.IsChecked(t.command), before != 0) << t.command;
    Command(t.command);
    EXPECT_EQ(*t.option, before ? 0 : 1) << t.command;
    EXPECT_EQ(menu.IsChecked(t.command), before == 0) << t.command;
    Command(t.command);
    EXPECT_EQ(*t.option, before) << t.command;
  }
  // The second help file goes with option help.
  Command(kCmdSecondHelpFile);
  // The loop has left the option at its default, so this expects the default to be off: the first
  // command selects the second file and the next one goes back.
  EXPECT_EQ(main_->CurrentHelpFile(), main_->SecondHelpFile());
  Command(kCmdSecondHelpFile);
  EXPECT_EQ(main_->CurrentHelpFile(), main_->HelpFile());
}

// In these cases a 0 comes before the code itself, so {0, 67} is one key. kCmdButtons shows that
// functionKeys matters: while a program runs it sends 68 with the option at 0 and nothing with it
// at 1.
TEST_F(MainCommands, KeyCommandsReachTheTextWindowAsItsCodes) {
  struct KeyCase {
    int command;
    uint8_t state;
    uint8_t fkeys;
    std::vector<uint16_t> keys;
  };
  const std::vector<KeyCase> cases = {
      {kCmdChooserMenu, kRunIdle, 1, {0, 112}},
      {kCmdChooserForWord, kRunIdle, 1, {0, 67}},
      {kCmdChooserForWord, kRunRunning, 0, {0, 67}},
      {kCmdButtons, kRunRunning, 0, {0, 68}},
      {kCmdButtons, kRunRunning, 1, {}},
      {kCmdCut, kRunIdle, 1, {0, 130 + 256}},
      {kCmdCopy, kRunIdle, 1, {0, 131}},
      {kCmdPaste, kRunIdle, 1, {0, 76 + 256}},
  };
  for (const KeyCase& c : cases) {
    NoteRunState(c.state);
    LogoOptions.functionKeys = c.fkeys;
    Command(c.command);
    // TakeKeys also empties the queue, so keys of one case do not turn up in the next.
    EXPECT_EQ(TakeKeys(), c.keys) << "command " << c.command;
  }
  NoteRunState(kRunIdle);
}

TEST_F(MainCommands, StopActsOnlyWhileAProgramRuns) {
  Command(kCmdStop);
  EXPECT_FALSE(StopRequested());
  NoteRunState(kRunRunning);
  Command(kCmdStop);
  EXPECT_TRUE(StopRequested());
  // The request is global and would still be standing in the next test.
  ClearStopRequest();
  NoteRunState(kRunIdle);
}

TEST_F(MainCommands, ClearingTheTextWindowLeavesAFreshPrompt) {
  // The text moves the cursor away from the corner first; without it the zeros below would prove
  // nothing.
  Text().Write(ByteString::Ascii("some text"));
  Command(kCmdClearText);
  EXPECT_EQ(Text().CursorX(), 0);
  EXPECT_EQ(Text().CursorY(), 0);
}

TEST_F(MainCommands, HelpWithoutAHelpFileSaysItIsNotInstalledUnlessALibraryShowsIt) {
  for (int command :
       {kCmdHelpContents, kCmdHelpFirstSteps, kCmdHelpCommands, kCmdHelpKeyboard, kCmdHelpHowTo, kCmdHelpSearch}) {
    // Cleared for each command, so that every one of them has to give the message itself.
    shown_.clear();
    Command(command);
    // The expected text says that the help file was not installed; the one ruled out below says
    // that memory is short.
    EXPECT_TRUE(ShownContains("Žinyno byla neįdiegta.")) << command;
    EXPECT_FALSE(ShownContains("Trūksta atminties")) << command;
  }
  // From here a library answers true, which means it has shown the help, so the main window must
  // stay silent.
  Neighbours().askLibrariesForHelp = [](uint32_t context) {
    Call("library help " + std::to_string(context));
    return true;
  };
  shown_.clear();
  Command(kCmdHelpFirstSteps);
  // calls_ was not cleared after the loop, so this equality also shows that the six commands
  // before it reached no recorder.
  EXPECT_EQ(calls_, std::vector<std::string>{"library help 501"});
  EXPECT_TRUE(shown_.empty());
}

TEST_F(MainCommands, LessonsWithoutLessonFilesReportError39) {
  Command(kCmdLessons);
  // The text says that the lessons folder has no lessons. While a program runs the same command
  // must show nothing.
  EXPECT_TRUE(ShownContains("Pamokų aplanke nėra pamokų"));
  shown_.clear();
  NoteRunState(kRunRunning);
  Command(kCmdLessons);
  EXPECT_TRUE(shown_.empty());
  NoteRunState(kRunIdle);
}

// The first choice is refused by RecordingGraphics for its width of 5000, so the dialog opens
// again and the second choice is taken. Lines and prompt are checked after that, with the values
// of the choice that fitted.
TEST_F(MainCommands, PageSizeComesAgainUntilTheAreaCanBeMade) {
  PageSizeChoice tooLarge{5000, 5000, true, false, 8, ByteString::Ascii("? ")};
  PageSizeChoice fits{800, 600, true, false, 8, ByteString::Ascii("> ")};
  pages_ = {tooLarge, fits};
  // The prompt is global and the fixture does not reset it, so the test keeps it and puts it back
  // at the end.
  const ByteString prompt = TextIo.Prompt;
  Command(kCmdPageSize);
  EXPECT_EQ(calls_, (std::vector<std::string>{"page size", "area 5000x5000", "page size", "area 800x600"}));
  EXPECT_EQ(Text().GetTextWindowLines(), 8);
  EXPECT_EQ(TextIo.Prompt, ByteString::Ascii("> "));
  // The new prompt is shown: the line is erased and entered again.
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{27, 13}));
  TextIo.Prompt = prompt;
}

TEST_F(MainCommands, ExitClosesTheWindowThroughItsChecks) {
  // Command is not used because it pumps; the end of the program is left to ExpectProgramEnds.
  platform::PostMessage(main_, platform::kWmCommand, kCmdExit);
  ExpectProgramEnds();
  // The flag is global, and left set it would tell the next test that the window is closing.
  MainFrame.MainClosingFlag = false;
}

// Items are enabled or disabled when a menu is about to open, not when an option changes, so each
// change below is followed by kWmInitMenu. The model changes at once, while the visible menu bar
// waits for an open popup to close.
TEST_F(MainCommands, OpeningAMenuBringsItsItemsUpToDate) {
  MenuModel& menu = main_->Menus().main;
  LogoOptions.save = 0;
  LogoOptions.print = 1;
  platform::PostMessage(main_, kWmInitMenu, 0, 0);
  Pump();
  for (uint16_t id : {kCmdSaveProject, kCmdSaveProjectAs, kCmdSaveDrawing}) EXPECT_EQ(menu.IsEnabled(id), false) << id;
  // No printer is usable yet: the printing items stay off.
  for (uint16_t id : {kCmdPrintGraphics, kCmdPrintText, kCmdPrinterSetup, kCmdPrintMemory}) EXPECT_EQ(menu.IsEnabled(id), false) << id;
  EXPECT_EQ(menu.IsEnabled(kCmdCut), false);
  EXPECT_EQ(menu.IsEnabled(kCmdCopy), false);
  // The popup of the first menu is open now: a change waits until it closes.
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup, main_->MenuBar()->TopMenu(0));
  struct UsablePrinter : PrintServices {
    bool PrinterUsable() override { return true; }
  } printer;
  // The printer is a local object, so the previous services must be back before the test returns.
  PrintServices* previous = SetPrintServices(&printer);
  LogoOptions.save = 1;
  platform::PostMessage(main_, kWmInitMenu, 1, 1);
  Pump();
  for (uint16_t id : {kCmdSaveProject, kCmdSaveProjectAs, kCmdSaveDrawing, kCmdPrintGraphics, kCmdPrintText, kCmdPrinterSetup}) EXPECT_EQ(menu.IsEnabled(id), true) << id;
  EXPECT_EQ(menu.IsEnabled(kCmdPrintMemory), false);  // nothing selected in the memory window
  SetPrintServices(previous);
  EXPECT_FALSE(main_->MenuBar()->UpToDate());
  // Item 213 is kCmdSaveProjectAs. The model already has it enabled, but the action behind the
  // open popup still shows the old state.
  EXPECT_EQ(main_->MenuBar()->ActionOf(213)->isEnabled(), false);
  while (QWidget* open = QApplication::activePopupWidget()) open->close();
  // The bar catches up some time after the popup closes. The wait ends after 50 rounds of 10 ms,
  // so a bar that never catches up fails the check below and does not hang the test.
  for (int i = 0; i < 50 && !main_->MenuBar()->UpToDate(); ++i) {
    Pump();
    QTest::qWait(10);
  }
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(main_->MenuBar()->UpToDate());
  EXPECT_EQ(main_->MenuBar()->ActionOf(213)->isEnabled(), true);
}

TEST_F(MainCommands, ChosenItemsAndAClickOnATitleReachTheWindow) {
  // An item chosen: its command.
  main_->MenuBar()->ActionOf(302)->trigger();
  Pump();
  EXPECT_EQ(main_->ScreenLayout(), kGraphicsLayout);
  EXPECT_EQ(main_->MenuBar()->ActionOf(302)->isChecked(), true);
  // A press on a title opens no menu before the items are brought up to date.
  LogoOptions.save = 0;
  QMenuBar* bar = main_->MenuBar()->Bar();
  // The press only queues the update. Until the pump the item is still enabled although saving is
  // off, and after it the item is disabled.
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(bar->actions().at(0)).center());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(main_->Menus().main.IsEnabled(kCmdSaveProjectAs), true);
  Pump();
  EXPECT_EQ(main_->Menus().main.IsEnabled(kCmdSaveProjectAs), false);
  // A popup left open would still be the active one in the next test.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  Pump();
}

}  // namespace
}  // namespace tav::testing
