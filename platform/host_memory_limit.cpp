/*
 * Takes the smallest of the physical memory and the two soft limits, starting from the largest
 * number so that a measure the host cannot give lowers nothing.
 */
#include "platform/host_memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace tav {

uint64_t HostMemoryLimit() {
  uint64_t limit = UINT64_MAX;
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) limit = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit r{};
    if (getrlimit(resource, &r) == 0 && r.rlim_cur != RLIM_INFINITY) limit = std::min<uint64_t>(limit, r.rlim_cur);
  }
  return limit;
}

}  // namespace tav
