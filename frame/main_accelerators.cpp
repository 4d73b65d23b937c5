#include "frame/main_accelerators.h"

#include <algorithm>
#include <cctype>

#include "platform/virtual_keys.h"

namespace tav {
namespace {

using namespace platform;

constexpr uint8_t kF(int n) { return static_cast<uint8_t>(kVkF1 + n - 1); }

Accelerator Key(uint8_t vk, uint16_t command) { return {vk, false, false, false, command}; }
Accelerator Shift(uint8_t vk, uint16_t command) { return {vk, true, false, false, command}; }
Accelerator Ctrl(uint8_t vk, uint16_t command) { return {vk, false, true, false, command}; }
Accelerator Alt(uint8_t vk, uint16_t command) { return {vk, false, false, true, command}; }
// A character entry: the key that types `c` (with Alt when asked).
Accelerator Char(uint8_t c, bool alt, uint16_t command) {
  Accelerator entry{0, false, false, alt, command};
  entry.character = c;
  return entry;
}

// Shared by the idle table and the running table of option fkeys 1.
void AddCommonKeys(AcceleratorTable& t) {
  t.push_back(Key(kF(1), 600));
  t.push_back(Key(kF(5), 302));
  t.push_back(Key(kF(6), 301));
  t.push_back(Alt(kF(6), 920));
  t.push_back(Ctrl(kF(6), 920));
  t.push_back(Key(kF(7), 303));
  t.push_back(Key(kF(9), 996));
  t.push_back(Alt(kF(9), 504));
  t.push_back(Key(kF(10), 997));
  t.push_back(Key(kF(12), 500));
  t.push_back(Key(kVkSubtract, 501));
  t.push_back(Key(kVkAdd, 502));
  t.push_back(Shift(kVkSubtract, 505));
  t.push_back(Shift(kVkAdd, 506));
  t.push_back(Shift(kVkDelete, 24320));
  t.push_back(Ctrl('X', 24320));
  t.push_back(Ctrl(kVkInsert, 24321));
  t.push_back(Ctrl('C', 24321));
  t.push_back(Shift(kVkInsert, 24322));
  t.push_back(Ctrl('V', 24322));
  t.push_back(Char(11, false, 309));  // Ctrl+K
}

AcceleratorTable MakeIdleTable() {
  AcceleratorTable t;
  AddCommonKeys(t);
  t.push_back(Key(kF(2), 213));
  t.push_back(Shift(kF(2), 2120));
  t.push_back(Key(kF(3), 211));
  t.push_back(Shift(kF(3), 2110));
  t.push_back(Key(kF(4), 304));
  t.push_back(Key(kF(8), 995));
  t.push_back(Ctrl(kF(9), 503));
  t.push_back(Key(kF(11), 998));
  t.push_back(Alt('X', 800));
  return t;
}

AcceleratorTable MakeRunningTable() {
  AcceleratorTable t;
  AddCommonKeys(t);
  t.push_back(Char('x', true, 800));
  return t;
}

AcceleratorTable MakeQuietRunningTable() {
  return {Alt(kF(6), 920), Ctrl(kF(6), 920), Key(kF(10), 997)};
}

// Resource names are compared without regard to case.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const AcceleratorTable* LoadAccelerators(std::string_view name) {
  static const AcceleratorTable idle = MakeIdleTable();
  static const AcceleratorTable running = MakeRunningTable();
  static const AcceleratorTable quiet = MakeQuietRunningTable();
  if (SameName(name, "Logo")) return &idle;
  if (SameName(name, "LogoRun")) return &running;
  if (SameName(name, "LogoRun0")) return &quiet;
  return nullptr;
}

}  // namespace tav
