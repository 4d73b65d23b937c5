#pragma once
// What the workspace primitives, the reset of the whole system, `bye`, the options and
// the printing primitives ask of the environment around the interpreter: the main
// window and its menus, the debugger, the speed bar and the buttons window, the
// graphics, the music, the printer. The interpreter calls only the
// operations below; the frame installs its services when the main window exists.
//
// Until then, and in the core's own tests, the defaults stand for a program without
// windows: closing the main window ends the program (after the `printto` and `readfrom`
// files are closed, so what was printed is kept), the run state is only recorded, and
// everything else does nothing.

#include <cstdint>
#include <vector>

#include "core/heap/value.h"
#include "platform/wait_cursor_scope.h"

namespace tav {

enum class LogoOption : uint8_t;

class EnvironmentServices {
 public:
  virtual ~EnvironmentServices() = default;

  // `bye`, and the reset in run-time mode: the main window is asked to close, with the
  // question whether to save changes unless `askToSave` is false. When it closes the
  // program ends; when it stays (the user kept it open, or what `printto` wrote could not
  // be kept, with the error set) the call returns. Allocates.
  virtual void CloseMainWindow(bool askToSave);
  // The program runs a project by itself (the run-time switch).
  virtual bool RunTimeMode() { return false; }
  // The run-time switch N was given: a reset is allowed.
  virtual bool NoCloseSwitch() { return false; }
  // The program only loads a project and types nothing (the load-only switch).
  virtual bool LoadOnlyMode() { return false; }
  // The project named on the command line, loaded once by the top-level loop with its
  // settings; in run-time mode it is also started, and a load that fails is shown and
  // ends the program. Default (no window to run it in): loaded; a failure is reported;
  // in run-time mode the program then ends.
  virtual void LoadCommandLineProject(bool runTime);
  // The run state and everything that follows it (menus, accelerators, speed buttons).
  // Default: the state is recorded.
  virtual void SetRunState(uint8_t state);

  virtual void PushWaitCursor() {}
  virtual void PopWaitCursor() {}
  virtual void ResetWaitCursor() {}

  // The neighbours of the reset, in the order the reset calls them.
  virtual void StopDebugging() {}
  virtual void ClearProjectName() {}  // the project file name and the texts kept with it
  virtual void ResetButtonsWindow() {}
  virtual void ShowSpeedBar() {}
  virtual void SetCommandLines(int lines) { (void)lines; }
  virtual void ResetMusic();  // the sound service's (sound_services.h)
  virtual void ResetGraphicsPalette() {}  // only a palette display has one to reset
  // The default turtle's shape again and the graphics reset (the turtle graphics'
  // own, turtle_graphics_unit.h).
  virtual void ResetGraphics();
  virtual void ResetImageOptions();  // the image command's settings (image_services.h)

  // An option changed through `setlogo` or the language switch: the menus follow
  // (check marks, the running copy of the stepping flag).
  virtual void OptionChanged(LogoOption option) { (void)option; }
  virtual void ShowAboutBox() {}
  // Bits per pixel times planes of the screen, and whether it works with a palette.
  virtual int ScreenColourBits() { return 24; }
  virtual bool PaletteDisplay() { return false; }

  // Whether the record names the project's start procedure.
  virtual bool IsStartProcedure(Value record) { (void)record; return false; }

  // Printing the text window, and the workspace entries of `printmemory` (mode 0 at once
  // on the default printer, 1 with the print dialog, 2 on the current printer). Default:
  // no printer, nothing printed.
  virtual void PrintTextWindow(uint8_t mode) { (void)mode; }
  virtual void PrintMemory(uint8_t mode, bool entriesGiven, Value entries) {
    (void)mode, (void)entriesGiven, (void)entries;
  }
};

// Installs the environment's services and answers the ones they replace; null stands
// for the defaults both ways.
EnvironmentServices* SetEnvironmentServices(EnvironmentServices* services);
EnvironmentServices& Environment();

// What the windowless close asks of the redirections above the services
// (core/primitives/text_io installs it as it starts): keep the `printto` file and close
// both redirections; false, with the error set, when the file could not be kept. Until
// it is installed nothing is redirected. Null takes it away again.
using WindowlessCloseHook = bool (*)();
void SetWindowlessCloseHook(WindowlessCloseHook hook);
// What every close that ends the program asks before it lets the program go, with a window
// or without: the hook above; true when nothing is redirected.
bool KeepRedirectionsForClose();

// The hourglass for the time of a scope: pushed as it begins, popped as it ends (the
// frame's hourglass stack, frame/wait_cursor.h, once the frame has installed itself).
struct EnvironmentHourglass {
  static void Show() { Environment().PushWaitCursor(); }
  static void Hide() { Environment().PopWaitCursor(); }
};
using WaitCursor = platform::WaitCursorScope<EnvironmentHourglass>;

}  // namespace tav
