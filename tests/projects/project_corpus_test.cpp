// The project reader's fuzz corpus (tests/fuzz/project_corpus) replayed as an ordinary
// test, with the fuzz target's four ways of loading and its checks: a refused load
// changes nothing, and no load leaves operands or roots behind. The timed run is
// tools/fuzz.sh project; what it finds is added to the corpus and so stays tested here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/project_file_services.h"
#include "tests/platform/scratch_folder.h"
#include "tests/projects/project_fixture.h"

namespace tav::testing {
namespace {

class ProjectCorpus : public ProjectTest {};

TEST_F(ProjectCorpus, EverySeedLoadsOrFailsCleanly) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TAV_PROJECT_CORPUS_DIR)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  const uint16_t ways[] = {0, kProjectIgnoreFaults, kProjectApplySettings | kProjectIgnoreFaults, kProjectMerge};
  for (const auto& file : files) {
    Write("seed.lgp", ReadWhole(file.string()));
    for (uint16_t flags : ways) {
      const std::string why = file.filename().string() + " flags " + std::to_string(flags);
      ResetProject();
      const std::string before = Snapshot();
      const int operands = OperandCount();
      const int roots = RootStackDepth();
      Load("seed.lgp", flags);
      EXPECT_EQ(OperandCount(), operands) << why;
      EXPECT_EQ(RootStackDepth(), roots) << why;
      if (ErrorState.ErrorCode == kErrorCannotOpenFile && !(flags & kProjectIgnoreFaults)) {
        EXPECT_EQ(Snapshot(), before) << why;
      }
      ClearError();
    }
  }
}

}  // namespace
}  // namespace tav::testing
