#pragma once
// The General MIDI synthesiser: FluidSynth with a SoundFont, rendered into our own
// stream (no audio driver of FluidSynth's), so its notes and MIDI file players keep the
// stream's sample clock. One is made for the whole run, when a note first needs it.

#include <cstdint>
#include <memory>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace tav::audio {

class Synthesiser {
 public:
  // The SoundFont to load: the one the setting names when it is not empty (even when it
  // does not exist: the user chose it), else the first General MIDI SoundFont found where
  // Debian's packages put them. Empty when there is none.
  static std::string FindSoundFont(const std::string& setting);
  // A plain file with a SoundFont's header; nothing else of it is read.
  static bool LooksLikeSoundFont(const std::string& path);
  // Null when the SoundFont does not load.
  static std::unique_ptr<Synthesiser> Make(const std::string& soundFont, int sampleRate);
  ~Synthesiser();
  Synthesiser(const Synthesiser&) = delete;
  Synthesiser& operator=(const Synthesiser&) = delete;

  // A MIDI channel message.
  void Send(uint8_t status, uint8_t data1, uint8_t data2);
  void AllNotesOff(int channel = -1);  // -1: every channel
  // Adds `frames` frames of its sound to the buffers.
  void Mix(float* left, float* right, int frames);

  _fluid_synth_t* synth() const { return synth_; }

 private:
  Synthesiser() = default;
  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  float scratchLeft_[512];
  float scratchRight_[512];
};

}  // namespace tav::audio
