#include "platform/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/program_folders.h"
#include "platform/file_bytes.h"
#include "platform/temp_files.h"

namespace tav {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

// The umask, read without changing it (umask() itself would change it for a moment).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  }
  return 022;
}

constexpr int kLinkLimit = 40;  // as the kernel's own limit on links in one path
constexpr std::string_view kNewSuffix = ".new";
constexpr std::string_view kNoteStem = "SAVE";

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The kernel's protected-symlinks rule: in a sticky folder that others may write, only
// links of our own or of the folder's owner are followed.
bool MayFollowLink(const std::string& link, const struct stat& linkStat) {
  struct stat folder;
  if (stat(FolderOf(link).c_str(), &folder) != 0) return false;
  bool guarded = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !guarded || linkStat.st_uid == geteuid() || linkStat.st_uid == folder.st_uid;
}

// Pushes the components of `path` so that the first comes off the back first.
void PushComponents(std::string_view path, std::vector<std::string>* pending) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = parts.size(); i-- > 0;) pending->push_back(parts[i]);
}

// The file a save of `target` really replaces: the path with its links followed one by
// one as the kernel would follow them. Empty when a link may not be followed or links
// go round.
std::string ResolvedTarget(const std::string& target) {
  std::vector<std::string> pending;
  std::string done;  // the resolved folders so far; empty is "/"
  if (!target.empty() && target[0] != '/') {
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return std::string();
    std::string here = cwd;
    std::free(cwd);
    PushComponents(target, &pending);
    std::vector<std::string> base;
    PushComponents(here, &base);
    pending.insert(pending.end(), base.begin(), base.end());
  } else {
    PushComponents(target, &pending);
  }
  int links = 0;
  while (!pending.empty()) {
    std::string part = std::move(pending.back());
    pending.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      size_t slash = done.rfind('/');
      done = slash == std::string::npos ? std::string() : done.substr(0, slash);
      continue;
    }
    std::string next = done + "/" + part;
    struct stat st;
    if (lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      done = std::move(next);
      continue;
    }
    if (++links > kLinkLimit || !MayFollowLink(next, st)) return std::string();
    std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = readlink(next.c_str(), text.data(), text.size());
    if (n < 0 || static_cast<size_t>(n) >= text.size()) return std::string();
    std::string_view to(text.data(), static_cast<size_t>(n));
    if (!to.empty() && to[0] == '/') done.clear();
    PushComponents(to, &pending);
  }
  return done.empty() ? "/" : done;
}

// Whether a plain open for writing would take the regular file (it is not read-only to
// us); nothing is changed. The open does not wait, so a FIFO slipped in meanwhile fails.
bool WritableRegularFile(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

// Whether `name` has the form the new file of a save is given: "." + the target's name
// + "." + 8 random letters + ".new".
bool IsNewFileName(std::string_view name) {
  constexpr size_t kRandom = 8;
  if (name.size() < 2 + kRandom + kNewSuffix.size() + 1 || name[0] != '.') return false;
  if (name.substr(name.size() - kNewSuffix.size()) != kNewSuffix) return false;
  size_t random = name.size() - kNewSuffix.size() - kRandom;
  if (name[random - 1] != '.') return false;
  for (size_t i = random; i < random + kRandom; ++i) {
    char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void SyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

SafeSaveFile::~SafeSaveFile() { Cancel(); }

bool SafeSaveFile::Open(const std::string& target) {
  Cancel();
  target_ = ResolvedTarget(target);
  if (target_.empty()) return false;
  size_t slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (name.empty()) return false;

  struct stat st;
  bool replacing = stat(target_.c_str(), &st) == 0;
  if (replacing && (!S_ISREG(st.st_mode) || !WritableRegularFile(target_))) return false;
  // A name not taken yet; a link to nothing is refused, not made to point at a new file.
  struct stat given;
  if (!replacing && (errno != ENOENT || (lstat(target.c_str(), &given) == 0 && S_ISLNK(given.st_mode))))
    return false;
  // Set-id bits are not carried over: a rewritten file should not gain rights by it.
  mode_t mode = replacing ? (st.st_mode & 0777) : (0666 & ~CurrentUmask());
  // A hidden name, so a folder listing taken during the save does not show it.
  fd_ = CreateUniqueFile(folder, "." + name + ".", ".new", mode, &tempPath_);
  failed_ = false;
  buffer_.clear();
  // The new file keeps the old one's owner and group where we may give them; where we
  // may not, it is ours, as any file we write.
  if (fd_ >= 0 && replacing && fchown(fd_, st.st_uid, st.st_gid) == 0) fchmod(fd_, mode);
  if (fd_ >= 0) WriteNote();
  return fd_ >= 0;
}

void SafeSaveFile::WriteNote() {
  if (RuntimeFolderPath().empty()) return;
  std::optional<std::string> note = MakeTempFile(kNoteStem);
  if (!note) return;
  notePath_ = *note;
  std::ofstream out(notePath_, std::ios::binary | std::ios::trunc);
  out << tempPath_ << '\n';
}

void SafeSaveFile::DropNote() {
  if (!notePath_.empty()) DeleteTempFile(notePath_);
  notePath_.clear();
}

bool SafeSaveFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  buffer_.append(static_cast<const char*>(data), size);
  return buffer_.size() < kBufferSize || Flush();
}

bool SafeSaveFile::WriteLine(const ByteString& line) { return Write(line) && Write(std::string_view("\r\n")); }

bool SafeSaveFile::Flush() {
  if (!failed_ && !WriteAllBytes(fd_, buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool SafeSaveFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = Flush() && fsync(fd_) == 0;
  ok = close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && rename(tempPath_.c_str(), target_.c_str()) == 0) {
    SyncFolderOf(target_);
    tempPath_.clear();
    DropNote();
    return true;
  }
  unlink(tempPath_.c_str());
  tempPath_.clear();
  DropNote();
  return false;
}

void SafeSaveFile::Cancel() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    unlink(tempPath_.c_str());
    tempPath_.clear();
  }
  DropNote();
  buffer_.clear();
  failed_ = false;
}

bool SaveFileSafely(const std::string& path, std::string_view bytes) {
  SafeSaveFile file;
  return file.Open(path) && file.Write(bytes) && file.Commit();
}

int RemoveUnfinishedSaves(const std::string& runtimeFolder) {
  int removed = 0;
  for (const std::string& note : StaleTempFiles(runtimeFolder, kNoteStem)) {
    std::ifstream in(note, std::ios::binary);
    std::string path;
    std::getline(in, path);
    size_t slash = path.rfind('/');
    struct stat st;
    if (!path.empty() && path[0] == '/' && IsNewFileName(std::string_view(path).substr(slash + 1)) &&
        lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        unlink(path.c_str()) == 0)
      ++removed;
    unlink(note.c_str());
  }
  return removed;
}

}  // namespace tav
