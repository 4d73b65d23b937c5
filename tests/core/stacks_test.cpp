/*
 * Checks the interpreter heap's operand stack, its chain of operator frames and the small tables
 * through which the collector finds roots. Most tests push through the public calls, force a
 * collection with BigClean, then read the state back from gHeap.stacks or by popping. BigClean may
 * move cells, so a value needed after it must be reached from a stack, a frame, a Root or a
 * registered address. The death tests run into the table limits in a child process.
 */
#include "core/heap/stacks.h"

#include <gtest/gtest.h>

#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using StackTest = testing::HeapTest;

TEST_F(StackTest, OperandsComeBackInReverseOrderAcrossCollections) {
  for (int i = 0; i < 2000; ++i) PushOperand(BuildValue("[" + std::to_string(i) + " x]"));
  BigClean();
  EXPECT_EQ(OperandCount(), 2000);
  // PickOperand counts from the top: after 2000 pushes index 0 is the last value, 1999, and index
  // 1999 is the first, 0.
  EXPECT_EQ(DescribeValue(PickOperand(0)), "[1999 x]");
  EXPECT_EQ(DescribeValue(PickOperand(1999)), "[0 x]");
  for (int i = 1999; i >= 0; --i) ASSERT_EQ(DescribeValue(PopOperand()), "[" + std::to_string(i) + " x]");
  EXPECT_FALSE(gHeap.stacks.stack);
}

TEST_F(StackTest, PoppedCellsAreReused) {
  PushOperand(EmptyList);
  // A bare Value, not a root: the comparison below holds only because no collection runs between
  // the two pushes.
  Value cell = gHeap.stacks.stack;
  PopOperand();
  PushOperand(EmptyWord);
  EXPECT_EQ(gHeap.stacks.stack, cell);
}

TEST_F(StackTest, DroppingTheTopTwoLinksTheirCellsAsTwoPopsDo) {
  // The same three pushes dropped by DropOperands(2) and by DropTopTwoOperands: the same
  // chain left, and the same cells taken again in the same order.
  for (bool known : {false, true}) {
    SCOPED_TRACE(known ? "DropTopTwoOperands" : "DropOperands");
    // Three free cells first: the pushes below then allocate nothing, and no cell moves.
    for (int i = 0; i < 3; ++i) PushOperand(EmptyList);
    DropOperands(3);
    PushOperand(EmptyList);
    Value bottom = gHeap.stacks.stack;
    PushOperand(EmptyWord);
    Value below = gHeap.stacks.stack;
    PushOperand(EmptyList);
    Value top = gHeap.stacks.stack;
    if (known) {
      DropTopTwoOperands(top, below);
    } else {
      DropOperands(2);
    }
    EXPECT_EQ(gHeap.stacks.stack, bottom);
    // Freed cells are taken again last in, first out. Two pops free top and then below, so the
    // next push gets below and the one after it gets top; DropTopTwoOperands has to link them in
    // that same order.
    PushOperand(EmptyWord);
    EXPECT_EQ(gHeap.stacks.stack, below);
    PushOperand(EmptyWord);
    EXPECT_EQ(gHeap.stacks.stack, top);
    DropOperands(3);
    EXPECT_FALSE(gHeap.stacks.stack);
  }
}

TEST_F(StackTest, ProcedureDepthCountsOnlyProcedureFrames) {
  PushOperator(kFrameProcedure, 0, 0, 0, Value());
  EXPECT_EQ(gHeap.stacks.procedureDepth, 0) << "the plain push never counts";
  FullFrame f;
  f.code = kFrameProcedure;
  PushOperatorFull(f);
  EXPECT_EQ(gHeap.stacks.procedureDepth, 1);
  f.code = 289;
  PushOperatorFull(f);
  EXPECT_EQ(gHeap.stacks.procedureDepth, 1);
  // Removal goes by the code of the frame on top. Here that is the 289 frame, so the depth stays
  // 1; the PopOperator that follows takes the procedure frame and brings it to 0.
  DropOperator();
  EXPECT_EQ(gHeap.stacks.procedureDepth, 1);
  PopOperator();
  EXPECT_EQ(gHeap.stacks.procedureDepth, 0);
  DropOperator();
  EXPECT_EQ(gHeap.stacks.procedureDepth, -1) << "the plain push was not counted, its removal is";
}

TEST_F(StackTest, ParenthesisedCallsAcceptUpTo255Inputs) {
  // Classes 11 and 12 get the limit 255 whatever inputs they want, while for the others the limit
  // equals the wanted count, as in {3, 2, 2}.
  struct Row { uint8_t cls, inputs, limit; };
  for (Row row : {Row{11, 2, 255}, Row{12, 0, 255}, Row{3, 2, 2}, Row{10, 1, 1}}) {
    PushOperator(100, row.cls, row.inputs, 0, Value());
    EXPECT_EQ(GetU8(gHeap.stacks.opStack, frame::kLimit), row.limit) << int(row.cls);
    EXPECT_EQ(GetU8(gHeap.stacks.opStack, frame::kWanted), row.inputs);
    DropOperator();
  }
}

TEST_F(StackTest, FramesKeepTheirReferencesAcrossCollections) {
  FullFrame f;
  f.code = 293;
  f.subject = BuildValue("[subject]");
  Root subject(f.subject);
  f.savedLines = BuildValue("[lines]");
  Root lines(f.savedLines);
  // Every allocation may move cells, and f is no root. The references in f are therefore copied
  // again from their Roots after each value built, before the push reads them.
  f.subject = subject;
  f.savedValue = MakeWord(ByteString::Ascii("saved"));
  f.subject = subject;
  f.savedLines = lines;
  PushOperatorFull(f);
  // With the Roots and f emptied, the pushed frame alone keeps the two lists and the word alive
  // through BigClean.
  subject = Value();
  lines = Value();
  f = FullFrame{};
  BigClean();
  EXPECT_EQ(DescribeValue(GetRef(gHeap.stacks.opStack, frame::kSubject)), "[subject]");
  EXPECT_EQ(DescribeValue(GetRef(gHeap.stacks.opStack, frame::kSavedLines)), "[lines]");
  EXPECT_EQ(DescribeValue(PopOperator()), "saved");
}

TEST_F(StackTest, SavedBindingsKeepOldValues) {
  Root binding(NewSavedBinding(3, Value(), BuildValue("[old]"), Value()));
  BigClean();
  EXPECT_EQ(GetU8(binding, saved_binding::kSavedFlags), 3);
  EXPECT_EQ(GetU8(binding, saved_binding::kFresh), 0);
  EXPECT_EQ(DescribeValue(GetRef(binding, saved_binding::kOldValue)), "[old]");
}

TEST_F(StackTest, SavedTopsAreRoots) {
  PushOperand(BuildValue("[deep]"));
  Value saved = gHeap.stacks.stack;
  // The address of saved is registered, not its value, so the collector can write the list's new
  // place back into it. PopTempSt must come before saved goes out of scope.
  PushTempSt(&saved);
  gHeap.stacks.stack = Value();  // an inner level starts with its own stack
  BigClean();
  gHeap.stacks.stack = saved;
  PopTempSt(1);
  EXPECT_EQ(DescribeValue(PopOperand()), "[deep]");
}

// The remembered innermost loop frame against a walk down the chain after every step:
// loop frames pushed and dropped under other frames, the ends of calls and of a
// procedure's body, a collection that moves the frames, and another chain set in place.
TEST_F(StackTest, TheInnermostLoopFrameIsAlwaysTheFirstLoopFrameDownTheChain) {
  // The plain answer to compare with: follow kNext from the top until a frame has the code
  // kFrameLoop; an empty Value means there is none.
  auto walk = [] {
    Value f = gHeap.stacks.opStack;
    while (f && GetU16(f, frame::kCode) != kFrameLoop) f = GetRef(f, frame::kNext);
    return f;
  };
  auto pushLoop = [] {
    FullFrame f;
    f.code = kFrameLoop;
    PushOperatorFull(f);
  };
  auto procedure = [] {
    FullFrame f;
    f.code = kFrameProcedure;
    PushOperatorFull(f);
  };
  auto check = [&](const char* step) {
    // Asked twice because the first call may have to search and the second can answer from what
    // the first one remembered; both must agree with the walk.
    Value expected = walk();
    EXPECT_EQ(InnermostLoopFrame(), expected) << step;
    EXPECT_EQ(InnermostLoopFrame(), expected) << step << ", remembered";
  };
  PushOperator(kFrameBottom, 0, 0, 0, Value());
  check("no loop");
  pushLoop();
  Root outer(gHeap.stacks.opStack);
  check("a loop");
  PushCallFrame(100, 3, 1, 0, Value());
  procedure();
  PushCallFrame(101, 3, 0, 0, Value());
  check("calls above the loop");
  EXPECT_EQ(InnermostLoopFrame(), outer.get());
  pushLoop();
  PushOperator(kFrameLoop, 0, 0, 0, Value());
  check("two loops pushed two ways");
  DropOperator();
  check("the inner loop dropped");
  PopOperator();
  check("the middle loop popped");
  EXPECT_EQ(InnermostLoopFrame(), outer.get());
  pushLoop();
  PushCallFrame(102, 3, 0, 0, Value());
  check("a loop in the procedure's body");
  // Three frames stand above the procedure's: call 101, the loop and call 102. Each DropBodyFrame
  // takes one, and as a loop is among them, a remembered answer would name a frame that has left
  // the chain.
  DropBodyFrame();
  DropBodyFrame();
  DropBodyFrame();
  ForgetInnermostLoop();  // as stop and output do once they have dropped the body
  check("the body dropped");
  PopListFrame();
  DropPlainFrame();
  check("the procedure's end");
  pushLoop();
  check("before a collection");
  BigClean();
  check("after a collection");
  // Keeps the first chain reachable while gHeap.stacks.opStack holds another one.
  Root kept(gHeap.stacks.opStack);
  SetOperatorChain(Value());
  check("a chain of its own");
  PushOperator(kFrameBottom, 0, 0, 0, Value());
  check("a chain of its own, no loop");
  pushLoop();
  check("a chain of its own, a loop");
  SetOperatorChain(kept);
  check("the first chain back");
  while (gHeap.stacks.opStack) {
    DropOperator();
    check("unwinding");
  }
}

// The limits of the tables are faults of the program: internal errors, exit code 99.
TEST(StackDeathTest, Limits) {
  // Called inside each EXPECT_EXIT statement, so the heap is set up in the child process and the
  // failure leaves this one untouched.
  auto fresh = [] {
    InitHeap();
    InitValues();
  };
  EXPECT_EXIT({ fresh(); PopOperand(); }, ::testing::ExitedWithCode(99), " 6\n");
  EXPECT_EXIT({ fresh(); PickOperand(0); }, ::testing::ExitedWithCode(99), " 6\n");
  EXPECT_EXIT({ fresh(); DropOperator(); }, ::testing::ExitedWithCode(99), " 6\n");
  static Value tops[20];
  // The operand stack itself holds one of the 16 entries, so the sixteenth push is the one too
  // many; fifteen fit, as the last test shows.
  EXPECT_EXIT(
      {
        fresh();
        for (int i = 0; i < 16; ++i) PushTempSt(&tops[i]);
      },
      ::testing::ExitedWithCode(99), " 4\n");
  EXPECT_EXIT({ fresh(); PopTempOp(2); }, ::testing::ExitedWithCode(99), " 5\n");
  EXPECT_EXIT(
      {
        fresh();
        for (int i = 0; i < kRootStackSize; ++i) PushRoot(&tops[0]);
      },
      ::testing::ExitedWithCode(99), " 4\n");
}

TEST_F(StackTest, FifteenSavedTopsBesidesTheStackFit) {
  static Value tops[16];
  for (int i = 0; i < 15; ++i) PushTempSt(&tops[i]);
  EXPECT_EQ(TempStCount(), 16);
  // Gives back the fifteen and leaves the stack's own entry.
  PopTempSt(15);
}

}  // namespace
}  // namespace tav
