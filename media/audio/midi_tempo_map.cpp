/*
 * Reduces a MIDI file to its tempo changes and its length in ticks, and converts between ticks and
 * milliseconds with them. Read walks the chunks, adds up the delta times of each track and steps
 * over the events that do not set a tempo. MsAt and TickAt then walk the sorted changes from tick
 * 0, one span of constant tempo at a time.
 */
#include "media/audio/midi_tempo_map.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tav::audio {
namespace {

constexpr uint32_t kDefaultTempo = 500000;  // 120 quarter notes a minute

// Reads within fixed bounds. Past the end a byte reads as 0 and the failure flag stays set, so
// several reads can share one check. The position never exceeds the size, which keeps the
// subtraction in Has from wrapping.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Has(size_t k) const { return n_ - at_ >= k; }
  bool AtEnd() const { return at_ >= n_; }
  const uint8_t* Here() const { return p_ + at_; }
  uint8_t Byte() { return Has(1) ? p_[at_++] : Fail(); }
  uint32_t Big(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | Byte();
    return v;
  }
  // A variable-length quantity: at most four bytes.
  uint32_t Variable() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = Byte();
      // Seven bits from each byte, the high bit meaning that more follow: 81 48 gives 1 * 128 + 72
      // = 200.
      v = v << 7 | (b & 0x7F);
      if ((b & 0x80) == 0) return v;
    }
    failed_ = true;
    return 0;
  }
  void Skip(size_t k) {
    if (!Has(k)) {
      failed_ = true;
      at_ = n_;
    } else {
      at_ += k;
    }
  }
  bool failed() const { return failed_; }

 private:
  uint8_t Fail() {
    failed_ = true;
    return 0;
  }
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace

std::optional<MidiTempoMap> MidiTempoMap::Read(const std::vector<uint8_t>& bytes) {
  Reader file(bytes.data(), bytes.size());
  if (file.Big(4) != 0x4D546864) return std::nullopt;  // "MThd"
  uint32_t headerLength = file.Big(4);
  if (headerLength < 6 || file.failed()) return std::nullopt;
  file.Big(2);  // the format
  uint32_t tracks = file.Big(2);
  uint32_t division = file.Big(2);
  file.Skip(headerLength - 6);
  if (file.failed() || division == 0) return std::nullopt;
  MidiTempoMap map;
  if (division & 0x8000) {
    // The high byte is the negated frame rate, the low byte the ticks per frame: 0xE728 gives 256
    // - 231 = 25 frames of 40 ticks, 1000 ticks a second.
    int framesPerSecond = 256 - static_cast<int>(division >> 8);
    map.smpteTicksPerSecond_ = framesPerSecond * static_cast<double>(division & 0xFF);
    if (map.smpteTicksPerSecond_ <= 0) return std::nullopt;
  } else {
    map.ticksPerQuarter_ = static_cast<int>(division);
  }
  std::vector<Change> changes;
  // The header may announce more tracks than there are; the end of the file stops the loop too.
  for (uint32_t t = 0; t < tracks && !file.AtEnd(); ++t) {
    uint32_t id = file.Big(4), length = file.Big(4);
    if (file.failed() || !file.Has(length)) return std::nullopt;
    if (id != 0x4D54726B) {  // not "MTrk": skipped
      file.Skip(length);
      continue;
    }
    int64_t tick = 0;
    uint8_t running = 0;
    // Bounded reading of this track.
    Reader r(file.Here(), length);
    // The file moves on first, so leaving the track early still ends at the next chunk.
    file.Skip(length);
    while (!r.AtEnd() && !r.failed()) {
      tick += r.Variable();
      uint8_t status = r.Byte();
      if (status < 0x80) {
        if (running == 0) return std::nullopt;
        // The byte read was the first data byte of a message under running status.
        if ((running & 0xE0) != 0xC0) r.Byte();
        continue;
      }
      if (status == 0xFF) {
        uint8_t type = r.Byte();
        uint32_t n = r.Variable();
        if (type == 0x51 && n == 3) {
          uint32_t tempo = r.Big(3);
          // A tempo of 0 is dropped, as TickAt would divide by it.
          if (tempo > 0) changes.push_back(Change{tick, tempo});
        } else {
          r.Skip(n);
        }
        if (type == 0x2F) break;
      } else if (status == 0xF0 || status == 0xF7) {
        r.Skip(r.Variable());
      } else if (status > 0xF0) {
        return std::nullopt;  // no other system message belongs in a file
      } else {
        running = status;
        r.Byte();
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
        // messages two; the mask folds these two kinds together.
        if ((status & 0xE0) != 0xC0) r.Byte();
      }
    }
    if (r.failed()) return std::nullopt;
    // The tracks run side by side, so the longest sets the length.
    map.totalTicks_ = std::max(map.totalTicks_, tick);
  }
  // Stable, so that of several changes at one tick the last one read wins below. A change at tick
  // 0 likewise replaces the default.
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.tick < b.tick; });
  map.changes_.push_back(Change{0, kDefaultTempo});
  for (const Change& c : changes) {
    if (c.tick == map.changes_.back().tick) {
      map.changes_.back().microsPerQuarter = c.microsPerQuarter;
    } else {
      map.changes_.push_back(c);
    }
  }
  return map;
}

double MidiTempoMap::MicrosPerTick(uint32_t microsPerQuarter) const {
  if (smpteTicksPerSecond_ > 0) return 1e6 / smpteTicksPerSecond_;
  return static_cast<double>(microsPerQuarter) / ticksPerQuarter_;
}

// With 480 ticks a quarter, the default tempo and a change to 250000 at tick 480, tick 960 is 500
// + 250 = 750 ms.
int64_t MidiTempoMap::MsAt(int64_t tick) const {
  double micros = 0;
  for (size_t i = 0; i < changes_.size(); ++i) {
    int64_t from = changes_[i].tick;
    if (from >= tick) break;
    int64_t to = i + 1 < changes_.size() ? std::min(changes_[i + 1].tick, tick) : tick;
    micros += static_cast<double>(to - from) * MicrosPerTick(changes_[i].microsPerQuarter);
  }
  // A hostile file's time line may pass what 64 bits of milliseconds hold: it stops there.
  const double ms = micros / 1000;
  return ms >= static_cast<double>(INT64_MAX) ? INT64_MAX : std::llround(ms);
}

// The inverse walk, rounding down: in the same file 601 ms leaves 101 ms after the first span, 193
// whole ticks, so tick 673.
int64_t MidiTempoMap::TickAt(int64_t ms) const {
  double left = static_cast<double>(std::max<int64_t>(ms, 0)) * 1000.0;
  for (size_t i = 0; i < changes_.size(); ++i) {
    double perTick = MicrosPerTick(changes_[i].microsPerQuarter);
    // The last change has no end, marked by -1, so its tempo holds for all the time left.
    int64_t span = i + 1 < changes_.size() ? changes_[i + 1].tick - changes_[i].tick : -1;
    if (span < 0 || left < static_cast<double>(span) * perTick) {
      const double ticks = left / perTick;
      // Times past the end give the last tick, and the test before the cast keeps the value in
      // range.
      if (ticks >= static_cast<double>(totalTicks_ - changes_[i].tick)) return totalTicks_;
      return changes_[i].tick + static_cast<int64_t>(ticks);
    }
    left -= static_cast<double>(span) * perTick;
  }
  return totalTicks_;
}

}  // namespace tav::audio
