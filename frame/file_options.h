#pragma once
// FileOptions: which parts of a project a file dialog loads or saves, a few options, and
// on saving the project's title, short name and description. The caller of the file
// dialog owns the record and the text buffers it points at; what each part and option
// means is the project file's. The option dialog shows parts with texts 59 to 63.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

struct FileOptions {
  uint16_t parts = 0;        // bit 0: all parts (box 104); bit k: part box 104 + k
  uint16_t options = 0;      // bit k: option box 120 + k
  uint8_t partCount = 0;     // part boxes, the all-parts box included
  uint8_t optionCount = 0;
  uint16_t fixedParts = 0;   // bits as in `parts`: boxes that cannot be changed
  uint16_t fixedOptions = 0;
  ByteString* title = nullptr;        // at most 80 characters, or none
  ByteString* shortText = nullptr;    // at most 9
  ByteString* description = nullptr;  // at most 249

  friend bool operator==(const FileOptions&, const FileOptions&) = default;
};

}  // namespace tav
