/*
 * Supplies the default behaviour of the environment and the slot that holds the installed one. The
 * defaults run without a window: closing keeps the redirected output and then halts by exception,
 * run states are recorded, and resets go straight to the graphics, image and sound units. Loading
 * the command-line project drives these same virtual methods, so an override of closing or of the
 * run state takes effect there too.
 */
#include "core/services/environment_services.h"

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "core/eval/error_report.h"
#include "core/services/halt_request.h"
#include "core/services/image_services.h"
#include "core/services/sound_services.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/services/service_slot.h"
#include "core/services/turtle_graphics_unit.h"

namespace tav {
namespace {

ServiceSlot<EnvironmentServices> gServices;
WindowlessCloseHook gCloseHook = nullptr;

}  // namespace

void EnvironmentServices::CloseMainWindow(bool) {
  // Without a window the program ends; what `printto` wrote is kept. When it cannot be,
  // `bye` fails with that error instead, while the user can still read the report.
  if (!KeepRedirectionsForClose()) return;
  // Throws, so a successful close never returns to its caller; a return means the redirections
  // could not be kept.
  RequestHalt(0);
}

void EnvironmentServices::SetRunState(uint8_t state) { NoteRunState(state); }

void EnvironmentServices::LoadCommandLineProject(bool runTime) {
  SetRunState(runTime ? kRunTimeMode : kRunRunning);
  ProjectFiles().load(ByteString(), kProjectApplySettings, 0);
  // Reported before the run-time close below, which would otherwise unwind past the report.
  if (ErrorState.ErrorCode) ReportErrorToMainWindow(0, kKindLoadFailed, 0);
  if (runTime) {
    CloseMainWindow(false);
    // Reached only when the close returned; run-time mode ends the program even then.
    RequestHalt(0);
  }
  SetRunState(kRunIdle);
}

void EnvironmentServices::ResetGraphics() { ResetTurtleGraphics(); }
void EnvironmentServices::ResetImageOptions() { ResetImageCommandOptions(); }
// The qualification is needed: a plain `ResetMusic()` would find this method and recurse without
// end.
void EnvironmentServices::ResetMusic() { ::tav::ResetMusic(); }

EnvironmentServices* SetEnvironmentServices(EnvironmentServices* services) { return gServices.Install(services); }

void SetWindowlessCloseHook(WindowlessCloseHook hook) { gCloseHook = hook; }

bool KeepRedirectionsForClose() { return gCloseHook == nullptr || gCloseHook(); }

EnvironmentServices& Environment() { return gServices.Current(); }

}  // namespace tav
