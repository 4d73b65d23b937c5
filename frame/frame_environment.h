#pragma once
// The environment the interpreter sees once the main window exists
// (core/services/environment_services.h): closing the main window for `bye`, the run state
// with the menus, accelerators and speed buttons that follow it, the hourglass, the speed
// bar and command lines of the reset, and the check marks that follow the options. The
// main window installs it while it lives; what it does not answer keeps the
// interpreter's defaults.

#include "core/services/environment_services.h"

namespace tav {

class FrameEnvironment : public EnvironmentServices {
 public:
  // The main window is asked to close as Alt+X asks it (the editors' questions, then the
  // save question unless not asked for); when it closes the program ends.
  void CloseMainWindow(bool askToSave) override;
  void SetRunState(uint8_t state) override;
  // The switches of the command line, as the top-level loop keeps them.
  bool RunTimeMode() override;
  bool NoCloseSwitch() override;
  bool LoadOnlyMode() override;
  void LoadCommandLineProject(bool runTime) override;
  bool IsStartProcedure(Value record) override;
  void StopDebugging() override;
  void PushWaitCursor() override;
  void PopWaitCursor() override;
  void ResetWaitCursor() override;
  void ShowSpeedBar() override;
  void SetCommandLines(int lines) override;
  void OptionChanged(LogoOption option) override;
  void ShowAboutBox() override;
  void PrintTextWindow(uint8_t mode) override;
  void PrintMemory(uint8_t mode, bool entriesGiven, Value entries) override;
  void ResetButtonsWindow() override;
  void ClearProjectName() override;
};

}  // namespace tav
