#pragma once
// Case of names that the host does not fold for us: file-name components and profile
// sections and keys are compared without regard to case, as the program's users expect
// from the system it was made for. Letters are those of ASCII and of Windows-1257 (the
// Baltic letters 0xC0..0xDE and 0xE0..0xFE, and the pairs Ø/ø, Ŗ/ŗ, Æ/æ); every other
// byte is its own fold. The fold is upper case, so "ą" and "Ą" meet at 0xC0.

#include <cstdint>
#include <string_view>

#include "platform/byte_string.h"

namespace tav {

uint8_t FoldNameByte(uint8_t byte);
ByteString FoldName(std::string_view bytes);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tav
