#include "core/data/random_numbers.h"

#include <chrono>
#include <ctime>

namespace tav {
namespace {

constexpr uint32_t kMultiplier = 0x08088405;  // 134775813
uint32_t gSeed = 0;

}  // namespace

uint32_t RandomBelow(uint32_t n) {
  gSeed = gSeed * kMultiplier + 1;  // unsigned: wraps modulo 2^32
  return static_cast<uint32_t>((static_cast<uint64_t>(gSeed) * n) >> 32);
}

uint32_t SeedFromTimeOfDay(int hour, int minute, int second, int hundredths) {
  uint32_t low = static_cast<uint32_t>(hour & 0xFF) << 8 | static_cast<uint32_t>(minute & 0xFF);
  uint32_t high = static_cast<uint32_t>(second & 0xFF) << 8 | static_cast<uint32_t>(hundredths & 0xFF);
  return high << 16 | low;
}

void Randomize() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto sinceSecond = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
  int hundredths = static_cast<int>(sinceSecond.count()) / 10;
  gSeed = SeedFromTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec, hundredths);
}

uint32_t RandomSeed() { return gSeed; }
void SetRandomSeed(uint32_t seed) { gSeed = seed; }

}  // namespace tav
