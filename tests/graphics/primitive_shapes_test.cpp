// Every primitive on a few shapes of input: whatever it makes of them, it must end with
// its output or an error, never with an internal error, and leave the operand, operator
// and root stacks as they were. The stress run repeats this with a collection at every
// allocation, which finds a reference a primitive keeps across one.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/message_poll.h"
#include "core/names/primitive_table.h"
#include "platform/host_path.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace tav {
namespace {

// Primitives that wait for the user, end the program or start another one: the run
// would not come back by itself.
constexpr std::string_view kNotRunHere[] = {
    "bye", "pause", "readlist", "readchar", "readword", "readkey", "readlistdialog",
    "readlistturtle", "runprogram", "mci", "loadlibrary",
};

bool RunHere(std::string_view name) {
  for (std::string_view skipped : kNotRunHere) {
    if (name == skipped) return false;
  }
  return true;
}

// Loops that only STOP ends (`while []` runs for ever) are stopped as the user would,
// through the message pump the evaluator lets run at its loop rounds.
std::chrono::steady_clock::time_point runStart;

void StopLongRuns() {
  if (std::chrono::steady_clock::now() - runStart > std::chrono::milliseconds(100)) RequestStop();
}

struct Shape {
  const char* name;
  const char* input;  // in the heap fixture's notation
};

class PrimitiveShapes : public testing::GraphicsTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // Primitives that write files write them here.
    savedFolder_ = CurrentFolderPath();
    SetCurrentFolderPath(folder_.path());
    SetMessagePump(StopLongRuns);
  }
  void TearDown() override {
    SetMessagePump(nullptr);
    ClearStopRequest();
    SetCurrentFolderPath(savedFolder_);
    GraphicsTest::TearDown();
  }

 private:
  testing::ScratchFolder folder_;
  std::string savedFolder_;
};

TEST_P(PrimitiveShapes, EndWithTheirStacksAsTheyWere) {
  const int roots = RootStackDepth();
  for (const PrimitiveDescriptor& d : PrimitiveTable()) {
    if (d.kind == PrimitiveKind::Keyword) continue;
    const auto& names = BuiltInPrimitiveNames(d.code, NameLanguage::English);
    if (names.empty()) continue;  // reached only by code
    std::string name(names.front().view());
    if (!RunHere(name)) continue;
    int inputs = d.defaultInputs == kOptionalInputs ? 1 : d.defaultInputs;
    std::string line = "[( " + name;
    for (int i = 0; i < inputs; ++i) line += std::string(" ") + GetParam().input;
    line += " )]";
    runStart = std::chrono::steady_clock::now();
    Run(line);
    ClearStopRequest();
    EXPECT_EQ(OperandCount(), 0) << line;
    EXPECT_EQ(OperatorCount(), 0) << line;
    EXPECT_EQ(RootStackDepth(), roots) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, PrimitiveShapes,
                         ::testing::Values(Shape{"Word", "\"abc"}, Shape{"Number", "7"},
                                           Shape{"EmptyList", "[]"}, Shape{"NestedList", "[[1 2] [3 [4]]]"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return info.param.name; });

}  // namespace
}  // namespace tav
