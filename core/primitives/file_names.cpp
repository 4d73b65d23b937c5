/*
 * Turns the file names a user writes into full names in DOS form, and those into host paths for
 * opening, testing and deleting files. Completion works on the name in place, using the program,
 * current or image folder. A clipboard name is replaced by a temporary file, filled from the
 * clipboard when a read format is given. The file operations take the host path last and treat an
 * empty one as an unusable name.
 */
#include "core/primitives/file_names.h"

#include <unistd.h>

#include <cerrno>

#include "core/heap/error_state.h"
#include "core/texts/numbered_texts.h"
#include "core/primitives/redirection.h"
#include "core/data/text_utils.h"
#include "core/data/words.h"
#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/temp_files.h"

namespace tav {

namespace {

// This points at a folder kept elsewhere, so a change to that folder is seen at once and the
// string must outlive its use here.
const ByteString* gImageFolder = &Folders.CurrentFolder;

bool IsSeparator(uint8_t c) { return c == '\\' || c == '/'; }

// A NUL would end the path early in system calls that take C strings, and a different file would
// be meant.
bool HasNul(const ByteString& name) { return name.view().find('\0') != std::string_view::npos; }

size_t LastSeparator(const ByteString& name) {
  for (size_t i = name.size(); i-- > 0;)
    if (IsSeparator(name[i])) return i;
  return ByteString::npos;
}

bool StartsWithUp(const ByteString& name) {
  // The separator is required, so a name such as ..x is an ordinary one.
  return name.view() == ".." || (name.size() >= 3 && name[0] == '.' && name[1] == '.' && IsSeparator(name[2]));
}

// The folder without its last component: everything after the last "\" or ":" goes,
// then a "\" left at the end.
void GoUp(ByteString& folder) {
  size_t cut = 0;
  for (size_t i = folder.size(); i-- > 0;) {
    if (IsSeparator(folder[i]) || folder[i] == ':') {
      cut = i + 1;
      break;
    }
  }
  folder = folder.substr(0, cut);
  if (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
}

bool HasDot(const ByteString& name, size_t from) {
  for (size_t i = from; i < name.size(); ++i)
    if (name[i] == '.') return true;
  return false;
}

void TidySeparators(ByteString& name) {
  ByteString out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t c = name[i];
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    out.push_back(c);
  }
  while (!out.empty() && IsSeparator(out.back())) out.pop_back();
  name = std::move(out);
}

}  // namespace

const ByteString& ImageFolder() { return *gImageFolder; }
void SetImageFolderReference(const ByteString* folder) { gImageFolder = folder ? folder : &Folders.CurrentFolder; }

void CompletePath(ByteString& name, const ByteString& folderGiven, std::string_view defaultExtension) {
  ByteString folder = folderGiven;
  // "%" at the start of the name puts it in the program folder, whatever follows.
  bool programFolder = false;
  if (!name.empty() && name[0] == '%') {
    folder = Folders.ProgramFolder;
    name = name.substr(1);
    programFolder = true;
  } else if (!folder.empty() && folder[0] == '%') {
    // A folder that starts with "%" lies below the program folder: %pics becomes its subfolder
    // pics.
    folder = Folders.ProgramFolder + ByteString::Ascii("\\") + folder.substr(1);
  }
  while (StartsWithUp(name)) {
    GoUp(folder);
    // Three characters are the two dots and their separator. A bare ".." is shorter and leaves an
    // empty name, which later stands for the folder itself.
    name = name.size() <= 3 ? ByteString() : name.substr(3);
  }
  size_t slash = LastSeparator(name);
  // Only the last component is searched for a dot, so a.b\c still gets the extension.
  if (!defaultExtension.empty() && !HasDot(name, slash == ByteString::npos ? 0 : slash + 1))
    name.appendAscii(defaultExtension);
  bool rooted = !name.empty() && IsSeparator(name[0]);
  bool hasDrive = name.view().find(':') != std::string_view::npos;
  // A name with a drive or a leading separator stands by itself, except after "%", where it is
  // always put below the program folder.
  if (name.empty() || programFolder || (!hasDrive && !rooted)) name = folder + ByteString::Ascii("\\") + name;
  TidySeparators(name);
}

void CompleteFileName(ByteString& name, std::string_view defaultExtension) {
  CompletePath(name, Folders.CurrentFolder, defaultExtension);
}

void CompleteImageFileName(ByteString& name) {
  if (name.empty() || name[0] != '#') {
    CompletePath(name, ImageFolder(), ".bmp");
    return;
  }
  size_t digits = 1;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  // The prefix keeps "#" and at most four digits, while the rest starts after all of them. #12pic
  // becomes #12 followed by the full name of pic.lgp, completed in the current folder and not the
  // image folder.
  ByteString prefix = name.substr(0, digits < 5 ? digits : 5);
  ByteString rest = name.substr(digits);
  if (!rest.empty()) CompletePath(rest, Folders.CurrentFolder, ".lgp");
  name = prefix + rest;
}

ByteString ClipboardLocalName() { return CopyMessageText(kClipboardNameText); }

bool ResolveFileName(ByteString& name, const ByteString& folder, std::string_view defaultExtension,
                     std::string_view tempPrefix, std::optional<ClipboardFormat> readFormat) {
  // The result tells whether the name meant the clipboard, not whether all went well: true is also
  // returned on failure, so the caller has to look at the error state.
  if (!IsClipboardName(name)) {
    CompletePath(name, folder, defaultExtension);
    return false;
  }
  std::optional<std::string> temp = MakeTempFile(tempPrefix);
  bool lossless = false;
  ByteString tempName = temp ? DosName(*temp, &lossless) : ByteString();
  // The caller gets only the DOS form of the name. If that form cannot express the temporary path
  // without loss, the file could not be found again, so it is deleted and the call fails.
  if (!temp || !lossless) {
    if (temp) DeleteTempFile(*temp);
    SetError(kErrorCannotMakeClipboardFile);
    SetErrorText(ClipboardLocalName());
    return true;
  }
  // The name is set before the clipboard is read, so even after a failed read the caller knows
  // which temporary file exists.
  name = tempName;
  if (readFormat) {
    ByteString bytes;
    if (!ReadClipboardData(*readFormat, &bytes) || !OverwriteFileBytes(*temp, bytes)) {
      SetError(kErrorCannotOpenFile, MakeWord(ClipboardLocalName()));
    }
  }
  return true;
}

std::string HostFileName(const ByteString& name) {
  if (name.empty() || HasNul(name)) return std::string();
  return HostPath(name);
}

std::string HostFolderName(const ByteString& folder) {
  if (HasNul(folder)) return std::string();
  // "C:" alone would be taken as "the current folder of drive C"; here it is the root.
  return HostPath(folder + ByteString::Ascii("\\"));
}

bool FileExists(const ByteString& name) { return FileOpenStatus(name) == 0; }

int FileOpenStatus(const ByteString& name) {
  std::string path = HostFileName(name);
  // Answers 0 for a file that opens, 2 when it or a folder on its path does not exist, and 1 for
  // any other failure, including a name without a usable host path.
  if (path.empty()) return 1;
  int fd = OpenPlainFileForReading(path);
  if (fd >= 0) {
    close(fd);
    return 0;
  }
  // Nothing may come between the failed open and this line, since another call could change errno.
  return errno == ENOENT || errno == ENOTDIR ? 2 : 1;
}

int RemoveFile(const ByteString& name) {
  std::string path = HostFileName(name);
  if (path.empty()) return 2;
  // The results follow the DOS codes 2, not found, and 5, access denied; other failures pass on
  // the system's own number. The kind is tested first so that only a plain file reaches unlink.
  switch (KindOfPath(path)) {
    case PathKind::kMissing: return LastPathError() == ENOENT || LastPathError() == ENOTDIR ? 2 : LastPathError();
    case PathKind::kPlainFile: break;
    default: return 5;  // a folder, a device or a FIFO is no file to delete
  }
  if (unlink(path.c_str()) == 0) return 0;
  // The file can vanish between the test above and the unlink, which still counts as not found.
  if (errno == ENOENT) return 2;
  return errno == EACCES || errno == EPERM || errno == EROFS ? 5 : errno;
}

bool HasExtension(const ByteString& name, std::string_view extension) {
  size_t start = 0;
  for (size_t i = name.size(); i-- > 0;) {
    // Stopping at "\" keeps a dot in a folder name from counting: a.b\c compares as \C. The
    // extension must be passed in upper case with its dot, and the name's part is cut to five
    // characters.
    if (name[i] == '.' || name[i] == '\\') {
      start = i;
      break;
    }
  }
  ByteString part = UpperString(name.substr(start, 5));
  return part.view() == extension;
}

ByteString FolderOfName(const ByteString& name) {
  size_t slash = LastSeparator(name);
  return slash == ByteString::npos ? ByteString() : name.substr(0, slash);
}

ByteString CompanionName(const ByteString& name) {
  ByteString companion = name;
  // Only the last character changes, so pic.bmp gives pic.bmw.
  if (!companion.empty()) companion.at(companion.size() - 1) = 'w';
  return companion;
}

}  // namespace tav
