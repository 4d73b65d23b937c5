#include "frame/debugger.h"

#include "core/data/words.h"
#include "core/eval/debug_run.h"
#include "core/eval/debug_steps.h"
#include "core/heap/cell_layout.h"
#include "core/names/workspace_names.h"
#include "core/services/desk_window_services.h"
#include "core/services/environment_services.h"
#include "core/services/run_state.h"
#include "frame/debug_marker.h"
#include "frame/debug_window.h"
#include "frame/line_editor.h"
#include "frame/main_window_handle.h"
#include "frame/memory_window_link.h"
#include "frame/text_window.h"

namespace tav {
namespace {

constexpr uint32_t kAnimateIntervalMs = 100;
// Sent to the text window: the line editor abandons the line being typed and prompts
// again where the step's output ended.
constexpr uint8_t kAbandonLine = 26;

// The debugger's window, with its serial to tell whether it is still the same window.
struct HeldWindow {
  DebugWindow* window = nullptr;
  uint64_t serial = 0;
};
HeldWindow gDebugWindow;

// The window, unless it went with its owner.
DebugWindow* Window() {
  if (gDebugWindow.window != nullptr && !LogoWindow::Alive(gDebugWindow.window, gDebugWindow.serial))
    gDebugWindow.window = nullptr;
  return gDebugWindow.window;
}

bool Idle() { return CurrentRunState() == kRunIdle; }

void EnableStepButtons(bool enable) {
  if (DebugWindow* window = Window()) window->EnableStepButtons(enable);
}

void AbandonTypedLine() {
  if (LogoTextWindow* text = TheTextWindow()) text->Char(kAbandonLine, false);
}

// The run state for a step or Animate: running with the step buttons off, and back. The
// debugger lives while the main window does, so its environment switches the state.
void EnterAction() {
  Environment().SetRunState(kRunRunning);
  EnableStepButtons(false);
}

void LeaveAction() {
  Environment().SetRunState(kRunIdle);
  EnableStepButtons(true);
}

// ---- The marker and the item views ----------------------------------------------------

bool ViewOpen(Value procedure) { return GetU32(procedure, name_record::kProcedureWindow) != 0; }

void MarkerOff() {
  DebugMarker.DebugLine = -1;
  MemoryWindowFace* memory = TheMemoryWindow();
  if (memory != nullptr && DebugMarker.DebugProcedure && ViewOpen(DebugMarker.DebugProcedure))
    memory->RepaintProcedureView(GetString(DebugMarker.DebugProcedure));
}

void BringViewToTop(Value procedure) {
  if (MemoryWindowFace* memory = TheMemoryWindow()) memory->BringProcedureViewToTop(GetString(procedure));
}

// Runs on in `mode` and then puts the step's own mode back, unless the run has ended
// meanwhile: the end must stay in the record, or the step would go round for ever on a
// run that no longer exists.
void RunOn(uint8_t mode) {
  const uint8_t own = DebugControl.mode;
  ContinueDebugRun(mode);
  if (!DebugRunFinished()) DebugControl.mode = own;
}

// The run goes on to a stop the user is to see: in a procedure whose item view is open,
// or, when a pause was asked for or procedures are to be shown (always at the first
// step), in any procedure whose view it then opens. A stop elsewhere runs that procedure
// to its end; a hidden one also without tracing.
void RunToAShownStop(uint8_t mode, bool firstStep) {
  const uint8_t showProcedures = DebugControl.debugByte;
  if (firstStep) DebugControl.debugByte = 1;
  MarkerOff();
  ContinueDebugRun(mode);
  while (!DebugRunFinished()) {
    const DebugPlace place = CurrentDebugPlace();
    DebugMarker.DebugProcedure = place.procedure;
    DebugMarker.DebugLine = place.line;
    DebugMarker.DebugLineSpan = place.span;
    const Value procedure = place.procedure;
    if (!procedure || !GetRef(procedure, name_record::kProcedure)) break;
    if (ViewOpen(procedure)) {
      BringViewToTop(procedure);
      break;
    }
    if (HiddenFromDebugger(procedure)) {
      const uint8_t traceLines = DebugControl.traceLines, traceCalls = DebugControl.traceCalls;
      DebugControl.traceLines = DebugControl.traceCalls = 0;
      RunOn(kDebugEndProc);
      DebugControl.traceLines = traceLines;
      DebugControl.traceCalls = traceCalls;
      continue;
    }
    if (DebugFlags.pauseRequested || DebugControl.debugByte) {
      if (MemoryWindowFace* memory = TheMemoryWindow()) memory->OpenProcedureView(GetString(procedure));
      if (ViewOpen(procedure)) BringViewToTop(procedure);
      break;
    }
    RunOn(kDebugEndProc);
  }
  if (DebugRunFinished()) DebugMarker.DebugLine = -1;
  if (firstStep) {
    DebugControl.debugByte = showProcedures;
    DebugFlags.firstStepPending = false;
  }
}

// The debugger closes whatever the interpreter does, as long as no step is inside the
// evaluator.
void CloseNow() {
  EndDebugRun();
  MarkerOff();
  DebugMarker.DebugProcedure = Value();
  RefreshMemoryWindow();
  if (DebugWindow* window = Window()) window->Hide();
}

void Debug(Value list) { StartDebugging(list); }
void Pause() { RequestDebugPause(); }
const DebuggerService kFrameDebugger = {Debug, Pause};
const DebugWindowActions kWindowActions = {DebugButtonClicked, CloseDebugger, ToggleDebugOption};

}  // namespace

bool CreateDebugWindow(LogoWindow* owner) {
  DebugWindow* window = DebugWindow::Create(owner, kWindowActions);
  if (window == nullptr) return false;
  gDebugWindow = {window, window->Serial()};
  InstallDebuggerService(&kFrameDebugger);
  return true;
}

void RemoveDebugger() {
  InstallDebuggerService(nullptr);
  gDebugWindow.window = nullptr;
}

DebugWindow* TheDebugWindow() { return Window(); }

void StartDebugging(Value list) {
  if (!ArmDebugRun(list)) return;
  DebugMarker.DebugProcedure = Value();
  TheLineEditor().ResetLineOrigin();
  ShowDebugWindow();
}

void StopDebugging() {
  if (!DebugFlags.on) return;
  // A workspace that is about to be replaced must not get the old run's names back later:
  // unless a step or Animate is inside the run, it is abandoned now, also while the
  // instruction that replaces the workspace runs.
  if (Idle() || (!DebugFlags.actionRunning && !DebugFlags.animating)) {
    CloseNow();
    return;
  }
  DebugFlags.pauseRequested = true;
  DebugFlags.stopRequested = true;
}

void RequestDebugPause() {
  if (DebugFlags.on && DebugFlags.actionRunning) DebugFlags.pauseRequested = true;
}

void DebugFirstStep() {
  if (DebugFlags.firstStepPending) DebugAction(kDebugStep);
}

void ShowDebugWindow() {
  if (!DebugFlags.on) return;
  if (DebugWindow* window = Window()) window->ShowOnTop();
}

bool IsDebugWindow(const LogoWindow* window) { return window != nullptr && window == Window(); }

bool DebugAnimating() { return DebugFlags.animating; }

void CloseDebugger() {
  if (!Idle() || !DebugFlags.on) return;
  CloseNow();
}

void DebugAction(uint8_t mode) {
  if (!DebugFlags.on || DebugFlags.actionRunning) return;
  const bool animateStep = mode == kDebugAnimateStep;
  if (!animateStep && !Idle()) return;
  DebugFlags.actionRunning = true;
  const bool firstStep = DebugFlags.firstStepPending;
  if (!firstStep && !animateStep) AbandonTypedLine();
  LogoTextWindow* text = TheTextWindow();
  const bool caret = text != nullptr && text->CaretShown();
  if (caret) text->HideCaret();
  TheLineEditor().ErasePromptLine();
  if (!animateStep) EnterAction();

  RunToAShownStop(mode, firstStep);

  if (!animateStep) LeaveAction();
  RefreshMemoryWindow();
  if (caret && TheTextWindow() == text) text->ShowCaret();
  if (!animateStep && (DebugRunFinished() || DebugFlags.stopRequested)) CloseDebugger();
  DebugFlags.actionRunning = false;
}

void AnimateDebugger() {
  if (!DebugFlags.on || !Idle() || DebugFlags.actionRunning) return;
  DebugFlags.animating = true;
  DebugFlags.pauseRequested = false;
  EnterAction();
  for (;;) {
    DebugAction(kDebugAnimateStep);
    if (DebugRunFinished()) break;
    MainWindowWaitForTimer(kAnimateIntervalMs);
    if (DebugFlags.pauseRequested) break;
  }
  AbandonTypedLine();
  LeaveAction();
  DebugFlags.animating = false;
  if (DebugRunFinished() || DebugFlags.stopRequested) CloseDebugger();
}

void DebugButtonClicked(int id) {
  switch (id) {
    case DebugWindow::kStep:
    case DebugWindow::kProcStep:
    case DebugWindow::kEndProc:
    case DebugWindow::kRun:
      DebugFlags.pauseRequested = false;
      DebugAction(static_cast<uint8_t>(id - DebugWindow::kStep));
      break;
    case DebugWindow::kPause: DebugFlags.pauseRequested = true; break;
    case DebugWindow::kStop:
      if (Idle()) {
        CloseDebugger();
      } else if (LogoTextWindow* text = TheTextWindow()) {
        text->RequestStop();
      }
      break;
    case DebugWindow::kAnimate: AnimateDebugger(); break;
    default: break;
  }
}

bool ToggleDebugOption(int command) {
  uint8_t* option = nullptr;
  switch (command) {
    case DebugWindow::kTraceLinesCommand: option = &DebugControl.traceLines; break;
    case DebugWindow::kTraceCallsCommand: option = &DebugControl.traceCalls; break;
    case DebugWindow::kShowProceduresCommand: option = &DebugControl.debugByte; break;
    case DebugWindow::kTailCallsCommand: option = &DebugControl.tailCalls; break;
    default: return false;
  }
  *option = *option ? 0 : 1;
  return *option != 0;
}

}  // namespace tav
