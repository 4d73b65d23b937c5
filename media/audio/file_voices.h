#pragma once
// The clips the mixer plays beside the tones: a wave file streamed through libsndfile
// (any depth, rate and channel count it decodes, brought to the stream's rate by linear
// interpolation), and a MIDI file played by FluidSynth's player on the synthesiser.

#include <memory>
#include <string>

#include "media/audio/clip_error.h"
#include "media/audio/mixer.h"

namespace tav::audio {

// Null with the reason in `error`.
std::unique_ptr<ClipVoice> OpenWaveVoice(const std::string& hostPath, ClipError* error);
std::unique_ptr<ClipVoice> OpenMidiVoice(const std::string& hostPath, Synthesiser* synthesiser, ClipError* error);

}  // namespace tav::audio
