#pragma once
// The main window as its own parts see it: its commands (frame/main_commands), project
// commands (frame/project_commands), run look (frame/run_look), environment
// (frame/frame_environment) and file services (frame/file_services), and, through
// frame/main_window_handle.h, the windows and dialogs it makes. They ask the window that
// holds them only what this face offers, without its whole class (frame/main_window.h),
// whose unit makes or installs theirs. LogoMainWindow is the one host: it installs itself
// here when it is made and takes itself away when it goes, so that no unit below it calls
// into its own.

#include <cstdint>
#include <string>

#include "platform/byte_string.h"

namespace tav {

class GraphicsArea;
class LogoTextWindow;
class LogoWindow;
class MenuModel;
class SpeedBar;
struct MainMenus;

// What the command line decided for the main window.
struct FrameStartOptions {
  bool runTimeMode = false;     // switch R or X, or a project name ending in "!"
  bool projectNamed = false;    // a project was named on the command line
  bool speedBarSwitch = false;  // switch L: the speed bar shows although a project is named
  bool loadOnly = false;
  bool noCloseSwitch = false;   // switch N: the memory window cannot be opened
  int projectClientWidth = 0;   // a client size the named project asks for; 0 for none
  int projectClientHeight = 0;
};

// The main window's place, as `logosize` reports it and `setlogosize` sets it.
struct MainWindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  ByteString caption;
  int showState = 1;  // 1 normal, 2 minimized, 3 maximized
};

class MainWindowHost {
 public:
  // The window itself: the parent of its windows, the target of its timers and commands.
  virtual LogoWindow* Window() = 0;
  // Set once the window has begun to be destroyed.
  virtual bool Destroyed() const = 0;
  // `bye`: the window is asked to close as Alt+X asks it, the editors' questions first,
  // then, unless `askToSave` is false, the question whether to save the project. When
  // they agree, what `printto` wrote is kept before the window goes; when it cannot be,
  // the window stays with the error set. True when the window closed.
  virtual bool CloseFromLogo(bool askToSave) = 0;
  virtual const FrameStartOptions& StartOptions() const = 0;

  // ---- Its windows ----
  virtual LogoTextWindow* TextWindow() const = 0;
  virtual GraphicsArea* GraphWindow() const = 0;
  // The memory window, or null when the program has none.
  virtual LogoWindow* MemoryWindowObject() const = 0;
  // Null when the speed bar could not be made.
  virtual SpeedBar* Speed() const = 0;
  virtual void ShowSpeedBar(bool show) = 0;
  virtual bool IsSpeedBarHidden() const = 0;

  // ---- The layouts ----
  virtual void SplitLayout() = 0;
  virtual void TextLayout() = 0;
  virtual void GraphicsLayout() = 0;
  // The layout items' check marks follow the layout in force.
  virtual void SetLayoutCheckMarks() = 0;
  virtual void SetCommandLines(int lines) = 0;

  // ---- The menus the run state switches (frame/run_look.h) ----
  virtual MainMenus& Menus() = 0;
  // The menu bar shows `menu` (one of Menus()).
  virtual void ShowMenu(MenuModel* menu) = 0;
  // The first idle state has built the menus; until then the window refuses to close.
  virtual void SetMenuBuilt() = 0;
  virtual bool MenuNotBuilt() const = 0;
  virtual bool IsActiveWindow() const = 0;
  // Checks or clears, enables or disables an item of the main menu.
  virtual void CheckMainMenuItem(int command, bool checked) = 0;
  virtual void EnableMainMenuItem(int command, bool enabled) = 0;

  // Waits with the window's timer 1, letting messages through.
  virtual void WaitForTimer(uint32_t ms) = 0;

  // ---- Help ----
  // Option help: the second help file, or the first.
  virtual void SelectHelpFile(bool second) = 0;
  virtual const std::string& CurrentHelpFile() const = 0;

  // ---- Caption and place ----
  virtual void UpdateMainCaption() = 0;
  virtual MainWindowPlacement GetMainWindowPlacement() const = 0;
  virtual void SetMainWindowPlacement(const MainWindowPlacement& placement, bool setCaption) = 0;
  virtual void MaximizeMainWindow() = 0;

  // The caption a project asks for, the current project and source files. FIXME: read
  // from the project-file unit once it exists.
  ByteString ProjectTitle;
  ByteString ProjectFileName;
  ByteString SourceFileName;

 protected:
  ~MainWindowHost() = default;
};

// The main window while it exists, or null.
MainWindowHost* TheMainWindowHost();
// The main window, from its construction to its destruction; null takes it away.
void InstallMainWindowHost(MainWindowHost* host);

}  // namespace tav
