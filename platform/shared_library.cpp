#include "platform/shared_library.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace tav {
namespace {

bool EndsWithSo(const std::string& name) {
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
}

// Why a file or folder of this status may have been changed by someone else, or null.
const char* DistrustOf(const struct stat& st) {
  if (st.st_uid != geteuid() && st.st_uid != 0) return "owned by another user";
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return "writable by other users";
  return nullptr;
}

const char* FileDistrust(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  return DistrustOf(st);
}

// Opens the folder itself (never through a link); -1 when it is not a trusted folder.
int OpenTrustedFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || DistrustOf(st) != nullptr) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

LibraryFolderScan ScanLibraryFolder(const std::string& folder) {
  LibraryFolderScan scan;
  int fd = OpenTrustedFolder(folder);
  if (fd < 0) return scan;
  scan.folderTrusted = true;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return scan;
  }
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (!EndsWithSo(name)) continue;
    const char* why = nullptr;
    struct stat st;
    if (name[0] == '.') {
      why = "a hidden file";
    } else if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      why = "cannot be read";
    } else {
      why = FileDistrust(st);
    }
    if (why != nullptr) {
      scan.refused.push_back({name, why});
    } else {
      scan.names.push_back(name);
    }
  }
  closedir(dir);
  std::sort(scan.names.begin(), scan.names.end());
  std::sort(scan.refused.begin(), scan.refused.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return scan;
}

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& folder, const std::string& name,
                                                   std::string* error) {
  error->clear();
  if (!EndsWithSo(name) || name[0] == '.' || name.find('/') != std::string::npos) {
    *error = "not a library name";
    return nullptr;
  }
  int dirFd = OpenTrustedFolder(folder);
  if (dirFd < 0) {
    *error = "the folder is not trusted";
    return nullptr;
  }
  int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  close(dirFd);
  if (fd < 0) {
    *error = "cannot be opened";
    return nullptr;
  }
  struct stat st;
  const char* why = fstat(fd, &st) != 0 ? "cannot be read" : FileDistrust(st);
  if (why != nullptr) {
    close(fd);
    *error = why;
    return nullptr;
  }
  // Loaded through the descriptor that was checked, not through the name again. The
  // loader knows a library by the path it was loaded from, so the descriptor stays open
  // for the rest of the run, even after the library is unloaded (which the loader may
  // defer): its number, and so the path, can never come to name another file.
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) close(fd);
  if (handle == nullptr) {
    const char* message = dlerror();
    *error = message != nullptr ? message : "cannot be loaded";
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, name));
}

SharedLibrary::~SharedLibrary() { dlclose(handle_); }

void* SharedLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace tav
