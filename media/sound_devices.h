#pragma once
// The devices "waveaudio" (.wav) and "sequencer" (.mid, .midi, .rmi) of the media
// control interpreter (media/media_control.h): wave and MIDI files played through the
// program's one audio stream (media/audio/audio_clip.h), the same that `sound`, `play`
// and `playwave` sound through. Without an audio output or, for MIDI, without a
// SoundFont, `open` answers that the device is not there.

namespace tav {

// Registers both device types.
void InstallSoundDevices();

}  // namespace tav
