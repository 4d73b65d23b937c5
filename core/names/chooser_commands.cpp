#include "core/names/chooser_commands.h"

#include <algorithm>
#include <array>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/primitive_name_records.h"
#include "core/names/workspace_names.h"

namespace tav {
namespace {

constexpr size_t kChooserCommandLimit = 30;

// The chooser's commands until a program gives its own.
constexpr std::array<uint16_t, 20> kBuiltInChooserCommands = {
    kCodeForward, kCodeBack, kCodeLeft, kCodeRight, kCodeLoadScreen, kCodeSetPenColour,
    kCodeSetPattern, kCodeSetPenWidth, kCodeSetShape, kCodeSetBackground, kCodeSetHeading,
    kCodeSetFillColour, kCodeSetFillPattern, kCodeMakeTurtle, kCodeSetTc, kCodeLoadImage,
    kCodePutImage, kCodePlayWave, kCodeSetTtext, kCodeSetMouseCursor};

std::vector<uint16_t> gChooserCommands;  // empty: the built-in list
uint32_t gChooserCommandsSerial = 0;     // moves on at every setting

}  // namespace

void SetChooserCommands(Value list) {
  // Cleared first: a list that fails leaves the built-in one in force.
  gChooserCommands.clear();
  ++gChooserCommandsSerial;
  if (CheckList(list) || IsEmptyList(list)) return;
  std::vector<uint16_t> codes;
  Root whole(list);
  for (Value c = list; c && codes.size() < kChooserCommandLimit; c = ListNext(c)) {
    Value item = ListFirst(c);
    if (CheckNameWord(item)) {
      SetErrorDatum(whole.get());
      return;
    }
    Value record = FindNameOfValue(item);
    uint16_t code = record ? GetU16(record, name_record::kCode) : 0;
    if (code == 0) {
      SetError(kErrorBadListItem, whole.get());
      return;
    }
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  gChooserCommands = std::move(codes);
}

Value ChooserCommandsList() {
  const std::vector<uint16_t> codes = ChooserCommandCodes();
  int n = 0;
  // Each name goes in front of the ones before it: the list comes out last code first.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    Value word = PrimitiveNameWord(*it, 1);
    if (IsEmptyList(word)) continue;
    PushOperand(word);
    ++n;
  }
  return MakeList(n);
}

std::vector<uint16_t> ChooserCommandCodes() {
  if (gChooserCommands.empty()) return std::vector<uint16_t>(kBuiltInChooserCommands.begin(), kBuiltInChooserCommands.end());
  return gChooserCommands;
}

uint32_t ChooserCommandsSerial() { return gChooserCommandsSerial; }

}  // namespace tav
