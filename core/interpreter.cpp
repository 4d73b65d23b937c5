#include "core/interpreter.h"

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
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/services/dialog_services.h"
#include "core/services/editor_services.h"
#include "core/services/run_state.h"
#include "core/services/turtle_selection.h"
#include "core/syntax/line_source.h"
#include "core/syntax/procedure_definition.h"
#include "core/syntax/reader.h"
#include "platform/host_path.h"
#include "platform/text_file.h"

namespace tav {

StartupSettings Startup;
Value CommandLine;
int SavedRootDepth = 0;

namespace {

constexpr uint16_t kToCodeValue = 35;
constexpr uint16_t kEndCodeValue = 36;
constexpr uint16_t kEndOutsideDefinition = 1040;
constexpr size_t kSourceLineLimit = 9999;

// The primitive code of the line's first word, 0 when it names none.
uint16_t FirstCode(Value line) {
  if (IsEmptyList(line)) return 0;
  Value first = ListFirst(line);
  if (!IsWord(first) || IsImage(first)) return 0;
  Value record = FindNameOfValue(first);
  return record ? GetU16(record, name_record::kCode) : 0;
}

// A line that begins with `end` outside a definition.
void EndOutsideDefinition(Value line) {
  SetError(kEndOutsideDefinition);
  SetErrorText(GetString(ListFirst(line)));
}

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

void RunLine(Value line) {
  switch (FirstCode(line)) {
    case kToCodeValue: ReadToDefinition(ListNext(line), !DefinitionInputFromFile()); return;
    case kEndCodeValue: EndOutsideDefinition(line); return;
    default: break;
  }
  if (IsEmptyList(line)) return;
  RunList(EvalContext::kRunList, line);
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
  if (FirstCode(CommandLine) == kToCodeValue && RunState != kRunStarting && !DefinitionInputFromFile())
    DefinitionsAnnounced = true;
  RunState = kRunRunning;
  RunLine(CommandLine);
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
  EnterEnglishPrimitiveNames();
  InstallPrimitiveGroups();
  ResetReader();
  if (!StartTextUnits()) return false;
  return true;
}

bool RunSourceLines(const char* hostPath) {
  TextFileReader file;
  if (!file.Open(hostPath)) return false;
  FileLineSource source([&file](ByteString* line) { return file.ReadLine(line, kSourceLineLimit); });
  ScopedLineSource scoped(kSourceCommandLine, &source);
  bool announced = DefinitionsAnnounced;
  DefinitionsAnnounced = false;
  while (!source.Ended()) {
    try {
      SetCatchPointExists(true);
      ClearError();
      Root line(ReadCommandLine());
      if (!ErrorCode && line.get()) RunLine(line);
    } catch (const LogoJump&) {
      // Out of memory while reading: the error is reported below like any other.
    }
    if (ErrorCode) ReportAndReset();
  }
  DefinitionsAnnounced = announced;
  return true;
}

void RunStartupFile() {
  if (Startup.startFile.empty()) return;
  std::string path = HostPath(Startup.startFile);
  RunSourceLines(path.c_str());
}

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
