#pragma once
// The most memory the host gives this process: its physical memory, or less where an
// address-space or data-size limit (ulimit -v, ulimit -d) is lower. Readers that may make
// much more memory out of a file than the file holds keep what they make to a fixed
// share of it, so that no file can take the machine's memory, whatever it claims.

#include <cstdint>

namespace tav {

// In bytes; asked anew each time (a limit may change while the program runs).
uint64_t HostMemoryLimit();

}  // namespace tav
