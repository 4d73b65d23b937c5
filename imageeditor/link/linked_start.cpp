/*
 * Recognises a start from the item editor, checks what it was handed, and writes the edited image
 * back. ReadLinkedArguments runs the other two checks in turn, IsLinkedStart on the switch and
 * IsHandedFile on the file's host path. SaveIntoHandedFile encodes the image in memory before
 * WriteInPlace opens the file, so a failed encoding leaves the file's contents alone.
 */
#include "imageeditor/link/linked_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <climits>
#include <cstdlib>

#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/host_path.h"
#include "platform/program_folders.h"

namespace tav::paint {

bool IsLinkedStart(const std::vector<ByteString>& arguments) {
  return !arguments.empty() && (arguments[0] == ByteString::Ascii("-x") || arguments[0] == ByteString::Ascii("-X"));
}

// lstat does not follow a link in the last part of the path, so a link is refused. Both folders go
// through realpath, so ".." or linked folders compare by their real place; a subfolder of the
// runtime folder is not equal and fails.
bool IsHandedFile(const std::string& path) {
  const std::string& runtime = RuntimeFolderPath();
  if (runtime.empty()) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) return false;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  char* folder = realpath(path.substr(0, slash).c_str(), nullptr);
  char* own = realpath(runtime.c_str(), nullptr);
  const bool inside = folder != nullptr && own != nullptr && std::string(folder) == own;
  std::free(folder);
  std::free(own);
  return inside;
}

// Fills out only after the required checks have passed; an unreadable phase becomes 0 instead of
// refusing the start.
bool ReadLinkedArguments(const std::vector<ByteString>& arguments, LinkedArguments* out) {
  if (!IsLinkedStart(arguments) || arguments.size() < 4) return false;
  int32_t rendezvous = 0;
  if (!ReadWholeNumber(arguments[2], 1, INT_MAX, &rendezvous) || arguments[3].empty()) return false;
  if (!IsHandedFile(HostPath(arguments[1]))) return false;
  int32_t phase = 0;
  if (arguments.size() > 4 && !ReadWholeNumber(arguments[4], INT_MIN, INT_MAX, &phase)) phase = 0;
  out->file = arguments[1];
  out->rendezvous = static_cast<uint32_t>(rendezvous);
  out->item = arguments[3];
  out->phase = phase;
  return true;
}

namespace {

bool WriteInPlace(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Never made anew and never through a link: only the file that was handed over.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take fewer bytes than asked, so the loop goes on from done; a result of 0 counts
    // as failure, or the loop could spin.
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // The call stands before ok so that it runs after a failed write too, as does the close below.
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool SaveIntoHandedFile(ImageDocument& doc, const ByteString& file) {
  std::vector<uint8_t> bytes;
  if (WriteLgwImage(doc.image, &file, doc.shape.name, &bytes) && WriteInPlace(HostPath(file), bytes)) return true;
  doc.Hooks().ShowMessage(P(kMessageCannotSaveImage));
  return false;
}

// The parent is looked up once, at the first call; the reference lets a caller replace it.
pid_t& ExpectedMainProgram() {
  static pid_t pid = getppid();
  return pid;
}

}  // namespace tav::paint
