/*
 * Keeps a profile as its raw lines and works out their meaning anew at each lookup or change, so
 * lines of no known form pass through untouched. Parse splits the bytes, Find, Set and the
 * removers read the lines through Classify, and Serialize joins them again. The free functions at
 * the end keep nothing between calls: a read loads the whole file, and a write loads, changes and
 * saves it, stopping at the first step that fails.
 */
#include "platform/ini_file.h"

#include <cerrno>
#include <climits>

#include "platform/file_bytes.h"
#include "platform/name_case.h"
#include "platform/program_folders.h"
#include "platform/safe_save.h"

namespace tav {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One line's meaning: a section header, a key line or nothing.
struct Line {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  // Both views point into the text given to Classify, so a Line is usable only while that text is
  // unchanged.
  std::string_view name;   // the section or the key
  std::string_view value;  // of a key line
};

Line Classify(std::string_view text) {
  std::string_view s = Trim(text);
  Line line;
  if (s.empty() || s[0] == ';') return line;
  if (s[0] == '[') {
    size_t close = s.find(']');
    // An unclosed "[" makes the line neither a header nor a key, even when it holds "=".
    if (close == std::string_view::npos) return line;
    line.kind = Line::kSection;
    // In "[Fonts]" the bracket closes at index 6, so the name is the 5 characters from index 1.
    // Text after the bracket is ignored.
    line.name = Trim(s.substr(1, close - 1));
    return line;
  }
  // The first "=" divides the line: "a=b=c" is the key "a" with the value "b=c".
  size_t equals = s.find('=');
  if (equals == std::string_view::npos) return line;
  std::string_view key = Trim(s.substr(0, equals));
  if (key.empty()) return line;
  line.kind = Line::kKey;
  line.name = key;
  line.value = Trim(s.substr(equals + 1));
  return line;
}

std::string_view Unquoted(std::string_view value) {
  // The size test keeps a lone quote from serving as both ends. One pair is removed, and blanks
  // inside it stay, as trimming came before.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The length 3 is given because the literal, taken as a C string, would end before its NUL and the
// NUL would not be searched for.
bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

// The refused forms would read back as something else: a key ";x" as a comment, a section "a]b" as
// "a".
bool Writable(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return false;
  if (section.find(']') != section.npos) return false;
  std::string_view k = Trim(key);
  if (k.empty() || k.find('=') != k.npos || k[0] == '[' || k[0] == ';') return false;
  return true;
}

int ParseLeadingInt(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    // Capping at each digit keeps a long number from overflowing. The cap is one above INT_MAX so
    // that INT_MIN can be reached: 2147483648 ends as 2147483647 without a sign, and as
    // -2147483648 with a minus.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile file;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = bytes.find('\n', i);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(i, end - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    file.lines_.emplace_back(line);
    // A line end at the end of the file adds no empty line: "a", CR LF, "b", CR LF gives two
    // lines.
    i = end + 1;
  }
  return file;
}

IniFile IniFile::Load(const std::string& path) {
  IniFile file;
  // The result can be ignored because the file is emptied before reading and stays empty on
  // failure.
  LoadForWriting(path, &file);
  return file;
}

bool IniFile::LoadForWriting(const std::string& path, IniFile* file) {
  *file = IniFile();
  // Plain files only, never waited on (a FIFO) or read without end (a device), and none
  // larger than a profile can be.
  ByteString bytes;
  // ENOENT tells a file that does not exist, which may be created, from a path that could not be
  // looked up, for instance for want of permission.
  if (!ReadFileBytes(path, &bytes, kLargestProfileFile))
    return KindOfPath(path) == PathKind::kMissing && LastPathError() == ENOENT;
  *file = Parse(bytes.view());
  return true;
}

std::optional<ByteString> IniFile::Find(std::string_view section, std::string_view key) const {
  section = Trim(section);
  key = Trim(key);
  bool inSection = false;
  for (const std::string& text : lines_) {
    Line line = Classify(text);
    if (line.kind == Line::kSection) {
      // Only the first section of a name counts; a repeated one is never read.
      if (inSection) return std::nullopt;
      inSection = SameNameIgnoringCase(line.name, section);
    } else if (inSection && line.kind == Line::kKey && SameNameIgnoringCase(line.name, key)) {
      // A key with nothing after "=" is found, with an empty value. GetPrivateProfileString
      // returns that empty value, while GetPrivateProfileInt takes its fallback.
      return ByteString(std::string(Unquoted(line.value)));
    }
  }
  return std::nullopt;
}

bool IniFile::Set(std::string_view section, std::string_view key, const ByteString& value) {
  if (!Writable(section, key, value.view())) return false;
  section = Trim(section);
  key = Trim(key);
  // The line count stands for "no such section" until a header is found.
  size_t header = lines_.size();
  for (size_t i = 0; i < lines_.size(); ++i) {
    Line line = Classify(lines_[i]);
    if (line.kind == Line::kSection && SameNameIgnoringCase(line.name, section)) {
      header = i;
      break;
    }
  }
  if (header == lines_.size()) {
    // A blank line sets the new section off, unless the file is empty or already ends in one.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + value.bytes());
    return true;
  }
  // The new key goes after the section's last line that is not blank, comments included, and so
  // before the gap that parts it from the next section. With "[A]", "x=1", "" and "[B]" it is
  // inserted at index 2.
  size_t insertAt = header + 1;
  for (size_t i = header + 1; i < lines_.size(); ++i) {
    Line line = Classify(lines_[i]);
    if (line.kind == Line::kSection) break;
    if (line.kind == Line::kKey && SameNameIgnoringCase(line.name, key)) {
      // The key keeps the spelling the file already gives it.
      lines_[i] = std::string(line.name) + "=" + value.bytes();
      return true;
    }
    if (!Trim(lines_[i]).empty()) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::string(key) + "=" + value.bytes());
  return true;
}

// Follows the same first-match rules as Find, so it deletes the line Find would read. If the
// section repeats the key further down, that line is the one read from then on.
void IniFile::Remove(std::string_view section, std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  bool inSection = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    Line line = Classify(lines_[i]);
    if (line.kind == Line::kSection) {
      if (inSection) return;
      inSection = SameNameIgnoringCase(line.name, section);
    } else if (inSection && line.kind == Line::kKey && SameNameIgnoringCase(line.name, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void IniFile::RemoveSection(std::string_view section) {
  section = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    Line line = Classify(lines_[i]);
    if (line.kind != Line::kSection || !SameNameIgnoringCase(line.name, section)) continue;
    // The range runs up to the next header, so comments standing just above that header go too. A
    // later section of the same name becomes the one that is read.
    size_t end = i + 1;
    while (end < lines_.size() && Classify(lines_[end]).kind != Line::kSection) ++end;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i), lines_.begin() + static_cast<std::ptrdiff_t>(end));
    return;
  }
}

bool IniFile::Blank() const {
  for (const std::string& line : lines_)
    if (!Trim(line).empty()) return false;
  return true;
}

// Each line gets CR LF, so a file with bare LF ends is converted at its first save, and a last
// line without an end gains one.
std::string IniFile::Serialize() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

bool IniFile::Save(const std::string& path) const { return SaveFileSafely(path, Serialize()); }

ByteString GetPrivateProfileString(std::string_view section, std::string_view key, const ByteString& fallback,
                                   const std::string& path) {
  // WinIniPath gives an empty path when the configuration folder is unknown, and the caller then
  // gets its default.
  if (path.empty()) return fallback;
  std::optional<ByteString> value = IniFile::Load(path).Find(section, key);
  return value ? *value : fallback;
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, const std::string& path) {
  if (path.empty()) return fallback;
  std::optional<ByteString> value = IniFile::Load(path).Find(section, key);
  if (!value || value->empty()) return fallback;
  return ParseLeadingInt(value->view());
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, const ByteString& value,
                               const std::string& path) {
  if (path.empty()) return false;
  IniFile file;
  // The order matters: nothing is saved unless the file could be read, or was absent, and Set
  // accepted the entry.
  return IniFile::LoadForWriting(path, &file) && file.Set(section, key, value) && file.Save(path);
}

std::string WinIniPath() {
  std::string folder = UserConfigFolderPath();
  return folder.empty() ? "" : folder + "/WIN.INI";
}

ByteString GetProfileString(std::string_view section, std::string_view key, const ByteString& fallback) {
  return GetPrivateProfileString(section, key, fallback, WinIniPath());
}

int GetProfileInt(std::string_view section, std::string_view key, int fallback) {
  return GetPrivateProfileInt(section, key, fallback, WinIniPath());
}

bool WriteProfileString(std::string_view section, std::string_view key, const ByteString& value) {
  std::string folder = UserConfigFolderPath();
  // Only writing makes the folder; reading leaves it absent and falls back.
  if (folder.empty() || !MakeFolders(folder)) return false;
  return WritePrivateProfileString(section, key, value, WinIniPath());
}

}  // namespace tav
