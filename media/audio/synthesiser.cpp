/*
 * Finds a SoundFont, builds a FluidSynth synthesiser on it and feeds it MIDI messages. A path from
 * FindSoundFont goes to Make, which gives null when the font cannot be used. After that, Send
 * changes the state of the synthesiser and Mix draws its next samples, so a message is heard just
 * in the frames mixed after it.
 */
#include "media/audio/synthesiser.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>

namespace tav::audio {
namespace {

// Where the Debian packages of General MIDI SoundFonts install theirs, the alternative
// that names the preferred one first.
constexpr const char* kSoundFontPaths[] = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf3/MuseScore_General.sf3", "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

// FluidSynth's messages would go to the terminal; a SoundFont that fails says so by the
// null synthesiser.
void QuietLog(int, const char*, void*) {}

}  // namespace

std::string Synthesiser::FindSoundFont(const std::string& setting) {
  if (!setting.empty()) return setting;
  std::error_code ec;
  for (const char* path : kSoundFontPaths) {
    // The error_code form makes a path that cannot be examined count as absent instead of
    // throwing.
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return std::string();
}

bool Synthesiser::LooksLikeSoundFont(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec) && fluid_is_soundfont(path.c_str()) != 0;
}

std::unique_ptr<Synthesiser> Synthesiser::Make(const std::string& soundFont, int sampleRate) {
  if (!LooksLikeSoundFont(soundFont)) return nullptr;
  // FluidSynth's log functions are global to the process. They are set before the settings and the
  // synthesiser are made, so that messages from those steps are silenced too.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, QuietLog, nullptr);
  }
  // The object owns each part as soon as it is made, so the early returns below free what exists
  // through the destructor.
  std::unique_ptr<Synthesiser> s(new Synthesiser());
  s->settings_ = new_fluid_settings();
  if (s->settings_ == nullptr) return nullptr;
  fluid_settings_setnum(s->settings_, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(s->settings_, "synth.gain", 0.5);
  // MIDI file players follow the samples rendered, so they keep the stream's time.
  fluid_settings_setstr(s->settings_, "player.timing-source", "sample");
  // A MIDI file must not reset the instrument that music strings chose.
  fluid_settings_setint(s->settings_, "player.reset-synth", 0);
  s->synth_ = new_fluid_synth(s->settings_);
  if (s->synth_ == nullptr) return nullptr;
  // The last argument makes the channels take their presets anew, now from this font.
  if (fluid_synth_sfload(s->synth_, soundFont.c_str(), 1) == FLUID_FAILED) return nullptr;
  return s;
}

Synthesiser::~Synthesiser() {
  // The synthesiser goes first because it uses the settings.
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

// The high half of the status is the kind of message and the low half the channel: 0x93 is a
// note-on for channel 3. Kinds without a case, such as aftertouch, are ignored.
void Synthesiser::Send(uint8_t status, uint8_t data1, uint8_t data2) {
  int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth_, channel, data1); break;
    case 0x90:
      if (data2 == 0) {
        fluid_synth_noteoff(synth_, channel, data1);
      } else {
        fluid_synth_noteon(synth_, channel, data1, data2);
      }
      break;
    case 0xB0: fluid_synth_cc(synth_, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth_, channel, data1); break;
    // The bend is 14 bits in two 7-bit halves, low half first: data bytes 0 and 64 give 8192, the
    // centre.
    case 0xE0: fluid_synth_pitch_bend(synth_, channel, data1 | data2 << 7); break;
    default: break;
  }
}

void Synthesiser::AllNotesOff(int channel) { fluid_synth_all_notes_off(synth_, channel); }

void Synthesiser::Mix(float* left, float* right, int frames) {
  constexpr int kScratch = static_cast<int>(sizeof scratchLeft_ / sizeof scratchLeft_[0]);
  while (frames > 0) {
    int n = std::min(frames, kScratch);
    // FluidSynth overwrites the buffers it is given, so it renders into scratch buffers and the
    // result is added to the mix. With 512 frames of scratch, 1200 frames go in passes of 512, 512
    // and 176.
    fluid_synth_write_float(synth_, n, scratchLeft_, 0, 1, scratchRight_, 0, 1);
    for (int i = 0; i < n; ++i) {
      left[i] += scratchLeft_[i];
      right[i] += scratchRight_[i];
    }
    left += n;
    right += n;
    frames -= n;
  }
}

}  // namespace tav::audio
