#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/primitives/workspace_primitives.h"

#include <gtest/gtest.h>

#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/redirection.h"
#include "core/primitives/text_io.h"
#include "core/services/halt_request.h"
#include "core/services/turtle_selection.h"
#include "platform/host_path.h"
#include "tests/core/eval_fixture.h"
#include "tests/core/service_doubles.h"
#include "tests/platform/scratch_folder.h"

namespace tav {
namespace {

using testing::EventLog;

// Adds short ways to a name's record and its change marks. They look the name up at each call, so
// no record is held while a script runs.
class WorkspaceTest : public testing::EvalTest {
 protected:
  static Value Record(const char* name) { return LookupName(NameStore.NameTree, ByteString(name)); }
  // Gives 0xFFFF for a name without a record, so a check for 0 also proves that the record is
  // still there.
  static uint16_t Flags(const char* name) {
    Value r = Record(name);
    return r ? ChangeFlagsOf(r) : 0xFFFF;
  }
  // Forgets every change mark, as a refresh by a window that lists nothing would.
  static void Refreshed() { RefreshMemoryWindow(); }
};

TEST_F(WorkspaceTest, VariablesAndTheirErrors) {
  // Later rows use what earlier ones made, such as y. In the `dec` row 5 goes to 4 and then, less
  // 10, to -6.
  RunRows({
      {"[make \"x 5 print thing \"x]", "5\n", 0},
      {"[name 7 \"y print :y]", "7\n", 0},
      {"[print name? \"y]", "true\n", 0},
      {"[print name? \"nosuch]", "false\n", 0},
      {"[print thing \"nosuch]", "", kErrorNoValue},
      {"[make [a] 1]", "", kErrorNeedsPlainWord},
      {"[make \" 1]", "", kErrorEmptyWord},
      {"[make \"n 1 inc \"n print :n]", "2\n", 0},
      {"[make \"n 1 ( inc \"n 2.5 ) print :n]", "3.5\n", 0},
      {"[make \"n 5 dec \"n ( dec \"n 10 ) print :n]", "-6\n", 0},
      {"[inc \"nothing]", "", kErrorNoValue},
      {"[make \"w \"abc inc \"w]", "", kErrorNeedsNumber},
      {"[make \"n 1 ( inc \"n \"x )]", "", kErrorNeedsNumber},
      {"[make \"n 1 ( inc \"n 1 2 )]", "", kErrorTooManyInputs},
  });
  // A failed `inc` leaves the variable alone.
  EXPECT_EQ(Run("[print :n]"), "1\n");
}

TEST_F(WorkspaceTest, ErasingNamesWhatIsMissing) {
  Define("sq", "[[n] [output :n * :n]]");
  // The prefix picks what is erased: a bare name the procedure, a colon the variable, a second
  // quote the property list. Each has its own error when it is missing.
  RunRows({
      {"[erase \"print]", "", kErrorErasePrimitive},
      {"[erase \"nosuch]", "", kErrorEraseUnknownProcedure},
      {"[erase \":nosuch]", "", kErrorNoValue},
      {"[erase \"\"nosuch]", "", kErrorNoPropertyList},
      {"[erase [[a]]]", "", kErrorNeedsPlainWord},
      {"[erase \"sq print defined? \"sq]", "false\n", 0},
      {"[print primitive? \"print]", "true\n", 0},
      {"[print primitive? \"sq]", "false\n", 0},
  });
  // Over several names the ones before the failing one stay erased.
  RunRows({{"[make \"a 1 make \"c 3 ( erase \":a \":b \":c )]", "", kErrorNoValue}});
  // The names are taken in order up to the first failure: a is gone, b fails, and c is never
  // reached.
  EXPECT_EQ(Run("[print name? \"a print name? \"c]"), "false\ntrue\n");
  // The error is about the name, and names the primitive.
  Run("[erase \"nosuch]");
  EXPECT_EQ(testing::DescribeValue(ErrorState.ErrorDatum), "nosuch");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeErase);
}

TEST_F(WorkspaceTest, ARunningProcedureCannotBeErased) {
  // The procedure erases itself, so it is certain to be running when `erase` looks at it.
  Define("self", "[[] [erase \"self]]");
  Run("[self]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEraseRunningProcedure);
  EXPECT_TRUE(GetRef(Record("self"), name_record::kProcedure));
}

TEST_F(WorkspaceTest, PropertyLists) {
  // A property that is set goes to the front, also when it was there before: [q 3 p 2] becomes [p
  // 9 q 3]. The list handed out earlier by `plist` must stay as it was. Names match without regard
  // to case, as P finds p, and a name whose list becomes empty drops out of `props`.
  RunRows({
      {"[pprop \"a \"p 1 pprop \"a \"p 2 show plist \"a]", "[p 2]\n", 0},
      {"[pprop \"a \"q 3 show plist \"a]", "[q 3 p 2]\n", 0},
      {"[print gprop \"a \"P]", "2\n", 0},
      {"[show gprop \"a \"r]", "[]\n", 0},
      {"[show gprop \"nosuch \"r]", "[]\n", 0},
      {"[make \"old plist \"a pprop \"a \"p 9 show :old show plist \"a]", "[q 3 p 2]\n[p 9 q 3]\n", 0},
      {"[remprop \"a \"q show plist \"a]", "[p 9]\n", 0},
      {"[remprop \"a \"p show plist \"a print props]", "[]\n\n", 0},
      {"[setplist \"a [p 1 q]]", "", kErrorPropertyWithoutValue},
      {"[setplist \"a [[x] 1]]", "", kErrorNeedsPlainWord},
      {"[setplist \"a \"p]", "", kErrorNeedsList},
      {"[pprop \" \"p 1]", "", kErrorEmptyWord},
      {"[pprop \"a [p] 1]", "", kErrorNeedsPlainWord},
      {"[setplist \"b [x 1 y 2] show plist \"b show props]", "[x 1 y 2]\n[\"b]\n", 0},
      {"[setplist \"b [] show props]", "[]\n", 0},
  });
  // The datum of an odd list is its last cell.
  Run("[setplist \"a [p 1 q]]");
  EXPECT_EQ(testing::DescribeValue(ErrorState.ErrorDatum), "[q]");
}

TEST_F(WorkspaceTest, NameListsAndBurying) {
  Define("sq", "[[n] [output :n]]");
  // Made as b, a, the names are listed as a, b. `buried` gives procedures, then variables, then
  // property lists. With `setbury "true` buried items show up in the lists again but stay buried,
  // which the later rows rely on.
  RunRows({
      {"[make \"b 1 make \"a 2 pprop \"c \"p 1 show names show procs show props]", "[:a :b]\n[sq]\n[\"c]\n", 0},
      {"[bury [:a sq \"c] show names show procs show props show buried]", "[:b]\n[]\n[]\n[sq :a \"c]\n", 0},
      {"[setbury \"true show names show procs]", "[:a :b]\n[sq]\n", 0},
      {"[setbury \"false unbury \":a show names]", "[:a :b]\n", 0},
      {"[buryall show names show buried]", "[]\n[sq :a :b \"c]\n", 0},
      {"[bury \":nosuch]", "", kErrorNoValue},
      {"[unbury \"nosuch]", "", kErrorNoProcedure},
      {"[bury \"\"nosuch]", "", kErrorNoPropertyList},
      {"[setbury \"maybe]", "", kErrorNeedsBoolean},
  });
}

TEST_F(WorkspaceTest, EraseAllInsideAskIsRefused) {
  Run("[make \"x 1]");
  SetTellMask(2);
  Run("[erall]");
  // Put back before the checks, so that the script below runs under the usual mask again.
  SetTellMask(1);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorTellInsideAsk);
  EXPECT_EQ(Run("[print :x]"), "1\n");
}

TEST_F(WorkspaceTest, ByeAsksTheMainWindowToClose) {
  EventLog log;
  // Takes the requests to close and only logs them, so the scripts can go on after `bye`.
  testing::RecordingEnvironment environment(&log);
  Run("[bye]");
  Run("[( bye \"false )]");
  Run("[( bye \"perhaps )]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNeedsBoolean);
  // The third call adds no event: its input is refused before anything is asked to close.
  EXPECT_EQ(log, (EventLog{"close asking", "close without asking"}));
}

TEST_F(WorkspaceTest, ByeWithoutWindowsEndsTheProgramKeepingWhatWasPrinted) {
  testing::ScratchFolder folder;
  // `printto` writes to the current folder, which is therefore a scratch one during the run and
  // put back afterwards.
  std::string saved = CurrentFolderPath();
  SetCurrentFolderPath(folder.path());
  EXPECT_THROW(Run("[printto \"log print \"kept bye]"), LogoHalt);
  SetCurrentFolderPath(saved);
  // The exception left the evaluation midway, so operands may still be on the stack.
  DropOperands(OperandCount());
  // The name "log" got its extension, and the line is already complete in the file although the
  // run ended by an exception.
  EXPECT_EQ(testing::ReadWhole(folder / "log.lgo"), "kept\r\n");
  EXPECT_EQ(TextIo.PrintToMode, 0);
}

// The marks the memory window learns of changes by.
TEST_F(WorkspaceTest, ChangeFlagsAfterMakeEraseAndBury) {
  EventLog log;
  testing::RecordingWindow window(&log);

  Run("[make \"x 5]");
  EXPECT_EQ(Flags("x"), kValueChanged | kNewVariable);
  EXPECT_TRUE(MemoryWindowFlags.MemoryWindowDirty);
  // Made and erased before any refresh: no trace at all.
  Run("[erase \":x]");
  // The record outlives its variable; only the marks are gone, so the refresh below has nothing to
  // put.
  EXPECT_EQ(Flags("x"), 0);
  Refreshed();
  EXPECT_EQ(log, (EventLog{"begin update", "prune", "end update"}));
  EXPECT_FALSE(MemoryWindowFlags.MemoryWindowDirty);

  log.clear();
  Run("[make \"x 5]");
  Refreshed();
  // The number after "put" is the kind of item: 2 for a variable here, 1 for a procedure and 3 for
  // a property list in the next test.
  EXPECT_EQ(log, (EventLog{"begin update", "prune", "put 2 x", "end update"}));
  EXPECT_EQ(Flags("x"), 0);
  Run("[make \"x 6]");
  // The window already lists x, so a new value sets the change bit without the new bit.
  EXPECT_EQ(Flags("x"), kValueChanged);
  Refreshed();
  // A listed variable that goes gets its change bit; its open view is laid out again.
  SetU32(Record("x"), name_record::kVariableWindow, 9);
  Run("[erase \":x]");
  EXPECT_EQ(Flags("x"), kValueChanged);
  log.clear();
  Refreshed();
  EXPECT_EQ(log, (EventLog{"begin update", "prune", "refresh view 9", "end update"}));

  // Burying a variable the window never listed only takes its new bit.
  Run("[make \"z 1 bury \":z]");
  EXPECT_EQ(Flags("z"), kValueChanged);
  Refreshed();
  // Unburying while buried items are hidden brings it back as new.
  Run("[unbury \":z]");
  EXPECT_EQ(Flags("z"), kValueChanged | kNewVariable);
  Refreshed();
  Run("[bury \":z]");
  // The refresh before this listed z, so burying it now marks a change: the window has to take it
  // off.
  EXPECT_EQ(Flags("z"), kValueChanged);
  Refreshed();

  // While buried items are shown burying changes only the look of the list.
  log.clear();
  Run("[setbury \"true]");
  // Showing buried items makes z appear in the list, so it is marked as new though its value is
  // the same.
  EXPECT_EQ(Flags("z"), kValueChanged | kNewVariable);
  EXPECT_EQ(log, (EventLog{"check show buried"}));
  Refreshed();
  Run("[unbury \":z]");
  EXPECT_EQ(Flags("z"), 0);
  EXPECT_TRUE(MemoryWindowFlags.MemoryWindowRepaint);
  log.clear();
  Refreshed();
  // With no item marked, the refresh skips the update of the list and only repaints it.
  EXPECT_EQ(log, (EventLog{"repaint"}));
  Run("[setbury \"false]");
}

TEST_F(WorkspaceTest, ProceduresAndPropertyListsFollowTheSameProtocol) {
  EventLog log;
  testing::RecordingWindow window(&log);
  Define("sq", "[[n] [output :n]]");
  // Marks the procedure as changed by hand, so the refresh below has it to report beside the
  // property list.
  MarkItemSet(Record("sq"), WorkspaceItem::Procedure, false);
  SetU32(Record("sq"), name_record::kProcedureWindow, 4);
  Run("[pprop \"a \"p 1]");
  EXPECT_EQ(Flags("a"), kPropertiesChanged | kNewProperties);
  Refreshed();
  EXPECT_EQ(log, (EventLog{"begin update", "prune", "put 3 a", "put 1 sq", "end update"}));
  // A listed procedure forgets its view reference.
  EXPECT_EQ(GetU32(Record("sq"), name_record::kProcedureWindow), 0u);
  // Removing the last property of a list the window has shown marks it changed.
  Run("[remprop \"a \"p]");
  EXPECT_EQ(Flags("a"), kPropertiesChanged);
  // A new list that loses its last property before a refresh leaves no trace.
  Run("[pprop \"b \"p 1 remprop \"b \"p]");
  // The new bit was still set, so the window never knew of b and need not hear that it went.
  EXPECT_EQ(Flags("b"), 0);
  // A secret procedure leaves the memory window.
  Refreshed();
  // Making sq secret hides it from `procs` as well.
  Run("[setlogo [secret [sq]] show procs]");
  EXPECT_EQ(output, "[]\n");
  log.clear();
  EXPECT_EQ(Flags("sq"), 0);  // the refresh at the end of `setlogo` has run
  EXPECT_TRUE(GetU8(Record("sq"), name_record::kFlags) & kNameSecret);
}

TEST_F(WorkspaceTest, WorkspaceEmptinessAndBuriedItems) {
  EXPECT_TRUE(IsWorkspaceEmpty());
  Run("[make \"x 1]");
  EXPECT_FALSE(IsWorkspaceEmpty());
  EXPECT_FALSE(HasBuriedItems());
  Run("[bury \":x]");
  EXPECT_TRUE(HasBuriedItems());
  Run("[erase \":x]");
  // Erasing the buried variable also leaves nothing buried: the mark does not outlive the item.
  EXPECT_TRUE(IsWorkspaceEmpty());
  EXPECT_FALSE(HasBuriedItems());
  Define("p", "[[] [print 1]]");
  // Erases without a script and raises no error for an unknown name, as the next call shows.
  ForgetProcedure(ByteString::Ascii("p"));
  ForgetProcedure(ByteString::Ascii("nosuch"));
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_TRUE(IsWorkspaceEmpty());
}

TEST_F(WorkspaceTest, PpsListsTheVisiblePropertyLists) {
  Run("[pprop \"a \"p 1 pprop \"b \"q [x y] bury \"\"b]");
  // b is buried, so it is left out until `setbury "true` below.
  EXPECT_EQ(Run("[pps]"), "a p 1\n");
  Run("[setbury \"true]");
  EXPECT_EQ(Run("[pps]"), "a p 1\nb q [x y]\n");
  Run("[setbury \"false]");
}

}  // namespace
}  // namespace tav
