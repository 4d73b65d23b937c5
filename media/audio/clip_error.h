#pragma once
// Why a sound file could not be opened for playing: the answer of the clips and of the
// voices the mixer plays them through.

#include <cstdint>

namespace tav::audio {

enum class ClipError : uint8_t {
  kNone,
  kNoDevice,         // no audio output can be opened (no sound server, no device)
  kCannotOpen,       // the file is missing or cannot be read
  kNotSound,         // the file is no wave file (or no MIDI file) that can be decoded
  kNoSynthesiser,    // a MIDI file, but no SoundFont for the synthesiser was found
};

}  // namespace tav::audio
