#pragma once
// The main window as the windows and dialogs it makes see it: the window base that owns
// them and the few facts of it they ask, without its whole class (frame/main_window.h),
// whose unit includes theirs. Answered through the host that the main window installs
// (frame/main_window_host.h), so that they call nothing of the main window's unit.

#include <QPoint>
#include <cstdint>
#include <string>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

class GraphicsArea;
class LogoWindow;

// The main window as the window base, null before it is made and after it is gone.
LogoWindow* MainWindowBase();
// The same, null also once the main window has begun to be destroyed.
LogoWindow* LiveMainWindow();
// The graphics window the layouts place, or null.
GraphicsArea* MainGraphicsArea();
// The help file the Help menu opens now (empty without a main window).
std::string MainWindowHelpFile();
// The name of the project file (empty without a main window).
ByteString MainWindowProjectFileName();
// Checks or clears an item of the main window's own menu (nothing without one).
void CheckMainMenuItem(int command, bool checked);
void EnableMainMenuItem(int command, bool enabled);
// Waits with the main window's timer 1, letting messages through (nothing without it).
void MainWindowWaitForTimer(uint32_t ms);
// The point of the screen at the left of the main window's client area just below its
// speed bar (its menu bar while the speed bar is hidden), wherever the window system has
// put the main window: windows that open over it begin no higher, so that its menu and
// speed bar stay in sight. (0, 0) without a main window.
QPoint BelowMainWindowBars();

// The drawing-area size a start-up project asks for, read when the main window is made
// (0 for none).
struct StartupAreaSizeValue {
  int16_t width = 0;
  int16_t height = 0;
};

// The main window's own state. The main window owns it; the project file reader sets
// `StartupAreaSize`, the project commands `SkipHideOnce`, the speed bar
// `LastPressedButton`, `mci` `MediaNotifyList`, `bye` `CloseWithoutAsking`. A test sets
// it back whole (`MainFrame = MainFrameState{}`).
struct MainFrameState {
  StartupAreaSizeValue StartupAreaSize;
  // 40 while the speed bar shows, 0 otherwise.
  int SpeedBarHeight = 40;
  // Set once the main window has agreed to close.
  bool MainClosingFlag = false;
  // Set by `bye "false` for the close it asks: the question whether to save the project
  // is not asked (the editors still ask about their text). Every close query clears it,
  // whether it lets the window close or not.
  bool CloseWithoutAsking = false;
  // Set by the New and Open project commands: the next running look hides nothing.
  bool SkipHideOnce = false;
  // The command of the button last pressed with the mouse (0 when none).
  int16_t LastPressedButton = 0;
  // The instructions `mci` left to be run when its command completes (null or a list).
  // The video unit registers it as a heap root at start-up.
  Value MediaNotifyList;
};
extern MainFrameState MainFrame;

}  // namespace tav
