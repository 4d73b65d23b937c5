#pragma once
// Per-user locks in the private runtime folder. A lock is an exclusive flock on a file
// there, held for as long as the object lives (the kernel drops it when the process
// ends, however it ends), so a copy of the program that crashed never blocks the next.
// The folder is the user's own, so another user's copy never counts.

#include <memory>
#include <string>

namespace tav {

class InstanceLock {
 public:
  // Null when another holder has the lock or the file cannot be opened.
  static std::unique_ptr<InstanceLock> TryAcquire(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

// Claims the first free name of `base`, `base`1, `base`2, ... (a lock file "<name>.lock"
// in `folder`) and answers it; the lock is kept in `lock`. Without a folder, `base`.
std::string ClaimNumberedName(const std::string& folder, const std::string& base,
                              std::unique_ptr<InstanceLock>* lock);

}  // namespace tav
