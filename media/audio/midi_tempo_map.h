#pragma once
// The time line of a standard MIDI file: its division and tempo changes, read from the
// file itself so that positions in ticks (as FluidSynth's player counts them) become
// milliseconds and back. Every count and length is checked against the bytes present;
// a file that is no standard MIDI file gives none.

#include <cstdint>
#include <optional>
#include <vector>

namespace tav::audio {

class MidiTempoMap {
 public:
  static std::optional<MidiTempoMap> Read(const std::vector<uint8_t>& bytes);

  int64_t TotalTicks() const { return totalTicks_; }
  int64_t MsAt(int64_t tick) const;
  int64_t TickAt(int64_t ms) const;

 private:
  struct Change {
    int64_t tick;
    uint32_t microsPerQuarter;
  };
  double MicrosPerTick(uint32_t microsPerQuarter) const;

  std::vector<Change> changes_;  // in order of ticks, the first at tick 0
  int64_t totalTicks_ = 0;
  int ticksPerQuarter_ = 96;
  double smpteTicksPerSecond_ = 0;  // a time code division when not 0
};

}  // namespace tav::audio
