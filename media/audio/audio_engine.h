#pragma once
// The one audio stream of the program: an audio thread renders the mixer (mixer.h) in
// blocks of kBlockFrames and hands each to the output (audio_output.h), which sets the
// pace. The stream is opened when a sound first needs it and stays open for the run; the
// synthesiser is made when a note first needs it, so the program starts without waiting
// for a SoundFont.
//
// Threads: the interpreter schedules through `Locked()`, which holds the mixer's lock;
// the audio thread holds the same lock while it renders one block, and nothing else.
// Clip ends are taken from the mixer by a timer message of the engine's own, so the
// callbacks run in the interpreter's context from the program's message queue.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "media/audio/audio_output.h"
#include "media/audio/mixer.h"
#include "media/audio/synthesiser.h"
#include "platform/message_queue.h"

namespace tav::audio {

inline constexpr int kBlockFrames = 256;  // 5.8 ms

class AudioEngine : private platform::MessageTarget {
 public:
  // The engine with its stream open; null when no output can be opened (tried again at
  // the next call).
  static AudioEngine* Open();
  // The engine when its stream is open, else null; opens nothing.
  static AudioEngine* IfOpen();
  // Ends the stream (a file output is finished). At the program's end.
  static void Shutdown();
  // The SoundFont the user's setting names (empty: the usual places). Before the
  // synthesiser is made.
  static void SetSoundFontSetting(const std::string& path);
  // Whether a SoundFont can be had for the synthesiser: a file check, nothing loaded.
  static bool SoundFontAvailable();

  // The first frame the audio thread has not rendered yet: the earliest frame at which
  // something scheduled now can still be heard in time.
  int64_t Now() const { return rendered_.load(std::memory_order_acquire); }

  // The mixer, locked for the caller's time.
  class Lock {
   public:
    explicit Lock(AudioEngine& engine) : guard_(engine.mutex_), mixer_(engine.mixer_) {}
    Mixer* operator->() { return &mixer_; }
    Mixer& operator*() { return mixer_; }

   private:
    std::lock_guard<std::mutex> guard_;
    Mixer& mixer_;
  };
  Lock Locked() { return Lock(*this); }

  // The synthesiser, made at the first call; null without a SoundFont that loads.
  Synthesiser* TheSynthesiser();

  // Runs `callback` in the interpreter's context once the clip has ended by itself.
  void WhenClipEnds(uint32_t clip, std::function<void()> callback);
  void ForgetClipEnd(uint32_t clip);

 private:
  explicit AudioEngine(std::unique_ptr<AudioOutput> output);
  ~AudioEngine() override;
  void Run();
  void HandleMessage(const platform::Message& message) override;
  void LogEvent(int64_t frame, const std::string& event);

  std::unique_ptr<AudioOutput> output_;
  std::mutex mutex_;
  // Before the mixer: the mixer's MIDI clips still speak to it when they go.
  std::unique_ptr<Synthesiser> synthesiser_;
  Mixer mixer_;
  std::atomic<int64_t> rendered_{0};
  std::atomic<bool> quit_{false};
  bool synthesiserTried_ = false;
  std::map<uint32_t, std::function<void()>> clipEnds_;
  std::thread thread_;
};

}  // namespace tav::audio
