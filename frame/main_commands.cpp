/*
 * Carries out the main window's menu and key commands, and holds the option setters and the print
 * entry points. MainWindowCommand sorts an id into the options, the library commands or the
 * project commands, and looks up what is left in kCommands, whose rows run only when the run state
 * allows it. The handlers reach the windows through MainWindowHost and most dialogs through
 * Neighbours(). InitMainMenu sets which items are enabled from the present state, while the
 * handlers and setters keep the check marks and changing texts up to date. Several handlers mark
 * CurrentProject.WorkspaceChanged.
 */
#include "core/services/project_file_services.h"
#include "frame/help_contexts.h"
#include "frame/main_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <array>
#include <filesystem>

#include "core/codes/error_numbers.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/data/words.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/print_services.h"
#include "core/services/run_state.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/error_dialog.h"
#include "frame/frame_options.h"
#include "frame/help_window.h"
#include "frame/line_editor.h"
#include "frame/cascade_positions.h"
#include "frame/lesson_window.h"
#include "frame/graphics_area_service.h"
#include "frame/main_window_host.h"
#include "frame/main_window_neighbours.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "frame/menu_model.h"
#include "frame/run_look.h"
#include "frame/speed_bar.h"
#include "frame/text_window.h"
#include "frame/wait_cursor.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr size_t kPromptLength = 16;

// Gives 0 also when there is no memory window, so callers need no null check of their own.
int MemorySelectionCount() {
  MemoryWindowFace* memory = TheMemoryWindow();
  return memory != nullptr ? memory->SelectedEntryCount() : 0;
}

// The run states in which a command may run: kIdle needs kRunIdle, kStarted takes any state but
// kRunStarting, and kAlways is not checked.
enum class When : uint8_t { kAlways, kIdle, kStarted };

bool Allowed(When when) {
  switch (when) {
    case When::kIdle: return CurrentRunState() == kRunIdle;
    case When::kStarted: return CurrentRunState() != kRunStarting;
    default: return true;
  }
}

// May be null, so each use checks the result first.
LogoTextWindow* Text(MainWindowHost& main) { return main.TextWindow(); }

// Gives the text window two codes as if they were typed, in this order. A first code of 0
// announces a scan code, as in the F9 and F10 rows of kCommands.
void QueueCodes(MainWindowHost& main, uint8_t first, uint8_t second) {
  if (LogoTextWindow* text = Text(main)) {
    text->Char(first, false);
    text->Char(second, false);
  }
}

// Hands the text window a made-up key stroke, so the clipboard commands go through its own key
// handling: cut is Shift+Delete, copy is Ctrl+Insert and paste is Shift+Insert.
void SendKey(MainWindowHost& main, uint8_t vk, bool shift, bool control) {
  platform::KeyStroke key;
  key.virtualKey = vk;
  key.shift = shift;
  key.control = control;
  if (LogoTextWindow* text = Text(main)) text->KeyDown(key);
}

MenuModel& MainMenu(MainWindowHost& main) { return main.Menus().main; }

// ---- Options ----------------------------------------------------------------------

uint8_t Flip(uint8_t value) { return value != 0 ? 0 : 1; }

// Does nothing while there is no main window, so an option can be set without one.
void CheckItem(uint16_t command, bool on) {
  if (MainWindowHost* main = TheMainWindowHost()) main->Menus().main.CheckMenuItem(command, on);
}

void ToggleOption(int command) {
  switch (command) {
    case kCmdLithuanianNames: SetPrimitiveLanguage(Flip(Keywords.PrimitiveLanguage == NameLanguage::Lithuanian)); break;
    // Flip is not used here because it would turn any value but 0 into 0; this turns any value but
    // 1 into 1, so 2 becomes 1.
    case kCmdErrorsInWindow: SetErrorDialogMode(LogoOptions.error == 1 ? 0 : 1); break;
    case kCmdSecondHelpFile: SetHelpFileOption(Flip(LogoOptions.help)); break;
    case kCmdHighlight: SetHighlightOption(Flip(LogoOptions.highlight)); break;
    case kCmdIndent: SetIndentOption(Flip(LogoOptions.indent)); break;
    case kCmdAutoPath: SetAutoPathOption(Flip(LogoOptions.autopath)); break;
    case kCmdStepping: SetSteppingOption(Flip(LogoOptions.stepping)); break;
    default: break;
  }
  // The language is read back after the setter ran, so the mark shows the language in force and
  // not merely the one asked for.
  if (command == kCmdLithuanianNames)
    CheckItem(kCmdLithuanianNames, Keywords.PrimitiveLanguage == NameLanguage::Lithuanian);
}

// ---- The commands -----------------------------------------------------------------

void ToggleMemoryWindow(MainWindowHost& main) {
  LogoWindow* memory = main.MemoryWindowObject();
  if (memory == nullptr || memory->Widget() == nullptr) return;
  if (memory->IsVisible()) {
    // This must come before the hide, because only visible windows are counted. A count of 1 is
    // then the memory window alone, so nothing is left for the next-window command; with a lesson
    // window open as well the count is 2 and the item stays enabled.
    if (CountFrameWindows(main.Window()) < 2) MainMenu(main).EnableMenuItem(kCmdNextWindow, false);
    memory->Widget()->hide();
    // The item's text names what choosing it next will do, so it changes together with the
    // visibility.
    MainMenu(main).SetMenuItemText(kCmdMemoryWindow, CopyMessageText(kMessageShowMemoryWindow));
  } else {
    memory->Widget()->show();
    memory->Widget()->raise();
    memory->Widget()->activateWindow();
    MainMenu(main).SetMenuItemText(kCmdMemoryWindow, CopyMessageText(kMessageHideMemoryWindow));
    MainMenu(main).EnableMenuItem(kCmdNextWindow, true);
  }
}

void ArrangeWindows(MainWindowHost& main) {
  MemoryWindowFace* memory = TheMemoryWindow();
  if (memory != nullptr) memory->PlaceMemoryWindow();
  // The loop runs over a copy, so it does not depend on the window's own list staying unchanged
  // while the children are moved and raised.
  std::vector<LogoWindow*> children = main.Window()->Children();
  for (LogoWindow* child : children) {
    if (child->IsChildWindow() || child->Widget() == nullptr || child->Widget()->isMinimized()) continue;
    if (!HasWindowClass(child, "TUwindow") && !HasWindowClass(child, "LogoFileWindow")) continue;
    // A position is asked for only after the tests above, so skipped windows use none up.
    const QPoint place = NextCascadePosition();
    // A lesson window moves itself, while another file window is moved through the memory window.
    // Without a memory window the latter stays where it is but is still raised.
    if (auto* lesson = dynamic_cast<ProblemWindow*>(child)) {
      lesson->MoveTo(place);
    } else if (memory != nullptr) {
      memory->MoveFileWindow(child, place.x(), place.y());
    }
    child->Widget()->raise();
  }
}

void ClearGraphics(MainWindowHost& main) {
  // The push and the pop take the same argument and must stay paired, also when there is no
  // graphics window to clear.
  PushWaitCursor(false);
  if (GraphicsArea* graph = main.GraphWindow()) graph->ClearScreen();
  PopWaitCursor(false);
  CurrentProject.WorkspaceChanged = true;
}

void ClearText(MainWindowHost& main) {
  LogoTextWindow* text = Text(main);
  if (text == nullptr) return;
  text->Clear();
  TheLineEditor().ResetLineOrigin();
  if (text->WaitingForKey()) {
    // A fresh prompt where the cleared one stood.
    text->SetFocus();
    // Posted and not called directly, so the line restarts when the queue delivers the message,
    // after the clearing is done.
    platform::PostMessage(text, kTypingMessage, 0, 0, ByteString(std::string(1, static_cast<char>(kCharRestartLine))));
  }
}

void ShowTurtles(MainWindowHost& main, bool show, bool all) {
  GraphicsArea* graph = main.GraphWindow();
  // While the ruler shows, the plain show and hide commands do nothing; the variants for all
  // turtles do not ask about it.
  if (graph == nullptr || (!all && graph->ShowsRuler())) return;
  graph->SetTurtlesVisible(show, all);
  CurrentProject.WorkspaceChanged = true;
}

// Repeats the dialog until the area could be made or the user gives up. The prompt is stored in
// each round, but the number of command lines only after success.
void PageSize(MainWindowHost& main) {
  GraphicsArea* graph = main.GraphWindow();
  if (graph == nullptr) return;
  PageSizeChoice choice;
  const ByteString oldPrompt = TextIo.Prompt;
  for (;;) {
    // Read afresh in each round, so after a failed attempt the dialog shows the area as it is and
    // not the sizes that were refused.
    graph->GetAreaSize(choice.width, choice.height, choice.centre, choice.scrollBars);
    choice.prompt = TextIo.Prompt;
    if (Text(main) != nullptr) choice.commandLines = Text(main)->GetTextWindowLines();
    if (!Neighbours().pageSizeDialog(&choice)) return;
    // A longer prompt is cut: of 20 characters the first 16 stay.
    TextIo.Prompt = choice.prompt.substr(0, kPromptLength);
    CurrentProject.WorkspaceChanged = true;
    PushWaitCursor(false);
    bool made = graph->SetAreaSize(choice.width, choice.height, choice.centre, choice.scrollBars);
    PopWaitCursor(false);
    // On failure the error is reported and the dialog opens again with the loop's next round.
    if (made) break;
    SetErrorText(ByteString::Ascii("?"));
    ReportErrorToMainWindow(kErrorNoMemoryForPicture, kKindCommandError, 0);
  }
  main.SetCommandLines(choice.commandLines);
  // Escape and enter are sent only when the prompt differs from the one before the first round, so
  // a mere change of size does not touch the line being typed.
  if (TextIo.Prompt != oldPrompt) QueueCodes(main, kCharEscape, kCharEnter);
}

void NextWindow(MainWindowHost& main) {
  for (LogoWindow* child : main.Window()->Children()) {
    if (IsVisibleFrameWindow(child)) {
      child->Widget()->activateWindow();
      child->Widget()->raise();
      return;
    }
  }
  // Reached only when no child is a visible frame window.
  main.Window()->Widget()->activateWindow();
}

void Lessons() {
  if (!Neighbours().lessonFilesPresent()) {
    ReportErrorToMainWindow(kErrorNoLessons, kKindCommandError, 0);
    return;
  }
  ByteString file;
  // The file name is used only when the chooser returns true, so cancelling opens nothing.
  if (Neighbours().lessonChooser(&file)) Neighbours().openLesson(file);
}

void SetPath() {
  ByteString folder;
  if (Neighbours().savePathDialog(ByteString::Ascii("*.*"), &folder)) Neighbours().setPath(folder);
}

// A failed OpenHelp is reported as a missing help file, with the name that was tried.
void HelpIndex(const std::string& file, HelpRequest request) {
  if (!OpenHelp(file, request, 0)) ReportHelpFileMissing(file);
}

bool IsProjectCommand(int command) {
  // The length must match the ids listed: spare elements would be filled with 0, and id 0 would
  // then count as a project command.
  static constexpr std::array<int, 11> kProjectCommands = {kCmdNewProject, kCmdOpenProject, kCmdSaveProject, kCmdSaveProjectAs, kCmdDrawingToClipboard, kCmdDrawingFromClipboard, kCmdLoadDrawing, kCmdSaveDrawing, kCmdAttachProject, kCmdSaveProjectKey, kCmdRunStartup};
  return command == kCmdDemos || std::find(kProjectCommands.begin(), kProjectCommands.end(), command) !=
                               kProjectCommands.end();
}

// `run` is a plain function pointer, so the lambdas in the table cannot capture anything; all they
// need comes from the host, the id or global services.
struct CommandRow {
  int command;
  When when;
  void (*run)(MainWindowHost& main, int command);
};

// The first row with a matching id is the one used, so a second row for the same id would never
// run. Exit posts the close command to the window instead of closing at once, so the closing
// starts from the message queue after the present handler has returned; close then calls
// CloseWindow, which asks CanClose.
const CommandRow kCommands[] = {
    {kCmdPrintGraphics, When::kIdle, [](MainWindowHost&, int) { PrintGraphics(kPrintAfterDialog); }},
    {kCmdPrintText, When::kIdle, [](MainWindowHost&, int) { PrintTextWindow(kPrintAfterDialog); }},
    {kCmdSetPath, When::kIdle, [](MainWindowHost&, int) { SetPath(); }},
    {kCmdPrinterSetup, When::kIdle,
     [](MainWindowHost&, int) {
       // Only a busy printer stops the setup dialog here; the print option and PrinterUsable are
       // not asked, unlike in the print functions.
       if (!Printing().PrinterBusy()) Printing().PrinterSetupDialog();
     }},
    {kCmdPrintMemory, When::kAlways, [](MainWindowHost&, int) { PrintMemoryWindow(false); }},
    {kCmdSplitLayout, When::kAlways, [](MainWindowHost& m, int) { m.SplitLayout(); }},
    {kCmdGraphicsLayout, When::kAlways, [](MainWindowHost& m, int) { m.GraphicsLayout(); }},
    {kCmdTextLayout, When::kAlways, [](MainWindowHost& m, int) { m.TextLayout(); }},
    {kCmdMemoryWindow, When::kIdle,
     [](MainWindowHost& m, int) {
       if (!m.StartOptions().noCloseSwitch) ToggleMemoryWindow(m);
     }},
    {kCmdArrangeWindows, When::kAlways, [](MainWindowHost& m, int) { ArrangeWindows(m); }},
    {kCmdSpeedBar, When::kAlways,
     [](MainWindowHost& m, int) {
       // Passing the present hidden state toggles the bar: hidden gives true and shows it, shown
       // gives false and hides it.
       m.ShowSpeedBar(m.IsSpeedBarHidden());
       CurrentProject.WorkspaceChanged = true;
     }},
    {kCmdHistory, When::kAlways, [](MainWindowHost&, int) { Neighbours().showHistoryDialog(); }},
    {kCmdEditTurtle, When::kAlways, [](MainWindowHost&, int) { Neighbours().editTurtleAtPoint(); }},
    {kCmdSwitchTurtlePen, When::kAlways,
     [](MainWindowHost&, int) {
       Neighbours().switchPressedTurtlePen();
       CurrentProject.WorkspaceChanged = true;
     }},
    {kCmdMoveTurtle, When::kAlways, [](MainWindowHost&, int) { Neighbours().beginMoveTurtle(); }},
    {kCmdPageSize, When::kStarted, [](MainWindowHost& m, int) { PageSize(m); }},
    {kCmdNothing, When::kAlways, [](MainWindowHost&, int) {}},
    {kCmdClearGraphics, When::kAlways, [](MainWindowHost& m, int) { ClearGraphics(m); }},
    {kCmdClearText, When::kAlways, [](MainWindowHost& m, int) { ClearText(m); }},
    {kCmdClearBoth, When::kAlways,
     [](MainWindowHost& m, int) {
       ClearGraphics(m);
       ClearText(m);
     }},
    {kCmdStop, When::kAlways,
     [](MainWindowHost& m, int) {
       // The state is read once, so both comparisons see the same value. In any other state there
       // is nothing to stop and the command is ignored.
       const uint8_t state = CurrentRunState();
       if ((state == kRunRunning || state == kRunTimeMode) && Text(m) != nullptr) Text(m)->RequestStop();
     }},
    {kCmdHideTurtles, When::kAlways, [](MainWindowHost& m, int) { ShowTurtles(m, false, false); }},
    {kCmdShowTurtles, When::kAlways, [](MainWindowHost& m, int) { ShowTurtles(m, true, false); }},
    {kCmdHideAllTurtles, When::kStarted, [](MainWindowHost& m, int) { ShowTurtles(m, false, true); }},
    {kCmdShowAllTurtles, When::kStarted, [](MainWindowHost& m, int) { ShowTurtles(m, true, true); }},
    {kCmdChooserMenu, When::kAlways, [](MainWindowHost& m, int) { QueueCodes(m, 0, platform::kScanAltF9); }},
    {kCmdHelpContents, When::kAlways, [](MainWindowHost& m, int) { HelpIndex(m.CurrentHelpFile(), HelpRequest::kIndex); }},
    {kCmdHelpFirstSteps, When::kAlways, [](MainWindowHost&, int) { ShowHelpContext(kHelpFirstSteps); }},
    {kCmdHelpCommands, When::kAlways, [](MainWindowHost&, int) { ShowHelpContext(kHelpCommands); }},
    {kCmdHelpKeyboard, When::kAlways, [](MainWindowHost&, int) { ShowHelpContext(kHelpKeyboard); }},
    // How to use the help is a page of the program's own help file.
    {kCmdHelpHowTo, When::kAlways, [](MainWindowHost& m, int) { HelpIndex(m.CurrentHelpFile(), HelpRequest::kUsingHelp); }},
    {kCmdHelpSearch, When::kAlways,
     [](MainWindowHost& m, int) { HelpIndex(m.CurrentHelpFile(), HelpRequest::kPartialKey); }},
    {kCmdAbout, When::kAlways, [](MainWindowHost&, int) { Neighbours().showAboutBox(); }},
    {kCmdExit, When::kAlways, [](MainWindowHost& m, int) { platform::PostMessage(m.Window(), platform::kWmCommand, kCmdClose); }},
    {kCmdClose, When::kAlways, [](MainWindowHost& m, int) { m.Window()->CloseWindow(); }},
    {kCmdNextWindow, When::kAlways, [](MainWindowHost& m, int) { NextWindow(m); }},
    {kCmdLessons, When::kIdle, [](MainWindowHost& m, int) { Lessons(); }},
    {kCmdChooserForWord, When::kAlways, [](MainWindowHost& m, int) { QueueCodes(m, 0, platform::kScanF9); }},
    {kCmdButtons, When::kAlways,
     [](MainWindowHost& m, int) {
       // F10 belongs to the buttons window while idle. While a program runs it goes to that
       // program as 0 and a scan code, unless the function key option is 1; in the remaining cases
       // nothing happens.
       if (CurrentRunState() == kRunIdle) {
         Neighbours().toggleButtonsWindow();
       } else if (CurrentRunState() == kRunRunning && LogoOptions.functionKeys != 1) {
         QueueCodes(m, 0, platform::kScanF10);
       }
     }},
    {kCmdCut, When::kAlways, [](MainWindowHost& m, int) { SendKey(m, platform::kVkDelete, true, false); }},
    {kCmdCopy, When::kAlways, [](MainWindowHost& m, int) { SendKey(m, platform::kVkInsert, false, true); }},
    {kCmdPaste, When::kAlways, [](MainWindowHost& m, int) { SendKey(m, platform::kVkInsert, true, false); }},
};

}  // namespace

// Both id ranges include their ends. An id taken by one of the first three groups never reaches
// kCommands, so a row for it there would have no effect, and its run state is not checked here. An
// id that nothing matches is ignored.
void MainWindowCommand(MainWindowHost& main, int command) {
  if (command >= kCmdFirstOption && command <= kCmdLastOption) {
    ToggleOption(command);
    return;
  }
  if (command >= kCmdFirstLibrary && command <= kCmdLastLibrary) {
    Neighbours().offerCommandToLibraries(command);
    return;
  }
  if (IsProjectCommand(command)) {
    Neighbours().projectCommand(command);
    return;
  }
  for (const CommandRow& row : kCommands) {
    if (row.command != command) continue;
    // A command that the run state forbids is dropped without a message and is not kept for later.
    if (Allowed(row.when)) row.run(main, command);
    return;
  }
}

// Enables or disables the items that depend on state outside the menu: the printer, the
// selections, the clipboard and the save option. The result is a snapshot, so it has to be called
// again whenever the menu should reflect a change.
void InitMainMenu(MainWindowHost& main) {
  MenuModel& menu = MainMenu(main);
  // Without a usable printer the printing items stay off, as option print 2 would have them.
  const bool printing = LogoOptions.print == 1 && Printing().PrinterUsable() && !Printing().PrinterBusy();
  for (uint16_t id : {kCmdPrintGraphics, kCmdPrintText, kCmdPrinterSetup}) menu.EnableMenuItem(id, printing);
  // Needs a selected entry besides the printer; PrintMemoryWindow checks the selection again, as
  // it can also be called from elsewhere.
  menu.EnableMenuItem(kCmdPrintMemory, printing && MemorySelectionCount() > 0);
  const bool selection = TheLineEditor().IsSelectionActive();
  menu.EnableMenuItem(kCmdCut, selection);
  menu.EnableMenuItem(kCmdCopy, selection);
  // Qt may return null here, hence the check. Paste needs text, so a clipboard that holds only a
  // picture leaves the item off.
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  menu.EnableMenuItem(kCmdPaste, clip != nullptr && clip->hasText());
  for (uint16_t id : {kCmdSaveProject, kCmdSaveProjectAs, kCmdSaveDrawing}) menu.EnableMenuItem(id, LogoOptions.save != 0);
}

// ---- Option setters -----------------------------------------------------------------

void SetHelpFileOption(uint8_t value) {
  LogoOptions.help = value;
  // Only the value 1 counts as on, both for the choice of file and for the check mark; any other
  // value is stored but acts like 0.
  if (MainWindowHost* main = TheMainWindowHost()) main->SelectHelpFile(value == 1);
  CheckItem(kCmdSecondHelpFile, value == 1);
}

namespace {
// An option that a menu item shows checked while it is on.
void SetCheckedOption(uint8_t& option, uint8_t value, uint16_t command) {
  // `option` refers to the setter's own field in LogoOptions, and the value is stored as given.
  // The mark only tells zero from nonzero, so 2 would show as checked.
  option = value;
  CheckItem(command, value != 0);
}
}  // namespace

void SetHighlightOption(uint8_t value) { SetCheckedOption(LogoOptions.highlight, value, kCmdHighlight); }
void SetIndentOption(uint8_t value) { SetCheckedOption(LogoOptions.indent, value, kCmdIndent); }
void SetAutoPathOption(uint8_t value) { SetCheckedOption(LogoOptions.autopath, value, kCmdAutoPath); }
// The turtle's motion primitives read the option itself.
void SetSteppingOption(uint8_t value) { SetCheckedOption(LogoOptions.stepping, value, kCmdStepping); }

// No menu item shows this option, so there is no mark to update.
void SetHideProblemsOption(uint8_t value) { LogoOptions.hideProblems = value; }

// ---- Printing ---------------------------------------------------------------------

namespace {
// Each print function asks this itself, because a print request need not come from the menu, where
// the items may be disabled. A request is dropped without a message when the answer is false.
bool PrinterFree() { return LogoOptions.print != 2 && Printing().PrinterUsable() && !Printing().PrinterBusy(); }
}  // namespace

// A null `area` is passed on as null and not replaced by a rectangle of this function's making.
void PrintGraphics(int mode, const QRect* area) {
  if (!PrinterFree()) return;
  if (area == nullptr) {
    Printing().PrintGraphics(mode, nullptr);
    return;
  }
  // The end is computed from the width because QRect::right() is one less than left + width: left
  // 10 and width 5 give 15 here, where right() gives 14. The right and bottom edges thus lie just
  // outside the area.
  const PrintArea part{area->left(), area->top(), area->left() + area->width(), area->top() + area->height()};
  Printing().PrintGraphics(mode, &part);
}

void PrintTextWindow(int mode) {
  if (PrinterFree()) Printing().PrintTextWindow(mode);
}

void PrintMemoryWindow(bool fromMemoryWindow) {
  // The run state is tested here because the menu row is kAlways and the memory window may ask
  // directly. An empty selection prints nothing.
  if (CurrentRunState() != kRunIdle || !PrinterFree() || MemorySelectionCount() == 0) return;
  Printing().PrintMemoryWindow(fromMemoryWindow);
}

// Unlike PrintMemoryWindow, this looks at neither the run state nor the selection: the caller says
// through `entriesGiven` whether `entries` counts, so it can serve a running program.
void PrintMemory(int mode, bool entriesGiven, Value entries) {
  if (PrinterFree()) Printing().PrintMemory(mode, entriesGiven, entries);
}

}  // namespace tav
