// The audio stream's mixer rendered into buffers: tones at their frames and pitch, MIDI
// notes through the synthesiser, wave files decoded, MIDI files timed; malformed files
// refused.

#include "media/audio/mixer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "media/audio/file_voices.h"
#include "media/audio/midi_tempo_map.h"
#include "media/audio/synthesiser.h"

namespace tav::audio {
namespace {

// Runs the mixer without a sound device by rendering into memory and measuring the samples. Render
// fills an interleaved buffer block by block, the last one shorter if need be, and tells the mixer
// each block's first frame, so a scheduled frame is also the frame's place in the result.
// SignChanges, Rms and FirstSound then give pitch, loudness and start. A further Render counts
// from frame 0 again, while a clip goes on from its own position. The AudioFiles tests first write
// their input to a temporary folder; the tempo map tests build MIDI files in strings.
std::vector<int16_t> Render(Mixer& mixer, int frames, int block = 256) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * kChannels);
  for (int at = 0; at < frames; at += block) {
    mixer.Render(out.data() + static_cast<size_t>(at) * kChannels, std::min(block, frames - at), at);
  }
  return out;
}

// Sign changes of the left channel over [from, to).
int SignChanges(const std::vector<int16_t>& s, int from, int to) {
  int n = 0, last = 0;
  for (int i = from; i < to; ++i) {
    int v = s[static_cast<size_t>(i) * kChannels];
    // Zeros are skipped and last keeps its value, so a crossing that touches 0, such as 5, 0, -5,
    // counts once.
    if (v == 0) continue;
    if (last != 0 && (v > 0) != (last > 0)) ++n;
    last = v;
  }
  return n;
}

// Left channel only, with full scale as 1. All-zero samples sum to exactly 0, which lets the tests
// compare silence with 0.0; an empty range gives 0 as well.
double Rms(const std::vector<int16_t>& s, int from, int to) {
  double sum = 0;
  for (int i = from; i < to; ++i) sum += std::pow(s[static_cast<size_t>(i) * kChannels] / 32768.0, 2);
  return to > from ? std::sqrt(sum / (to - from)) : 0;
}

// Looks at every channel and divides the sample's index by kChannels to get the frame; -1 means
// silence throughout.
int FirstSound(const std::vector<int16_t>& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != 0) return static_cast<int>(i / kChannels);
  }
  return -1;
}

TEST(AudioMixer, ToneSoundsExactlyItsFramesAtItsPitch) {
  struct Row {
    uint32_t hertz;
    int start, end;
  };
  for (Row r : {Row{440, 1000, 1000 + kSampleRate}, Row{523, 0, kSampleRate / 2}, Row{37, 300, 300 + kSampleRate}}) {
    Mixer mixer;
    mixer.ScheduleTone(r.hertz, r.start, r.end);
    std::vector<int16_t> s = Render(mixer, r.end + 2000);
    EXPECT_EQ(FirstSound(s), r.start) << r.hertz;
    int changes = SignChanges(s, r.start, r.end);
    double seconds = static_cast<double>(r.end - r.start) / kSampleRate;
    // A wave changes sign twice a cycle: 523 Hz over half a second gives about 523 changes, and
    // 523 / (2 x 0.5) = 523.
    EXPECT_NEAR(changes / (2 * seconds), r.hertz, 2.5) << r.hertz;
    // Equal counts mean that the tone has no zero sample between its first frame and its last and
    // leaves nothing in the 2000 frames after.
    int sounding = 0;
    for (int i = 0; i < r.end + 2000; ++i) sounding += s[static_cast<size_t>(i) * kChannels] != 0;
    EXPECT_EQ(sounding, r.end - r.start) << r.hertz;
  }
}

TEST(AudioMixer, ToneScheduledAfterAnotherCutsIt) {
  Mixer mixer;
  mixer.ScheduleTone(440, 0, 10000);
  mixer.ScheduleTone(880, 5000, 6000);
  // Cuts the second tone 500 frames before its end. The silence checked from here runs past frame
  // 10000, where the first tone would have ended, so that one must not come back either.
  mixer.CancelTones(5500);
  std::vector<int16_t> s = Render(mixer, 12000);
  EXPECT_NE(s[4999 * kChannels], 0);
  EXPECT_NE(s[5499 * kChannels], 0);
  EXPECT_EQ(Rms(s, 5500, 12000), 0.0);
}

TEST(AudioMixer, MidiNoteSoundsFromItsFrameThroughTheSynthesiser) {
  std::unique_ptr<Synthesiser> synth = Synthesiser::Make(Synthesiser::FindSoundFont(""), kSampleRate);
  if (!synth) GTEST_SKIP() << "no General MIDI SoundFont installed";
  Mixer mixer;
  mixer.SetSynthesiser(synth.get());
  std::vector<std::string> log;
  mixer.SetLogger([&](int64_t frame, const std::string& e) { log.push_back(std::to_string(frame) + " " + e); });
  // Two events on one frame must keep the order they were scheduled in: the program change comes
  // before the note it is for.
  mixer.ScheduleMidi(1000, 0xC0, 0, 0);
  mixer.ScheduleMidi(1000, 0x90, 72, 127);
  mixer.ScheduleMidi(1000 + kSampleRate / 2, 0x80, 72, 127);
  std::vector<int16_t> s = Render(mixer, kSampleRate * 2);
  // The status byte is logged in hex and the data in decimal; 23050 is 1000 + 44100 / 2, so this
  // text depends on kSampleRate.
  EXPECT_EQ(log, (std::vector<std::string>{"1000 midi C0 0 0", "1000 midi 90 72 127", "23050 midi 80 72 127"}));
  EXPECT_EQ(Rms(s, 0, 1000), 0.0);
  EXPECT_GT(Rms(s, 1000, 1000 + kSampleRate / 2), 0.01);
  EXPECT_LT(Rms(s, kSampleRate * 3 / 2, kSampleRate * 2), 0.002);  // released
}

TEST(AudioMixer, SoundFontSettingIsTakenAsItIs) {
  // A given path comes back unchecked even though no such file exists; it is Make that refuses it,
  // with a null pointer.
  EXPECT_EQ(Synthesiser::FindSoundFont("/no/such.sf2"), "/no/such.sf2");
  EXPECT_EQ(Synthesiser::Make("/no/such.sf2", kSampleRate), nullptr);
  EXPECT_EQ(Synthesiser::Make("", kSampleRate), nullptr);
}

// Gives each test a folder named by the process id, so runs side by side don't share files, and
// removes it with its contents afterwards.
class AudioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("tavaudio-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const char* name) { return (folder_ / name).string(); }
  // A sine of `hertz` for `frames` frames at `rate`, in the given format.
  std::string MakeWave(const char* name, int rate, int channels, int format, int frames, double hertz) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    std::string path = Path(name);
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i) * channels + c] = 0.5f * std::sin(2 * M_PI * hertz * i / rate);
    }
    // sf_writef_float counts frames, not single samples; data holds frames x channels values.
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return path;
  }
  // Takes a std::string so that zero bytes survive; a caller with such bytes in a literal has to
  // give its length.
  void Write(const char* name, const std::string& bytes) {
    FILE* f = std::fopen(Path(name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::filesystem::path folder_;
};

TEST_F(AudioFiles, WavesOfEveryKindPlayAtTheirOwnSpeed) {
  struct Row {
    const char* name;
    int rate, channels, format;
  };
  for (Row r : {Row{"u8.wav", 22050, 1, SF_FORMAT_PCM_U8}, Row{"s16.wav", 44100, 2, SF_FORMAT_PCM_16},
                Row{"ima.wav", 11025, 1, SF_FORMAT_IMA_ADPCM}, Row{"ms.wav", 8000, 2, SF_FORMAT_MS_ADPCM},
                Row{"fast.wav", 96000, 2, SF_FORMAT_PCM_24}, Row{"float.wav", 192000, 1, SF_FORMAT_FLOAT}}) {
    MakeWave(r.name, r.rate, r.channels, r.format, r.rate / 4, 500);  // a quarter second
    // Starts as a failure, so the test also shows that success sets kNone.
    ClipError error = ClipError::kCannotOpen;
    std::unique_ptr<ClipVoice> voice = OpenWaveVoice(Path(r.name), &error);
    ASSERT_TRUE(voice) << r.name;
    EXPECT_EQ(error, ClipError::kNone);
    // ADPCM fills its last block.
    uint32_t length = voice->LengthMs();
    // A quarter second at 11025 Hz is 2756 whole frames, or 249.98 ms, hence 249 and not 250.
    EXPECT_GE(length, 249u) << r.name;
    EXPECT_LE(length, 280u) << r.name;
    Mixer mixer;
    uint32_t id = mixer.AddClip(std::move(voice));
    mixer.StartClip(id);
    std::vector<int16_t> s = Render(mixer, kSampleRate / 2);
    EXPECT_NEAR(SignChanges(s, 0, kSampleRate / 4) / 0.5, 500, 12) << r.name;
    // Allows 7 ms past the stated length before demanding silence: a length of 250 gives 257 x
    // 44100 / 1000, frame 11333.
    EXPECT_EQ(Rms(s, static_cast<int>(length + 7) * kSampleRate / 1000, kSampleRate / 2), 0.0) << r.name;
    EXPECT_EQ(mixer.TakeEndedClips(), std::vector<uint32_t>{id}) << r.name;
    EXPECT_FALSE(mixer.ClipPlaying(id));
  }
}

TEST_F(AudioFiles, WaveSeeksPausesAndStartsAgainAfterItsEnd) {
  MakeWave("a.wav", 44100, 1, SF_FORMAT_PCM_16, 44100, 440);
  ClipError error;
  std::unique_ptr<ClipVoice> voice = OpenWaveVoice(Path("a.wav"), &error);
  ASSERT_TRUE(voice);
  Mixer mixer;
  uint32_t id = mixer.AddClip(std::move(voice));
  mixer.Clip(id)->SeekMs(900);
  mixer.StartClip(id);
  // 2048 frames are 46 ms, so 900 becomes 946; the next 100 ms then run past the end at 1000 and
  // stop the clip.
  Render(mixer, 2048);
  EXPECT_NEAR(mixer.Clip(id)->PositionMs(), 946, 2);
  Render(mixer, kSampleRate / 10);
  EXPECT_FALSE(mixer.ClipPlaying(id));
  mixer.StartClip(id);  // from the start again
  EXPECT_EQ(mixer.Clip(id)->PositionMs(), 0u);
  EXPECT_TRUE(mixer.ClipPlaying(id));
  mixer.HaltClip(id);
  EXPECT_EQ(Rms(Render(mixer, 1024), 0, 1024), 0.0);
}

TEST_F(AudioFiles, FilesThatAreNoSoundAreRefused) {
  ClipError error = ClipError::kNone;
  EXPECT_FALSE(OpenWaveVoice(Path("missing.wav"), &error));
  EXPECT_EQ(error, ClipError::kCannotOpen);
  EXPECT_FALSE(OpenWaveVoice(folder_.string(), &error));
  EXPECT_EQ(error, ClipError::kCannotOpen);
  Write("text.wav", "no wave at all");
  EXPECT_FALSE(OpenWaveVoice(Path("text.wav"), &error));
  EXPECT_EQ(error, ClipError::kNotSound);
  // The length 22 is needed because the literal holds zeros. The format chunk promises 16 bytes,
  // but the file ends after two of them.
  Write("cut.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00", 22));
  EXPECT_FALSE(OpenWaveVoice(Path("cut.wav"), &error));
  EXPECT_EQ(error, ClipError::kNotSound);
}

// The low bytes of v, highest first, as MIDI files store numbers: Be(500000, 3) is 07 A1 20.
std::string Be(uint32_t v, int bytes) {
  std::string s;
  for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>(v >> (8 * i)));
  return s;
}

// One track: tempo 120, a note of one quarter, tempo 60 from there, a note of one
// quarter, the end; 96 ticks a quarter.
std::string TwoTempoMidi() {
  // Each event starts with its delta time, 0x60 being 96 ticks. The last note ends by running
  // status: key 3E at velocity 0, which counts as a note off, with no status byte before it.
  std::string track = std::string("\x00\xFF\x51\x03", 4) + Be(500000, 3) + std::string("\x00\x90\x3C\x40", 4) +
                      std::string("\x60\x80\x3C\x40", 4) + std::string("\x00\xFF\x51\x03", 4) + Be(1000000, 3) +
                      std::string("\x00\x90\x3E\x40", 4) + std::string("\x60\x3E\x00", 3) +  // running status
                      std::string("\x00\xFF\x2F\x00", 4);
  return "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2) + "MTrk" + Be(static_cast<uint32_t>(track.size()), 4) + track;
}

TEST(MidiTempoMap, TicksBecomeMillisecondsThroughTheTempoChanges) {
  std::string file = TwoTempoMidi();
  std::optional<MidiTempoMap> map = MidiTempoMap::Read(std::vector<uint8_t>(file.begin(), file.end()));
  ASSERT_TRUE(map);
  EXPECT_EQ(map->TotalTicks(), 192);
  // 96 ticks at tempo 120 take 500 ms and the next 96 at 60 take 1000. The other way, 1000 ms lies
  // 500 ms into the slower part, which is 48 ticks: 96 + 48 = 144. A time past the end gives the
  // last tick.
  EXPECT_EQ(map->MsAt(96), 500u);
  EXPECT_EQ(map->MsAt(192), 1500u);
  EXPECT_EQ(map->TickAt(1000), 144);
  EXPECT_EQ(map->TickAt(60000), 192);
}

TEST(MidiTempoMap, ATimeLinePast32BitsOfMillisecondsDoesNotWrap) {
  // One tick a quarter at the slowest tempo (16.777215 s a quarter), and one event after
  // the longest delta time: 268435455 ticks, about 143 years.
  const std::string track = std::string("\x00\xFF\x51\x03\xFF\xFF\xFF", 7) + std::string("\xFF\xFF\xFF\x7F\x90\x3C\x40", 7) +
                            std::string("\x00\xFF\x2F\x00", 4);
  const std::string file = "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(1, 2) + "MTrk" +
                           Be(static_cast<uint32_t>(track.size()), 4) + track;
  std::optional<MidiTempoMap> map = MidiTempoMap::Read(std::vector<uint8_t>(file.begin(), file.end()));
  ASSERT_TRUE(map);
  // Four delta bytes carry 7 bits each, so FF FF FF 7F is 2^28 - 1 ticks. At the slowest tempo
  // they last 4503599342157825 microseconds, which MsAt rounds up to a whole millisecond; 32 bits
  // end at 4294967295.
  ASSERT_EQ(map->TotalTicks(), 268435455);
  // 268435455 x 16777215 microseconds.
  EXPECT_EQ(map->MsAt(map->TotalTicks()), int64_t{4503599342158});
  EXPECT_EQ(map->TickAt(int64_t{4503599342158}), 268435455);
  // TickAt drops the fraction: 2^40 ms come to 65536003.9 ticks, so 65536003 is expected.
  EXPECT_EQ(map->TickAt(int64_t{1} << 40), (int64_t{1} << 40) * 1000 / 16777215);
}

TEST(MidiTempoMap, MalformedFilesGiveNone) {
  std::string good = TwoTempoMidi();
  // Among these, the cut to 20 bytes ends inside the track's length field, and the next one leaves
  // the track 3 bytes short of its stated length. Others give a quarter 0 ticks, state a track
  // length near the top of 32 bits, or hold a delta time whose five bytes all announce another,
  // where MIDI allows four bytes.
  std::vector<std::string> bad = {"", "MThd", "RIFF0000WAVE", good.substr(0, 20), good.substr(0, good.size() - 3),
                                  "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(0, 2),
                                  "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2) + "MTrk" + Be(0xFFFFFFF0, 4),
                                  "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2) + "MTrk" + Be(3, 4) + "\x00\x40\x40",
                                  "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2) + "MTrk" + Be(5, 4) + "\xFF\xFF\xFF\xFF\xFF"};
  for (const std::string& b : bad) EXPECT_FALSE(MidiTempoMap::Read(std::vector<uint8_t>(b.begin(), b.end()))) << b.size();
  // Every cut of a good file is read or refused, never past its end.
  for (size_t n = 0; n < good.size(); ++n) MidiTempoMap::Read(std::vector<uint8_t>(good.begin(), good.begin() + n));
}

TEST_F(AudioFiles, MidiFilePlaysThroughTheSynthesiserToItsEnd) {
  std::unique_ptr<Synthesiser> synth = Synthesiser::Make(Synthesiser::FindSoundFont(""), kSampleRate);
  if (!synth) GTEST_SKIP() << "no General MIDI SoundFont installed";
  Write("two.mid", TwoTempoMidi());
  ClipError error;
  EXPECT_FALSE(OpenMidiVoice(Path("two.mid"), nullptr, &error));
  EXPECT_EQ(error, ClipError::kNoSynthesiser);
  std::unique_ptr<ClipVoice> voice = OpenMidiVoice(Path("two.mid"), synth.get(), &error);
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->LengthMs(), 1500u);
  Mixer mixer;
  mixer.SetSynthesiser(synth.get());
  uint32_t id = mixer.AddClip(std::move(voice));
  mixer.StartClip(id);
  // The first second covers the 500 ms note and half of the slower one; the next runs past the end
  // at 1500 ms, so the clip is reported as ended.
  std::vector<int16_t> s = Render(mixer, kSampleRate);
  EXPECT_GT(Rms(s, 0, kSampleRate / 2), 0.005);
  EXPECT_NEAR(mixer.Clip(id)->PositionMs(), 1000, 30);
  Render(mixer, kSampleRate);
  EXPECT_EQ(mixer.TakeEndedClips(), std::vector<uint32_t>{id});
}

}  // namespace
}  // namespace tav::audio
