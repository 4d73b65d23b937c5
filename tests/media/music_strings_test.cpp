// The music-string interpreter against a recorder that keeps every sound it is asked
// for, with the time each starts on a clock of its own that the sounds advance.

#include "media/music_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes/error_numbers.h"

namespace tav {
namespace {

// Every sound goes through Add, which stamps it with the clock and then moves the clock on by its
// duration. Program changes and waves last 0 ms, so whatever follows them carries the same time.
class Recorder : public MusicOutput {
 public:
  explicit Recorder(bool midi) : midi_(midi) {}
  // At -1 it answers false and leaves the count alone. Otherwise the first stopAfter_ calls answer
  // false and the later ones true: with 1, the second call is the stop.
  bool Poll() override { return stopAfter_ >= 0 && polls_++ >= stopAfter_; }
  bool MidiOpen() override { return midi_; }
  void ProgramChange(uint8_t program) override { Add("program " + std::to_string(program), 0); }
  void PlayMidiNote(uint8_t key, uint32_t ms) override {
    // A key above 127 is no MIDI note and is recorded as a rest. Rests come this way even when
    // MidiOpen answers false, as the case RestWithoutMidi expects.
    Add(key > 127 ? "rest" : "key " + std::to_string(key), ms);
  }
  void PlayTone(uint32_t hertz, uint32_t ms) override { Add("tone " + std::to_string(hertz), ms); }
  void PlayWave(const ByteString& name) override { Add("wave " + std::string(name.view()), 0); }

  std::vector<std::string> events;
  int stopAfter_ = -1;

 private:
  // "at T: what for D ms"
  void Add(const std::string& what, uint32_t ms) {
    events.push_back("at " + std::to_string(clock_) + ": " + what + (ms ? " for " + std::to_string(ms) : ""));
    clock_ += ms;
  }
  bool midi_;
  int polls_ = 0;
  uint32_t clock_ = 0;
};

struct Case {
  // Becomes part of the gtest name, so it has to be unique and made of letters and digits, without
  // spaces.
  const char* name;
  std::vector<const char*> strings;
  bool midi;
  std::vector<std::string> events;
  int failing = -1;  // the string that gives kErrorBadWord
};

// The parameterized tests register under Cases/MusicStrings, which leaves the plain suite name
// free for the TESTs at the end.
class MusicStrings : public ::testing::TestWithParam<Case> {};

TEST_P(MusicStrings, PlayAsTheyShould) {
  const Case& c = GetParam();
  MusicState music;  // as at the start: the first string resets it
  // At 128 notes go to the speaker even where MIDI is open, as the case with I128 shows; a lower
  // number would send them to MIDI.
  music.instrument = 128;
  Recorder out(c.midi);
  int failing = -1;
  for (size_t i = 0; i < c.strings.size(); ++i) {
    uint16_t code = PlayMusicString(music, ByteString::Ascii(c.strings[i]), out);
    if (code != 0) {
      EXPECT_EQ(code, kErrorBadWord);
      // The first failure ends the case, so this is the index of the refused string: O0 followed
      // by Ob gives 1, since O0 is accepted and the step below octave 0 is not.
      failing = static_cast<int>(i);
      break;
    }
  }
  EXPECT_EQ(failing, c.failing);
  EXPECT_EQ(out.events, c.events);
}

// A quarter lasts 60000 / tempo ms, rounded: 500 at tempo 120, 462 at 130, 429 at 140; a 32nd at
// 120 is 62.5, given as 63. MIDI keys are 36 + 12 * octave + semitone, so C of octave 3, the one
// in force at the start, is 72 and B of octave 6 is 119. In TempoDownAndBareSign the last note,
// 606 ms, is at tempo 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicStrings,
    ::testing::Values(
        Case{"FirstNoteIsOctaveThreeQuarter", {"C"}, false, {"at 0: tone 523 for 500"}},
        Case{"OctaveTwoAIs440", {"O2", "4A"}, false, {"at 0: tone 440 for 500"}},
        Case{"DottedEighth", {"O2", "8A."}, false, {"at 0: tone 440 for 375"}},
        Case{"LengthsOfTempo120", {"1C", "2C", "16C", "32C", "64C"}, false,
             {"at 0: tone 523 for 2000", "at 2000: tone 523 for 1000", "at 3000: tone 523 for 125",
              "at 3125: tone 523 for 63", "at 3188: tone 523 for 31"}},
        Case{"TempoChangeAfterEveryNote", {"T+10", "4C", "4C", "4C"}, false,
             {"at 0: tone 523 for 500", "at 500: tone 523 for 462", "at 962: tone 523 for 429"}},
        Case{"TempoDownAndBareSign", {"T-", "T100", "C", "T-0", "C", "C"}, false,
             {"at 0: tone 523 for 600", "at 600: tone 523 for 600", "at 1200: tone 523 for 606"}},
        Case{"NotAPowerOfTwo", {"3C"}, false, {}, 0},
        Case{"UnknownLetter", {"4X"}, false, {}, 0},
        Case{"OctaveTooHigh", {"O7"}, false, {}, 0},
        Case{"CharactersLeft", {"C#.x"}, false, {}, 0},
        Case{"EmptyString", {""}, false, {}, 0},
        Case{"TempoZero", {"T0"}, false, {}, 0},
        Case{"TempoPastSixteenBits", {"T65536"}, false, {}, 0},
        Case{"LengthWithoutNumber", {"L"}, false, {}, 0},
        Case{"DefaultLength", {"L8", "C", "2C", "0C"}, false,
             {"at 0: tone 523 for 250", "at 250: tone 523 for 1000", "at 1250: tone 523 for 250"}},
        Case{"SharpOfHInOctaveSixStays", {"O6", "H#"}, false, {"at 0: tone 7902 for 500"}},
        Case{"SharpOfBGoesUpAnOctave", {"O2", "B#"}, false, {"at 0: tone 523 for 500"}},
        Case{"FlatOfCInOctaveZeroStays", {"O0", "CB"}, false, {"at 0: tone 65 for 500"}},
        Case{"FlatOfCGoesDownAnOctave", {"Cb"}, false, {"at 0: tone 494 for 500"}},
        Case{"SharpHoldsForOneNote", {"O2", "F#", "F"}, false,
             {"at 0: tone 370 for 500", "at 500: tone 349 for 500"}},
        Case{"OctaveUpDownAndZero", {"O#", "C", "Ob", "Ob", "C", "O", "C"}, false,
             {"at 0: tone 1047 for 500", "at 500: tone 262 for 500", "at 1000: tone 65 for 500"}},
        Case{"OctaveBelowZero", {"O0", "Ob"}, false, {}, 1},
        Case{"ResetIgnoresTheRest", {"O5", "T60", "R anything", "C"}, false, {"at 0: tone 523 for 500"}},
        Case{"SIsNothing", {"S whatever", "C"}, false, {"at 0: tone 523 for 500"}},
        Case{"LowerCaseLetters", {"o2", "a"}, false, {"at 0: tone 440 for 500"}},
        Case{"RestWithoutMidi", {"8P"}, false, {"at 0: rest for 250"}},
        Case{"WavePlaysTheRest", {"Wbeep  "}, false, {"at 0: wave beep"}},
        Case{"InstrumentWithoutMidiIsIgnored", {"I5", "C", "Ixyz"}, false, {"at 0: tone 523 for 500"}},
        Case{"InstrumentSendsProgramAndNotesGoToMidi", {"I5", "C", "O2", "A", "I128", "C"}, true,
             {"at 0: program 5", "at 0: key 72 for 500", "at 500: key 69 for 500", "at 1000: tone 262 for 500"}},
        Case{"NoInstrumentNotesStayOnTheSpeaker", {"C"}, true, {"at 0: tone 523 for 500"}},
        Case{"InstrumentTooHigh", {"I129"}, true, {}, 0},
        Case{"MidiKeysOfTheOctaves", {"I0", "O0", "C", "O6", "B"}, true,
             {"at 0: program 0", "at 0: key 36 for 500", "at 500: key 119 for 500"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(MusicStrings, InstrumentIsKeptAcrossResetsWithoutAnotherProgramChange) {
  MusicState music;
  Recorder out(true);
  EXPECT_EQ(PlayMusicString(music, ByteString::Ascii("I5"), out), 0);
  // Neither this reset nor R may drop the instrument: C still goes out as key 72, and no second
  // program change is recorded.
  ResetMusicState(music);  // the reset of the whole system
  EXPECT_EQ(PlayMusicString(music, ByteString::Ascii("R"), out), 0);
  EXPECT_EQ(PlayMusicString(music, ByteString::Ascii("C"), out), 0);
  EXPECT_EQ(out.events, (std::vector<std::string>{"at 0: program 5", "at 0: key 72 for 500"}));
}

TEST(MusicStrings, AStopEndsTheStringBeforeItSounds) {
  MusicState music;
  Recorder out(false);
  // The poll for C answers false and the one for D true. A stop is no error, so D returns 0 as
  // well, but it leaves no event.
  out.stopAfter_ = 1;
  EXPECT_EQ(PlayMusicString(music, ByteString::Ascii("C"), out), 0);
  EXPECT_EQ(PlayMusicString(music, ByteString::Ascii("D"), out), 0);
  EXPECT_EQ(out.events, (std::vector<std::string>{"at 0: tone 523 for 500"}));
}

}  // namespace
}  // namespace tav
