/*
 * Opens sound files as clips for the mixer. A wave voice decodes chunks into a buffer and adds
 * interpolated samples to the mixer's channels, while a MIDI voice gives its bytes to a FluidSynth
 * player and adds nothing itself. Both keep their place when halted, one in source frames and the
 * other in ticks, and turn it into milliseconds only when asked. The open functions check the file
 * first, so a voice is only made from one that could be read.
 */
#include "media/audio/file_voices.h"

#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "media/audio/midi_tempo_map.h"

namespace tav::audio {
namespace {

std::string BaseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

class WaveVoice : public ClipVoice {
 public:
  // Takes over the open file and closes it in the destructor. The step is how many source frames
  // pass for one output frame: 0.5 for a 22050 Hz file at 44.1 kHz.
  WaveVoice(SNDFILE* file, const SF_INFO& info, std::string name)
      : file_(file), info_(info), name_(std::move(name)), step_(static_cast<double>(info.samplerate) / kSampleRate) {}
  ~WaveVoice() override { sf_close(file_); }

  bool Mix(float* left, float* right, int frames) override {
    for (int i = 0; i < frames; ++i) {
      auto index = static_cast<int64_t>(position_);
      if (!Cover(index)) {
        // Parked at the end, so that the position equals the length and the next Start rewinds.
        // Frames mixed earlier in this block stay in the output.
        position_ = static_cast<double>(info_.frames);
        return false;
      }
      // The result is ignored on purpose: the last frame has no successor, and Sample then uses
      // that frame alone. The call keeps frame `index` in the buffer, since Cover retains the one
      // before the frame it is asked for.
      Cover(index + 1);
      double frac = position_ - static_cast<double>(index);
      left[i] += Sample(index, 0, frac);
      // A mono file sounds on both sides; of more than two channels only the first two are heard.
      right[i] += Sample(index, info_.channels > 1 ? 1 : 0, frac);
      position_ += step_;
    }
    return true;
  }
  void Start() override {
    // A halted clip goes on from where it was; only one that stands at its end starts over.
    if (static_cast<int64_t>(position_) >= info_.frames) SeekFrame(0);
  }
  void Halt() override {}
  void SeekMs(int64_t ms) override {
    const double frame = static_cast<double>(std::max<int64_t>(ms, 0)) * info_.samplerate / 1000;
    // Compared as floating point before the cast, because converting a value too large for the
    // integer is undefined.
    SeekFrame(frame >= static_cast<double>(info_.frames) ? info_.frames : static_cast<int64_t>(frame));
  }
  int64_t PositionMs() override { return MsOfFrames(position_); }
  int64_t LengthMs() override { return MsOfFrames(static_cast<long double>(info_.frames)); }
  std::string Name() const override { return name_; }

 private:
  // A header may claim any count of frames: the milliseconds stop at the largest count.
  int64_t MsOfFrames(long double frames) const {
    const long double ms = frames * 1000 / info_.samplerate;
    return ms >= static_cast<long double>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(ms);
  }
  int64_t Buffered() const { return static_cast<int64_t>(buffer_.size()) / info_.channels; }

  // Makes the buffer hold source frame `index` (and those before it up to the position);
  // false when the file has no such frame.
  bool Cover(int64_t index) {
    // Only the upper end is checked: playing moves forward only, and SeekFrame empties the buffer,
    // so a wanted frame is never before its start.
    if (index < bufferStart_ + Buffered()) return true;
    if (index >= info_.frames) return false;
    // Keep the frame before the wanted one for the interpolation; read a chunk after it.
    // A source faster than the stream may step past the buffer: the frames between are
    // skipped in the file.
    int64_t keepFrom = std::max<int64_t>(bufferStart_, index - 1);
    int64_t bufferEnd = bufferStart_ + Buffered();
    if (keepFrom >= bufferEnd) {
      // The file's read position is at the buffer's end, so a seek is needed only when frames are
      // skipped, not when reading simply continues.
      if (keepFrom > bufferEnd && sf_seek(file_, keepFrom, SEEK_SET) < 0) return false;
      buffer_.clear();
    } else {
      // With frames 0 to 4095 held and 4096 wanted, frames 0 to 4094 go, 4095 stays, and the next
      // chunk is read behind it.
      buffer_.erase(buffer_.begin(), buffer_.begin() + (keepFrom - bufferStart_) * info_.channels);
    }
    bufferStart_ = keepFrom;
    constexpr sf_count_t kChunk = 4096;
    size_t old = buffer_.size();
    buffer_.resize(old + static_cast<size_t>(kChunk * info_.channels));
    sf_count_t got = sf_readf_float(file_, buffer_.data() + old, kChunk);
    // Cut back to what was really read; an error counts as nothing.
    buffer_.resize(old + static_cast<size_t>(std::max<sf_count_t>(got, 0) * info_.channels));
    if (got <= 0) info_.frames = bufferStart_ + Buffered();  // the file ended early
    return index < bufferStart_ + Buffered();
  }
  float At(int64_t index, int channel) const {
    return buffer_[static_cast<size_t>((index - bufferStart_) * info_.channels + channel)];
  }
  float Sample(int64_t index, int channel, double frac) {
    float a = At(index, channel);
    if (frac == 0 || index + 1 >= bufferStart_ + Buffered()) return a;
    float b = At(index + 1, channel);
    return static_cast<float>(a + (b - a) * frac);
  }
  // File position, buffer start and play position must move together, or Cover would read samples
  // from the wrong place.
  void SeekFrame(int64_t frame) {
    sf_seek(file_, frame, SEEK_SET);
    buffer_.clear();
    bufferStart_ = frame;
    position_ = static_cast<double>(frame);
  }

  SNDFILE* file_;
  // The frame count starts as the header's claim and is lowered by Cover when the data ends
  // sooner.
  SF_INFO info_;
  std::string name_;
  double step_;
  double position_ = 0;
  std::vector<float> buffer_;
  int64_t bufferStart_ = 0;
};

// FluidSynth's player counts ticks in an int; a time line beyond that stops at its end.
int PlayerTick(int64_t tick) { return static_cast<int>(std::clamp<int64_t>(tick, 0, INT_MAX)); }

// A player exists only while the clip plays: then its tick is the position, otherwise `tick_` is.
// The synthesiser is borrowed and must outlive a playing voice, since releasing the player
// silences its notes.
class MidiVoice : public ClipVoice {
 public:
  MidiVoice(Synthesiser* synthesiser, std::vector<uint8_t> bytes, MidiTempoMap map, std::string name)
      : synthesiser_(synthesiser), bytes_(std::move(bytes)), map_(std::move(map)), name_(std::move(name)) {}
  ~MidiVoice() override { Release(); }

  bool Mix(float*, float*, int) override { return true; }
  bool DrivenBySynthesiser() const override { return true; }
  bool Ended() override {
    if (player_ == nullptr) return false;
    // The player may go on counting ticks after the last track has ended.
    bool done = fluid_player_get_status(player_) == FLUID_PLAYER_DONE ||
                fluid_player_get_current_tick(player_) >= map_.TotalTicks();
    if (!done) return false;
    Release();
    // Set to the end, so that the position reads as the full length and the next Start begins at
    // 0.
    tick_ = map_.TotalTicks();
    return true;
  }
  void Start() override {
    if (tick_ >= map_.TotalTicks()) tick_ = 0;
    Release();
    player_ = new_fluid_player(synthesiser_->synth());
    // Without a player the voice stays halted with its tick kept, so a later Start can try again.
    if (player_ == nullptr) return;
    // The bytes stay with the voice because each Start loads them into a new player.
    fluid_player_add_mem(player_, bytes_.data(), bytes_.size());
    fluid_player_play(player_);
    if (tick_ > 0) fluid_player_seek(player_, PlayerTick(tick_));
  }
  void Halt() override {
    // The tick must be read before Release deletes the player that holds it.
    if (player_ != nullptr) tick_ = std::max(0, fluid_player_get_current_tick(player_));
    Release();
  }
  void SeekMs(int64_t ms) override {
    tick_ = map_.TickAt(ms);
    if (player_ != nullptr) fluid_player_seek(player_, PlayerTick(tick_));
  }
  int64_t PositionMs() override {
    int64_t tick = player_ != nullptr ? std::max(0, fluid_player_get_current_tick(player_)) : tick_;
    return map_.MsAt(tick);
  }
  int64_t LengthMs() override { return map_.MsAt(map_.TotalTicks()); }
  std::string Name() const override { return name_; }

 private:
  // May be called with no player. The notes are ended last: with the player gone, the note-offs
  // still to come in the file would never be sent.
  void Release() {
    if (player_ == nullptr) return;
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
    synthesiser_->AllNotesOff();
  }

  Synthesiser* synthesiser_;
  std::vector<uint8_t> bytes_;
  MidiTempoMap map_;
  std::string name_;
  fluid_player_t* player_ = nullptr;
  int64_t tick_ = 0;
};

}  // namespace

std::unique_ptr<ClipVoice> OpenWaveVoice(const std::string& hostPath, ClipError* error) {
  std::error_code ec;
  // Tells a missing file or a directory from one that libsndfile cannot decode; with the error
  // code passed, the check does not throw.
  if (!std::filesystem::is_regular_file(hostPath, ec)) {
    *error = ClipError::kCannotOpen;
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(hostPath.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    *error = ClipError::kNotSound;
    return nullptr;
  }
  // The channel count and the rate are divisors in the voice, so neither may be 0. No voice owns
  // the file yet, hence the close here.
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
    sf_close(file);
    *error = ClipError::kNotSound;
    return nullptr;
  }
  *error = ClipError::kNone;
  return std::make_unique<WaveVoice>(file, info, BaseName(hostPath));
}

// The file is judged before the synthesiser, so a file that is no MIDI file is reported as such
// even when there is no synthesiser either.
std::unique_ptr<ClipVoice> OpenMidiVoice(const std::string& hostPath, Synthesiser* synthesiser, ClipError* error) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(hostPath.c_str(), "rb")) {
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
  } else {
    *error = ClipError::kCannotOpen;
    return nullptr;
  }
  std::optional<MidiTempoMap> map = MidiTempoMap::Read(bytes);
  if (!map) {
    *error = ClipError::kNotSound;
    return nullptr;
  }
  if (synthesiser == nullptr) {
    *error = ClipError::kNoSynthesiser;
    return nullptr;
  }
  *error = ClipError::kNone;
  return std::make_unique<MidiVoice>(synthesiser, std::move(bytes), std::move(*map), BaseName(hostPath));
}

}  // namespace tav::audio
