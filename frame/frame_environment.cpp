/*
 * Passes the interpreter's environment requests on to the frame: to free functions, to the command
 * line switches in TopLevel.Startup, or to the main window host. The host is looked up on each
 * call and never kept. Without one, the requests that need it do nothing, except closing, which
 * goes to the base class.
 */
#include "frame/frame_environment.h"

#include "core/interpreter.h"
#include "core/primitives/logo_options.h"
#include "core/names/primitive_name_records.h"
#include "core/services/halt_request.h"
#include "frame/buttons_window.h"
#include "frame/debugger.h"
#include "frame/main_commands.h"
#include "frame/main_window_host.h"
#include "frame/main_window_neighbours.h"
#include "frame/project_commands.h"
#include "frame/run_look.h"
#include "frame/wait_cursor.h"

namespace tav {

void FrameEnvironment::CloseMainWindow(bool askToSave) {
  MainWindowHost* main = TheMainWindowHost();
  // The host can still be found after its window is destroyed, so both cases are tested before it
  // is asked to close.
  if (main == nullptr || main->Destroyed()) {
    EnvironmentServices::CloseMainWindow(askToSave);
    return;
  }
  // The halt is requested only when the window did close; if the close is refused, the interpreter
  // carries on.
  if (main->CloseFromLogo(askToSave)) RequestHalt(0);
}

// The leading :: reaches the free function; the bare name would find this method, which would call
// itself without end. The same holds for the other methods here that share a name with a free
// function.
void FrameEnvironment::SetRunState(uint8_t state) { ::tav::SetRunState(state); }
bool FrameEnvironment::RunTimeMode() { return TopLevel.Startup.runTimeMode; }
bool FrameEnvironment::NoCloseSwitch() { return TopLevel.Startup.noClose; }
bool FrameEnvironment::LoadOnlyMode() { return TopLevel.Startup.loadOnly; }
void FrameEnvironment::LoadCommandLineProject(bool runTime) { ::tav::LoadCommandLineProject(runTime); }
bool FrameEnvironment::IsStartProcedure(Value record) { return IsStartProcedureRecord(record); }
void FrameEnvironment::StopDebugging() { ::tav::StopDebugging(); }

void FrameEnvironment::PushWaitCursor() { ::tav::PushWaitCursor(false); }
void FrameEnvironment::PopWaitCursor() { ::tav::PopWaitCursor(false); }
void FrameEnvironment::ResetWaitCursor() { ::tav::ResetWaitCursor(); }

void FrameEnvironment::ShowSpeedBar() {
  if (MainWindowHost* main = TheMainWindowHost()) main->ShowSpeedBar(true);
}

void FrameEnvironment::SetCommandLines(int lines) {
  if (MainWindowHost* main = TheMainWindowHost()) main->SetCommandLines(lines);
}

void FrameEnvironment::OptionChanged(LogoOption option) {
  switch (option) {
    // Help, function keys, beep and sound return from inside the switch, so a change to one of
    // them does not reach the check marks below; every other option does.
    case LogoOption::Help: SetHelpFileOption(LogoOptions.help); return;
    case LogoOption::FunctionKeys: FunctionKeysChanged(); return;
    case LogoOption::Beep:
    case LogoOption::Sound: FunctionKeysChanged(); return;  // the frame's copy of the options
    default: break;
  }
  if (MainWindowHost* main = TheMainWindowHost()) SetOptionCheckMarks(main->Menus().main);
}

// Goes through the slot that InstallDialogCommands fills, so that must have run first.
void FrameEnvironment::ShowAboutBox() { Neighbours().showAboutBox(); }

void FrameEnvironment::PrintTextWindow(uint8_t mode) { ::tav::PrintTextWindow(mode); }

void FrameEnvironment::PrintMemory(uint8_t mode, bool entriesGiven, Value entries) {
  ::tav::PrintMemory(mode, entriesGiven, entries);
}

// A fresh window: every button at its default, hidden, at the default place.
void FrameEnvironment::ResetButtonsWindow() {
  if (MainWindowHost* main = TheMainWindowHost()) CreateChooserWindow(main->Window());
}

// The project's file name and title are gone: the caption no longer shows them.
void FrameEnvironment::ClearProjectName() { UpdateProjectCaption(); }

}  // namespace tav
