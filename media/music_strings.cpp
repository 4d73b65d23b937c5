#include "media/music_strings.h"

#include <algorithm>

#include "core/codes/error_numbers.h"

namespace tav {
namespace {

constexpr int kLengths[7] = {1, 2, 4, 8, 16, 32, 64};
constexpr uint32_t kFrequencies[7][12] = {
    {65, 69, 73, 78, 82, 87, 93, 98, 104, 110, 117, 123},
    {131, 139, 147, 156, 165, 175, 185, 196, 208, 220, 233, 247},
    {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494},
    {523, 554, 587, 622, 659, 698, 740, 784, 831, 880, 932, 988},
    {1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976},
    {2093, 2217, 2349, 2489, 2637, 2794, 2960, 3136, 3322, 3520, 3729, 3951},
    {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902},
};
constexpr int kMaxOctave = 6;
constexpr int kSpeaker = 128;
constexpr uint8_t kRestKey = 128;
// Digits past this only saturate: every bound the strings check is below it.
constexpr int kDigitsCap = 1000000;

int LengthIndex(int n) {
  for (int i = 0; i < 7; ++i) {
    if (kLengths[i] == n) return i;
  }
  return -1;
}

int Semitone(uint8_t letter) {
  switch (letter) {
    case 'C': return 1;
    case 'D': return 3;
    case 'E': return 5;
    case 'F': return 6;
    case 'G': return 8;
    case 'A': return 10;
    case 'B':
    case 'H': return 12;
    default: return 0;  // P, the rest
  }
}

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// A scan over the string with the blank after it, so that every scan ends.
class Scan {
 public:
  explicit Scan(const ByteString& text) : text_(text.substr(0, 255)) { text_.push_back(' '); }
  uint8_t Peek() const { return text_[at_]; }
  uint8_t Next() { return at_ + 1 < text_.size() ? text_[at_++] : text_[at_]; }
  bool Digit() const { return Peek() >= '0' && Peek() <= '9'; }
  // Decimal digits; false when there are none.
  bool Number(int& n) {
    if (!Digit()) return false;
    n = 0;
    while (Digit()) n = std::min(n * 10 + (Next() - '0'), kDigitsCap);
    return true;
  }
  bool Rest() const { return at_ + 1 < text_.size(); }  // characters before the blank
  ByteString Remainder() const {
    ByteString rest = text_.substr(at_);
    while (!rest.empty() && rest[rest.size() - 1] == ' ') rest = rest.substr(0, rest.size() - 1);
    return rest;
  }

 private:
  ByteString text_;
  size_t at_ = 0;
};

}  // namespace

MusicState& Music() {
  static MusicState music = [] {
    MusicState m;
    SetTempo(m, 120);
    return m;
  }();
  return music;
}

void SetTempo(MusicState& music, int tempo) {
  music.tempo = tempo;
  for (int i = 0; i < 7; ++i) {
    music.lengths[i] = static_cast<uint32_t>((tempo / 2 + 240000 / kLengths[i]) / tempo);
  }
}

void ResetMusicState(MusicState& music) {
  music.octave = 3;
  music.defaultLength = 4;
  music.tempoChange = 0;
  SetTempo(music, 120);
}

uint32_t NoteFrequency(int octave, int semitone) { return kFrequencies[octave][semitone - 1]; }

namespace {

// "O" and a number sets the octave, "O#" goes one up and "Ob" one down.
uint16_t SetOctave(MusicState& music, Scan& scan) {
  int n = 0;
  if (!scan.Number(n)) {
    if (scan.Peek() == '#') {
      scan.Next();
      n = music.octave + 1;
    } else if (Upper(scan.Peek()) == 'B') {
      scan.Next();
      if (music.octave == 0) return kErrorBadWord;
      n = music.octave - 1;
    }
  }
  if (n > kMaxOctave || scan.Rest()) return kErrorBadWord;
  music.octave = n;
  return 0;
}

// "T" and a number sets the tempo; with a sign, it is the change after every note.
uint16_t ChangeTempo(MusicState& music, Scan& scan) {
  uint8_t sign = scan.Peek();
  if (sign == '+' || sign == '-') scan.Next();
  int n = 0;
  scan.Number(n);
  if (scan.Rest()) return kErrorBadWord;
  if (sign == '+' || sign == '-') {
    if (n == 0) n = 1;
    music.tempoChange = sign == '+' ? n : -n;
    return 0;
  }
  // The tempo is a 16-bit count: a larger one would wrap, to 0 and a division by it.
  if (n < 1 || n > 65535) return kErrorBadWord;
  SetTempo(music, n);
  music.tempoChange = 0;
  return 0;
}

uint16_t SetDefaultLength(MusicState& music, Scan& scan) {
  int n = 0;
  scan.Number(n);
  if (scan.Rest() || LengthIndex(n) < 0) return kErrorBadWord;
  music.defaultLength = n;
  return 0;
}

// The MIDI instrument; kSpeaker plays the notes as tones.
uint16_t SetInstrument(MusicState& music, Scan& scan, MusicOutput& output) {
  if (!output.MidiOpen()) return 0;
  int n = 0;
  scan.Number(n);
  if (scan.Rest() || n > kSpeaker) return kErrorBadWord;
  music.instrument = n;
  if (n < kSpeaker) output.ProgramChange(static_cast<uint8_t>(n));
  return 0;
}

// A sharp or flat after the note's letter: B sharp is the next octave's C and C flat the
// last one's B, within the octaves there are; the rest has none.
void ReadAccidental(Scan& scan, int& semitone, int& octave) {
  if (scan.Peek() == '#') {
    scan.Next();
    if (semitone == 12) {
      if (octave < kMaxOctave) {
        semitone = 1;
        ++octave;
      }
    } else if (semitone != 0) {
      ++semitone;
    }
  } else if (Upper(scan.Peek()) == 'B') {
    scan.Next();
    if (semitone == 1) {
      if (octave > 0) {
        semitone = 12;
        --octave;
      }
    } else if (semitone != 0) {
      --semitone;
    }
  }
}

// A note or rest (the letter read, the length index checked): its accidental, a dot that
// makes it half as long again, then the sound and the tempo's change.
uint16_t PlayNote(MusicState& music, Scan& scan, MusicOutput& output, uint8_t letter, int lengthIndex) {
  int octave = music.octave;
  int semitone = Semitone(letter);
  ReadAccidental(scan, semitone, octave);
  bool dotted = scan.Peek() == '.';
  if (dotted) scan.Next();
  if (scan.Rest()) return kErrorBadWord;
  uint32_t duration = music.lengths[lengthIndex];
  if (dotted) duration += duration / 2;
  if (letter == 'P') {
    output.PlayMidiNote(kRestKey, duration);
  } else if (output.MidiOpen() && music.instrument != kSpeaker) {
    output.PlayMidiNote(static_cast<uint8_t>(12 * octave + semitone + 35), duration);
  } else {
    output.PlayTone(NoteFrequency(octave, semitone), duration);
  }
  if (music.tempoChange != 0 && music.tempo + music.tempoChange > 1) {
    // Kept within the 16-bit count, as ChangeTempo keeps it.
    SetTempo(music, std::min(music.tempo + music.tempoChange, 65535));
  }
  return 0;
}

}  // namespace

uint16_t PlayMusicString(MusicState& music, const ByteString& text, MusicOutput& output) {
  if (music.resetPending) {
    music.resetPending = false;
    ResetMusicState(music);
  }
  if (output.Poll()) return 0;
  Scan scan(text);
  int length = 0;
  scan.Number(length);
  if (length == 0) length = music.defaultLength;
  int lengthIndex = LengthIndex(length);
  if (lengthIndex < 0) return kErrorBadWord;
  uint8_t letter = Upper(scan.Next());
  switch (letter) {
    case 'R':
      ResetMusicState(music);
      return 0;
    case 'S': return 0;
    case 'O': return SetOctave(music, scan);
    case 'T': return ChangeTempo(music, scan);
    case 'L': return SetDefaultLength(music, scan);
    case 'W':
      output.PlayWave(scan.Remainder());
      return 0;
    case 'I': return SetInstrument(music, scan, output);
    case 'C': case 'D': case 'E': case 'F': case 'G': case 'A': case 'B': case 'H': case 'P':
      return PlayNote(music, scan, output, letter, lengthIndex);
    default: return kErrorBadWord;
  }
}

}  // namespace tav
