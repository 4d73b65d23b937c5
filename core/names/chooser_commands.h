#pragma once
// The commands of the chooser menu, which `setlogo` sets and `logo` answers (the picker
// option): the primitive codes in the order they were set, or the built-in list of 20
// while none is set. The menu (media/command_choosers) builds itself from the codes and
// builds itself again whenever the serial number has moved on.

#include <cstdint>
#include <vector>

#include "core/heap/value.h"

namespace tav {

// A list of primitive names: at most 30 kept, duplicates dropped; the empty list
// restores the built-in list. A name that is no primitive is error 3074 with the list as
// datum; the list is cleared first, so a list that fails leaves the built-in one.
void SetChooserCommands(Value list);
// The names, as a new list. Allocates.
Value ChooserCommandsList();

std::vector<uint16_t> ChooserCommandCodes();
uint32_t ChooserCommandsSerial();

}  // namespace tav
