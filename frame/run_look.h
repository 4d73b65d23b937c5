#pragma once
// The environment's side of the run state (core/services/run_state.h): SetRunState switches it
// and brings the main window's menu, its keyboard accelerators, the speed buttons, the
// memory window and timer 3 into line.
//
//   idle (1):     the memory window takes input again; the first idle state builds the
//                 real menu ("MAIN_MENU") and the accelerator tables; every later one
//                 undoes the running look and shows the windows it hid again.
//   running (2):  the memory window takes no input; timer 3 starts: 500 ms on, the
//                 running look appears.
//   run-time (3): a project runs by itself: the "RUN_TIME" menu; never left.
//
// The running look: a blank menu bar of the same height, every speed button but STOP and
// the three layouts disabled, and the other top-level windows hidden (lesson windows
// stay unless option hideproblems is on; the video window always stays). A hidden window
// carries the property "LogoClosed": 2 when it was the active window, else 1.
//
// Windows are told apart by their class, which the program's windows give their widget
// as its object name (the lesson window "TUwindow", the video window "LogoMCIWindow").

#include <cstdint>

#include "frame/accelerator_table.h"
#include "frame/menu_model.h"

namespace tav {

class LogoWindow;

// What the run state switches on the main window.
struct MainMenus {
  MenuModel main;    // "EMPTY_MENU" until the first idle state, then the real menu
  MenuModel noMenu;  // "NOMENU": one blank item
  const AcceleratorTable* idle = nullptr;
  const AcceleratorTable* running = nullptr;
  const AcceleratorTable* active = nullptr;
};

inline constexpr int kRunLookTimer = 3;
inline constexpr int kRunLookDelayMs = 500;

void SetRunState(uint8_t state);
// The check marks of the option items of a menu the run state builds, from the options.
void SetOptionCheckMarks(MenuModel& menu);
// What the idle state asks of the debugger above it (the main window installs it with
// the debugger's window): the first step of a debug run that waits for the prompt. Null
// takes it away.
void SetDebugFirstStepHook(void (*hook)());
// Kills timer 3 and clears MainFrame.SkipHideOnce.
void KillRunTimer();
// Timer 3 fired.
void ShowRunningLook();
// The file editor that started a run is activated at the next idle state.
void SetWindowToActivate(LogoWindow* window);

void HideTopWindows(LogoWindow* window);
void RestoreHiddenWindows(LogoWindow* window);
// The window class a program window's widget names.
bool HasWindowClass(const LogoWindow* window, const char* className);

// Option fkeys: nothing when it has the value already; else it is set and the running
// table follows (and becomes the active one while a program runs).
void SetFunctionKeysOption(uint8_t value);
// The running table again from the option as it stands (after `setlogo` changed it).
void FunctionKeysChanged();

}  // namespace tav
