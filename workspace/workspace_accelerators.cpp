/*
 * Builds the key-to-command tables that a window fetches by name. Small helpers turn a key or
 * character, at most one modifier and a command into an entry. Each of four builders lists the
 * entries of one table, and WorkspaceAccelerators picks the builder. Tables are built anew on each
 * call, so callers share no state.
 */
#include "workspace/workspace_accelerators.h"

#include "frame/menu_commands.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

using namespace platform;

// Counts from 1: kF(1) is kVkF1 itself and kF(12) is kVkF1 + 11, so the function key codes must be
// consecutive.
constexpr uint8_t kF(int n) { return static_cast<uint8_t>(kVkF1 + n - 1); }
// Takes capitals only: 'C' gives kVkA + 2, but 'c' would give kVkA + 34, a different key.
constexpr uint8_t kLetter(char c) { return static_cast<uint8_t>(kVkA + (c - 'A')); }

// The three flags stand for shift, control and alt, in that order.
Accelerator Key(uint8_t vk, uint16_t command) { return {vk, false, false, false, command}; }
Accelerator Shift(uint8_t vk, uint16_t command) { return {vk, true, false, false, command}; }
Accelerator Ctrl(uint8_t vk, uint16_t command) { return {vk, false, true, false, command}; }
Accelerator Alt(uint8_t vk, uint16_t command) { return {vk, false, false, true, command}; }
// Names a character code instead of a key, so the key code stays 0 and no modifier flag is set.
Accelerator Char(uint8_t c, uint16_t command) {
  Accelerator entry{0, false, false, false, command};
  entry.character = c;
  return entry;
}

// F4 gives the same command plain, with Alt and with Ctrl; each combination needs its own entry.
AcceleratorTable MemoryCommands() {
  return {
      Alt(kLetter('X'), kCmdMemoryWindow), Ctrl(kLetter('X'), kCmdCut), Ctrl(kLetter('C'), kCmdCopy), Ctrl(kLetter('V'), kCmdPaste),
      Ctrl(kLetter('Z'), kCmdUndo), Shift(kVkDelete, kCmdCut), Ctrl(kVkInsert, kCmdCopy), Shift(kVkInsert, kCmdPaste),
      Key(kVkDelete, kCmdDelete), Ctrl(kVkDelete, kCmdDeleteWord), Alt(kVkBack, kCmdUndo), Key(kF(1), kCmdHelpContents),
      Ctrl(kF(1), kCmdHelpCommands), Key(kF(2), kCmdSaveProjectAs), Shift(kF(2), kCmdSaveProjectKey), Key(kF(3), kCmdOpenProject),
      Key(kF(4), kCmdMemoryWindow), Alt(kF(4), kCmdMemoryWindow), Ctrl(kF(4), kCmdMemoryWindow), Key(kF(5), kCmdSplitLayout),
      Alt(kF(6), kCmdNextWindow), Ctrl(kF(6), kCmdNextWindow), Key(kF(8), kCmdLessons), Ctrl(kF(9), kCmdRunStartup),
      Alt(kF(9), kCmdChooserMenu), Key(kF(10), kCmdButtons), Key(kF(11), kCmdEditEntry), Key(kF(12), kCmdKeepAndClose),
  };
}

// F5 sends the platform's kScMaximize here, not a kCmd command; in the memory window's table it is
// kCmdSplitLayout.
AcceleratorTable ItemEditorCommands() {
  return {
      Shift(kVkDelete, kCmdCut), Alt(kF(6), kCmdNextWindow), Key(kF(7), kCmdFindNext), Key(kF(10), kCmdButtons),
      Key(kF(9), kCmdChooserForWord), Alt(kF(9), kCmdChooserMenu), Ctrl(kVkInsert, kCmdCopy), Shift(kVkInsert, kCmdPaste),
      Key(kVkDelete, kCmdDelete), Ctrl(kVkDelete, kCmdDeleteWord), Alt(kVkBack, kCmdUndo), Alt(kLetter('X'), kCmdMemoryWindow),
      Key(kF(12), kCmdKeepAndClose), Alt(kF(4), kCmdMemoryWindow), Key(kF(5), platform::kScMaximize), Ctrl(kF(6), kCmdNextWindow),
      Ctrl(kF(4), kCmdMemoryWindow), Ctrl(kF(1), kCmdHelpCommands), Ctrl(kLetter('X'), kCmdCut), Ctrl(kLetter('C'), kCmdCopy),
      Ctrl(kLetter('V'), kCmdPaste), Ctrl(kLetter('Z'), kCmdUndo), Char(11, kCmdHistory),
  };
}

// Alt+X closes here, where the memory and item tables map it to kCmdMemoryWindow. F12 and
// Ctrl+Delete have no entry.
AcceleratorTable FileEditorCommands() {
  return {
      Key(kF(2), kCmdSaveFileAs), Shift(kF(2), kCmdSaveFile), Key(kF(3), kCmdOpenFile), Alt(kLetter('X'), kCmdClose),
      Ctrl(kF(4), kCmdMemoryWindow), Key(kF(5), platform::kScMaximize), Ctrl(kF(6), kCmdNextWindow), Alt(kF(6), kCmdNextWindow),
      Ctrl(kF(1), kCmdHelpCommands), Key(kF(7), kCmdFindNext), Key(kF(9), kCmdChooserForWord), Alt(kF(9), kCmdChooserMenu),
      Key(kF(10), kCmdButtons), Shift(kVkDelete, kCmdCut), Ctrl(kLetter('X'), kCmdCut), Ctrl(kVkInsert, kCmdCopy),
      Ctrl(kLetter('C'), kCmdCopy), Shift(kVkInsert, kCmdPaste), Ctrl(kLetter('V'), kCmdPaste), Key(kVkDelete, kCmdDelete),
      Alt(kVkBack, kCmdUndo), Ctrl(kLetter('Z'), kCmdUndo), Char(11, kCmdHistory),
  };
}

// Editing keys, F12 and one character entry only: no window switching, search or help.
AcceleratorTable BoxEditorCommands() {
  return {
      Shift(kVkDelete, kCmdCut), Ctrl(kLetter('X'), kCmdCut), Ctrl(kVkInsert, kCmdCopy), Ctrl(kLetter('C'), kCmdCopy),
      Shift(kVkInsert, kCmdPaste), Ctrl(kLetter('V'), kCmdPaste), Key(kVkDelete, kCmdDelete), Ctrl(kVkDelete, kCmdDeleteWord),
      Alt(kVkBack, kCmdUndo), Ctrl(kLetter('Z'), kCmdUndo), Key(kF(12), kCmdKeepAndClose), Char(11, kCmdHistory),
  };
}

}  // namespace

// The whole name must match, case included, so "EDITCOMMANDS" cannot catch "EDITCOMMANDSD" and the
// order of the tests is free.
AcceleratorTable WorkspaceAccelerators(std::string_view name) {
  if (name == "MEMCOMMANDS") return MemoryCommands();
  if (name == "EDITCOMMANDSD") return ItemEditorCommands();
  if (name == "EDITCOMMANDS") return FileEditorCommands();
  if (name == "BOXEDIT") return BoxEditorCommands();
  return {};
}

}  // namespace tav
