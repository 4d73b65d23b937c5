/*
 * Puts the workspace, the windows and the options back to their start values in one pass. The
 * checks at the top can leave before the workspace is touched. After them the old state is
 * cleared, the display and the greeting are rebuilt, the start-up file runs, and the marks it may
 * have left are wiped. The run state goes from starting to idle to running, and its first value
 * also keeps a second reset from beginning inside this one.
 */
#include "core/primitives/system_reset.h"

#include "core/codes/error_numbers.h"
#include "core/eval/evaluator.h"
#include "core/eval/higher_order.h"

#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/names/click_input.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/redirection.h"
#include "core/primitives/source_files.h"
#include "core/primitives/text_io.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/console.h"
#include "core/services/environment_services.h"
#include "core/services/memory_window_services.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/services/turtle_selection.h"
#include "core/syntax/procedure_definition.h"

namespace tav {
namespace {

constexpr int kStartCommandLines = 6;
constexpr uint8_t kStartTextAttribute = 240;
constexpr uint8_t kStatusAfterReset = 8;

// The byte is stored before the environment hears of the change, so whatever reads the option in
// response finds the new value.
void SetOption(uint8_t* byte, uint8_t value, LogoOption option) {
  *byte = value;
  Environment().OptionChanged(option);
}

}  // namespace

void ResetSystem(bool full) {
  EnvironmentServices& environment = Environment();
  if (TellMask() > 1) {
    SetError(kErrorTellInsideAsk);
    return;
  }
  if (environment.RunTimeMode() && !environment.NoCloseSwitch()) {
    environment.CloseMainWindow(true);
    return;
  }
  // The start-up file below runs in this state, so a reset requested from it returns here instead
  // of starting over without end.
  if (CurrentRunState() == kRunStarting) return;

  environment.StopDebugging();
  Definitions.PrimitivesRedefinable = 0;
  EraseWholeWorkspace();
  ForgetCurrentProject();
  environment.ClearProjectName();
  TextIo.ReadListPrompt = ByteString::Ascii(": ");
  ClearCodeAreaCache();
  InitFolders();
  Evaluator.GeneratedProcedureCounter = 0;  // the names of generated procedures start afresh
  environment.ResetButtonsWindow();

  if (full) {
    SetPrimitiveLanguage(0);
    SetOption(&LogoOptions.error, 0, LogoOption::Error);
    environment.ShowSpeedBar();
    environment.SetCommandLines(kStartCommandLines);
    environment.ResetMusic();
  }

  SetTextAttribute(kStartTextAttribute);
  if (environment.PaletteDisplay()) environment.ResetGraphicsPalette();
  SetOption(&LogoOptions.help, 0, LogoOption::Help);
  SetOption(&LogoOptions.autopath, 0, LogoOption::Autopath);
  environment.ResetGraphics();
  BigClean();
  CloseRedirections();
  ReadDecimalSeparator();
  PrintGreeting();
  ResetLineOrigin();

  environment.SetRunState(kRunStarting);
  SetStartStatus(kStatusAfterReset);
  RunStartupSourceFile();

  CurrentProject.ProjectName.clear();
  environment.ClearProjectName();
  CurrentProject.WorkspaceChanged = false;
  // An error raised by the start-up file ends here and does not reach the caller of the reset.
  ClearError();
  environment.ResetWaitCursor();
  ResetTellLevels();
  environment.ResetImageOptions();
  MemoryWindow().ClearMemoryWindow();

  environment.SetRunState(kRunIdle);
  bool runTime = environment.RunTimeMode();
  SetOption(&LogoOptions.rightClicks, runTime ? 0 : 1, LogoOption::RightClicks);
  SetOption(&LogoOptions.functionKeys, runTime ? 12 : 1, LogoOption::FunctionKeys);
  environment.SetRunState(kRunRunning);
}

}  // namespace tav
