/*
 * Carries out the project commands: new, open, merge, save, demonstrations and the start
 * procedure. ProjectCommand dispatches the menu numbers; loading and saving go through
 * ProjectFiles(), while Logo source files are loaded by an instruction entered at the prompt. The
 * functions share the global CurrentProject, Folders and ErrorState, and the run state. A command
 * that sets the state to running must end either by entering an instruction or by setting it back
 * to idle, since most commands here are refused while it is not idle.
 */
#include "frame/project_commands.h"

#include <filesystem>
#include <system_error>

#include "core/codes/error_numbers.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/interpreter.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/workspace_names.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/services/console.h"
#include "core/services/environment_services.h"
#include "core/services/halt_request.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/services/screen_chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "core/primitives/source_files.h"
#include "core/primitives/system_reset.h"
#include "core/primitives/text_io.h"
#include "core/primitives/workspace_primitives.h"
#include "core/primitives/logo_options.h"
#include "core/services/source_file_services.h"
#include "core/syntax/printer.h"
#include "core/data/char_case.h"
#include "core/codes/primitive_codes.h"
#include "core/texts/text_names.h"
#include "frame/debugger.h"
#include "frame/drawing_file_commands.h"
#include "frame/file_dialogs.h"
#include "frame/help_contexts.h"
#include "frame/line_editor.h"
#include "frame/logo_dialog.h"
#include "frame/main_window_handle.h"
#include "frame/main_window_host.h"
#include "frame/main_window_neighbours.h"
#include "frame/menu_commands.h"
#include "frame/message_boxes.h"
#include "platform/beep.h"
#include "platform/host_path.h"
#include "frame/run_look.h"
#include "frame/text_window.h"
#include "frame/wait_cursor.h"

namespace tav {
namespace {

constexpr size_t kProcedureNameLimit = 30;
// The line editor's codes: 31 enters the pending instruction, 28 starts a fresh prompt.
constexpr uint8_t kEnterPendingInstruction = 31;
constexpr uint8_t kFreshPrompt = 28;
constexpr uint8_t kDropLine = 29;

// The texts of the questions and dialogs.

// The parts of the option dialog (bit n - 1 for part box n; box 1 is "all") and the
// options (bit n - 1 for option box n).
constexpr uint16_t kAllParts = 0x01, kSecondPart = 0x02;
constexpr uint16_t kOptionBuried = 0x01, kOptionMerge = 0x02, kOptionRunStart = 0x04, kOptionIgnoreFaults = 0x08;
constexpr uint16_t kOptionIconFile = 0x02, kOptionInstall = 0x04;
// Part boxes 3 to 6 and the sections they stand for.
constexpr struct {
  uint16_t part, section;
} kPartSections[] = {{0x04, 0x20}, {0x08, 0x40}, {0x10, 0x80}, {0x20, 0x10}};
// Neither base contains the bit 0x08 (they are 0x304 and 0x706), so adding the screen section to a
// base cannot carry into other bits.
constexpr uint16_t kLoadBase = 772, kSaveBase = 1798, kScreenSection = 0x08;
constexpr uint16_t kSaveAll = 0x07FF, kFirstSaveMask = 0x07F7;
// What a Logo source file keeps of the save mask: procedures, variables, property lists.
constexpr uint16_t kSourceSections = 0xE0;

ByteString LithuanianStartName() { return CopyMessageText(kMessageStartProcedureName); }

// A name can have a record without being a procedure, so the record's procedure field is tested
// too.
bool HasProcedure(const ByteString& name) {
  Value record = LookupName(NameStore.NameTree, name);
  return record && GetRef(record, name_record::kProcedure);
}

// The started project ends the program: the window closes, the program ends with 0.
[[noreturn]] void EndProgram() {
  Environment().CloseMainWindow(false);
  RequestHalt(0);
}

void SendToTextWindow(uint8_t code) {
  if (LogoTextWindow* text = TheTextWindow()) text->Char(code, false);
}

LogoWindow* Main() { return LiveMainWindow(); }

bool Idle() { return CurrentRunState() == kRunIdle; }

ByteString Upper(ByteString text) {
  for (size_t i = 0; i < text.size(); ++i) text.at(i) = AnsiUpperChar(text[i]);
  return text;
}
bool IsSourceFileName(const ByteString& name) { return HasExtension(name, ".LGO"); }

// The load or save mask of the chosen parts.
uint16_t MaskOfParts(uint16_t parts, bool loading, bool merging) {
  // Box 1 outweighs the others. For loading it gives 0, the mask that the demonstrations and the
  // command line project also pass to load.
  if (parts & kAllParts) return loading ? 0 : kSaveAll;
  uint16_t mask = loading ? kLoadBase : kSaveBase;
  // When loading, the merge option and not box 2 decides on the screen section. Saving boxes 2 and
  // 3 (parts 0x06) gives 0x706 + 0x08, then 0x20, so 0x72E.
  if (loading ? merging : (parts & kSecondPart) != 0) mask += kScreenSection;
  for (const auto& p : kPartSections)
    if (parts & p.part) mask |= p.section;
  return mask;
}

// The parts a save mask chose (all five: the all-parts box).
uint16_t PartsOfMask(uint16_t mask) {
  uint16_t parts = (mask & kScreenSection) ? kSecondPart : 0;
  for (const auto& p : kPartSections)
    if (mask & p.section) parts |= p.part;
  // Boxes 2 to 6 all ticked tick box 1 as well; otherwise 0x07FF would come back from MaskOfParts
  // as 0x07FE. The first save mask 0x07F7 lacks 0x08 and gives 0x3C, boxes 3 to 6.
  return parts == 0x3E ? 0x3F : parts;
}

// Unless nothing would be lost, the user must agree that the workspace is replaced.
bool AskToReplace() {
  // No question for a demonstration, an empty workspace or one without changes.
  if (IsDemoProject() || IsWorkspaceEmpty() || !CurrentProject.WorkspaceChanged) return true;
  return AskYesNo(Main(), CopyMessageText(kMessageReplaceWorkQuestion), CopyMessageText(kMessageReplaceWorkCaption)) == kAnswerYesButton;
}

// A Logo source file is loaded by a `load` instruction entered silently, as if typed.
void EnterLoadInstruction(const ByteString& name) {
  // The instruction is read like a typed line, so the word for load is taken in the language of
  // the primitives now in force.
  const unsigned variant = Keywords.PrimitiveLanguage == NameLanguage::Lithuanian ? 1 : 0;
  ByteString instruction = PrimitiveNameText(kCodeLoad, variant);
  instruction.push_back(' ');
  instruction.append(QuotedWordText(name));
  instruction.push_back(0);
  // The text has to be in place before the code is sent, because the code makes the line editor
  // enter it.
  TheLineEditor().SetPendingInstruction(instruction);
  SendToTextWindow(kEnterPendingInstruction);
}

// The reset before a project replaces the workspace keeps the project and load folders.
void ResetSystemKeepingFolders() {
  // Copies, taken before the reset so that its changes to the folders cannot reach them.
  const ByteString project = Folders.CurrentFolder, load = Folders.LoadFolder;
  ResetSystem(false);
  SetProjectFolder(project);
  Folders.LoadFolder = load;
}

// A Logo source file chosen in a project dialog: loaded when it exists, else error 1050
// and the prompt comes back.
void LoadSourceFile(const ByteString& name) {
  if (FileExists(name)) {
    // Marked ahead of the load, which runs as an instruction and gives no result here.
    CurrentProject.WorkspaceChanged = true;
    EnterLoadInstruction(name);
  } else {
    SetError(kErrorCannotOpenFile, MakeWord(name));
    ReportErrorToMainWindow(0, kKindLoadFailed, 0);
    ClearError();
    // The callers have set the state to running; without this the next command would find the
    // interpreter busy.
    Environment().SetRunState(kRunIdle);
  }
}

void NewProject() {
  // The idle test comes first, so a running program is not interrupted by the question.
  if (!Idle() || !AskToReplace()) return;
  PushWaitCursor(false);
  ResetSystem(true);
  RefreshMemoryWindow();
  MainFrame.SkipHideOnce = true;
  PopWaitCursor(false);
  SendToTextWindow(kDropLine);
}

void OpenProject(bool merge) {
  if (!Idle()) return;
  ByteString name = ByteString::Ascii("*");
  CompleteFileName(name, ".lgp");
  FileOptions options;
  options.parts = 0x3F;
  options.partCount = 6;
  options.optionCount = 4;
  options.options = merge ? 0 : kOptionRunStart;
  const FileDialogRequest request = LogoFilesRequest(true, kTextOpenProjectDialogTitle, kHelpOpenProject, &options);
  if (FileDialog(Main(), &name, request) != kIdOk) return;
  const bool merging = (options.options & kOptionMerge) != 0;
  const bool source = IsSourceFileName(name);
  // Asked only now because the dialog decides on merging and on the file's kind; neither a merge
  // nor a source file replaces the workspace here. A refusal leaves before debugging, run state or
  // folders are touched.
  if (!merging && !source && !AskToReplace()) return;

  StopDebugging();
  const bool run = (options.options & kOptionRunStart) != 0;
  if (!run) MainFrame.SkipHideOnce = true;
  Environment().SetRunState(kRunRunning);
  // Both folders are set before the reset below, which saves and restores them.
  Folders.LoadFolder = FolderOfName(name);
  if (LogoOptions.autopath) SetProjectFolder(Folders.LoadFolder);
  if (source) {
    LoadSourceFile(name);
    return;
  }
  PushWaitCursor(false);
  if (merging) {
    CurrentProject.WorkspaceChanged = true;
  } else {
    ResetSystemKeepingFolders();
    RefreshMemoryWindow();
  }
  bool failed = false;
  // With no box ticked the load is left out, as a mask without sections would still carry the base
  // bits.
  if (options.parts != 0) {
    uint16_t flags = merging ? kProjectMerge : kProjectApplySettings;
    if (options.options & kOptionBuried) flags |= kProjectLoadBuried;
    if (options.options & kOptionIgnoreFaults) flags |= kProjectIgnoreFaults;
    // The flag is put back after the load, whatever the load does to it: a merge stays marked as
    // changed, and a replaced workspace keeps the value that the reset left.
    const bool changed = CurrentProject.WorkspaceChanged;
    // An error left from earlier would otherwise be taken for a failure of this load.
    ClearError();
    ProjectFiles().load(name, flags, MaskOfParts(options.parts, true, merging));
    CurrentProject.WorkspaceChanged = changed;
    if (ErrorState.ErrorCode) {
      failed = true;
      ReportErrorToMainWindow(0, kKindLoadFailed, 0);
      ClearError();
    } else if (!merging) {
      UpdateProjectCaption();
    }
  }
  PopWaitCursor(false);
  // Called after a failure too, with run false, because it also sets the state to idle and brings
  // the prompt back.
  RunStartProcedure(run && !failed);
}

// The memory window's load command: the chosen parts of a project (procedures,
// variables, property lists, turtles) merged into the workspace; the current project
// stays what it was. A Logo source file is loaded as Open loads one.
void LoadProjectParts() {
  ByteString name = ByteString::Ascii("*.lgp");
  FileOptions options;
  // Boxes 3 to 6 start ticked. Boxes 1 and 2 are fixed as unticked, the merge option as ticked and
  // the start option as unticked.
  options.parts = 0x3C;
  options.fixedParts = kAllParts | kSecondPart;
  options.partCount = 6;
  options.optionCount = 4;
  options.options = kOptionMerge;
  options.fixedOptions = kOptionMerge | kOptionRunStart;
  const FileDialogRequest request = LogoFilesRequest(true, kTextOpenProjectDialogTitle, kHelpLoadParts, &options);
  if (FileDialog(Main(), &name, request) != kIdOk) return;
  if (IsSourceFileName(name)) {
    // Its `load` instruction becomes the next command line, which only the prompt takes.
    if (!Idle()) {
      platform::SystemBeep();
      return;
    }
    StopDebugging();
    Environment().SetRunState(kRunRunning);
    LoadSourceFile(name);
    return;
  }
  // Only the sections themselves, without the base or the screen section that MaskOfParts adds:
  // boxes 3 and 4 (0x0C) give 0x20 | 0x40 = 0x60.
  uint16_t mask = 0;
  for (const auto& p : kPartSections)
    if (options.parts & p.part) mask |= p.section;
  // A mask of 0 must not reach load, where the other callers use it for a whole project.
  if (mask == 0) return;
  StopDebugging();
  uint16_t flags = kProjectMerge;
  if (options.options & kOptionBuried) flags |= kProjectLoadBuried;
  if (options.options & kOptionIgnoreFaults) flags |= kProjectIgnoreFaults;
  PushWaitCursor(false);
  ClearError();
  ProjectFiles().load(name, flags, mask);
  if (!ErrorState.ErrorCode) CurrentProject.WorkspaceChanged = true;
  RefreshMemoryWindow();
  PopWaitCursor(false);
  // The error is reported only after the wait cursor is gone; until then ErrorState has to keep
  // it.
  if (ErrorState.ErrorCode) {
    ReportErrorToMainWindow(0, kKindLoadFailed, 0);
    ClearError();
  }
}

// Saves into the file; false (the error reported) when that failed.
bool SaveInto(const ByteString& name, uint16_t mask, uint16_t flags, bool buried) {
  ClearError();
  // Holds for this save alone: it is cleared again below before the error test, so a failed save
  // does not leave it set.
  CurrentProject.SaveBuriedItems = buried;
  if (IsSourceFileName(name)) {
    // A source file takes only three sections, so 0x07F7 becomes 0xE0, which fits the byte.
    const uint8_t parts = static_cast<uint8_t>(mask & kSourceSections);
    if (parts != 0) SaveLgoFile(name, 0, parts);
  } else {
    ProjectFiles().save(name, kSaveProject, mask, flags, false);
    // Remembered only after success, so that the next plain save writes the same parts again.
    if (!ErrorState.ErrorCode) CurrentProject.CurrentProjectMask = mask;
  }
  CurrentProject.SaveBuriedItems = false;
  if (ErrorState.ErrorCode) {
    ReportErrorToMainWindow(0, kKindSaveFailed, 0);
    ClearError();
    return false;
  }
  // Cleared only on success; AskSaveChanges reads the flag to learn whether the work was really
  // stored.
  CurrentProject.WorkspaceChanged = false;
  return true;
}

void SaveProject() {
  if (!Idle() || !LogoOptions.save) {
    platform::SystemBeep();
    return;
  }
  const ByteString source = SourceFileName();
  // Neither a project nor a source file is on record, so there is no name to save under and the
  // dialog must ask for one.
  if (CurrentProject.CurrentProjectFile.empty() && source.empty()) {
    SaveProjectAs();
    return;
  }
  PushWaitCursor(false);
  if (!CurrentProject.CurrentProjectFile.empty()) {
    // The project file goes before the source file. A mask of 0 means that none has been recorded
    // yet, and the first save mask stands in. The name is already the project's own, so no
    // overwrite question is asked.
    SaveInto(CurrentProject.CurrentProjectFile, CurrentProject.CurrentProjectMask ? CurrentProject.CurrentProjectMask : kFirstSaveMask, 0, true);
  } else {
    SaveInto(source, kSourceSections, 0, true);
  }
  PopWaitCursor(false);
  UpdateProjectCaption();
}

// Whether the folder holds a project or a folder the demonstration list would show.
bool HoldsDemonstrations(const ByteString& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(HostPath(folder), ec), end;
  // A folder that is missing or cannot be opened sets ec at once, so the loop is not entered and
  // the answer is false.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (it->is_directory(ec)) return true;
    if (HasExtension(DosName(name), ".LGP") && it->is_regular_file(ec)) return true;
  }
  return false;
}

// The demonstrations: a project chosen from the list replaces the workspace, without a
// question when the work so far is itself a demonstration, and starts.
void RunDemo() {
  if (!Idle()) return;
  StopDebugging();
  // Kept in a local copy because the reset further down comes before its last use.
  const ByteString folder = ProblemOrDemoFolder(0);
  if (!HoldsDemonstrations(folder)) {
    SetError(kErrorNoDemonstrations);
    ReportErrorToMainWindow(0, kKindCommandError, 0);
    ClearError();
    return;
  }
  ByteString name = folder;
  if (name.empty() || name.back() != '\\') name.push_back('\\');
  if (!ChooseDemo(Main(), &name) || !AskToReplace()) return;
  StopDebugging();
  Environment().SetRunState(kRunRunning);
  PushWaitCursor(false);
  // The reset keeps the demo folder as it was set.
  ResetSystem(false);
  Folders.DemoFolder = folder;
  RefreshMemoryWindow();
  CompletePath(name, folder, ".lgp");
  Folders.LoadFolder = FolderOfName(name);
  ClearError();
  ProjectFiles().load(name, kProjectApplySettings, 0);
  // A demonstration just loaded holds no work of the user's, so replacing it later needs no
  // question.
  CurrentProject.WorkspaceChanged = false;
  PopWaitCursor(false);
  if (ErrorState.ErrorCode) {
    ReportErrorToMainWindow(0, kKindLoadFailed, 0);
    ClearError();
    // A failed load may have left part of a project behind; the full reset clears it, and the
    // state turns idle before the fresh prompt is asked for.
    ResetSystem(true);
    Environment().SetRunState(kRunIdle);
    RefreshMemoryWindow();
    SendToTextWindow(kFreshPrompt);
    return;
  }
  UpdateProjectCaption();
  RunStartProcedure(true);
}

}  // namespace

bool IsDemoProject() {
  ByteString demo = ProblemOrDemoFolder(0);
  // Every name begins with an empty text, so without this test any project would pass for a
  // demonstration.
  if (demo.empty()) return false;
  // Both sides are put in upper case because the comparison of the beginning is exact.
  return Upper(CurrentProject.CurrentProjectFile).view().starts_with(Upper(demo).view());
}

bool SaveProjectAs() {
  if (!Idle() || !LogoOptions.save) {
    platform::SystemBeep();
    return false;
  }
  ByteString name;
  uint16_t mask = kFirstSaveMask;
  if (!CurrentProject.CurrentProjectFile.empty()) {
    name = CurrentProject.CurrentProjectFile;
    // Starts from the parts of the last successful save or, when there was none, from the first
    // save mask.
    if (CurrentProject.CurrentProjectMask) mask = CurrentProject.CurrentProjectMask;
  } else {
    name = SourceFileName();
    if (name.empty()) name = ByteString::Ascii("*");
  }
  CompleteFileName(name, ".lgp");
  const bool buried = HasBuriedItems();
  FileOptions options;
  options.parts = PartsOfMask(mask);
  options.partCount = 6;
  options.optionCount = 3;
  options.options = buried ? kOptionBuried : 0;
  options.fixedOptions = 0;
  // An option with nothing to act on is fixed: no buried items, no icon or no start procedure.
  if (!buried) options.fixedOptions |= kOptionBuried;
  if (!ProjectFiles().hasIcon(1, true)) options.fixedOptions |= kOptionIconFile;
  if (!HasProcedure(StartProcedureName())) options.fixedOptions |= kOptionInstall;
  ByteString title = CurrentProject.ProjectTitle.substr(0, 80), shortText = CurrentProject.ProjectShortName.substr(0, 9),
             description = CurrentProject.ProjectDescription.substr(0, 250);
  // The dialog edits these shortened copies, so cancelling it leaves the project's own texts as
  // they were.
  options.title = &title;
  options.shortText = &shortText;
  options.description = &description;
  const FileDialogRequest request = LogoFilesRequest(false, kTextSaveProjectDialogTitle, kHelpSaveProject, &options);
  if (FileDialog(Main(), &name, request) != kIdOk) return false;
  CurrentProject.ProjectTitle = title;
  CurrentProject.ProjectShortName = shortText;
  CurrentProject.ProjectDescription = description;
  bool saved = false;
  PushWaitCursor(false);
  // A refused overwrite leaves saved false, and the caller learns that nothing was written.
  if (ConfirmOverwrite(Main(), name)) {
    uint16_t flags = 0;
    if (options.options & kOptionIconFile) flags |= kProjectWriteIconFile;
    if (options.options & kOptionInstall) flags |= kProjectOfferInstall;
    saved = SaveInto(name, MaskOfParts(options.parts, false, false), flags, (options.options & kOptionBuried) != 0);
  }
  PopWaitCursor(false);
  UpdateProjectCaption();
  return saved;
}

bool AskSaveChanges() {
  // True means that the caller may go on. These cases have nothing to lose or were told not to
  // ask.
  if (MainFrame.CloseWithoutAsking || IsDemoProject() || !CurrentProject.WorkspaceChanged || IsWorkspaceEmpty())
    return true;
  switch (AskYesNoCancel(Main(), CopyMessageText(kMessageSaveWorkQuestion), CopyMessageText(kMessageSaveWorkCaption))) {
    // Yes opens the save dialog even when the project has a file. Cancelling that dialog, or a
    // failed save, answers false, so the work is not dropped.
    case kAnswerYesButton: return SaveProjectAs() && !CurrentProject.WorkspaceChanged;
    case kAnswerNoButton: return true;
    default: return false;
  }
}

void ProjectCommand(int command) {
  switch (command) {
    case kCmdNewProject: NewProject(); return;
    case kCmdOpenProject: OpenProject(false); return;
    case kCmdAttachProject: OpenProject(true); return;
    case kCmdSaveProject:
    case kCmdSaveProjectKey: SaveProject(); return;
    case kCmdSaveProjectAs: SaveProjectAs(); return;
    case kCmdDemos: RunDemo(); return;
    case kCmdLoadParts: LoadProjectParts(); return;
    case kCmdRunStartup:
      // Tested here because RunStartProcedure itself does not look at the run state.
      if (Idle()) RunStartProcedure(true);
      return;
    case kCmdLoadDrawing:
    case kCmdSaveDrawing:
    case kCmdDrawingToClipboard:
    case kCmdDrawingFromClipboard: DrawingFileCommand(command); return;
    default: platform::SystemBeep(); return;
  }
}

void InstallProjectCommands() { Neighbours().projectCommand = ProjectCommand; }

ByteString StartProcedureName() {
  const ByteString lithuanian = LithuanianStartName();
  // The Lithuanian name counts only while that language is in force and such a procedure exists.
  // Otherwise the answer is "startup", whether or not it is defined, so callers still ask
  // HasProcedure.
  if (Keywords.PrimitiveLanguage == NameLanguage::Lithuanian && !lithuanian.empty() && HasProcedure(lithuanian))
    return lithuanian;
  return ByteString::Ascii("startup");
}

bool IsStartProcedureRecord(Value record) {
  if (!record) return false;
  // The name is cut to 30 characters before comparing. Unlike StartProcedureName, this accepts
  // either name in any language setting.
  const ByteString name = GetString(record).substr(0, kProcedureNameLimit);
  const ByteString lithuanian = LithuanianStartName();
  if (!lithuanian.empty() && CompareFolded(name, lithuanian) == 0) return true;
  return CompareFolded(name, ByteString::Ascii("startup")) == 0;
}

void UpdateProjectCaption() {
  MainWindowHost* main = TheMainWindowHost();
  // Loads and saves also end here while the main window may be closing or gone; there is then no
  // caption to set.
  if (main == nullptr || main->Destroyed()) return;
  main->ProjectFileName = CurrentProject.CurrentProjectFile;
  main->ProjectTitle = CurrentProject.ProjectTitle;
  main->UpdateMainCaption();
}

void RunStartProcedure(bool run, bool runTimeStart) {
  const ByteString name = StartProcedureName();
  // Three ways out: the procedure's name is entered as an instruction and the state stays as it
  // is; a run-time start without the procedure reports it and ends the program, unless noClose is
  // set; anything else returns to an idle prompt.
  if (run && HasProcedure(name)) {
    ByteString instruction = name;
    instruction.push_back(0);
    TheLineEditor().SetPendingInstruction(instruction);
    SendToTextWindow(kEnterPendingInstruction);
    return;
  }
  if (runTimeStart && !TopLevel.Startup.noClose) {
    ClearError();
    SetError(kErrorNoProcedure, MakeWord(name));
    ReportErrorToMainWindow(0, kKindLoadFailed, 0);
    EndProgram();
  }
  LeaveGraphicsLayout();
  // Idle is set before the prompt is asked for, so that a command given there is accepted.
  Environment().SetRunState(kRunIdle);
  RefreshMemoryWindow();
  SendToTextWindow(kFreshPrompt);
}

void LoadCommandLineProject(bool runTime) {
  EnvironmentServices& environment = Environment();
  environment.SetRunState(runTime ? kRunTimeMode : kRunRunning);
  PushWaitCursor(false);
  ClearError();
  ProjectFiles().load(ByteString(), kProjectApplySettings, 0);
  // Read after the load, from the project file then on record.
  Folders.LoadFolder = FolderOfName(CurrentProject.CurrentProjectFile);
  PopWaitCursor(false);
  if (ErrorState.ErrorCode) {
    ReportErrorToMainWindow(0, kKindLoadFailed, 0);
    ClearError();
    // EndProgram does not return, so the idle state below is set only outside run-time mode.
    if (runTime) EndProgram();
    environment.SetRunState(kRunIdle);
    return;
  }
  UpdateProjectCaption();
  if (runTime) {
    // Only a run-time start runs the procedure by itself; otherwise the loaded project waits at
    // idle.
    RunStartProcedure(true, true);
  } else {
    environment.SetRunState(kRunIdle);
  }
}

}  // namespace tav
