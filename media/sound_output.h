#pragma once
// The sound of the primitives: tones, MIDI notes and wave files through the audio stream
// (media/audio/audio_engine.h), with the waits that `sound`, `play` and `playwave` make.
//
// Every wait lets messages through and ends on a stop request (error 25), which also
// silences what it waited for. While a note, tone or rest is timed the sound-playing
// flag is set (the main window refuses to close). Notes that follow each other are
// scheduled end to end on the stream's own clock, so a long tune does not drift, however
// late the program wakes between them; the wait ends a little before the sound does, so
// that the next note is queued in time.

#include <cstdint>

#include "media/music_strings.h"
#include "platform/byte_string.h"

namespace tav {

class SoundOutput : public MusicOutput {
 public:
  bool Poll() override;
  bool MidiOpen() override;
  void ProgramChange(uint8_t program) override;
  void PlayMidiNote(uint8_t key, uint32_t ms) override;
  void PlayTone(uint32_t hertz, uint32_t ms) override;
  void PlayWave(const ByteString& name) override;
};

SoundOutput& TheSoundOutput();

// A `play` begins and ends: the synthesiser's notes are switched off at both.
void OpenMidiOut();
void CloseMidiOut();

// One wave file by its name as the user gave it (blanks trimmed, completed against the
// wave folder with ".wav"): played to its end, or started and left playing when
// `asynchronously`. An empty name stops the sound that plays (unless asynchronously,
// which does nothing). A missing file is error 4866 with the trimmed name; a file that
// is no wave, or no output device, error 261. Allocates on error.
void PlayWaveFile(const ByteString& name, bool asynchronously);

bool NoteIsTimed();

}  // namespace tav
