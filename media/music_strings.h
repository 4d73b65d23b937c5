#pragma once
// Music strings: the little language of `play`. Each string is one command: an optional
// note length (1, 2, 4, 8, 16, 32 or 64, as in 8A for an eighth note), then a letter:
//   C D E F G A B H  a note (H is B), raised by "#" or lowered by "b", dotted by ".";
//   P                a rest; O the octave (O2, O#, Ob, O alone 0); T the tempo (T90,
//   T+10 and T-10 change it after every note); L the default length; I the instrument
//   (I0..I127 a General MIDI program, I128 the speaker); W a wave file; R a reset; S
//   nothing.
// The music state lives for the whole run; the first string after the start resets it.
//
// The player knows nothing of devices: it plays through a `MusicOutput`, which a test
// replaces with a recorder.

#include <array>
#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  // Lets messages through; true when an error is set afterwards (a stop request).
  virtual bool Poll() = 0;
  // Whether a MIDI synthesiser is there for this `play`.
  virtual bool MidiOpen() = 0;
  virtual void ProgramChange(uint8_t program) = 0;
  // A MIDI note held for `ms` (a key above 127: a rest timed like a note).
  virtual void PlayMidiNote(uint8_t key, uint32_t ms) = 0;
  // One tone of the speaker; sets error 261 when it cannot sound.
  virtual void PlayTone(uint32_t hertz, uint32_t ms) = 0;
  // A wave file played to its end; sets the errors of `playwave`.
  virtual void PlayWave(const ByteString& name) = 0;
};

struct MusicState {
  int octave = 3;                 // 0..6
  int tempo = 120;                // quarter notes a minute, 1..65535
  int defaultLength = 4;
  int tempoChange = 0;            // added to the tempo after every note or rest
  std::array<uint32_t, 7> lengths{};  // ms of a whole note down to a sixty-fourth
  int instrument = 128;           // 0..127 a MIDI program, 128 the speaker
  bool resetPending = true;       // the first string resets the state
};

// The state of the run.
MusicState& Music();
// Octave 3, length 4, no tempo change, tempo 120; the instrument is kept.
void ResetMusicState(MusicState& music);
void SetTempo(MusicState& music, int tempo);

// The frequency (Hz) of the speaker's note of semitone 1..12 in octave 0..6.
uint32_t NoteFrequency(int octave, int semitone);

// Plays one music string (its first 255 characters). Answers 2818 when the string is bad
// (nothing of it played), else 0; errors of the output (a stop, 261, a missing wave) are
// set by the output itself.
uint16_t PlayMusicString(MusicState& music, const ByteString& text, MusicOutput& output);

}  // namespace tav
