/*
 * Builds three accelerator tables from one list of keys and hands them out by name. Each row of
 * the list carries a bit mask of the tables that hold its key, and a table is made by filtering
 * the rows, so its entries keep the order of the list. The finished tables live until the program
 * ends, so a caller may keep the pointer it gets.
 */
#include "frame/main_accelerators.h"

#include <algorithm>
#include <cctype>

#include "frame/menu_commands.h"
#include "platform/virtual_keys.h"

namespace tav {
namespace {

using namespace platform;

// n counts from 1: kF(1) is kVkF1 itself and kF(10) is kVkF1 + 9, so the function key codes must
// be consecutive.
constexpr uint8_t kF(int n) { return static_cast<uint8_t>(kVkF1 + n - 1); }

constexpr Accelerator Key(uint8_t vk, uint16_t command) { return {vk, false, false, false, command}; }
constexpr Accelerator Shift(uint8_t vk, uint16_t command) { return {vk, true, false, false, command}; }
constexpr Accelerator Ctrl(uint8_t vk, uint16_t command) { return {vk, false, true, false, command}; }
constexpr Accelerator Alt(uint8_t vk, uint16_t command) { return {vk, false, false, true, command}; }
// A character entry: the key that types `c` (with Alt when asked).
constexpr Accelerator Char(uint8_t c, bool alt, uint16_t command) {
  Accelerator entry{0, false, false, alt, command};
  entry.character = c;
  return entry;
}

// Which of the three tables hold a key.
constexpr uint8_t kIdle = 1, kRunning = 2, kQuiet = 4;
// The table values are single bits, so they combine: kBoth is 3 and kAll is 7.
constexpr uint8_t kBoth = kIdle | kRunning, kAll = kIdle | kRunning | kQuiet;

struct KeyRow {
  Accelerator key;
  uint8_t tables;
};

// Every key of the main window once, in each table's order.
constexpr KeyRow kKeys[] = {
    {Key(kF(1), kCmdHelpContents), kBoth},
    {Key(kF(5), kCmdGraphicsLayout), kBoth},
    {Key(kF(6), kCmdSplitLayout), kBoth},
    {Alt(kF(6), kCmdNextWindow), kAll},
    {Ctrl(kF(6), kCmdNextWindow), kAll},
    {Key(kF(7), kCmdTextLayout), kBoth},
    {Key(kF(9), kCmdChooserForWord), kBoth},
    {Alt(kF(9), kCmdChooserMenu), kBoth},
    {Key(kF(10), kCmdButtons), kAll},
    {Key(kF(12), kCmdStop), kBoth},
    {Key(kVkSubtract, kCmdHideTurtles), kBoth},
    {Key(kVkAdd, kCmdShowTurtles), kBoth},
    {Shift(kVkSubtract, kCmdHideAllTurtles), kBoth},
    {Shift(kVkAdd, kCmdShowAllTurtles), kBoth},
    {Shift(kVkDelete, kCmdCut), kBoth},
    {Ctrl('X', kCmdCut), kBoth},
    {Ctrl(kVkInsert, kCmdCopy), kBoth},
    {Ctrl('C', kCmdCopy), kBoth},
    {Shift(kVkInsert, kCmdPaste), kBoth},
    {Ctrl('V', kCmdPaste), kBoth},
    {Char(11, false, 309), kBoth},  // Ctrl+K
    {Key(kF(2), kCmdSaveProjectAs), kIdle},
    {Shift(kF(2), kCmdSaveProjectKey), kIdle},
    {Key(kF(3), kCmdOpenProject), kIdle},
    {Shift(kF(3), kCmdAttachProject), kIdle},
    {Key(kF(4), kCmdMemoryWindow), kIdle},
    {Key(kF(8), kCmdLessons), kIdle},
    {Ctrl(kF(9), kCmdRunStartup), kIdle},
    {Key(kF(11), kCmdDemos), kIdle},
    {Alt('X', kCmdExit), kIdle},
    {Char('x', true, 800), kRunning},
};

// Keeps the rows whose mask shares a bit with `table`: a kAll row enters all three tables, a kIdle
// row only the first.
AcceleratorTable TableOf(uint8_t table) {
  AcceleratorTable t;
  for (const KeyRow& row : kKeys)
    if (row.tables & table) t.push_back(row.key);
  return t;
}

// Resource names are compared without regard to case.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts are needed because std::tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// The first call builds all three tables, whichever name it asks for. The whole name must match:
// "logorun" finds the running table, "LogoRun1" gives null.
const AcceleratorTable* LoadAccelerators(std::string_view name) {
  static const AcceleratorTable idle = TableOf(kIdle);
  static const AcceleratorTable running = TableOf(kRunning);
  static const AcceleratorTable quiet = TableOf(kQuiet);
  if (SameName(name, "Logo")) return &idle;
  if (SameName(name, "LogoRun")) return &running;
  if (SameName(name, "LogoRun0")) return &quiet;
  return nullptr;
}

}  // namespace tav
