#pragma once
// An accelerator table: keys that become commands of the window they are translated for.
// A key matches a virtual-key entry when its virtual key and its Shift, Ctrl and Alt state
// are those of the entry; it matches a character entry (character not 0) when it types
// that character (Ctrl and a letter type the control characters 1-26) with Alt down when
// the entry asks for Alt, up otherwise.

#include <cstdint>
#include <vector>

namespace tav {

struct Accelerator {
  uint8_t virtualKey = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
  uint16_t command = 0;
  uint8_t character = 0;
};

using AcceleratorTable = std::vector<Accelerator>;

}  // namespace tav
