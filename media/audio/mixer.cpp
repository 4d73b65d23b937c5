/*
 * Turns scheduled tones, MIDI messages and playing clips into blocks of 16-bit stereo samples. The
 * scheduling calls just edit queues and flags, and Render uses them up. It splits a block at each
 * MIDI message, so that the synthesiser and the clips are rendered up to that frame before the
 * message takes effect. The sources are summed in float buffers, and the sum is clamped once, at
 * the end. Clips that run out are marked as stopped and their ids wait in ended_ for
 * TakeEndedClips. Nothing here locks, so the caller must keep the calls from overlapping.
 */
#include "media/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tav::audio {
namespace {

// The speaker's square wave at a quarter of full scale: loud, with room for a wave file
// and the synthesiser beside it.
constexpr float kToneLevel = 0.25f;

std::string Hex(uint8_t status, uint8_t data1, uint8_t data2) {
  char text[32];
  std::snprintf(text, sizeof text, "midi %02X %d %d", status, data1, data2);
  return text;
}

}  // namespace

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

void Mixer::ScheduleTone(uint32_t hertz, int64_t start, int64_t end) {
  // An empty or reversed span is dropped before CancelTones runs, so it leaves the queued tones as
  // they were.
  if (end <= start) return;
  CancelTones(start);
  tones_.push_back(ToneSegment{start, end, hertz, false});
}

// Works from the back, as the segments are sorted and do not overlap: at most one of those left
// can reach past `frame`. With 0-100 and 100-200 queued, cancelling at 150 leaves 0-100 and
// 100-150.
void Mixer::CancelTones(int64_t frame) {
  while (!tones_.empty() && tones_.back().start >= frame) tones_.pop_back();
  if (!tones_.empty() && tones_.back().end > frame) tones_.back().end = frame;
}

void Mixer::ScheduleMidi(int64_t frame, uint8_t status, uint8_t data1, uint8_t data2) {
  // Kept in order of their frames; messages of one frame keep the order they came in.
  auto at = std::upper_bound(midi_.begin(), midi_.end(), frame,
                             [](int64_t f, const MidiEvent& e) { return f < e.frame; });
  midi_.insert(at, MidiEvent{frame, status, data1, data2});
}

void Mixer::CancelNoteOns() {
  // A note-on with velocity 0 is a note-off in MIDI, so it stays; dropping it would leave its note
  // sounding.
  std::erase_if(midi_, [](const MidiEvent& e) { return (e.status & 0xF0) == 0x90 && e.data2 != 0; });
}

uint32_t Mixer::AddClip(std::unique_ptr<ClipVoice> clip) {
  uint32_t id = nextClip_++;
  clips_[id] = std::move(clip);
  playing_[id] = false;
  return id;
}

void Mixer::RemoveClip(uint32_t id) {
  // Halting comes first, while the clip still exists to be stopped and named in the log.
  HaltClip(id);
  clips_.erase(id);
  playing_.erase(id);
  std::erase(ended_, id);
}

ClipVoice* Mixer::Clip(uint32_t id) {
  auto it = clips_.find(id);
  return it == clips_.end() ? nullptr : it->second.get();
}

void Mixer::StartClip(uint32_t id) {
  ClipVoice* clip = Clip(id);
  if (clip == nullptr) return;
  // An end not yet collected is forgotten, or the caller would take the restarted clip for a
  // finished one.
  std::erase(ended_, id);
  clip->Start();
  if (!playing_[id]) Log(-1, "start " + clip->Name());
  playing_[id] = true;
}

// A halted clip is not put in ended_, which holds just the clips that ran out by themselves.
void Mixer::HaltClip(uint32_t id) {
  ClipVoice* clip = Clip(id);
  if (clip == nullptr || !playing_[id]) return;
  clip->Halt();
  playing_[id] = false;
  Log(-1, "stop " + clip->Name());
}

bool Mixer::ClipPlaying(uint32_t id) const {
  auto it = playing_.find(id);
  return it != playing_.end() && it->second;
}

std::vector<uint32_t> Mixer::TakeEndedClips() { return std::exchange(ended_, {}); }

bool Mixer::Idle() const {
  if (!tones_.empty() || !midi_.empty()) return false;
  return std::none_of(playing_.begin(), playing_.end(), [](const auto& p) { return p.second; });
}

void Mixer::ApplyMidi(const MidiEvent& e, int64_t frame) {
  Log(frame, Hex(e.status, e.data1, e.data2));
  if (synthesiser_ != nullptr) synthesiser_->Send(e.status, e.data1, e.data2);
}

void Mixer::RenderTones(float* left, float* right, int frames, int64_t first) {
  int64_t end = first + frames;
  while (!tones_.empty() && tones_.front().end <= first) tones_.pop_front();
  for (const ToneSegment& t : tones_) {
    if (t.start >= end) break;
    int64_t from = std::max(t.start, first), to = std::min(t.end, end);
    // The wave restarts where a segment begins; a segment carried over from the last block goes on
    // from its phase, without a jump at the block's edge.
    if (from == t.start) tonePhase_ = 0;
    // Cycles per frame: 441 Hz gives 0.01, so a cycle takes about 100 frames, half of them high
    // and half low.
    double step = static_cast<double>(t.hertz) / kSampleRate;
    for (int64_t f = from; f < to; ++f) {
      float v = tonePhase_ < 0.5 ? kToneLevel : -kToneLevel;
      left[f - first] += v;
      right[f - first] += v;
      tonePhase_ += step;
      if (tonePhase_ >= 1.0) tonePhase_ -= 1.0;
    }
  }
}

void Mixer::RenderSpan(float* left, float* right, int frames, int64_t first) {
  if (frames <= 0) return;
  if (synthesiser_ != nullptr) synthesiser_->Mix(left, right, frames);
  for (auto& [id, clip] : clips_) {
    // The synthesiser's own Mix above already holds the sound of the clips it drives.
    if (!playing_[id] || clip->DrivenBySynthesiser()) continue;
    if (!clip->Mix(left, right, frames)) {
      playing_[id] = false;
      ended_.push_back(id);
      Log(-1, "end " + clip->Name());
    }
  }
}

void Mixer::Render(int16_t* out, int frames, int64_t first) {
  left_.assign(frames, 0.0f);
  right_.assign(frames, 0.0f);
  // The synthesiser and the clips render up to each MIDI message of the block, so that
  // a note starts at its own frame.
  int done = 0;
  while (!midi_.empty() && midi_.front().frame < first + frames) {
    // A late message is raised to `done`, so no span has a negative length. With `first` 1000, a
    // message at 990 applies at offset 0, and one at 1100 after 100 frames are rendered.
    int at = static_cast<int>(std::max<int64_t>(midi_.front().frame - first, done));
    RenderSpan(left_.data() + done, right_.data() + done, at - done, first + done);
    done = at;
    MidiEvent e = midi_.front();
    midi_.pop_front();
    ApplyMidi(e, std::max(e.frame, first));
  }
  RenderSpan(left_.data() + done, right_.data() + done, frames - done, first + done);
  for (ToneSegment& t : tones_) {
    if (t.start >= first + frames) break;
    // `told` keeps a tone that spans several blocks to one log entry.
    if (t.told || t.end <= first) continue;
    t.told = true;
    // A tone scheduled late sounds from the start of this block, for what is left of it.
    int64_t from = std::max(t.start, first);
    Log(from, "tone " + std::to_string(t.hertz) + " Hz for " + std::to_string((t.end - from) * 1000 / kSampleRate) + " ms");
  }
  RenderTones(left_.data(), right_.data(), frames, first);
  // MIDI file players end while the synthesiser renders them.
  for (auto& [id, clip] : clips_) {
    if (playing_[id] && clip->DrivenBySynthesiser() && clip->Ended()) {
      playing_[id] = false;
      ended_.push_back(id);
      Log(-1, "end " + clip->Name());
    }
  }
  for (int i = 0; i < frames; ++i) {
    // Loud sums are flattened at full scale; without the clamp they would not fit in 16 bits.
    float l = std::clamp(left_[i], -1.0f, 1.0f), r = std::clamp(right_[i], -1.0f, 1.0f);
    out[2 * i] = static_cast<int16_t>(std::lround(l * 32767.0f));
    out[2 * i + 1] = static_cast<int16_t>(std::lround(r * 32767.0f));
  }
}

}  // namespace tav::audio
