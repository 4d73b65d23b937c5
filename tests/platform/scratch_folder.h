/*
 * Gives a test real files and settings to change and undoes the changes in destructors, so that a
 * test which returns early still cleans up. ScratchFolder makes a folder with a unique name under
 * /tmp and its helpers build what lies below it, while the free functions look at the result on
 * disk. ScopedEnvironment guards one variable in the same way. Neither guard can be copied, since
 * two destructors would then undo one change.
 */
#pragma once
// A folder of its own for one test, removed with everything in it afterwards.

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace tav::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = "/tmp/tavtest-XXXXXX";
    // mkdtemp writes the real name over the X's in place. If it fails, path_ stays empty and the
    // destructor does nothing.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    // Folders a test made read-only must open again to be emptied.
    nftw(path_.c_str(), [](const char* p, const struct stat* st, int type, FTW*) {
      if (type == FTW_D || type == FTW_DP) chmod(p, 0700);
      return 0;
    }, 16, FTW_PHYS);
    // FTW_DEPTH hands over the contents before their folder, which remove needs empty. FTW_PHYS
    // keeps links from being followed, so what they point to stays.
    nftw(path_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); }, 16,
         FTW_DEPTH | FTW_PHYS);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  std::string MakeFolder(const std::string& relative, mode_t mode = 0755) const {
    std::string p = *this / relative;
    mkdir(p.c_str(), mode);
    // The umask cuts the mode given to mkdir: 0777 under 022 becomes 0755. chmod sets it exactly.
    chmod(p.c_str(), mode);
    return p;
  }
  std::string MakeFile(const std::string& relative, const std::string& bytes = "") const {
    std::string p = *this / relative;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::string path_;
};

inline bool Exists(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, so a link that points nowhere still exists.
  return lstat(path.c_str(), &st) == 0;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    // Kept apart from old_, because a variable set to an empty text is not the same as an unset
    // one.
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (hadOld_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace tav::testing
