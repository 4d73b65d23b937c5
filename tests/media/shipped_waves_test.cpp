// The sounds that come with the program, read back from its wave folder with the library
// that `playwave` reads them with: every sound the build makes is in the table, and is
// short 16-bit mono PCM at 22.05 kHz, loud enough to hear, never near full scale,
// starting from silence and dying away before its end.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tav {
namespace {

struct ShippedWave {
  const char* file;  // in the wave folder, without ".wav"
  double seconds;
};

const ShippedWave kWaves[] = {{"varpas", 1.4}, {"būgnas", 0.6}, {"plojimas", 0.35}};

std::string Folder() { return std::string(TAV_PROGRAM_DIR) + "/wave"; }

// A sound described in resources/waves cannot come with the program untested.
TEST(ShippedWaves, TheTableNamesEverySoundThatTheBuildMakes) {
  std::set<std::string> table, described;
  for (const ShippedWave& w : kWaves) table.insert(w.file);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TAV_RESOURCES_DIR) + "/waves"))
    described.insert(entry.path().stem().string());
  EXPECT_EQ(described, table);
}

TEST(ShippedWaves, EverySoundIsShortBelowFullScaleAndSilentAtItsEnds) {
  for (const ShippedWave& w : kWaves) {
    SCOPED_TRACE(w.file);
    SF_INFO info{};
    SNDFILE* file = sf_open((Folder() + "/" + w.file + ".wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 22050);
    EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, w.seconds, 0.001);
    EXPECT_LE(static_cast<double>(info.frames) / info.samplerate, 1.5);
    std::vector<float> samples(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)));
    EXPECT_EQ(sf_readf_float(file, samples.data(), info.frames), info.frames);
    sf_close(file);
    ASSERT_FALSE(samples.empty());
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.6f);
    // It starts from silence, and it has died away before it ends: no click at either end.
    EXPECT_LT(std::fabs(samples.front()), 0.01f);
    EXPECT_LT(std::fabs(samples.back()), 0.01f);
    const size_t tail = static_cast<size_t>(info.samplerate / 100);
    float last = 0;
    for (size_t i = samples.size() - tail; i < samples.size(); ++i) last = std::max(last, std::fabs(samples[i]));
    EXPECT_LT(last, 0.1f * peak);
  }
}

}  // namespace
}  // namespace tav
