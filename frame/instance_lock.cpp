/*
 * Ties an exclusive file lock to an object's life and uses such locks to hand out distinct names.
 * Closing the descriptor releases the lock; the file itself stays in the folder.
 */
#include "frame/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tav {

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  // LOCK_NB makes a held lock fail at once instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() { ::close(fd_); }

std::string ClaimNumberedName(const std::string& folder, const std::string& base,
                              std::unique_ptr<InstanceLock>* lock) {
  lock->reset();
  if (folder.empty()) return base;
  for (int n = 0; n < 1000; ++n) {
    std::string name = n == 0 ? base : base + std::to_string(n);
    if (auto claimed = InstanceLock::TryAcquire(folder + "/" + name + ".lock")) {
      *lock = std::move(claimed);
      return name;
    }
  }
  // With all 1000 names refused, `base` is answered and `lock` stays null.
  return base;
}

}  // namespace tav
