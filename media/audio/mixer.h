#pragma once
// The mixer: what the one audio stream plays, block by block. It knows nothing of
// threads or devices (the engine, audio_engine.h, drives it from its audio thread and
// hands the blocks to the output), so it renders into a plain buffer in tests.
//
// Time is counted in frames of the stream (kSampleRate a second) from the stream's
// start. Tones and MIDI messages are scheduled at frames and take effect at exactly that
// frame within the block that holds it; one scheduled in the past takes effect at the
// start of the next block. Tones are the speaker's sound, a square wave, one at a time;
// MIDI messages go to the synthesiser; clips (wave and MIDI files) play beside both.
//
// Invariant: tone segments are kept in order of their start and do not overlap (a new
// segment cuts the ones after its start).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/audio/synthesiser.h"

namespace tav::audio {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

// A clip that plays beside the tones: a wave file or a MIDI file.
class ClipVoice {
 public:
  virtual ~ClipVoice() = default;
  // Adds `frames` frames to the stereo float buffers; false once the clip has ended.
  virtual bool Mix(float* left, float* right, int frames) = 0;
  // MIDI file players are driven by the synthesiser's rendering instead.
  virtual bool DrivenBySynthesiser() const { return false; }
  virtual bool Ended() { return false; }
  virtual void Start() = 0;
  virtual void Halt() = 0;
  // Milliseconds from the clip's start; a seek is clamped to the clip.
  virtual void SeekMs(int64_t ms) = 0;
  virtual int64_t PositionMs() = 0;
  virtual int64_t LengthMs() = 0;
  virtual std::string Name() const = 0;
};

class Mixer {
 public:
  using Logger = std::function<void(int64_t frame, const std::string& event)>;

  Mixer();
  ~Mixer();

  // Where applied events are told (the logging output); empty for none.
  void SetLogger(Logger logger) { logger_ = std::move(logger); }
  // The synthesiser that MIDI messages and MIDI clips play through (not owned; null for
  // none, and the messages are only logged).
  void SetSynthesiser(Synthesiser* synthesiser) { synthesiser_ = synthesiser; }
  Synthesiser* synthesiser() const { return synthesiser_; }

  // A square wave of `hertz` from frame `start` to `end`.
  void ScheduleTone(uint32_t hertz, int64_t start, int64_t end);
  // Silences the tones from `frame` on.
  void CancelTones(int64_t frame);
  // A MIDI channel message (status, data bytes) at `frame`.
  void ScheduleMidi(int64_t frame, uint8_t status, uint8_t data1, uint8_t data2);
  // Forgets the note-ons not yet applied (the note-offs still come).
  void CancelNoteOns();

  // Clips by number; the mixer owns them. Starting a clip plays it from its position.
  uint32_t AddClip(std::unique_ptr<ClipVoice> clip);
  void RemoveClip(uint32_t id);
  ClipVoice* Clip(uint32_t id);
  void StartClip(uint32_t id);
  void HaltClip(uint32_t id);
  bool ClipPlaying(uint32_t id) const;
  // The clips that reached their end since the last call.
  std::vector<uint32_t> TakeEndedClips();

  // Renders `frames` interleaved stereo frames starting at frame `first` (the frame after
  // the last block rendered).
  void Render(int16_t* out, int frames, int64_t first);

  bool Idle() const;  // no tone, message or clip waiting
  bool EventsPending() const { return !tones_.empty() || !midi_.empty(); }

 private:
  struct ToneSegment {
    int64_t start;
    int64_t end;
    uint32_t hertz;
    bool told = false;  // to the logger, when it began to sound
  };
  struct MidiEvent {
    int64_t frame;
    uint8_t status, data1, data2;
  };
  void RenderSpan(float* left, float* right, int frames, int64_t first);
  void RenderTones(float* left, float* right, int frames, int64_t first);
  void ApplyMidi(const MidiEvent& e, int64_t frame);
  void Log(int64_t frame, const std::string& event) {
    if (logger_) logger_(frame, event);
  }

  Logger logger_;
  Synthesiser* synthesiser_ = nullptr;
  std::deque<ToneSegment> tones_;
  double tonePhase_ = 0;
  std::deque<MidiEvent> midi_;
  std::map<uint32_t, std::unique_ptr<ClipVoice>> clips_;
  std::map<uint32_t, bool> playing_;
  std::vector<uint32_t> ended_;
  uint32_t nextClip_ = 1;
  std::vector<float> left_, right_;
};

}  // namespace tav::audio
