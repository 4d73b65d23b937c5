#include "media/sound_output.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

#include "core/codes/error_numbers.h"
#include "core/data/text_utils.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/services/message_poll.h"
#include "media/audio/audio_clip.h"
#include "media/audio/audio_engine.h"
#include "platform/message_queue.h"
#include "platform/pump.h"
#include "platform/timers.h"

namespace tav {
namespace {

using audio::AudioEngine;
using audio::kSampleRate;
using Clock = std::chrono::steady_clock;

// The wait ends this many frames (70 ms) before the sound it waits for, so that the next
// note is scheduled before the stream reaches its start, even when the program wakes late
// on a loaded machine (there 23 ms was seen to be too little: a note cut short by as much
// as it was late).
constexpr int64_t kWakeEarlyFrames = 12 * audio::kBlockFrames;
// A driver tick of the speaker's tones: durations are whole ticks, as the speaker plays.
constexpr double kToneTickMs = 2.52;
constexpr uint32_t kLowestTone = 37;
constexpr uint8_t kNoteVelocity = 127;

bool gTimed = false;
bool gMidiOpen = false;  // between OpenMidiOut and CloseMidiOut, when a synthesiser can be had
// Where the last scheduled tone, note or rest ends, in frames of the stream with their
// fraction (so that a long tune of notes that are no whole number of frames keeps its
// time): the next starts there when the stream has not passed it.
// Before the first sound and after a stop: the next sound starts when it is played.
constexpr double kFresh = -1e18;
double gCursor = kFresh;
std::unique_ptr<audio::AudioClip> gWave;  // the wave file that plays, started by playwave

struct TimedFlag {
  TimedFlag() { gTimed = true; }
  ~TimedFlag() { gTimed = false; }
};

class Waiter : public platform::MessageTarget {
 public:
  void HandleMessage(const platform::Message&) override {}
};
// Never destroyed: the timers it leaves behind go with the program.
Waiter& TheWaiter() {
  static Waiter* waiter = new Waiter;
  return *waiter;
}

// Lets messages through until `done`, an error or a stop request; `msLeft` says how long
// it will be. False when it ended early.
bool WaitFor(const std::function<bool()>& done, const std::function<int64_t()>& msLeft) {
  constexpr int kTimer = 1;
  bool finished = true;
  while (!done()) {
    if (TakeStopRequest() || ErrorState.ErrorCode != 0) {
      finished = false;
      break;
    }
    int64_t ms = msLeft();
    platform::SetTimer(&TheWaiter(), kTimer, static_cast<int>(std::clamp<int64_t>(ms, 1, 1000)));
    platform::pump(platform::PumpWait::kWait);
  }
  platform::KillTimer(&TheWaiter(), kTimer);
  return finished;
}

int64_t MsUntil(AudioEngine* engine, int64_t frame) { return (frame - engine->Now()) * 1000 / kSampleRate; }

// Waits until the stream is about to reach `end`; false when a stop ended it.
bool WaitForFrame(AudioEngine* engine, int64_t end) {
  int64_t wake = end - kWakeEarlyFrames;
  return WaitFor([&] { return engine->Now() >= wake; }, [&] { return MsUntil(engine, wake); });
}

// A rest with no stream: the time alone.
void WaitMs(uint32_t ms) {
  Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  WaitFor([&] { return Clock::now() >= end; },
          [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count(); });
}

// A tune whose next note is late by a little (the program woke late on a busy machine)
// keeps its schedule: the late note is shortened by as much, the ones after it are on
// time. A note later than that, or than half its own length (the program did something
// else between two plays), starts when it is played.
constexpr double kCatchUpFrames = kSampleRate * 30 / 1000.0;

// Where a sound of `frames` scheduled now starts: after the last one when it still
// sounds or has only just ended, else at once. The caller holds the mixer's lock.
double StartFrame(AudioEngine* engine, double frames) {
  auto now = static_cast<double>(engine->Now());
  double late = now - gCursor;
  return late <= 0 || (late < kCatchUpFrames && late < frames / 2) ? gCursor : now;
}

double FramesOf(double ms) { return ms * kSampleRate / 1000.0; }
int64_t Whole(double frame) { return std::llround(frame); }

}  // namespace

SoundOutput& TheSoundOutput() {
  static SoundOutput output;
  return output;
}

bool NoteIsTimed() { return gTimed; }

bool SoundOutput::Poll() { return PollKeyboard(); }

bool SoundOutput::MidiOpen() { return gMidiOpen; }

void SoundOutput::ProgramChange(uint8_t program) {
  AudioEngine* engine = AudioEngine::Open();
  if (engine == nullptr || engine->TheSynthesiser() == nullptr) return;
  AudioEngine::Lock mixer = engine->Locked();
  mixer->ScheduleMidi(Whole(StartFrame(engine, 0)), 0xC0, program, 0);
}

void SoundOutput::PlayMidiNote(uint8_t key, uint32_t ms) {
  TimedFlag timed;
  AudioEngine* engine = AudioEngine::Open();
  if (engine == nullptr) {
    WaitMs(ms);
    return;
  }
  bool note = key <= 127 && engine->TheSynthesiser() != nullptr;
  int64_t end;
  {
    AudioEngine::Lock mixer = engine->Locked();
    double start = StartFrame(engine, FramesOf(ms));
    gCursor = start + FramesOf(ms);
    end = Whole(gCursor);
    if (note) {
      mixer->ScheduleMidi(Whole(start), 0x90, key, kNoteVelocity);
      mixer->ScheduleMidi(end, 0x80, key, kNoteVelocity);
    }
  }
  if (WaitForFrame(engine, end)) return;
  // Stopped: the note ends now (the note-offs of the notes before it still come), and the
  // next starts afresh.
  AudioEngine::Lock mixer = engine->Locked();
  mixer->CancelNoteOns();
  gCursor = kFresh;
  if (note) mixer->ScheduleMidi(engine->Now(), 0x80, key, kNoteVelocity);
}

void SoundOutput::PlayTone(uint32_t hertz, uint32_t ms) {
  AudioEngine* engine = AudioEngine::Open();
  if (engine == nullptr) {
    SetErrorCode(kErrorCannotCopyImageOrPlay);
    return;
  }
  TimedFlag timed;
  hertz = std::max(hertz, kLowestTone);
  double ticks = std::round(ms / kToneTickMs);
  int64_t end;
  {
    AudioEngine::Lock mixer = engine->Locked();
    double start = StartFrame(engine, FramesOf(ticks * kToneTickMs));
    gCursor = start + FramesOf(ticks * kToneTickMs);
    end = Whole(gCursor);
    mixer->ScheduleTone(hertz, Whole(start), end);
  }
  if (WaitForFrame(engine, end)) return;
  AudioEngine::Lock mixer = engine->Locked();
  gCursor = kFresh;
  mixer->CancelTones(engine->Now());
}

void SoundOutput::PlayWave(const ByteString& name) { PlayWaveFile(name, false); }

namespace {

// The notes of music strings are on channel 0; a MIDI file that plays keeps its own.
void SilenceMusicChannel() {
  AudioEngine* engine = AudioEngine::IfOpen();
  if (engine == nullptr) return;
  if (audio::Synthesiser* s = engine->Locked()->synthesiser()) s->AllNotesOff(0);
}

}  // namespace

void OpenMidiOut() {
  gMidiOpen = AudioEngine::SoundFontAvailable() && AudioEngine::Open() != nullptr;
  SilenceMusicChannel();
}

void CloseMidiOut() {
  SilenceMusicChannel();
  gMidiOpen = false;
}

void PlayWaveFile(const ByteString& given, bool asynchronously) {
  ByteString name = TrimText(given);
  if (name.empty()) {
    if (!asynchronously) gWave.reset();
    return;
  }
  ByteString path = name;
  CompletePath(path, Folders.WaveFolder, ".wav");
  if (!FileExists(path)) {
    SetError(kErrorNoSuchFile, MakeWord(name));
    return;
  }
  // A new sound takes the place of the one that plays.
  gWave.reset();
  audio::ClipError error = audio::ClipError::kNone;
  std::unique_ptr<audio::AudioClip> clip = audio::AudioClip::OpenWave(HostFileName(path), &error);
  if (!clip) {
    SetErrorCode(error == audio::ClipError::kCannotOpen ? kErrorNoSuchFile : kErrorCannotCopyImageOrPlay);
    if (error == audio::ClipError::kCannotOpen) SetErrorDatum(MakeWord(name));
    return;
  }
  clip->Play();
  if (asynchronously) {
    gWave = std::move(clip);
    return;
  }
  TimedFlag timed;
  audio::AudioClip* playing = clip.get();
  WaitFor([&] { return !playing->Playing(); },
          [&] { return static_cast<int64_t>(playing->LengthMs()) - playing->PositionMs(); });
}

}  // namespace tav
