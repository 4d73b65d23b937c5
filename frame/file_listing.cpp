/*
 * Reads host folders into the sorted name lists a file dialog shows, and takes filter texts and
 * program paths apart for it. ListFolders and ListFiles both go through Entries, which skips,
 * converts and sorts; ListFiles then removes the names MatchesPatterns refuses. Nothing is kept
 * between calls, so each listing reads the folder anew.
 */
#include "frame/file_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/directory_search.h"
#include "platform/host_path.h"
#include "platform/letter_case.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

uint8_t Lower(uint8_t c) { return LowerLetter1257(c); }

ByteString Lowered(ByteString text) {
  for (size_t i = 0; i < text.size(); ++i) text.at(i) = Lower(text[i]);
  return text;
}

// The whole name against the whole pattern, "." an ordinary character, letters in either case.
bool MatchOne(const ByteString& name, const ByteString& pattern) {
  if (pattern.view() == "*.*") return true;
  return MatchesWildcards(Lowered(name).view(), Lowered(pattern).view());
}

// A strict order, as std::sort needs: names equal but for case are not less either way, and a name
// that begins another comes first, "logo" before "LOGO1".
bool LessNoCase(const ByteString& a, const ByteString& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (Lower(a[i]) != Lower(b[i])) return Lower(a[i]) < Lower(b[i]);
  }
  return a.size() < b.size();
}

// The entries of the folder that are folders (or not), by their names in the program's
// code page.
std::vector<ByteString> Entries(const std::string& hostFolder, bool folders) {
  std::vector<ByteString> names;
  std::error_code ec;
  // A folder that can't be opened leaves the iterator at its end; a failing step sets ec and stops
  // the loop with the names gathered so far.
  for (std::filesystem::directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind;
    // An entry whose kind can't be read, such as a dangling link, answers false and so lands among
    // the files.
    if (it->is_directory(kind) != folders) continue;
    bool lossless = true;
    ByteString shown = FromUtf8(name, '?', &lossless);
    // "\" separates folders in the program's names, so NamePart would cut a host name holding one
    // apart.
    if (!lossless || shown.view().find('\\') != std::string_view::npos) continue;
    names.push_back(std::move(shown));
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

}  // namespace

std::vector<FileType> ParseFileFilter(const ByteString& filter) {
  std::vector<ByteString> parts;
  ByteString part;
  for (size_t i = 0; i < filter.size(); ++i) {
    // Empty parts are kept, so a description with empty patterns still forms a pair and the pairs
    // after it stay aligned.
    if (filter[i] == 0xFF || filter[i] == 0) {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(filter[i]);
    }
  }
  if (!part.empty()) parts.push_back(part);
  std::vector<FileType> types;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) types.push_back(FileType{parts[i], parts[i + 1]});
  return types;
}

bool MatchesPatterns(const ByteString& name, const ByteString& patterns) {
  size_t start = 0;
  // For "*.bmp; *.gif" (12 characters) the parts start at 0 and 6, and 13 ends the loop. Blank
  // parts are skipped, so an empty pattern text matches no name.
  while (start <= patterns.size()) {
    size_t end = patterns.view().find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    ByteString one = patterns.substr(start, end - start);
    while (!one.empty() && one[0] == ' ') one = one.substr(1);
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (!one.empty() && MatchOne(name, one)) return true;
    start = end + 1;
  }
  return false;
}

std::vector<ByteString> ListFolders(const std::string& hostFolder) {
  std::vector<ByteString> folders = Entries(hostFolder, true);
  // Put in after the sort to stay first, and present even when the folder can't be read.
  if (NormalPath(hostFolder) != "/") folders.insert(folders.begin(), ByteString::Ascii(".."));
  return folders;
}

std::vector<ByteString> ListFiles(const std::string& hostFolder, const ByteString& patterns) {
  std::vector<ByteString> files = Entries(hostFolder, false);
  std::erase_if(files, [&](const ByteString& name) { return !MatchesPatterns(name, patterns); });
  return files;
}

std::string StartFolder(const ByteString& path) {
  const size_t slash = path.view().find_last_of('\\');
  if (slash != std::string_view::npos) {
    std::string folder = HostPath(path.substr(0, slash + 1));
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return folder;
  }
  return NormalPath(CurrentFolderPath());
}

ByteString NamePart(const ByteString& path) {
  const size_t slash = path.view().find_last_of('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace tav
