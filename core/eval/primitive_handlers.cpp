#include "core/eval/primitive_handlers.h"

#include "core/heap/stacks.h"

#include "core/heap/internal_error.h"
#include "core/services/text_output.h"

namespace tav {
namespace {

constexpr int kInlineCalledError = 25;

struct CodeRange {
  uint16_t first;
  uint16_t last;
  PrimitiveGroup group;
};

using enum PrimitiveGroup;

constexpr CodeRange kGroupRanges[] = {
    {3, 29, Workspace},
    {30, 62, File}, {64, 68, File}, {313, 314, File}, {319, 323, File},
    {63, 63, Video}, {315, 316, Video},
    {69, 89, TextIo}, {91, 91, TextIo}, {297, 297, TextIo},
    {90, 90, Turtle}, {151, 254, Turtle}, {325, 327, Turtle},
    {92, 150, Data}, {274, 285, Data}, {304, 308, Data}, {318, 318, Data},
    {302, 303, Library},
    {0, 2, Inline}, {255, 273, Inline}, {286, 296, Inline}, {298, 301, Inline},
    {309, 312, Inline}, {317, 317, Inline}, {324, 324, Inline}, {328, 328, Inline},
};

constexpr std::array<PrimitiveGroup, kHandlerTableSize> MakeGroups() {
  std::array<PrimitiveGroup, kHandlerTableSize> groups{};
  for (const CodeRange& range : kGroupRanges) {
    for (unsigned code = range.first; code <= range.last; ++code) groups[code] = range.group;
  }
  return groups;
}

constexpr bool EveryCodeInOneGroup() {
  std::array<int, kHandlerTableSize> seen{};
  for (const CodeRange& range : kGroupRanges) {
    if (range.first > range.last || range.last >= kHandlerTableSize) return false;
    for (unsigned code = range.first; code <= range.last; ++code) ++seen[code];
  }
  for (int count : seen) {
    if (count != 1) return false;
  }
  return true;
}
static_assert(EveryCodeInOneGroup());

constexpr std::array<PrimitiveGroup, kHandlerTableSize> kGroups = MakeGroups();

constexpr std::array<PrimitiveHandler, kHandlerTableSize> MakeStartTable() {
  std::array<PrimitiveHandler, kHandlerTableSize> table{};
  for (size_t code = 0; code < kHandlerTableSize; ++code) {
    table[code] = kGroups[code] == Inline ? &TrapInlinePrimitive : &UnknownPrimitive;
  }
  return table;
}

std::array<PrimitiveHandler, kHandlerTableSize> Handlers = MakeStartTable();

}  // namespace

const std::array<PrimitiveHandler, kHandlerTableSize>& PrimitiveHandlerTable = Handlers;

PrimitiveGroup GroupOfCode(uint16_t code) {
  return code < kHandlerTableSize ? kGroups[code] : Library;
}

void InstallGroupDispatcher(PrimitiveGroup group, PrimitiveHandler dispatcher) {
  static constexpr std::array<PrimitiveHandler, kHandlerTableSize> kStart = MakeStartTable();
  for (size_t code = 0; code < kHandlerTableSize; ++code) {
    if (kGroups[code] == group) Handlers[code] = dispatcher ? dispatcher : kStart[code];
  }
}

void WriteUnknownPrimitiveLine() {
  WriteAscii("??????");
  WriteNewLine();
}

Value UnknownPrimitive(uint16_t, int inputCount) {
  // The inputs are taken like any handler's, so the operand stack stays in step.
  DropOperands(inputCount);
  WriteUnknownPrimitiveLine();
  return Value();
}

Value TrapInlinePrimitive(uint16_t, int) { InternalError(kInlineCalledError); }

}  // namespace tav
