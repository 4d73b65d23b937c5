#pragma once
// The memory the program may still take, as Linux tells it. Pictures live in the
// program's own memory, so this is what stands in for the free share of the window
// system's picture heap.
//
// Three stores can run out: the machine's memory (MemAvailable of /proc/meminfo against
// MemTotal), and, where the process has them, its limits of address space (RLIMIT_AS
// against VmSize) and of data (RLIMIT_DATA against VmData, both of /proc/self/status).
// The figures are those of the store with the least room in bytes: that is the one a
// new picture runs out of first. A store whose figures cannot be read is left out; with
// none read the figures are unknown.

#include <cstdint>
#include <string_view>

namespace tav::platform {

struct MemoryFigures {
  bool known = false;
  uint64_t total = 0;  // bytes of the tightest store
  uint64_t room = 0;   // bytes of it still free

  // The share still free, 0 to 100 (rounded down); 100 when unknown.
  unsigned FreePercent() const;
};

// The figures now.
MemoryFigures ReadMemoryFigures();

// The figures from the texts of /proc/meminfo and /proc/self/status and the process's
// limits in bytes (0 for none).
MemoryFigures MemoryFiguresOf(std::string_view meminfo, std::string_view status, uint64_t addressLimit,
                              uint64_t dataLimit);

}  // namespace tav::platform
