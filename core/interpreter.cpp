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
#include "core/services/dialog_services.h"
#include "core/services/editor_services.h"
#include "core/services/run_state.h"
#include "core/services/turtle_box_services.h"
#include "core/services/turtle_selection.h"
#include "core/syntax/line_source.h"
#include "core/syntax/procedure_definition.h"
#include "core/syntax/reader.h"

namespace tav {

StartupSettings Startup;
Value CommandLine;
int SavedRootDepth = 0;

namespace {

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

// Reports the error left by a turn, as the loop does before its next prompt.
void ReportAndReset() {
  ByteString procedure;
  uint16_t line = ErrorLine;
  GoToError = 0;
  if (ErrorProcedure && !IsEmptyList(ErrorProcedure)) {
    procedure = GetString(ErrorProcedure);
    GoToError = 1;
  }
  ReportError(0, 0, 0);
  DefiningProcedure = false;
  ResetTellLevels();
  PrimitivesFirstCount = 0;
  CutRootStack(SavedRootDepth);
  if (GoToError && !procedure.empty()) {
    Value record = LookupName(NameTree, procedure);
    if (record) EditNamedItem(record, procedure, ' ', line, false);
  }
}

void TopLevelTurn() {
  LeaveRoomToRecover();
  if (ErrorCode) ReportAndReset();
  ClearError();
  if (Startup.runTimeMode && RunState == kRunStarting) {
    CommandLine = Value();
  } else {
    RunState = kRunIdle;
    CommandLine = ReadCommandLine();
  }
  if (ErrorCode || !CommandLine) return;
  if (FirstCodeOfLine(CommandLine) == kCodeTo && RunState != kRunStarting && !DefinitionInputFromFile())
    DefinitionsAnnounced = true;
  RunState = kRunRunning;
  RunSourceLine(CommandLine);
  if (RunState == kRunRunning) RunState = kRunIdle;
  RefreshMemoryWindowForDefinition();
}

}  // namespace

bool InitInterpreter() {
  if (!InitHeap()) return false;
  InitValues();
  InitNameTree();
  InitPrimitiveNames();
  CommandLine = Value();
  PushRoot(&CommandLine);
  LoadExtensionDlls();
  EnterEnglishPrimitiveNames();
  InstallPrimitiveGroups();
  InstallDefinitionServices(&kDefinitionServices);
  ResetReader();
  ProgramFolder = Startup.programFolder;
  WorkFolder = Startup.workFolder;
  StartupFileName = Startup.startFile;
  InitFolders();
  if (!StartTextUnits()) return false;
  return true;
}

void RunStartupFile() { RunStartupSourceFile(StartupFileName); }

void FinishStartup() {
  ClearError();
  LastErrorCode = 0;
  Startup.projectName.clear();
  SavedRootDepth = RootStackDepth();
  PrimitivesFirstCount = 0;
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
