/*
 * Turns the program's file names into host paths and back, and holds the remembered current
 * folder. HostPath walks a name one component at a time from the root or a starting folder and
 * lets MatchComponent look each one up on disk, while NormalPath works on text alone. The
 * remembered folder is a static that is filled at its first use and replaced through
 * SetCurrentFolderPath.
 */
#include "platform/host_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/name_case.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

bool IsSeparator(uint8_t c) { return c == '\\' || c == '/'; }
bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string ProcessWorkingFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE only means that the buffer is too small, so it doubles to 8192 and on. Another error,
    // such as a deleted working folder, gives the root.
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// Needs an absolute path without a trailing slash. "/a/b" becomes "/a"; "/a" and "/" both give
// "/", since a slash at index 0 is kept.
void GoUp(std::string& path) {
  size_t slash = path.rfind('/');
  path.erase(slash == 0 ? 1 : slash);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host name, in `folder`, of one component written as `component`. `wantFolder`
// is set for every component but the last: a path goes on only through folders.
std::string MatchComponent(const std::string& folder, const ByteString& component, bool wantFolder) {
  std::string written = ToUtf8(component);
  struct stat st;
  // The exact spelling wins over names that differ in case, and finding it saves reading the
  // folder.
  if (stat(Join(folder, written).c_str(), &st) == 0 && (!wantFolder || S_ISDIR(st.st_mode))) return written;

  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return written;
  ByteString key = FoldName(component.view());
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Only names that are exactly a Windows-1257 text can be meant by one: a name that
    // decodes only loosely (bad or overlong UTF-8, letters the code page lacks) is
    // never taken for another.
    bool lossless = false;
    ByteString bytes = FromUtf8(name, '?', &lossless);
    if (!lossless || ToUtf8(bytes) != name) continue;
    if (FoldName(bytes.view()) != key) continue;
    // readdir promises no order, so the least name is kept: "README" beats "Readme" because "E"
    // sorts before "e".
    if (!best.empty() && name >= best) continue;
    if (wantFolder && !IsFolder(Join(folder, name))) continue;
    best = name;
  }
  closedir(dir);
  return best.empty() ? written : best;
}

std::string& RememberedFolder() {
  static std::string folder = ProcessWorkingFolder();
  return folder;
}

}  // namespace

std::string NormalPath(std::string_view path) {
  std::string out = "/";
  // A relative path starts from the process's working folder, not the remembered one; this holds
  // for SetCurrentFolderPath too.
  std::string full = !path.empty() && path[0] == '/' ? std::string(path) : Join(ProcessWorkingFolder(), path);
  size_t i = 0;
  while (i < full.size()) {
    size_t end = full.find('/', i);
    if (end == std::string::npos) end = full.size();
    std::string_view part(full.data() + i, end - i);
    // "/a/./b//../c" grows to "/a/b", goes back to "/a" and ends as "/a/c".
    if (part == "..") {
      GoUp(out);
    } else if (!part.empty() && part != ".") {
      out = Join(out, part);
    }
    i = end + 1;
  }
  return out;
}

std::string HostPath(const ByteString& rawName, std::string_view currentFolder) {
  ByteString name = rawName.substr(0, rawName.view().find('\0'));
  size_t pos = 0;
  // A drive letter alone does not make a name absolute: "C:notes.txt" is taken from the current
  // folder.
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') pos = 2;

  std::string path;
  if (pos < name.size() && IsSeparator(name[pos])) {
    path = "/";
  } else {
    path = NormalPath(currentFolder.empty() ? std::string_view(CurrentFolderPath()) : currentFolder);
  }

  // Matching stops at the first folder that is not there: nothing below it can exist.
  bool folderExists = IsFolder(path);
  while (pos < name.size()) {
    while (pos < name.size() && IsSeparator(name[pos])) ++pos;
    size_t end = pos;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (end == pos) break;
    ByteString component = name.substr(pos, end - pos);
    // Trailing separators do not count, so in "dir\sub\" the component "sub" is still the last and
    // may match a plain file.
    bool last = true;
    for (size_t k = end; k < name.size(); ++k) {
      if (!IsSeparator(name[k])) { last = false; break; }
    }
    pos = end;
    if (component.view() == ".") continue;
    if (component.view() == "..") {
      GoUp(path);
      // Going up can lead from a missing folder back to an existing one, so matching by case may
      // resume: in "none\..\docs" the last part can still find "Docs".
      folderExists = IsFolder(path);
      continue;
    }
    path = Join(path, folderExists ? MatchComponent(path, component, !last) : ToUtf8(component));
    if (!last) folderExists = folderExists && IsFolder(path);
  }
  return path;
}

ByteString DosName(std::string_view hostPath, bool* lossless) {
  bool whole = true;
  ByteString out = FromUtf8(hostPath, '?', &whole);
  for (size_t i = 0; i < out.size(); ++i) {
    // This test must come before the replacement below, or each converted slash would count as a
    // loss.
    if (out[i] == '\\') whole = false;
    if (out[i] == '/') out.at(i) = '\\';
  }
  if (lossless != nullptr) *lossless = whole;
  return out;
}

ByteString ShownName(std::string_view hostPath) { return FromUtf8(hostPath, '?'); }

const std::string& CurrentFolderPath() { return RememberedFolder(); }

void SetCurrentFolderPath(std::string hostFolder) { RememberedFolder() = NormalPath(hostFolder); }

}  // namespace tav
