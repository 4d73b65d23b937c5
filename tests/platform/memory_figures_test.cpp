/*
 * Checks how memory totals and free room are worked out from the text of /proc/meminfo and
 * /proc/self/status together with the process's limits. MemoryFiguresOf takes both texts and both
 * limits as arguments, so the table can try any machine without needing one. A last test reads the
 * real machine and can check only that the figures fit together.
 */
#include "platform/memory_figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tav::platform {
namespace {

constexpr uint64_t kKiB = 1024;
constexpr uint64_t kMiB = 1024 * kKiB;

// The lines of /proc/meminfo and /proc/self/status as Linux writes them.
std::string MemInfo(uint64_t totalKiB, uint64_t availableKiB) {
  // MemFree has the same 123456 kB in every row built here, and no expected room follows it:
  // MemAvailable is what counts.
  return "MemTotal:       " + std::to_string(totalKiB) + " kB\nMemFree:          123456 kB\nMemAvailable:   " +
         std::to_string(availableKiB) + " kB\nBuffers:          2048 kB\n";
}
std::string Status(uint64_t sizeKiB, uint64_t dataKiB) {
  return "Name:\ttavpaint\nVmPeak:\t  999999 kB\nVmSize:\t  " + std::to_string(sizeKiB) + " kB\nVmLck:\t       0 kB\nVmData:\t  " +
         std::to_string(dataKiB) + " kB\nVmStk:\t     132 kB\n";
}

TEST(MemoryFigures, TheStoreWithTheLeastRoomGivesTheFigures) {
  // The texts give sizes in KiB, the limits and results are in bytes, and a limit of 0 means there
  // is none.
  struct Row {
    const char* what;
    std::string meminfo, status;
    uint64_t addressLimit, dataLimit;
    bool known;
    uint64_t total, room;
    unsigned percent;
  };
  // Room is a limit less what is in use, and the smallest room wins: 1024 - 500 = 524 MiB of
  // address space loses to 200 - 190 = 10 MiB of data, which is 5 percent of 200. Percentages are
  // rounded down, so 1024 of 8192 gives 12. With nothing known the answer is 100 percent.
  const Row rows[] = {
      {"the machine alone", MemInfo(8 * 1024 * 1024, 1024 * 1024), Status(300 * 1024, 100 * 1024), 0, 0, true,
       8192 * kMiB, 1024 * kMiB, 12},
      {"an address-space limit nearly reached", MemInfo(8 * 1024 * 1024, 1024 * 1024), Status(76 * 1024, 30 * 1024),
       80 * kMiB, 0, true, 80 * kMiB, 4 * kMiB, 5},
      {"a data limit tighter than the address space", MemInfo(8 * 1024 * 1024, 1024 * 1024),
       Status(500 * 1024, 190 * 1024), 1024 * kMiB, 200 * kMiB, true, 200 * kMiB, 10 * kMiB, 5},
      {"a limit already passed leaves no room", MemInfo(8 * 1024 * 1024, 1024 * 1024), Status(90 * 1024, 10 * 1024),
       80 * kMiB, 0, true, 80 * kMiB, 0, 0},
      {"a generous limit: the machine is tighter", MemInfo(4 * 1024 * 1024, 512 * 1024), Status(100 * 1024, 50 * 1024),
       64 * 1024 * kMiB, 0, true, 4096 * kMiB, 512 * kMiB, 12},
      {"no meminfo: the limits alone", "", Status(60 * 1024, 20 * 1024), 100 * kMiB, 0, true, 100 * kMiB, 40 * kMiB, 40},
      {"a meminfo without MemAvailable says nothing", "MemTotal: 1000 kB\nMemFree: 10 kB\n", "", 0, 0, false, 0, 0, 100},
      {"a limit without its line in status is left out", MemInfo(1000, 500), "Name:\tx\n", 10 * kMiB, 0, true,
       1000 * kKiB, 500 * kKiB, 50},
      {"garbage", "MemTotal: lots\nMemAvailable: kB\n", "VmSize:\n", 10 * kMiB, 0, false, 0, 0, 100},
      {"a key that only begins like another", "MemTotalX: 5 kB\nMemAvailableY: 1 kB\n", "", 0, 0, false, 0, 0, 100},
  };
  for (const Row& r : rows) {
    const MemoryFigures f = MemoryFiguresOf(r.meminfo, r.status, r.addressLimit, r.dataLimit);
    EXPECT_EQ(f.known, r.known) << r.what;
    EXPECT_EQ(f.total, r.total) << r.what;
    EXPECT_EQ(f.room, r.room) << r.what;
    EXPECT_EQ(f.FreePercent(), r.percent) << r.what;
  }
}

TEST(MemoryFigures, TheRunningProgramSeesItsMachine) {
  const MemoryFigures f = ReadMemoryFigures();
  ASSERT_TRUE(f.known) << "Linux has /proc/meminfo";
  EXPECT_GT(f.total, 0u);
  // Room above the total would also push the percentage past 100.
  EXPECT_LE(f.room, f.total);
  EXPECT_LE(f.FreePercent(), 100u);
}

}  // namespace
}  // namespace tav::platform
