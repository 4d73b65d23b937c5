#pragma once
// The debugger: `debug` hands it an instruction list, which it runs under its control,
// held suspended between lines (core/eval/debug_run.h) while the interpreter is idle
// and the user types other instructions. The debug window's buttons move the run on.
//
// States: off -> armed (`debug`: on, first step pending) -> the first Step at the next
// idle state -> suspended (on, idle) <-> acting (a step inside the evaluator) -> finished
// (the list ran out, or an error or a stop ended it) -> off. From suspended, Stop, the
// window's Close, StopDebugging or any replacement of the workspace abandon the run.
//
// A step (DebugAction) runs only from the idle state and never inside another; the run
// state is running meanwhile and the buttons that start steps are disabled, so a click
// that the evaluator's message drain lets through is refused, except Pause and Stop,
// which only set a flag or the stop request that the running step then sees. Each step
// but the first and Animate's abandons the line being typed: the prompt comes again after
// what the step printed. An error that ends the run stays in the error state, and the
// top-level loop reports it.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

class DebugWindow;
class LogoWindow;

// The main window makes the window while it is built; its owner is the memory window.
// False when it cannot be made. Installs the debugger as the interpreter's.
bool CreateDebugWindow(LogoWindow* owner);
// Puts the interpreter's stand-in back (the main window goes).
void RemoveDebugger();
// The window, null when there is none.
DebugWindow* TheDebugWindow();

// `debug`: arms a run of the list and shows the window. Errors in the error state.
void StartDebugging(Value list);
// Before the workspace is replaced: the debugger closes (when a step or Animate is
// running, once it ends at its next line).
void StopDebugging();
// `pause`: a running step suspends at the next line.
void RequestDebugPause();
// The interpreter became idle: the first step of an armed run is made.
void DebugFirstStep();
// While debugging, the window comes to the top (start of debugging, layout changes).
void ShowDebugWindow();
bool IsDebugWindow(const LogoWindow* window);
bool DebugAnimating();
// Only while idle and debugging: a run that did not end is abandoned and the window
// hides.
void CloseDebugger();
// One step of the mode (core/eval/debug_run.h, DebugMode).
void DebugAction(uint8_t mode);
// Animate: a step every 100 ms until Pause, the end of the run, or a stop.
void AnimateDebugger();

// The debug window's buttons (ids 100 to 106) and its option commands (16, 32, 48, 64):
// the option's new value.
void DebugButtonClicked(int id);
bool ToggleDebugOption(int command);

}  // namespace tav
