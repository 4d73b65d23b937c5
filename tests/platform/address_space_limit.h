#pragma once
// While an AddressSpaceLimit lives, the process may take only `room` bytes of address
// space beyond what it holds (ulimit -v from within), so that a reader that would take
// far more fails at once instead of taking the machine's memory. The sanitizers' shadow
// memory cannot run under such a limit: there Possible() is false, and a test that needs
// the limit to be safe skips.

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define TAV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAV_ADDRESS_SANITIZER 1
#endif
#endif

namespace tav::testing {

// The process's address space in bytes, as the kernel counts it against RLIMIT_AS.
inline size_t AddressSpaceInUse() {
  unsigned long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
  std::fclose(statm);
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

class AddressSpaceLimit {
 public:
#ifdef TAV_ADDRESS_SANITIZER
  static constexpr bool Possible() { return false; }
  explicit AddressSpaceLimit(size_t) {}
#else
  static constexpr bool Possible() { return true; }
  explicit AddressSpaceLimit(size_t room) {
    getrlimit(RLIMIT_AS, &old_);
    rlimit limit = old_;
    limit.rlim_cur = AddressSpaceInUse() + room;
    if (old_.rlim_max != RLIM_INFINITY && limit.rlim_cur > old_.rlim_max) limit.rlim_cur = old_.rlim_max;
    setrlimit(RLIMIT_AS, &limit);
  }
  ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &old_); }
#endif
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  [[maybe_unused]] rlimit old_{};
};

}  // namespace tav::testing
