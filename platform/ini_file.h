#pragma once
// Profiles: INI files of "[section]" lines and "key=value" lines, read and written as
// the programs' settings always were. Sections and keys are compared without regard to
// case (ASCII and Windows-1257 letters); blanks around keys and values do not count, and
// a value in matching quotes loses them. Lines before the first section, comments (";")
// and lines of no such form are ignored by readers and kept by writers, so a file a
// user edited by hand survives our writes. The first of repeated sections or keys holds.
// Text is Windows-1257 bytes, as it stands in the file; lines end at CR LF or LF and are
// written with CR LF.
//
// A missing file or key gives the caller's default, so the programs behave the same on
// every machine until a user writes a setting. Only a plain file of at most
// kLargestProfileFile bytes is read: anything else (a FIFO, a device, a folder, a larger
// file) reads as missing at once and is never written over. Files are written through a
// safe save.
// A section, key or value that would change the file's shape (a line end or NUL; "]" in
// a section; "=" in a key, or a key beginning with "[" or ";") is never written.
//
// WIN.INI is the profile of the user's configuration folder of that name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

// Profiles are small files (ours hold a few keys): a larger one is no profile of ours.
inline constexpr size_t kLargestProfileFile = 64 * 1024;

class IniFile {
 public:
  static IniFile Parse(std::string_view bytes);
  // A missing or unreadable file reads as an empty one.
  static IniFile Load(const std::string& path);
  // As Load, but false for a file that is there and cannot be read: writing such a file
  // would lose what it holds.
  static bool LoadForWriting(const std::string& path, IniFile* file);

  std::optional<ByteString> Find(std::string_view section, std::string_view key) const;
  // False (and nothing changed) for a section, key or value that cannot be written.
  bool Set(std::string_view section, std::string_view key, const ByteString& value);

  // Deletes the key (the first of its name in the first section of that name), or the
  // first section of the name with every line up to the next section.
  void Remove(std::string_view section, std::string_view key);
  void RemoveSection(std::string_view section);
  // Whether the file holds nothing but blank lines.
  bool Blank() const;
  std::string Serialize() const;
  bool Save(const std::string& path) const;

 private:
  std::vector<std::string> lines_;
};

ByteString GetPrivateProfileString(std::string_view section, std::string_view key, const ByteString& fallback,
                                   const std::string& path);
// The leading whole number of the value (an optional sign and decimal digits, clamped to
// the int range); 0 for a value that does not begin with one; `fallback` when the key
// is missing or empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, const std::string& path);
bool WritePrivateProfileString(std::string_view section, std::string_view key, const ByteString& value,
                               const std::string& path);

// WIN.INI in the user's configuration folder; empty when that folder is unknown.
std::string WinIniPath();
ByteString GetProfileString(std::string_view section, std::string_view key, const ByteString& fallback);
int GetProfileInt(std::string_view section, std::string_view key, int fallback);
// Makes the configuration folder when it is missing.
bool WriteProfileString(std::string_view section, std::string_view key, const ByteString& value);

}  // namespace tav
