#pragma once
// The clipboard's data in the program's own registered formats: image files ("lgw") and
// projects ("LOGOPROJECT"), each held as the exact bytes of such a file. Text goes through
// the console (core/services/console.h), which converts it at the boundary. The frame installs the
// service when the application exists; until then, and in the core's own tests, the
// clipboard cannot be opened: nothing is read and nothing is written.
//
// Readers of these bytes must treat them as outside data: any program may have put them
// there.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

enum class ClipboardFormat : uint8_t {
  kImageFile,  // "lgw"
  kProject,    // "LOGOPROJECT"
};

struct ClipboardDataService {
  // The clipboard's data in the format; false when it cannot be opened or holds none.
  bool (*read)(ClipboardFormat format, ByteString* bytes);
  // Puts the bytes on the clipboard in the format, after emptying it when asked (else
  // what it holds in other formats stays); false when the clipboard did not take them.
  bool (*write)(ClipboardFormat format, const ByteString& bytes, bool emptyFirst);
};

// Null puts the stand-in back.
void InstallClipboardDataService(const ClipboardDataService* service);

bool ReadClipboardData(ClipboardFormat format, ByteString* bytes);
bool WriteClipboardData(ClipboardFormat format, const ByteString& bytes, bool emptyFirst);

}  // namespace tav
