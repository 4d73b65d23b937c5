#pragma once
// An accelerator table: keys that become commands of the window they are translated for.
// A key matches an entry when its virtual key and its Shift, Ctrl and Alt state are those
// of the entry.

#include <cstdint>
#include <vector>

namespace tav {

struct Accelerator {
  uint8_t virtualKey = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
  uint16_t command = 0;
};

using AcceleratorTable = std::vector<Accelerator>;

}  // namespace tav
