#include "frame/project_commands.h"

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
#include "core/texts/numbered_texts.h"
#include "frame/line_editor.h"
#include "frame/main_window.h"
#include "frame/run_look.h"
#include "frame/text_window.h"
#include "frame/wait_cursor.h"

namespace tav {
namespace {

constexpr int kLithuanianStartText = 66;
constexpr size_t kProcedureNameLimit = 30;
// The line editor's codes: 31 enters the pending instruction, 28 starts a fresh prompt.
constexpr uint8_t kEnterPendingInstruction = 31;
constexpr uint8_t kFreshPrompt = 28;

ByteString LithuanianStartName() { return CopyMessageText(kLithuanianStartText); }

bool HasProcedure(const ByteString& name) {
  Value record = LookupName(NameTree, name);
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

}  // namespace

ByteString StartProcedureName() {
  const ByteString lithuanian = LithuanianStartName();
  if (PrimitiveLanguage == NameLanguage::Lithuanian && !lithuanian.empty() && HasProcedure(lithuanian))
    return lithuanian;
  return ByteString::Ascii("startup");
}

bool IsStartProcedureRecord(Value record) {
  if (!record) return false;
  const ByteString name = GetString(record).substr(0, kProcedureNameLimit);
  const ByteString lithuanian = LithuanianStartName();
  if (!lithuanian.empty() && CompareFolded(name, lithuanian) == 0) return true;
  return CompareFolded(name, ByteString::Ascii("startup")) == 0;
}

void UpdateProjectCaption() {
  LogoMainWindow* main = MainWindow;
  if (main == nullptr || main->Destroyed()) return;
  main->ProjectFileName = CurrentProjectFile;
  main->ProjectTitle = ::tav::ProjectTitle;
  main->UpdateMainCaption();
}

void RunStartProcedure(bool run, bool runTimeStart) {
  const ByteString name = StartProcedureName();
  if (run && HasProcedure(name)) {
    ByteString instruction = name;
    instruction.push_back(0);
    TheLineEditor().SetPendingInstruction(instruction);
    SendToTextWindow(kEnterPendingInstruction);
    return;
  }
  if (runTimeStart && !Startup.noClose) {
    ClearError();
    SetError(kErrorNoProcedure, MakeWord(name));
    ReportErrorToMainWindow(0, kKindLoadFailed, 0);
    EndProgram();
  }
  LeaveGraphicsLayout();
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
  LoadFolder = FolderOfName(CurrentProjectFile);
  PopWaitCursor(false);
  if (ErrorCode) {
    ReportErrorToMainWindow(0, kKindLoadFailed, 0);
    ClearError();
    if (runTime) EndProgram();
    environment.SetRunState(kRunIdle);
    return;
  }
  UpdateProjectCaption();
  if (runTime) {
    RunStartProcedure(true, true);
  } else {
    environment.SetRunState(kRunIdle);
  }
}

}  // namespace tav
