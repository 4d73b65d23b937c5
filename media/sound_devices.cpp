/*
 * Plays wave and MIDI files as media devices, with one class for both kinds that differs only in
 * how Open gets its clip. Calls go on to that clip, while two flags hold whether it plays or is
 * paused. A play ends through the clip's own callback or through a timer whose posted message
 * comes back to the device; both ways meet in EndPlay, which reports the end. Open must have
 * succeeded before the other calls, since they work on the clip it made.
 */
#include "media/sound_devices.h"

#include <QTimer>
#include <algorithm>
#include <climits>
#include <memory>

#include "media/audio/audio_clip.h"
#include "media/media_control.h"
#include "platform/message_queue.h"

namespace tav {
namespace {

int MediaErrorOf(audio::ClipError error) {
  switch (error) {
    case audio::ClipError::kNone: return kMediaOk;
    case audio::ClipError::kNoDevice: return kMediaDeviceNotInstalled;
    case audio::ClipError::kCannotOpen: return kMediaFileNotFound;
    case audio::ClipError::kNotSound: return kMediaInvalidFile;
    case audio::ClipError::kNoSynthesiser: return kMediaDeviceNotInstalled;
  }
  // Reached by a value outside the cases, so the caller still gets an error code.
  return kMediaHardware;
}

class ClipDevice : public MediaDevice, private platform::MessageTarget {
 public:
  explicit ClipDevice(bool midi) : midi_(midi) {
    stopAt_.setSingleShot(true);
    stopAt_.setTimerType(Qt::PreciseTimer);
    // A play with an end point halts there: the timer only posts, and the clip halts
    // in the interpreter's context.
    QObject::connect(&stopAt_, &QTimer::timeout, [this] { platform::PostMessage(this, kEndPointReached); });
  }
  // With the callback emptied, an EndPlay during destruction has nobody to report to.
  ~ClipDevice() override { PlayEnded = nullptr; }

  int Open(const std::string& hostPath, MediaWaiter&) override {
    audio::ClipError error = audio::ClipError::kNone;
    clip_ = midi_ ? audio::AudioClip::OpenMidi(hostPath, &error) : audio::AudioClip::OpenWave(hostPath, &error);
    // A null clip whose error was left at kNone counts as kNotSound; otherwise the failed open
    // would return kMediaOk.
    if (!clip_) return MediaErrorOf(error == audio::ClipError::kNone ? audio::ClipError::kNotSound : error);
    return kMediaOk;
  }
  int64_t Length() const override { return clip_->LengthMs(); }
  int64_t Position() const override { return clip_->PositionMs(); }
  MediaMode Mode() const override {
    if (playing_) return MediaMode::kPlaying;
    return paused_ ? MediaMode::kPaused : MediaMode::kStopped;
  }
  // A negative `from` plays on from the current position, and a negative `to` sets no end point.
  int Play(int64_t from, int64_t to) override {
    if (from >= 0) clip_->Seek(from);
    to_ = to;
    playing_ = true;
    paused_ = false;
    clip_->Play([this] { EndPlay(); });
    if (to_ >= 0) ArmEndPoint();
    return kMediaOk;
  }
  int Stop() override {
    Halt();
    paused_ = false;
    return kMediaOk;
  }
  int Pause() override {
    if (!playing_) return kMediaOk;
    Halt();
    paused_ = true;
    return kMediaOk;
  }
  // Passes the old to_ again, so the end point of the paused play still holds.
  int Resume() override { return paused_ ? Play(-1, to_) : kMediaOk; }
  int Seek(int64_t position) override {
    Stop();
    clip_->Seek(position);
    return kMediaOk;
  }

 private:
  static constexpr uint32_t kEndPointReached = 1;
  void HandleMessage(const platform::Message& message) override {
    // A message posted just before Stop or Pause can arrive after it; playing_ is false by then
    // and the message is dropped.
    if (message.code != kEndPointReached || !playing_) return;
    // An end point further away than one timer reaches is waited for in steps.
    if (endPointFar_) {
      ArmEndPoint();
      return;
    }
    clip_->Pause();
    EndPlay();
  }
  void ArmEndPoint() {
    // Measured from the clip's position, so time spent paused does not count: with to_ 5000 and
    // position 2000 the timer runs 3000 ms. An end point already passed gives 0.
    const int64_t left = std::max<int64_t>(0, to_ - Position());
    endPointFar_ = left > INT_MAX;
    stopAt_.start(static_cast<int>(std::min<int64_t>(left, INT_MAX)));
  }
  void Halt() {
    stopAt_.stop();
    playing_ = false;
    clip_->Pause();
  }
  // Unlike Halt, this reports the end. The flags are cleared first, so a handler that asks for
  // Mode sees the device stopped.
  void EndPlay() {
    stopAt_.stop();
    playing_ = false;
    paused_ = false;
    if (PlayEnded) PlayEnded(true);
  }

  bool midi_;
  std::unique_ptr<audio::AudioClip> clip_;
  QTimer stopAt_;
  int64_t to_ = -1;
  bool endPointFar_ = false;
  bool playing_ = false;
  bool paused_ = false;
};

std::unique_ptr<MediaDevice> MakeWaveDevice() { return std::make_unique<ClipDevice>(false); }
std::unique_ptr<MediaDevice> MakeSequencer() { return std::make_unique<ClipDevice>(true); }

}  // namespace

void InstallSoundDevices() {
  RegisterMediaDeviceType("waveaudio", MakeWaveDevice);
  RegisterMediaDeviceType("sequencer", MakeSequencer);
}

}  // namespace tav
