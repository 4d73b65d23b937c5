// The audio stream's timing, on the null output (TAVRINO_AUDIO=null unless set): how
// long a note played by a music string takes to reach the output (target: under 20 ms),
// and how far the notes of a long tune drift from their schedule (target: under 5 ms).
// The tune's length is TAV_TUNE_SECONDS (20 unless set; 600 for ten minutes).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/audio/audio_engine.h"
#include "media/music_strings.h"
#include "media/sound_output.h"

namespace tav {
namespace {

using Clock = std::chrono::steady_clock;
using audio::AudioEngine;
using audio::kSampleRate;

struct Applied {
  int64_t frame;
  Clock::time_point when;
  std::string event;
};

// The events the audio thread applies, with the time it applied them: the block that
// holds them goes to the output right after.
class EventRecord {
 public:
  ~EventRecord() {
    if (engine_ != nullptr) engine_->Locked()->SetLogger({});
  }
  void Attach(AudioEngine* engine) {
    engine_ = engine;
    engine->Locked()->SetLogger([this](int64_t frame, const std::string& e) {
      std::lock_guard<std::mutex> guard(mutex_);
      // The block goes out when its first frame is due: the frame's own time is later
      // by its place in the block.
      auto offset = std::chrono::microseconds((frame % audio::kBlockFrames) * 1000000 / kSampleRate);
      events_.push_back(Applied{frame, Clock::now() + offset, e});
    });
  }
  std::vector<Applied> Take() {
    std::lock_guard<std::mutex> guard(mutex_);
    return std::exchange(events_, {});
  }

 private:
  AudioEngine* engine_ = nullptr;
  std::mutex mutex_;
  std::vector<Applied> events_;
};

AudioEngine* Engine() {
  setenv("TAVRINO_AUDIO", "null", 0);
  static int argc = 1;
  static char name[] = "sound_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
  return AudioEngine::Open();
}

void PlayToFirstSample(benchmark::State& state) {
  AudioEngine* engine = Engine();
  if (engine == nullptr) {
    state.SkipWithError("no audio output");
    return;
  }
  EventRecord record;
  record.Attach(engine);
  double worst = 0;
  for (auto _ : state) {
    record.Take();
    Clock::time_point start = Clock::now();
    PlayMusicString(Music(), ByteString::Ascii("64C"), TheSoundOutput());
    std::vector<Applied> applied = record.Take();
    if (applied.empty()) {
      state.SkipWithError("the note never reached the output");
      return;
    }
    double ms = std::chrono::duration<double, std::milli>(applied.front().when - start).count();
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000);
    // A pause, so that the next note starts afresh rather than after this one.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(PlayToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// A tune of sixteenth notes at tempo 240 (63 ms each), on the speaker (0) or the
// synthesiser (1).
void LongTuneDrift(benchmark::State& state) {
  AudioEngine* engine = Engine();
  if (engine == nullptr) {
    state.SkipWithError("no audio output");
    return;
  }
  const bool midi = state.range(0) == 1;
  if (midi && !AudioEngine::SoundFontAvailable()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  const char* seconds = std::getenv("TAV_TUNE_SECONDS");
  const int notes = (seconds != nullptr ? std::atoi(seconds) : 20) * 1000 / 63;
  EventRecord record;
  record.Attach(engine);
  const char* scale[] = {"16C", "16D", "16E", "16F", "16G", "16A", "16B", "16H"};
  for (auto _ : state) {
    OpenMidiOut();
    PlayMusicString(Music(), ByteString::Ascii("T240"), TheSoundOutput());
    if (midi) PlayMusicString(Music(), ByteString::Ascii("I0"), TheSoundOutput());
    record.Take();
    for (int i = 0; i < notes; ++i) PlayMusicString(Music(), ByteString::Ascii(scale[i % 8]), TheSoundOutput());
    PlayMusicString(Music(), ByteString::Ascii("I128"), TheSoundOutput());
    CloseMidiOut();
  }
  // Note starts: tones, or note-ons.
  std::vector<Applied> starts;
  for (const Applied& a : record.Take()) {
    if (a.event.rfind(midi ? "midi 90" : "tone", 0) == 0) starts.push_back(a);
  }
  if (std::getenv("TAV_TUNE_DUMP") != nullptr) {
    for (const Applied& a : starts) std::fprintf(stderr, "%lld %s\n", static_cast<long long>(a.frame), a.event.c_str());
  }
  if (starts.size() < 2) {
    state.SkipWithError("the tune was not heard");
    return;
  }
  // Each note is due a sixteenth after the one before: on the synthesiser exactly, on the
  // speaker in whole driver ticks of 2.52 ms.
  const double sixteenth = Music().lengths[4];
  const double noteMs = midi ? sixteenth : std::round(sixteenth / 2.52) * 2.52;
  double scheduleDrift = 0, clockDrift = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    double atMs = static_cast<double>(starts[i].frame - starts[0].frame) * 1000 / kSampleRate;
    scheduleDrift = std::max(scheduleDrift, std::abs(atMs - static_cast<double>(i) * noteMs));
    double wallMs = std::chrono::duration<double, std::milli>(starts[i].when - starts[0].when).count();
    clockDrift = std::max(clockDrift, std::abs(wallMs - atMs));
  }
  state.counters["notes"] = static_cast<double>(starts.size());
  state.counters["schedule_drift_ms"] = scheduleDrift;
  state.counters["clock_drift_ms"] = clockDrift;
}
BENCHMARK(LongTuneDrift)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tav
