#include "core/interpreter.h"

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/eval/evaluator.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/interpreter_units.h"
#include "core/libraries/extension_libraries.h"
#include "core/names/click_input.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/primitives/definition_primitives.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/source_files.h"
#include "core/primitives/text_io.h"
#include "core/services/dialog_services.h"
#include "core/services/environment_services.h"
#include "core/services/halt_request.h"
#include "core/services/editor_services.h"
#include "core/services/run_state.h"
#include "core/services/turtle_box_services.h"
#include "core/services/turtle_selection.h"
#include "core/syntax/line_source.h"
#include "core/syntax/procedure_definition.h"
#include "core/syntax/reader.h"
#include "platform/beep.h"

namespace tav {

TopLevelState TopLevel;

namespace {

// The primitive code of the line's first word, 0 when it names none.
uint16_t FirstCodeOfLine(Value line) {
  if (IsEmptyList(line)) return 0;
  Value first = ListFirst(line);
  if (!IsWord(first) || IsImage(first)) return 0;
  Value record = FindNameOfValue(first);
  return record ? GetU16(record, name_record::kCode) : 0;
}

// What definitions need of the interpreter itself: errors of typed definitions (a bad
// title, a stray bracket, a stop while lines are awaited) are reported as the loop reports
// errors, the memory window is brought up to date after each line, and a property list
// that changed forgets the code areas of `readkey`; while a
// file is loaded its lines are the definition's, and while one is saved its images go to
// its companion image file.
const DefinitionServices kDefinitionServices{
    SourceFileInput,
    StopSourceFileInput,
    [] { ReportError(0, 0, 0); },
    RefreshMemoryWindow,
    ClearCodeAreaCache,
    ShownBoxTurtle,
    nullptr,
    AppendImageToSavedFile,
};

// Reset after an error was reported: the definition being read is dropped, the tell
// levels and the root stack go back to where the loop keeps them.
void ResetAfterError() {
  Definitions.DefiningProcedure = false;
  ResetTellLevels();
  Evaluator.PrimitivesFirstCount = 0;
  CutRootStack(TopLevel.SavedRootDepth);
}

// Reports the error left by a turn, as the loop does before its next prompt.
void ReportAndReset() {
  ByteString procedure;
  uint16_t line = ErrorState.ErrorLine;
  ErrorReport.GoToError = 0;
  if (ErrorState.ErrorProcedure && !IsEmptyList(ErrorState.ErrorProcedure)) {
    procedure = GetString(ErrorState.ErrorProcedure);
    ErrorReport.GoToError = 1;
  }
  ReportError(0, 0, 0);
  ResetAfterError();
  if (ErrorReport.GoToError && !procedure.empty()) {
    Value record = LookupName(NameStore.NameTree, procedure);
    if (record) EditNamedItem(record, procedure, ' ', line, false);
  }
}

// A project that runs by itself has ended: the main window closes and the program ends
// with exit code 0, also when the window could not close.
[[noreturn]] void EndRunTimeProgram() {
  Environment().CloseMainWindow(false);
  RequestHalt(0);
}

// After a line ran: run-time mode ends with the switch N; an error of a run-time project,
// or the first error with N, is shown in a dialog; a project's error without N ends it.
void AfterRunTimeLine() {
  if (TopLevel.Startup.runTimeMode && TopLevel.NoCloseForLine) {
    TopLevel.Startup.runTimeMode = false;
    NoteRunState(kRunIdle);
    Environment().SetRunState(kRunIdle);
  }
  if (ErrorState.ErrorCode && (TopLevel.Startup.runTimeMode || TopLevel.NoCloseForLine)) {
    if (!(TopLevel.NoCloseForLine && ErrorState.ErrorCode == kErrorStop)) {
      platform::SystemBeep();
      ReportErrorToMainWindow(0, 0, 0);
      if (!TopLevel.NoCloseForLine) EndRunTimeProgram();
      // Shown once: the loop's own report is not made again.
      ResetAfterError();
      ClearError();
    }
  }
  TopLevel.NoCloseForLine = false;
}

void TopLevelTurn() {
  LeaveRoomToRecover();
  if (ErrorState.ErrorCode) ReportAndReset();
  ClearError();
  if (TopLevel.Startup.runTimeMode && CurrentRunState() == kRunStarting) {
    TopLevel.CommandLine = Value();
  } else {
    if (CurrentRunState() != kRunTimeMode) NoteRunState(kRunIdle);
    TopLevel.CommandLine = ReadCommandLine();
  }
  if (ErrorState.ErrorCode) return;
  if (TopLevel.CommandLine && !IsEmptyList(TopLevel.CommandLine)) {
    if (FirstCodeOfLine(TopLevel.CommandLine) == kCodeTo && CurrentRunState() != kRunStarting &&
        !DefinitionInputFromFile())
      Definitions.DefinitionsAnnounced = true;
    if (CurrentRunState() != kRunTimeMode) NoteRunState(kRunRunning);
    RunSourceLine(TopLevel.CommandLine);
    if (CurrentRunState() == kRunRunning) NoteRunState(kRunIdle);
    AfterRunTimeLine();
  }
  // A project that ran by itself closes the program when its line is done.
  if (CurrentRunState() == kRunTimeMode) EndRunTimeProgram();
  if (!TopLevel.Startup.runTimeMode && !TopLevel.Startup.loadOnly) {
    RefreshMemoryWindowForDefinition();
  } else if (!TextIo.InputFromFile) {
    // The first turn loads the project named on the command line (and starts it in
    // run-time mode); the load-only switch then gives way to the prompt.
    Environment().LoadCommandLineProject(TopLevel.Startup.runTimeMode);
    if (TopLevel.Startup.loadOnly) {
      RefreshMemoryWindow();
      TopLevel.Startup.loadOnly = false;
    }
  }
}

}  // namespace

void RunSourceLine(Value lineValue) {
  Root line(lineValue);
  switch (FirstCodeOfLine(line)) {
    case kCodeTo:
      ReadToDefinition(ListNext(line), true);
      return;
    case kCodeEnd:
      SetError(kErrorEndOutsideDefinition);
      SetErrorText(GetString(ListFirst(line)));
      return;
    default:
      break;
  }
  if (!IsEmptyList(line)) RunList(EvalContext::kRunList, line);
}

void InstallInterpreterServices() {
  InstallDefinitionServices(&kDefinitionServices);
  InstallSourceLineRunner(RunSourceLine);
}

bool InitInterpreter() {
  if (!InitHeap()) return false;
  InitValues();
  InitNameTree();
  InitPrimitiveNames();
  TopLevel.CommandLine = Value();
  PushRoot(&TopLevel.CommandLine);
  LoadExtensionDlls();
  EnterEnglishPrimitiveNames();
  InstallPrimitiveGroups();
  InstallInterpreterServices();
  ResetReader();
  Folders.ProgramFolder = TopLevel.Startup.programFolder;
  Folders.WorkFolder = TopLevel.Startup.workFolder;
  SetStartupFileName(TopLevel.Startup.startFile);
  InitFolders();
  if (!StartTextUnits()) return false;
  return true;
}

void RunStartupFile() { RunStartupSourceFile(); }

void FinishStartup() {
  ClearError();
  ClearLastErrorCode();
  TopLevel.Startup.projectName.clear();
  TextIo.InputFromFile = false;
  TopLevel.NoCloseForLine = TopLevel.Startup.noClose;
  TopLevel.SavedRootDepth = RootStackDepth();
  Evaluator.PrimitivesFirstCount = 0;
}

void TopLevelLoop() {
  for (;;) {
    try {
      SetCatchPointExists(true);
      TopLevelTurn();
    } catch (const LogoJump&) {
      // An error jumped here from below: the next turn reports it.
    }
  }
}

}  // namespace tav
