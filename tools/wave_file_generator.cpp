// Makes one wave file (.wav) of the program's wave folder from the description of a
// short sound in resources/waves/: the sound is synthesised, brought to the loudness the
// description asks and written as 16-bit mono PCM.
//
//   wave_file_generator <OUT.wav> <NAME.txt>
//
// The description, one statement a line ("#" starts a comment); times in seconds:
//   rate HZ                    samples a second (8000 to 48000)
//   length SECONDS             how long the sound is (up to 10 s)
//   peak LEVEL                 the loudest sample, a fraction of full scale (above 0,
//                              below 1): the sum of the voices is scaled to it
//   tone START HZ LEVEL FALL   a sine wave that begins at START
//   glide START FROM TO TIME LEVEL FALL
//                              a sine wave whose pitch slides from FROM to TO Hz in TIME
//                              (by equal ratios), then stays at TO
//   noise START LEVEL FALL [lowpass HZ | highpass HZ | bandpass HZ Q]
//                              white noise, perhaps through a filter
// Every voice dies away by 20 dB (to a tenth) each FALL seconds, begins with a fade-in
// of 2 ms and is cut off by a fade over the sound's last 20 ms, so that nothing clicks.
// The noise is the same at every build: each noise line has a generator of its own,
// seeded by its line number.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tools/description_tool.h"

namespace {

constexpr double kFadeIn = 0.002;
constexpr double kFadeOut = 0.020;

using tav::tools::Failure;

// The filters of noise: the biquads of the usual audio cookbook.
class Biquad {
 public:
  enum class Kind { kNone, kLowPass, kHighPass, kBandPass };
  Biquad() = default;
  Biquad(Kind kind, double hz, double q, double rate) : kind_(kind) {
    if (kind == Kind::kNone) return;
    const double w = 2 * std::numbers::pi * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    if (kind == Kind::kLowPass) b0 = b2 = (1 - c) / 2, b1 = 1 - c;
    if (kind == Kind::kHighPass) b0 = b2 = (1 + c) / 2, b1 = -(1 + c);
    if (kind == Kind::kBandPass) b0 = alpha, b1 = 0, b2 = -alpha;
    const double a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
  }
  double Step(double x) {
    if (kind_ == Kind::kNone) return x;
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  Kind kind_ = Kind::kNone;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Voice {
  enum class Kind { kTone, kGlide, kNoise } kind = Kind::kTone;
  double start = 0, from = 0, to = 0, time = 0, level = 0, fall = 1;
  Biquad filter;
  uint32_t seed = 1;
};

struct Sound {
  int rate = 0;
  double length = 0, peak = 0;
  std::vector<Voice> voices;
};

double Number(std::istringstream& words, int line, double low, double high, const char* what) {
  double value = 0;
  if (!(words >> value) || !(value >= low && value <= high))
    throw Failure{line, std::string(what) + " must lie in " + std::to_string(low) + " .. " + std::to_string(high)};
  return value;
}

Sound ReadSound(std::istream& in) {
  Sound sound;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string keyword;
    if (!(words >> keyword)) continue;
    if (keyword == "rate") {
      sound.rate = static_cast<int>(Number(words, number, 8000, 48000, "the rate"));
    } else if (keyword == "length") {
      sound.length = Number(words, number, 0.05, 10, "the length");
    } else if (keyword == "peak") {
      sound.peak = Number(words, number, 0.01, 0.99, "the peak");
    } else if (keyword == "tone" || keyword == "glide" || keyword == "noise") {
      if (sound.rate == 0) throw Failure{number, "the rate comes before the voices"};
      const double nyquist = sound.rate / 2.0;
      Voice v;
      v.start = Number(words, number, 0, 10, "the start");
      if (keyword == "tone") {
        v.kind = Voice::Kind::kTone;
        v.from = v.to = Number(words, number, 1, nyquist, "the pitch");
      } else if (keyword == "glide") {
        v.kind = Voice::Kind::kGlide;
        v.from = Number(words, number, 1, nyquist, "the first pitch");
        v.to = Number(words, number, 1, nyquist, "the last pitch");
        v.time = Number(words, number, 0.001, 10, "the slide's time");
      } else {
        v.kind = Voice::Kind::kNoise;
        v.seed = static_cast<uint32_t>(number);
      }
      v.level = Number(words, number, 0, 1, "the level");
      v.fall = Number(words, number, 0.001, 100, "the fall");
      std::string filter;
      if (v.kind == Voice::Kind::kNoise && (words >> filter)) {
        const double hz = Number(words, number, 10, nyquist * 0.95, "the filter's pitch");
        if (filter == "lowpass") {
          v.filter = Biquad(Biquad::Kind::kLowPass, hz, std::numbers::sqrt2 / 2, sound.rate);
        } else if (filter == "highpass") {
          v.filter = Biquad(Biquad::Kind::kHighPass, hz, std::numbers::sqrt2 / 2, sound.rate);
        } else if (filter == "bandpass") {
          v.filter = Biquad(Biquad::Kind::kBandPass, hz, Number(words, number, 0.1, 50, "the filter's Q"), sound.rate);
        } else {
          throw Failure{number, "a filter is lowpass, highpass or bandpass"};
        }
      }
      std::string rest;
      if (words >> rest) throw Failure{number, "too much on the line: " + rest};
      sound.voices.push_back(v);
    } else {
      throw Failure{number, "unknown line: " + keyword};
    }
  }
  if (sound.rate == 0 || sound.length == 0 || sound.peak == 0) throw Failure{0, "rate, length and peak are needed"};
  if (sound.voices.empty()) throw Failure{0, "the sound has no voice"};
  return sound;
}

std::vector<double> Synthesise(Sound& sound) {
  const size_t frames = static_cast<size_t>(std::lround(sound.length * sound.rate));
  std::vector<double> mix(frames, 0.0);
  for (Voice& v : sound.voices) {
    double phase = 0;
    uint32_t noise = v.seed;
    for (size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / sound.rate - v.start;
      if (t < 0) continue;
      double sample;
      if (v.kind == Voice::Kind::kNoise) {
        noise = noise * 1664525u + 1013904223u;
        sample = v.filter.Step(static_cast<double>(noise >> 8) / (1u << 23) - 1.0);
      } else {
        const double hz =
            v.kind == Voice::Kind::kGlide ? v.from * std::pow(v.to / v.from, std::min(t, v.time) / v.time) : v.from;
        sample = std::sin(phase);
        phase = std::fmod(phase + 2 * std::numbers::pi * hz / sound.rate, 2 * std::numbers::pi);
      }
      const double envelope = std::pow(10.0, -t / v.fall) * std::min(1.0, t / kFadeIn);
      mix[i] += v.level * envelope * sample;
    }
  }
  double loudest = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double left = static_cast<double>(frames - 1 - i) / sound.rate;
    mix[i] *= std::min(1.0, left / kFadeOut);
    loudest = std::max(loudest, std::fabs(mix[i]));
  }
  if (loudest == 0) throw Failure{0, "the sound is silent"};
  for (double& s : mix) s *= sound.peak / loudest;
  return mix;
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// A canonical wave file: the RIFF header, the format chunk of 16-bit mono PCM, the data.
std::vector<uint8_t> WaveFileBytes(const std::vector<double>& samples, int rate) {
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  for (char c : std::string("RIFF")) out.push_back(static_cast<uint8_t>(c));
  PutU32(out, 36 + data);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // one channel
  PutU32(out, static_cast<uint32_t>(rate));
  PutU32(out, static_cast<uint32_t>(rate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  PutU32(out, data);
  for (double s : samples) PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  return tav::tools::RunDescriptionTool(argc, argv, "wave_file_generator <OUT.wav> <NAME.txt>", [](std::istream& in) {
    Sound sound = ReadSound(in);
    return WaveFileBytes(Synthesise(sound), sound.rate);
  });
}
