/*
 * Lists one folder, then copies into another the regular files whose names are free there. A file
 * that cannot be read or saved is passed over without being counted, and the rest still get their
 * turn.
 */
#include "platform/shipped_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/byte_string.h"
#include "platform/file_bytes.h"
#include "platform/safe_save.h"

namespace tav {

int CopyMissingFiles(const std::string& from, const std::string& to) {
  DIR* dir = opendir(from.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  int copied = 0;
  for (const std::string& name : names) {
    struct stat source, target;
    const std::string path = to + "/" + name;
    // stat follows links, so a link to a regular file is copied as that file's content.
    if (stat((from + "/" + name).c_str(), &source) != 0 || !S_ISREG(source.st_mode)) continue;
    // Anything of that name, a dangling link too, is the user's and stays.
    if (lstat(path.c_str(), &target) == 0 || errno != ENOENT) continue;
    ByteString bytes;
    if (ReadFileBytes(from + "/" + name, &bytes) && SaveFileSafely(path, bytes.view())) ++copied;
  }
  return copied;
}

}  // namespace tav
