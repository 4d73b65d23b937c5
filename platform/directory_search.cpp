/*
 * Lists the entries of a host folder whose names match a wildcard pattern. SearchFolder turns each
 * host name into the program's code page and asks MatchesNamePattern, which folds the case of both
 * sides, splits them at the last dot and hands the halves to MatchesWildcards. A folder that
 * cannot be opened gives an empty list, just as one without a match does.
 */
#include "platform/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/name_case.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

void SplitAtLastDot(std::string_view s, std::string_view* base, std::string_view* extension) {
  size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) {
    *base = s;
    *extension = std::string_view();
  } else {
    *base = s.substr(0, dot);
    *extension = s.substr(dot + 1);
  }
}

}  // namespace

bool MatchesWildcards(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (starP != std::string_view::npos) {
      // The last star takes one more character and matching resumes behind it: for "abcbd" and
      // "a*bd" the star first holds nothing, then "b", then "bc", after which "bd" matches.
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchesNamePattern(const ByteString& name, const ByteString& pattern) {
  ByteString n = FoldName(name.view()), p = FoldName(pattern.view());
  std::string_view nameBase, nameExtension, patternBase, patternExtension;
  SplitAtLastDot(n.view(), &nameBase, &nameExtension);
  // A pattern without a dot asks for an empty extension: "READ*" finds "README" but not
  // "README.TXT".
  if (p.view().find('.') == std::string_view::npos) return nameExtension.empty() && MatchesWildcards(nameBase, p.view());
  SplitAtLastDot(p.view(), &patternBase, &patternExtension);
  return MatchesWildcards(nameBase, patternBase) && MatchesWildcards(nameExtension, patternExtension);
}

std::vector<FolderEntry> SearchFolder(const std::string& hostFolder, const ByteString& pattern, bool folders) {
  std::vector<FolderEntry> entries;
  DIR* dir = opendir(hostFolder.c_str());
  if (dir == nullptr) return entries;
  while (dirent* entry = readdir(dir)) {
    std::string_view hostName = entry->d_name;
    if (hostName.empty() || hostName[0] == '.') continue;
    bool lossless = false;
    ByteString name = FromUtf8(hostName, '?', &lossless);
    // The name must convert back to the same UTF-8 bytes, so that a listed name leads to this very
    // entry.
    if (!lossless || ToUtf8(name) != hostName || !MatchesNamePattern(name, pattern)) continue;
    struct stat st;
    // Flags of 0 follow links, so a link that points to nothing fails here and is skipped.
    if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;
    if (folders ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) continue;
    entries.push_back({name, folders ? 0 : static_cast<uint64_t>(st.st_size), folders});
  }
  closedir(dir);
  return entries;
}

}  // namespace tav
