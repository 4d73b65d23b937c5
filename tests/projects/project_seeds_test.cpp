// Writes the seeds of the project reader's fuzz target (tests/fuzz/project_corpus): a
// few projects of our own writer, small enough for the fuzzer to change well. Run by
// hand when the format's writer changes, with TAV_PROJECT_SEEDS naming the corpus folder
// and the test runner's --gtest_also_run_disabled_tests --gtest_filter='ProjectSeeds.*'.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/data/image_words.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/workspace_names.h"
#include "core/primitives/logo_options.h"
#include "core/services/project_file_services.h"
#include "graphics/turtle_list.h"
#include "tests/graphics/image_test_support.h"
#include "tests/projects/project_fixture.h"
#include "workspace/project_file_writer.h"

namespace tav::testing {
namespace {

class ProjectSeeds : public ProjectTest {};

TEST_F(ProjectSeeds, DISABLED_Write) {
  const char* folder = std::getenv("TAV_PROJECT_SEEDS");
  ASSERT_NE(folder, nullptr);
  auto keep = [&](const std::string& file) {
    std::ofstream(std::string(folder) + "/" + file, std::ios::binary) << Bytes(file);
  };
  Define("sq", "[[n] [repeat 4 [fd :n rt 90]]]");
  Ok("[make \"v [a [b \"c] 12 :d]]");
  Ok("[pprop \"p \"k [1 2]]");
  PushOperand(BuildValue("[sq :v \"p]"));
  SaveProjectFile(Name("items.lgp"), 1, 0, 0, false);
  keep("items.lgp");
  LogoOptions.codedSave = 1;
  Save("coded.lgp", kSaveWorkspace);
  keep("coded.lgp");
  LogoOptions.codedSave = 0;

  RootedList phases;
  phases.push_back(TestPhase("rg|b.", "o.|..", -200, 3));
  phases.push_back(TestPhase("y"));
  Root image(MakeImage(phases));
  SetVariable(ByteString::Ascii("pic"), image);
  Value t = Make("t1", 5, 5);
  SetRef(t, turtle::kShape, image);
  SetU8(t, turtle::kOwnRectState, 1);
  SetU8(t, turtle::kBoxMargin, 2);
  Save("turtles.lgp", kSaveWorkspace);
  keep("turtles.lgp");

  CurrentProject.ProjectTitle = ByteString::Ascii("T");
  CurrentProject.ProjectShortName = ByteString::Ascii("S");
  buttons = ByteString::Ascii("[1 [go] [sq 10]]");
  Window().SetAreaSize(40, 30, false, false);
  Save("project.lgp", kSaveProject, 0x07FF);
  keep("project.lgp");
}

}  // namespace
}  // namespace tav::testing
