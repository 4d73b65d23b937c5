#pragma once
// The sound primitives `sound`, `play` and `playwave` (and `wait`, the console's timed
// wait), installed into the interpreter's sound service (core/services/sound_services.h).
// They read their inputs in place and drop them at the end; with the option "sound" off
// they only drop them.

namespace tav {

// Installs the service; the SoundFont setting is read (nothing is opened or loaded until
// a sound needs it), and the stream is finished when the program ends.
void InstallSound();

}  // namespace tav
