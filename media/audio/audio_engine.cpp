#include "media/audio/audio_engine.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/timers.h"
#include "platform/window_messages.h"

namespace tav::audio {
namespace {

// How often the ends of clips that wait for a callback are looked for.
constexpr int kClipEndTimer = 1;
constexpr int kClipEndIntervalMs = 20;

AudioEngine* gEngine = nullptr;
std::string& SoundFontSetting() {
  static std::string setting;
  return setting;
}

}  // namespace

AudioEngine* AudioEngine::Open() {
  if (gEngine != nullptr) return gEngine;
  std::string failure;
  std::unique_ptr<AudioOutput> output = OpenAudioOutput(&failure);
  if (!output) return nullptr;
  // Never destroyed but by Shutdown: at the process's exit the thread only ends.
  gEngine = new AudioEngine(std::move(output));
  return gEngine;
}

AudioEngine* AudioEngine::IfOpen() { return gEngine; }

void AudioEngine::Shutdown() {
  delete gEngine;
  gEngine = nullptr;
}

void AudioEngine::SetSoundFontSetting(const std::string& path) { SoundFontSetting() = path; }

bool AudioEngine::SoundFontAvailable() {
  if (gEngine != nullptr && gEngine->synthesiserTried_) return gEngine->synthesiser_ != nullptr;
  return Synthesiser::LooksLikeSoundFont(Synthesiser::FindSoundFont(SoundFontSetting()));
}

AudioEngine::AudioEngine(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {
  if (output_->LogsEvents()) mixer_.SetLogger([this](int64_t frame, const std::string& e) { LogEvent(frame, e); });
  thread_ = std::thread([this] { Run(); });
}

AudioEngine::~AudioEngine() {
  // What was scheduled is still heard (the last note's end, its note-off), for a short
  // while at most; the clips stop.
  constexpr int kDrainBlocks = kSampleRate / 4 / kBlockFrames;
  int64_t until = Now() + kDrainBlocks * kBlockFrames;
  while (Now() < until) {
    {
      Lock mixer = Locked();
      if (!mixer->EventsPending()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int64_t tail = Now() + 2 * kBlockFrames;
  while (Now() < tail) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  quit_ = true;
  thread_.join();
  platform::KillTimer(this, kClipEndTimer);
  output_.reset();
}

void AudioEngine::Run() {
  std::vector<int16_t> block(kBlockFrames * kChannels);
  while (!quit_) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      mixer_.Render(block.data(), kBlockFrames, rendered_.load(std::memory_order_relaxed));
      // Inside the lock: a sound scheduled under it at `Now()` is never in a block
      // already rendered.
      rendered_.fetch_add(kBlockFrames, std::memory_order_release);
    }
    output_->Write(block.data(), kBlockFrames);
  }
}

void AudioEngine::LogEvent(int64_t frame, const std::string& event) {
  // Clip starts and stops happen between blocks: at the frame about to be rendered.
  if (frame < 0) frame = rendered_.load(std::memory_order_relaxed);
  std::fprintf(stderr, "audio: %9.1f ms %s\n", static_cast<double>(frame) * 1000.0 / kSampleRate, event.c_str());
}

Synthesiser* AudioEngine::TheSynthesiser() {
  if (!synthesiserTried_) {
    synthesiserTried_ = true;
    synthesiser_ = Synthesiser::Make(Synthesiser::FindSoundFont(SoundFontSetting()), kSampleRate);
    if (synthesiser_) Locked()->SetSynthesiser(synthesiser_.get());
  }
  return synthesiser_.get();
}

void AudioEngine::WhenClipEnds(uint32_t clip, std::function<void()> callback) {
  clipEnds_[clip] = std::move(callback);
  if (!platform::TimerRunning(this, kClipEndTimer)) platform::SetTimer(this, kClipEndTimer, kClipEndIntervalMs);
}

void AudioEngine::ForgetClipEnd(uint32_t clip) { clipEnds_.erase(clip); }

void AudioEngine::HandleMessage(const platform::Message& message) {
  if (message.code != platform::kWmTimer || message.wParam != kClipEndTimer) return;
  std::vector<uint32_t> ended = Locked()->TakeEndedClips();
  for (uint32_t clip : ended) {
    auto it = clipEnds_.find(clip);
    if (it == clipEnds_.end()) continue;
    std::function<void()> callback = std::move(it->second);
    clipEnds_.erase(it);
    if (callback) callback();
  }
  if (clipEnds_.empty()) platform::KillTimer(this, kClipEndTimer);
}

}  // namespace tav::audio
