#pragma once
// The debugger's run: an instruction list that `debug` hands over is run line by line,
// held suspended at the start of a line in a run record of its own while the interpreter
// is idle and takes other instructions.
//
// The evaluator does all the running. Each step hands it `DebugControl` with the mode of
// the next stop; the evaluator runs until a line starts where that mode stops (before the
// line runs) and leaves the whole machine state in the record: reading position, lines,
// test state, procedure depth and the tops of the run's own operand and frame chains.
// Between steps those four references are the only way to the suspended run; they are
// roots from start-up to the end of the program (`InitDebuggerUnit`), so a collection
// between steps moves the run with everything else.
//
// Invariants: a run exists exactly while `DebugFlags.on` is set; while it is set and its
// mode is below `EvalContext::kEnded` the record holds a run that the next step continues; when it ends or is
// abandoned the record's references are null again. The window side of the debugger
// (frame/debugger.h) arms a run, asks for its steps, shows where it stands and closes it.

#include <cstdint>

#include "core/eval/eval_context.h"
#include "core/heap/value.h"

namespace tav {

// What the next step does (the record's mode on entry).
enum DebugMode : uint8_t {
  kDebugStep = 0,         // to the next line, into procedures
  kDebugProcStep = 1,     // to the next line of the same procedure or one that called it
  kDebugEndProc = 2,      // to the first line after the current procedure has ended
  kDebugRun = 3,          // to the end, unless paused
  kDebugAnimateStep = 4,  // a step of Animate
};
static_assert(int{kDebugAnimateStep} < int{EvalContext::kRunList}, "a step's mode is no mode a run leaves with");

struct DebugFlagSet {
  bool on = false;              // a debug run exists
  bool pauseRequested = false;  // a Run or Animate suspends at the next line
  bool stopRequested = false;   // the debugger closes after the current action
  bool animating = false;       // the Animate loop runs
  bool actionRunning = false;   // a step is inside the evaluator
  bool firstStepPending = false;
};

// The debugger's run record. Its options: `traceLines` (system-menu item 16),
// `traceCalls` (32), `debugByte` (48, open the views of the procedures stepped into; when
// off, a step that would stop in a procedure whose view is closed runs it to its end),
// `tailCalls` (64).
extern EvalContext DebugControl;
extern DebugFlagSet DebugFlags;

// Unit start-up: options 16, 32 and 48 on, 64 off.
void InitDebuggerOptions();
// Start-up of the interpreter: empties the record's references and registers them as
// roots for as long as the program runs.
void InitDebuggerUnit();

// `debug`: arms a run of the list, to make its first step at the next idle state. False
// when nothing was armed: the empty list, or an error left in the error state (1552 while
// a run exists, 2064 inside a procedure, 1538 for a word). Allocates.
bool ArmDebugRun(Value list);

// The steps themselves (`ContinueDebugRun`, debug_steps.h) call the evaluator, which
// asks this unit where a run stops; they live above both.
// The run has ended: its list ran out (7) or an error or a stop ended it (8).
bool DebugRunFinished();

// Where a suspended run stands: the innermost procedure call of its frames (none at the
// top level), and the line of that procedure's printed listing that runs next (the title
// line is 0, the first body line 1, a line the reader broke counting once more for each
// break; -1 when it is not found) with the further printed lines it takes.
struct DebugPlace {
  Value procedure;  // a name record: they never move
  int16_t line = -1;
  uint16_t span = 0;
};
DebugPlace CurrentDebugPlace();
// A procedure the user is not to see inside: secret, or buried while buried names are
// not listed.
bool HiddenFromDebugger(Value procedure);
// The debugger closes: a run that did not end is abandoned as an error would unwind it
// (procedure inputs and locals get their old values back, tell levels of `ask` and
// `each` end, generated procedures are erased), and the record is emptied.
void EndDebugRun();

// ---- For the evaluator ----------------------------------------------------------------

// Whether a line that starts now stops the run of `record` (never the run of a typed line
// while a debug run is suspended).
bool DebugStopsHere(const EvalContext& record);
// Line and call tracing in the text window, indented by the procedure depth.
void TraceLine(Value line);
void TraceCall(Value record);
void TraceExit(Value record);

}  // namespace tav
