/*
 * Brings the running Logo system back to its start state in one fixed sequence. Early exits come
 * first, before the reset begins. Then workspace, options, graphics and text state are set back,
 * the startup file runs under the state kRunStarting, and what that run left behind is cleared.
 * The sequence ends in the state kRunRunning.
 */
#include "core/system_reset.h"

#include "core/higher_order.h"

#include "core/cell_heap.h"
#include "core/click_input.h"
#include "core/console.h"
#include "core/environment_services.h"
#include "core/error_state.h"
#include "core/logo_options.h"
#include "core/memory_window_services.h"
#include "core/procedure_definition.h"
#include "core/redirection.h"
#include "core/run_state.h"
#include "core/text_io.h"
#include "core/turtle_selection.h"
#include "core/workspace_primitives.h"

namespace tav {
namespace {

constexpr int kStartCommandLines = 6;
constexpr uint8_t kStartTextAttribute = 240;
constexpr uint8_t kStatusAfterReset = 8;

// The byte is stored first, so that an environment that reads the option back when told finds the
// new value.
void SetOption(uint8_t* byte, uint8_t value, LogoOption option) {
  *byte = value;
  Environment().OptionChanged(option);
}

}  // namespace

void ResetSystem(bool full) {
  EnvironmentServices& environment = Environment();
  if (TellMask > 1) {
    SetError(kErrorInsideAsk);
    return;
  }
  if (environment.RunTimeMode() && !environment.NoCloseSwitch()) {
    environment.CloseMainWindow(true);
    return;
  }
  // The startup file below runs in this state, so a reset asked for from within it returns here
  // instead of starting over.
  if (RunState == kRunStarting) return;

  environment.StopDebugging();
  PrimitivesRedefinable = 0;
  EraseWholeWorkspace();
  environment.ClearProjectName();
  ReadListPrompt = ByteString::Ascii(": ");
  ClearCodeAreaCache();
  environment.InitFolders();
  GeneratedProcedureCounter = 0;  // the names of generated procedures start afresh
  environment.ResetButtonsWindow();

  // A reset that is not full leaves the primitive language, the error option, the command lines
  // and the music as they are.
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
  StartStatus = kStatusAfterReset;
  environment.RunStartupFile();

  environment.ClearProjectName();
  // Done only after the startup file, so that neither a change mark nor an error from its run
  // outlives the reset.
  WorkspaceChanged = false;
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
