#pragma once
// The handler of the data group: words, lists and logic, arithmetic and mathematics,
// the random generator, the system reporters, and the codes it passes on to the image
// operations and the sound subsystem (image_services.h, sound_services.h).
//
// Contract of every primitive here: it takes exactly its inputs from the operand stack
// (the last input on top), popping them, or, for `word`, `sound`, `play`, `playwave` and
// `image`, reading them in place and dropping them on the normal way out. It answers a
// value or null for none and reports failure only through the error state; after it
// returns with an error and no failing primitive named yet, the dispatcher names its
// code. Floating-point faults jump to the catch point with error 28.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

Value DispatchDataPrimitive(uint16_t code, int inputCount);
// Installs DispatchDataPrimitive for every code of the data group.
void InstallDataPrimitives();

}  // namespace tav
