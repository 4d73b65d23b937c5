#include "platform/desktop_entries.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/program_folders.h"
#include "platform/safe_save.h"

namespace tav {
namespace {

// C0 controls, DEL, and the C1 controls as UTF-8 writes them (0xC2 0x80 to 0xC2 0x9F).
bool HasControlCharacter(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

// A value of a string key: backslashes doubled, and a blank at either end written as
// "\s", since readers drop the blanks around a value.
std::string EscapedValue(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == ' ' && (i == 0 || i + 1 == text.size())) {
      out += "\\s";
    } else {
      out += c;
    }
  }
  return out;
}

// One argument of Exec, in double quotes: the characters that quoting keeps special
// escaped with a backslash, "%" doubled so that it is no field code.
std::string QuotedArgument(const std::string& argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '%') {
      out += "%%";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ApplicationsFolderFor(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/applications";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/applications";
  return std::string();
}

std::string ApplicationsFolder() { return ApplicationsFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

bool DesktopEntryText(const DesktopMenuItem& item, std::string* text) {
  if (item.title.empty() || item.command.empty()) return false;
  if (HasControlCharacter(item.title) || HasControlCharacter(item.icon)) return false;
  std::string exec;
  for (const std::string& argument : item.command) {
    if (argument.empty() || HasControlCharacter(argument)) return false;
    if (!exec.empty()) exec += ' ';
    exec += QuotedArgument(argument);
  }
  std::string out = "[Desktop Entry]\nType=Application\n";
  out += "Name=" + EscapedValue(item.title) + "\n";
  // The quoting comes first, the value's own escaping over it: a backslash of the
  // quoting is itself written doubled.
  out += "Exec=" + EscapedValue(exec) + "\n";
  if (!item.icon.empty()) out += "Icon=" + EscapedValue(item.icon) + "\n";
  *text = out;
  return true;
}

bool IsMenuFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         !HasControlCharacter(name);
}

DesktopMenus::DesktopMenus(std::string folder) : folder_(folder.empty() ? ApplicationsFolder() : std::move(folder)) {}

bool DesktopMenus::Connect() {
  connected_ = !folder_.empty() && (IsFolder(folder_) || (MakeFolders(folder_, 0755) && IsFolder(folder_)));
  return connected_;
}

std::vector<std::string> DesktopMenus::Groups() const {
  std::vector<std::string> groups;
  if (!connected_) return groups;
  DIR* dir = opendir(folder_.c_str());
  if (dir == nullptr) return groups;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || !IsMenuFileName(name)) continue;
    if (IsFolder(folder_ + "/" + name)) groups.push_back(name);
  }
  closedir(dir);
  // As a user reads a list: without regard to case.
  std::sort(groups.begin(), groups.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return groups;
}

bool DesktopMenus::CreateGroup(const std::string& group) {
  if (!connected_ || !IsMenuFileName(group)) return false;
  const std::string path = folder_ + "/" + group;
  return IsFolder(path) || (mkdir(path.c_str(), 0755) == 0 && IsFolder(path));
}

bool DesktopMenus::AddItem(const std::string& group, const std::string& fileBase, const DesktopMenuItem& item) {
  std::string text;
  if (!connected_ || !IsMenuFileName(group) || !IsMenuFileName(fileBase) || !DesktopEntryText(item, &text))
    return false;
  return SaveFileSafely(folder_ + "/" + group + "/" + fileBase + ".desktop", text);
}

}  // namespace tav
