#pragma once
// What the program's file dialogs list: the folders and files of a host folder, by the
// patterns of a file type, and the file types of a filter text. Names are matched without
// regard to case, as the program's file names are; hidden entries (a leading ".") and
// names the program's code page cannot write are left out. Lists are sorted without
// regard to case.

#include <string>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

// One file type of a filter: its description and its patterns ("*.lgp;*.lgo").
struct FileType {
  ByteString description;
  ByteString patterns;
};

// A filter text: description, 0xFF, patterns, 0xFF, ... (a trailing part without its
// pair is dropped).
std::vector<FileType> ParseFileFilter(const ByteString& filter);

// Whether the name matches one of the patterns ("*" any run, "?" one character; "*.*"
// also matches names without a dot).
bool MatchesPatterns(const ByteString& name, const ByteString& patterns);

// The folders in the host folder, ".." first unless it is the root.
std::vector<ByteString> ListFolders(const std::string& hostFolder);
// The files in the host folder that match the patterns.
std::vector<ByteString> ListFiles(const std::string& hostFolder, const ByteString& patterns);

// The host folder a dialog starts in: the part of the program's file name `path` up to
// its last "\" when that folder exists, else the current folder.
std::string StartFolder(const ByteString& path);
// The part after the last "\" (all of it when there is none).
ByteString NamePart(const ByteString& path);

}  // namespace tav
