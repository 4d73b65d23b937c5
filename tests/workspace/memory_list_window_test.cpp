// The memory list as the memory window shows it: where it opens and how much of each name
// it shows.

#include <gtest/gtest.h>

#include "platform/system_fonts.h"
#include "tests/workspace/memory_window_fixture.h"
#include "workspace/memory_list.h"
#include "workspace/memory_list_window.h"

namespace tav::testing {
namespace {

using MemoryListWindowTest = MemoryWindowTest;

TEST_F(MemoryListWindowTest, TheListOpensAtItsFirstRowWithWholeNames) {
  // Items made while the window is hidden, as at the prompt before F4.
  Memory().Frame()->hide();
  Pump();
  for (const char* name : {"kvadratas", "trikampis", "sesiakampis", "apskritimas", "penkiakampis"})
    DefineProcedure(name, "[[] [fd 10]]");
  Step("[make \"zmogus 5]");
  Memory().Frame()->show();
  Pump();
  EXPECT_EQ(Memory().List().TopIndex(), 0) << "the first entry is in sight";
  const MemoryListWindow* list = Memory().ListWindow();
  const int nameCells = (list->CanvasWidth() - kMemoryNameLeft) / platform::kFixedCellWidth;
  EXPECT_GE(nameCells, 16) << "names of up to 16 characters are shown whole";
}

}  // namespace
}  // namespace tav::testing
