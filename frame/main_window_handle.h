#pragma once
// The main window as the windows and dialogs it makes see it: the window base that owns
// them and the few facts of it they ask, without its whole class (frame/main_window.h),
// whose unit includes theirs. Defined with the main window.

#include <cstdint>
#include <string>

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

// Set once the main window has agreed to close.
extern bool MainClosingFlag;

}  // namespace tav
