#include "core/services/sound_services.h"

#include "core/data/input_checks.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/services/console.h"

namespace tav {
namespace {

void DropInputs(int inputs) { DropOperands(inputs); }

// The wait itself is the console's: on the main window's timer while messages are let
// through, ending early on a stop request.
void ConsoleWait() {
  int32_t ms = PopIntegerInput(1, 65535);
  if (ErrorState.ErrorCode) return;
  WaitMilliseconds(static_cast<uint32_t>(ms));
}

bool NothingTimed() { return false; }
void NoMusic() {}

const SoundService kStandIn = {DropInputs, DropInputs, DropInputs, ConsoleWait, NothingTimed, NoMusic};
const SoundService* gService = &kStandIn;

}  // namespace

void InstallSoundService(const SoundService* service) { gService = service ? service : &kStandIn; }

void SoundPrimitive(int inputs) { gService->sound(inputs); }
void PlayPrimitive(int inputs) { gService->play(inputs); }
void PlayWavePrimitive(int inputs) { gService->playWave(inputs); }
void WaitPrimitive() { gService->wait(); }
bool SoundIsTimed() { return gService->soundIsTimed(); }
void ResetMusic() { gService->resetMusic(); }

}  // namespace tav
