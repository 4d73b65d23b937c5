#pragma once
// What the data primitives need of the sound subsystem: the handlers of `sound`, `play`,
// `playwave` and `wait`. The sound subsystem installs its service; until then a stand-in
// acts as the program does with the option "sound" off: nothing is played and the
// inputs are dropped. `wait` still checks its input and waits through the console
// (core/services/console.h), which lets messages through and ends early on a stop request.
//
// Contract of every handler: `sound`, `play` and `playwave` read their inputs in place
// (the first input deepest) and drop them only on their normal way out; `wait` pops its
// one input. None outputs a value; failures set the error state.
//
// Besides the primitives the service answers whether a sound is being timed (the main
// window refuses to close meanwhile) and resets the music state (the reset of the whole
// system); the stand-in has nothing to time and no music state.

namespace tav {

struct SoundService {
  void (*sound)(int inputs);
  void (*play)(int inputs);
  void (*playWave)(int inputs);
  void (*wait)();
  bool (*soundIsTimed)();
  void (*resetMusic)();
};

// Null puts the stand-in back.
void InstallSoundService(const SoundService* service);

void SoundPrimitive(int inputs);
void PlayPrimitive(int inputs);
void PlayWavePrimitive(int inputs);
void WaitPrimitive();
bool SoundIsTimed();
void ResetMusic();

}  // namespace tav
