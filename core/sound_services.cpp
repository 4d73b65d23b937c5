#include "core/sound_services.h"

#include <chrono>
#include <thread>

#include "core/error_state.h"
#include "core/input_checks.h"
#include "core/message_poll.h"
#include "core/stacks.h"

namespace tav {
namespace {

void DropInputs(int inputs) { DropOperands(inputs); }

// A wait without the main window's timer: short sleeps, and the poll between them lets
// messages through and turns a stop request into its error.
void PlainWait() {
  int32_t ms = PopIntegerInput(1, 65535);
  if (ErrorCode) return;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!PollKeyboard()) {
    auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(10)));
  }
}

const SoundService kStandIn = {DropInputs, DropInputs, DropInputs, PlainWait};
const SoundService* gService = &kStandIn;

}  // namespace

void InstallSoundService(const SoundService* service) { gService = service ? service : &kStandIn; }

void SoundPrimitive(int inputs) { gService->sound(inputs); }
void PlayPrimitive(int inputs) { gService->play(inputs); }
void PlayWavePrimitive(int inputs) { gService->playWave(inputs); }
void WaitPrimitive() { gService->wait(); }

}  // namespace tav
