/*
 * Tests the evaluator's debug run: a list armed by the debug primitive, carried on in steps and
 * suspended between them. The debugger window is replaced by a small service table, and the
 * fixture's Step does what the window would do around a continuation: it clears the output, marks
 * the action as running, continues in a mode and closes the run once it has finished. Place then
 * tells where the run stands. The tests cover the step modes, work done while a run is suspended,
 * its unwinding, and the trace output.
 */
#include "core/eval/debug_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/eval/debug_steps.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/primitives/file_primitives.h"
#include "core/services/desk_window_services.h"
#include "tests/core/eval_fixture.h"
#include "tests/core/service_doubles.h"

namespace tav {
namespace {

using testing::DescribeValue;
using testing::NameOf;

// `debug` and `pause` as the frame's debugger serves them, without its window.
void ArmForTest(Value list) { ArmDebugRun(list); }
// A pause counts just while a step is under way. Step sets actionRunning around the continuation,
// so a pause outside it is ignored.
void PauseForTest() {
  if (DebugFlags.on && DebugFlags.actionRunning) DebugFlags.pauseRequested = true;
}
const DebuggerService kTestDebugger = {ArmForTest, PauseForTest};

class DebugRunTest : public testing::EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    InstallFilePrimitives();
    InitDebuggerUnit();
    InitDebuggerOptions();
    // Tracing is off by default here, so that what a step prints comes from the program alone.
    DebugControl.traceLines = DebugControl.traceCalls = 0;
    InstallDebuggerService(&kTestDebugger);
    // inner prints its input and its double; outer calls it between two lines.
    Define("inner", "[[n] [print :n] [print :n * 2]]");
    Define("outer", "[[] [print \"a] [inner 5] [print \"b]]");
  }
  void TearDown() override {
    // A test may stop in the middle of a run; it is ended while the evaluator and the debugger
    // service are still in place.
    if (DebugFlags.on) EndDebugRun();
    InstallDebuggerService(nullptr);
    InstallGroupDispatcher(PrimitiveGroup::File, nullptr);
    EvalTest::TearDown();
  }

 public:
  // One step of the evaluator, as the debugger makes it; the debugger closes when the run
  // has ended. Answers what the step printed.
  std::string Step(uint8_t mode) {
    // Output and error are cleared first, so what the caller sees afterwards belongs to this step.
    output.clear();
    ClearError();
    DebugFlags.actionRunning = true;
    ContinueDebugRun(mode);
    DebugFlags.actionRunning = false;
    DebugFlags.firstStepPending = false;
    if (DebugRunFinished()) EndDebugRun();
    return output;
  }
  // Where the run stands: "procedure:line", "top" at the top level, "end" once the
  // debugger has closed.
  std::string Place() const {
    // Asked first, so the place is not looked up once the debugger has closed.
    if (!DebugFlags.on) return "end";
    const DebugPlace place = CurrentDebugPlace();
    if (!place.procedure) return "top";
    return NameOf(place.procedure) + ":" + std::to_string(place.line);
  }
  Value Record(const std::string& name) const { return LookupName(NameStore.NameTree, ByteString(name)); }
};

struct StepRow {
  uint8_t mode;
  const char* printed;
  const char* place;
};

struct Sequence {
  const char* name;
  std::vector<StepRow> steps;
};

TEST_F(DebugRunTest, StepSequencesStopWhereTheirModeSays) {
  // A stop comes before a line runs: the step from outer:2 enters inner and prints nothing.
  // Leaving outer is no stop, so the last step prints b and goes straight on to print "z at the
  // top level.
  const std::vector<Sequence> sequences = {
      {"Step goes into the call and out again",
       {{kDebugStep, "", "outer:1"},
        {kDebugStep, "a\n", "outer:2"},
        {kDebugStep, "", "inner:1"},
        {kDebugStep, "5\n", "inner:2"},
        {kDebugStep, "10\n", "outer:3"},
        {kDebugStep, "b\nz\n", "end"}}},
      {"ProcStep runs over the call",
       {{kDebugStep, "", "outer:1"},
        {kDebugProcStep, "a\n", "outer:2"},
        {kDebugProcStep, "5\n10\n", "outer:3"},
        {kDebugProcStep, "b\nz\n", "end"}}},
      {"EndProc leaves the procedure it stands in",
       {{kDebugStep, "", "outer:1"},
        {kDebugStep, "a\n", "outer:2"},
        {kDebugStep, "", "inner:1"},
        {kDebugEndProc, "5\n10\n", "outer:3"},
        {kDebugEndProc, "b\nz\n", "end"}}},
      {"Run goes to the end", {{kDebugStep, "", "outer:1"}, {kDebugRun, "a\n5\n10\nb\nz\n", "end"}}},
      {"Animate steps like Step", {{kDebugStep, "", "outer:1"}, {kDebugAnimateStep, "a\n", "outer:2"}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    Run("[debug [outer print \"z]]");
    ASSERT_EQ(ErrorState.ErrorCode, 0);
    ASSERT_TRUE(DebugFlags.on);
    for (const StepRow& row : sequence.steps) {
      EXPECT_EQ(Step(row.mode), row.printed);
      EXPECT_EQ(Place(), row.place);
      EXPECT_EQ(ErrorState.ErrorCode, 0);
    }
    // The last sequence stops at outer:2 with its run still open, and an open run would make the
    // next debug fail. Both stacks must be empty after either way of ending.
    if (DebugFlags.on) EndDebugRun();
    EXPECT_EQ(OperatorCount(), 0);
    EXPECT_EQ(OperandCount(), 0);
  }
}

TEST_F(DebugRunTest, DebugArmsTheRunAndEndsTheLine) {
  // Debug only prepares the run and drops the rest of its line, so print 2 never happens; outer is
  // entered by the first step.
  EXPECT_EQ(Run("[debug [outer] print 2]"), "");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_TRUE(DebugFlags.on);
  EXPECT_TRUE(DebugFlags.firstStepPending);
  EXPECT_EQ(Place(), "top");
  EXPECT_EQ(Step(kDebugStep), "");
  EXPECT_EQ(Place(), "outer:1");
}

TEST_F(DebugRunTest, RefusedDebugRuns) {
  Define("nested", "[[] [debug [print 1]]]");
  // An empty list is accepted but starts nothing, and debug inside a procedure is refused.
  RunRows({
      {"[debug []]", "", 0},
      {"[debug \"outer]", "", kErrorNeedsList, "outer"},
      {"[nested]", "", kErrorDebugInProcedure},
  });
  EXPECT_FALSE(DebugFlags.on);
  Run("[debug [outer]]");
  EXPECT_EQ(Run("[debug [print 1]]"), "");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorAlreadyDebugging);
  // The refused second debug leaves the first run untouched, which still enters outer.
  EXPECT_EQ(Step(kDebugStep), "");
  EXPECT_EQ(Place(), "outer:1");
}

TEST_F(DebugRunTest, AListWithoutCallsRunsToItsEndAtTheFirstStep) {
  // Stops are made at lines of procedures, so a list of primitives has nowhere to stop.
  Run("[debug [print 1 print 2]]");
  EXPECT_EQ(Step(kDebugStep), "1\n2\n");
  EXPECT_EQ(Place(), "end");
}

TEST_F(DebugRunTest, OtherInstructionsRunWhileTheRunIsSuspended) {
  Run("[make \"n 99]");
  Run("[debug [outer]]");
  Step(kDebugStep);
  Step(kDebugStep);
  Step(kDebugStep);
  // Three steps lead through outer:1 and outer:2 into inner, whose input n is now 5 and hides the
  // 99 set before.
  ASSERT_EQ(Place(), "inner:1");
  // The suspended call's input is bound meanwhile.
  EXPECT_EQ(Run("[print :n + 1]"), "6\n");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Run("[print 4 print 5]"), "4\n5\n");
  // A procedure of the suspended run cannot be redefined or erased.
  Run("[define \"inner [[n] [print 0]]]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEditProcedureRunning);
  EXPECT_EQ(Step(kDebugStep), "5\n");
  EXPECT_EQ(Place(), "inner:2");
  EXPECT_EQ(Step(kDebugRun), "10\nb\n");
  // The run has ended, so the call's binding is undone and the outer value shows again.
  EXPECT_EQ(DescribeValue(Variable("n")), "99");
}

TEST_F(DebugRunTest, ACollectionBetweenStepsKeepsTheSuspendedRun) {
  Define("total", "[[a b] [print :a] [print :a + :b] [output :a + :b]]");
  // The sum waits for total, so the operand 100 and the unfinished print have to outlast the
  // suspension.
  Run("[debug [print 100 + total 1 2]]");
  Step(kDebugStep);
  ASSERT_EQ(Place(), "total:1");
  BigClean();
  VerifyHeap();
  // Pending values and calls of the run survive: the operand 100 and the print.
  Run("[print [a b c]]");
  BigClean();
  EXPECT_EQ(Step(kDebugStep), "1\n");
  BigClean();
  VerifyHeap();
  // The remaining lines print 1 + 2 = 3, then the waiting sum gives 100 + 3 = 103.
  EXPECT_EQ(Step(kDebugRun), "3\n103\n");
  EXPECT_EQ(Place(), "end");
}

TEST_F(DebugRunTest, StoppingASuspendedRunGivesTheNamesTheirOldValues) {
  Define("local1", "[[] [local \"x make \"x 7] [inner :x]]");
  Run("[make \"n 99]");
  Run("[debug [local1]]");
  Step(kDebugStep);
  Step(kDebugStep);
  Step(kDebugStep);
  ASSERT_EQ(Place(), "inner:1");
  // The local x is 7 and was passed to inner, so n reads 7 at this point.
  EXPECT_EQ(DescribeValue(Variable("n")), "7");
  // Ending the run in mid-call must unwind both open calls: n returns to 99 and the local x loses
  // its value.
  EndDebugRun();
  EXPECT_FALSE(DebugFlags.on);
  EXPECT_EQ(DescribeValue(Variable("n")), "99");
  EXPECT_FALSE(Variable("x"));
  // The procedures may change again.
  Run("[define \"inner [[n] [print 0]]]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

TEST_F(DebugRunTest, PauseSuspendsARunAtTheNextLine) {
  Define("paused", "[[] [print 1] [pause] [print 2] [print 3]]");
  Run("[debug [paused]]");
  Step(kDebugStep);
  EXPECT_EQ(Step(kDebugRun), "1\n");
  EXPECT_EQ(Place(), "paused:3");
  // The request is withdrawn by hand, so that it cannot halt the next run.
  DebugFlags.pauseRequested = false;
  EXPECT_EQ(Step(kDebugRun), "2\n3\n");
  EXPECT_EQ(Place(), "end");
}

TEST_F(DebugRunTest, AnErrorEndsTheRunAndStaysSet) {
  Define("broken", "[[] [print 1] [print :nothing]]");
  Run("[debug [broken]]");
  Step(kDebugStep);
  output.clear();
  // Called directly because Step would close the finished run before its state and error could be
  // checked.
  ContinueDebugRun(kDebugRun);
  EXPECT_EQ(output, "1\n");
  EXPECT_TRUE(DebugRunFinished());
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoValue);
  EndDebugRun();
  EXPECT_EQ(OperatorCount(), 0);
}

TEST_F(DebugRunTest, LinesOfTheListingCountTheirBreaks) {
  // Line 1 of the text takes two printed lines: line 2 is the listing's third.
  Define("long", "[[] [print 1] [print 2]]");
  Value text = GetRef(Record("long"), name_record::kProcedure);
  Value firstLine = ListFirst(ListNext(text));
  SetU8(ListNext(firstLine), list_cell::kLayout, 1);
  Define("caller", "[[] [long]]");
  Run("[debug [caller]]");
  Step(kDebugStep);
  Step(kDebugStep);
  EXPECT_EQ(Place(), "long:1");
  // The span counts the extra printed lines: one here, none for the unbroken line that follows at
  // 3.
  EXPECT_EQ(CurrentDebugPlace().span, 1);
  Step(kDebugStep);
  EXPECT_EQ(Place(), "long:3");
  EXPECT_EQ(CurrentDebugPlace().span, 0);
}

TEST_F(DebugRunTest, TracesLinesCallsAndExits) {
  DebugControl.traceLines = DebugControl.traceCalls = 1;
  Run("[debug [outer]]");
  // The indent grows by one space with each call level: the top-level line has none, the call of
  // outer one, the call of inner two.
  EXPECT_EQ(Step(kDebugStep),
            "eilut\xeb: outer\n"
            " kvie\xe8iama: outer\n");
  EXPECT_EQ(Step(kDebugRun),
            " eilut\xeb: print \"a\n"
            "a\n"
            " eilut\xeb: inner 5\n"
            "  kvie\xe8iama: inner\n"
            "  eilut\xeb: print :n\n"
            "5\n"
            "  eilut\xeb: print :n * 2\n"
            "10\n"
            "  baigta: inner\n"
            " eilut\xeb: print \"b\n"
            "b\n"
            " baigta: outer\n");
  // A typed line is never traced.
  EXPECT_EQ(Run("[outer]"), "a\n5\n10\nb\n");
}

TEST_F(DebugRunTest, TailCallsFollowTheirOption) {
  // Down calls itself as its last action with 3, 2, 1 and 0, four calls in all.
  Define("down", "[[k] [if :k > 0 [down :k - 1]]]");
  for (uint8_t tail : {0, 1}) {
    SCOPED_TRACE(tail);
    DebugControl.tailCalls = tail;
    Run("[debug [down 3]]");
    Step(kDebugStep);
    // The step before entered down 3; these three enter the calls with 2, 1 and 0.
    for (int i = 0; i < 3; ++i) Step(kDebugStep);
    int frames = 0;
    // Walks the saved operator stack and counts procedure frames. With tail calls on, a call takes
    // the place of its caller, so one frame and a depth of 1 remain instead of 4.
    for (Value f = DebugControl.opStackTop; f; f = GetRef(f, frame::kNext))
      if (GetU16(f, frame::kCode) == kFrameProcedure) ++frames;
    EXPECT_EQ(DebugControl.depth, tail ? 1 : 4);
    EXPECT_EQ(frames, tail ? 1 : 4);
    EndDebugRun();
  }
}

}  // namespace
}  // namespace tav
