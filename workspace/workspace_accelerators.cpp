#include "workspace/workspace_accelerators.h"

#include "platform/virtual_keys.h"

namespace tav {
namespace {

using namespace platform;

constexpr uint8_t kF(int n) { return static_cast<uint8_t>(kVkF1 + n - 1); }
constexpr uint8_t kLetter(char c) { return static_cast<uint8_t>(kVkA + (c - 'A')); }

Accelerator Key(uint8_t vk, uint16_t command) { return {vk, false, false, false, command}; }
Accelerator Shift(uint8_t vk, uint16_t command) { return {vk, true, false, false, command}; }
Accelerator Ctrl(uint8_t vk, uint16_t command) { return {vk, false, true, false, command}; }
Accelerator Alt(uint8_t vk, uint16_t command) { return {vk, false, false, true, command}; }
Accelerator Char(uint8_t c, uint16_t command) {
  Accelerator entry{0, false, false, false, command};
  entry.character = c;
  return entry;
}

AcceleratorTable MemoryCommands() {
  return {
      Alt(kLetter('X'), 304),  Ctrl(kLetter('X'), 24320), Ctrl(kLetter('C'), 24321), Ctrl(kLetter('V'), 24322),
      Ctrl(kLetter('Z'), 24325), Shift(kVkDelete, 24320), Ctrl(kVkInsert, 24321),  Shift(kVkInsert, 24322),
      Key(kVkDelete, 24323),   Ctrl(kVkDelete, 24324),    Alt(kVkBack, 24325),       Key(kF(1), 600),
      Ctrl(kF(1), 610),        Key(kF(2), 213),           Shift(kF(2), 2120),        Key(kF(3), 211),
      Key(kF(4), 304),         Alt(kF(4), 304),           Ctrl(kF(4), 304),          Key(kF(5), 301),
      Alt(kF(6), 920),         Ctrl(kF(6), 920),          Key(kF(8), 995),           Ctrl(kF(9), 503),
      Alt(kF(9), 504),         Key(kF(10), 997),          Key(kF(11), 906),          Key(kF(12), 907),
  };
}

AcceleratorTable ItemEditorCommands() {
  return {
      Shift(kVkDelete, 24320), Alt(kF(6), 920),         Key(kF(7), 24328),         Key(kF(10), 997),
      Key(kF(9), 996),         Alt(kF(9), 504),         Ctrl(kVkInsert, 24321),    Shift(kVkInsert, 24322),
      Key(kVkDelete, 24323),   Ctrl(kVkDelete, 24324),  Alt(kVkBack, 24325),       Alt(kLetter('X'), 304),
      Key(kF(12), 907),        Alt(kF(4), 304),         Key(kF(5), 61488),         Ctrl(kF(6), 920),
      Ctrl(kF(4), 304),        Ctrl(kF(1), 610),        Ctrl(kLetter('X'), 24320), Ctrl(kLetter('C'), 24321),
      Ctrl(kLetter('V'), 24322), Ctrl(kLetter('Z'), 24325), Char(11, 309),
  };
}

AcceleratorTable FileEditorCommands() {
  return {
      Key(kF(2), 24334),        Shift(kF(2), 24333),       Key(kF(3), 24330),        Alt(kLetter('X'), 24340),
      Ctrl(kF(4), 304),         Key(kF(5), 61488),         Ctrl(kF(6), 920),         Alt(kF(6), 920),
      Ctrl(kF(1), 610),         Key(kF(7), 24328),         Key(kF(9), 996),          Alt(kF(9), 504),
      Key(kF(10), 997),         Shift(kVkDelete, 24320),   Ctrl(kLetter('X'), 24320), Ctrl(kVkInsert, 24321),
      Ctrl(kLetter('C'), 24321), Shift(kVkInsert, 24322),  Ctrl(kLetter('V'), 24322), Key(kVkDelete, 24323),
      Alt(kVkBack, 24325),      Ctrl(kLetter('Z'), 24325), Char(11, 309),
  };
}

AcceleratorTable BoxEditorCommands() {
  return {
      Shift(kVkDelete, 24320), Ctrl(kLetter('X'), 24320), Ctrl(kVkInsert, 24321), Ctrl(kLetter('C'), 24321),
      Shift(kVkInsert, 24322), Ctrl(kLetter('V'), 24322), Key(kVkDelete, 24323),  Ctrl(kVkDelete, 24324),
      Alt(kVkBack, 24325),     Ctrl(kLetter('Z'), 24325), Key(kF(12), 907),       Char(11, 309),
  };
}

}  // namespace

AcceleratorTable WorkspaceAccelerators(std::string_view name) {
  if (name == "MEMCOMMANDS") return MemoryCommands();
  if (name == "EDITCOMMANDSD") return ItemEditorCommands();
  if (name == "EDITCOMMANDS") return FileEditorCommands();
  if (name == "BOXEDIT") return BoxEditorCommands();
  return {};
}

}  // namespace tav
