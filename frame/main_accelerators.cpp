#include "frame/main_accelerators.h"

#include <algorithm>
#include <cctype>

#include "frame/menu_commands.h"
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
  t.push_back(Key(kF(1), kCmdHelpContents));
  t.push_back(Key(kF(5), kCmdGraphicsLayout));
  t.push_back(Key(kF(6), kCmdSplitLayout));
  t.push_back(Alt(kF(6), kCmdNextWindow));
  t.push_back(Ctrl(kF(6), kCmdNextWindow));
  t.push_back(Key(kF(7), kCmdTextLayout));
  t.push_back(Key(kF(9), kCmdChooserForWord));
  t.push_back(Alt(kF(9), kCmdChooserMenu));
  t.push_back(Key(kF(10), kCmdButtons));
  t.push_back(Key(kF(12), kCmdStop));
  t.push_back(Key(kVkSubtract, kCmdHideTurtles));
  t.push_back(Key(kVkAdd, kCmdShowTurtles));
  t.push_back(Shift(kVkSubtract, kCmdHideAllTurtles));
  t.push_back(Shift(kVkAdd, kCmdShowAllTurtles));
  t.push_back(Shift(kVkDelete, kCmdCut));
  t.push_back(Ctrl('X', kCmdCut));
  t.push_back(Ctrl(kVkInsert, kCmdCopy));
  t.push_back(Ctrl('C', kCmdCopy));
  t.push_back(Shift(kVkInsert, kCmdPaste));
  t.push_back(Ctrl('V', kCmdPaste));
  t.push_back(Char(11, false, 309));  // Ctrl+K
}

AcceleratorTable MakeIdleTable() {
  AcceleratorTable t;
  AddCommonKeys(t);
  t.push_back(Key(kF(2), kCmdSaveProjectAs));
  t.push_back(Shift(kF(2), kCmdSaveProjectKey));
  t.push_back(Key(kF(3), kCmdOpenProject));
  t.push_back(Shift(kF(3), kCmdAttachProject));
  t.push_back(Key(kF(4), kCmdMemoryWindow));
  t.push_back(Key(kF(8), kCmdLessons));
  t.push_back(Ctrl(kF(9), kCmdRunStartup));
  t.push_back(Key(kF(11), kCmdDemos));
  t.push_back(Alt('X', kCmdExit));
  return t;
}

AcceleratorTable MakeRunningTable() {
  AcceleratorTable t;
  AddCommonKeys(t);
  t.push_back(Char('x', true, 800));
  return t;
}

AcceleratorTable MakeQuietRunningTable() {
  return {Alt(kF(6), kCmdNextWindow), Ctrl(kF(6), kCmdNextWindow), Key(kF(10), kCmdButtons)};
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
