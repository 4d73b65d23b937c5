#pragma once
// Sound files played through the program's one audio stream: wave files decoded by
// libsndfile and MIDI files played by the one General MIDI synthesiser (FluidSynth's
// MIDI file player). Everything that is heard goes through the same mixer as the tones
// and the notes of music strings, so a clip can sound while a tune plays.
//
// Every member runs in the interpreter's context. A clip does not play until `Play`;
// it plays from its position to its end, in the background: nothing here waits. When it
// reaches its end by itself, the callback given to `Play` runs once, in the interpreter's
// context: the audio thread only notes the end, and the program's message queue carries
// it, so the callback is dispatched by the pump like any other message (never from the
// audio thread, never under a Qt handler). `Pause`, `Stop`, `Seek`, a new `Play` and the
// clip's destruction never run the callback of the play they end or replace.
//
// Positions and lengths are milliseconds from the start of the clip, in 64 bits: a MIDI
// file's time line may run far past the 49 days that 32 bits of milliseconds hold.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "media/audio/clip_error.h"

namespace tav::audio {

class ClipVoice;

class AudioClip {
 public:
  // A wave file (RIFF PCM of any depth, rate and channel count, ADPCM and whatever else
  // libsndfile reads). Null with the reason in `error`.
  static std::unique_ptr<AudioClip> OpenWave(const std::string& hostPath, ClipError* error);
  // A standard MIDI file for the synthesiser. Null with the reason in `error`.
  static std::unique_ptr<AudioClip> OpenMidi(const std::string& hostPath, ClipError* error);

  ~AudioClip();  // stops the clip; its callback never runs
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Plays from the position to the end (from the start again once the end was reached);
  // `onEnd` (may be empty) runs when the end is reached.
  void Play(std::function<void()> onEnd = {});
  // Halts, keeping the position; `Play` goes on from there.
  void Pause();
  // Halts and goes back to the start.
  void Stop();
  // Moves the position (clamped to the length); a playing clip goes on from there.
  void Seek(int64_t ms);

  bool Playing() const;
  int64_t PositionMs() const;
  int64_t LengthMs() const;

 private:
  explicit AudioClip(uint32_t id) : id_(id) {}
  // What the clip's voice answers, under the mixer's lock; 0 once it is gone.
  int64_t AskVoice(int64_t (ClipVoice::*question)()) const;
  uint32_t id_;  // the mixer's number of the clip
};

}  // namespace tav::audio
