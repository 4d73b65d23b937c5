#pragma once
// Where the stream's blocks go: the desktop's sound server (PulseAudio, or PipeWire
// through its PulseAudio service) through its simple API, or, chosen by the environment
// variable TAVRINO_AUDIO, one of the outputs for machines without sound:
//   TAVRINO_AUDIO=null       the blocks are dropped at the pace of real time, and every
//                            tone, MIDI message and clip start and stop is written to
//                            standard error with its time in the stream;
//   TAVRINO_AUDIO=file:PATH  the blocks are written at that pace into a 16-bit 44.1 kHz
//                            stereo WAV file at PATH (its header kept right as it grows,
//                            so the file is whole even when the program is killed), and
//                            the events are written as with null.
// Every output takes interleaved 16-bit stereo frames at 44.1 kHz.

#include <cstdint>
#include <memory>
#include <string>

namespace tav::audio {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Blocks until the frames are taken: the pace of the stream.
  virtual void Write(const int16_t* frames, int count) = 0;
  // Whether events are written to standard error.
  virtual bool LogsEvents() const { return false; }
};

// The output TAVRINO_AUDIO names (the sound server when unset); null when it cannot be
// opened (no sound server or device, a file that cannot be made).
std::unique_ptr<AudioOutput> OpenAudioOutput(std::string* failure);

}  // namespace tav::audio
