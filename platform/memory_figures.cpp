/*
 * Works out how much memory is left by parsing the kernel's text and comparing it with the process
 * limits. ReadMemoryFigures gathers the texts and limits, and MemoryFiguresOf does the arithmetic
 * on its arguments alone, so it can run on prepared texts. Consider keeps the tightest candidate
 * seen so far.
 */
#include "platform/memory_figures.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace tav::platform {
namespace {

// The value of a "Key:   1234 kB" line, in bytes.
std::optional<uint64_t> KilobyteField(std::string_view text, std::string_view key) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    // On a last line without a newline this passes the end of the text, which ends the loop.
    at = end + 1;
    // The colon must follow the key directly, so a longer name that starts with the key does not
    // match.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
    uint64_t value = 0;
    bool digits = false;
    for (size_t i = key.size() + 1; i < line.size(); ++i) {
      const char c = line[i];
      if (c >= '0' && c <= '9') {
        if (value > UINT64_MAX / 10 / 1024) return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        digits = true;
      } else if (digits || (c != ' ' && c != '\t')) {
        break;
      }
    }
    if (!digits) return std::nullopt;
    return value * 1024;
  }
  return std::nullopt;
}

// Reads to the end of the stream because /proc files report no useful size. An unreadable file
// gives an empty text, in which KilobyteField finds nothing.
std::string ProcText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The limit in bytes; 0 when there is none.
uint64_t Limit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<uint64_t>(limit.rlim_cur);
}

// Capping room at total keeps FreePercent within 100; on equal room the earlier store stays.
void Consider(MemoryFigures& figures, uint64_t total, uint64_t room) {
  if (total == 0) return;
  room = std::min(room, total);
  if (figures.known && room >= figures.room) return;
  figures = {true, total, room};
}

}  // namespace

unsigned MemoryFigures::FreePercent() const {
  if (!known || total == 0) return 100;
  // The 128-bit product keeps room * 100 from overflowing under a very large limit.
  return static_cast<unsigned>(static_cast<unsigned __int128>(room) * 100 / total);
}

MemoryFigures MemoryFiguresOf(std::string_view meminfo, std::string_view status, uint64_t addressLimit,
                              uint64_t dataLimit) {
  MemoryFigures figures;
  const std::optional<uint64_t> total = KilobyteField(meminfo, "MemTotal");
  const std::optional<uint64_t> available = KilobyteField(meminfo, "MemAvailable");
  if (total && available) Consider(figures, *total, *available);
  const struct {
    uint64_t limit;
    std::string_view used;
  } limits[] = {{addressLimit, "VmSize"}, {dataLimit, "VmData"}};
  for (const auto& l : limits) {
    if (l.limit == 0) continue;
    const std::optional<uint64_t> used = KilobyteField(status, l.used);
    // Use above the limit counts as no room; the unsigned subtraction would otherwise wrap to a
    // huge figure.
    if (used) Consider(figures, l.limit, *used < l.limit ? l.limit - *used : 0);
  }
  return figures;
}

MemoryFigures ReadMemoryFigures() {
  return MemoryFiguresOf(ProcText("/proc/meminfo"), ProcText("/proc/self/status"), Limit(RLIMIT_AS),
                         Limit(RLIMIT_DATA));
}

}  // namespace tav::platform
