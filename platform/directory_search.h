#pragma once
// Searching a folder with a pattern as the program's users write them: "*" stands for
// any run of characters, "?" for any one character, and the pattern's last "." divides
// a name pattern from an extension pattern, matched against the part before and after
// the name's last "." (a name without "." has an empty extension; "*.*" matches every
// name). Letters match in either case, as file names do for the host mapping
// (platform/name_case.h). Names and patterns are Windows-1257 bytes; a host name that is
// no exact Windows-1257 text cannot be written by a user, and is never listed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

struct FolderEntry {
  ByteString name;  // as the host has it, in Windows-1257
  uint64_t size = 0;  // 0 for folders
  bool folder = false;
};

bool MatchesNamePattern(const ByteString& name, const ByteString& pattern);

// Whether the whole text matches a pattern of "*" (any run) and "?" (any one byte), all
// other bytes standing for themselves: fold the letter case of both first where it does
// not count. "*" backtracks to its last position only, linear in practice for names.
bool MatchesWildcards(std::string_view text, std::string_view pattern);

// The plain files (or, with `folders`, the folders) of the host folder whose names match
// the pattern, in the host's order. Names beginning with "." are hidden and never
// listed; links count as what they point to.
std::vector<FolderEntry> SearchFolder(const std::string& hostFolder, const ByteString& pattern, bool folders);

}  // namespace tav
