// A wave file played through the audio stream as the media devices play it: in the
// background, its end told through the program's message queue, in the program's own
// thread. The null output (TAVRINO_AUDIO=null, as the tests run) keeps real time.

#include "media/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "media/audio/audio_engine.h"
#include "platform/pump.h"

namespace tav::audio {
namespace {

std::string MakeBeep(const std::filesystem::path& folder, int ms) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  std::string path = (folder / "beep.wav").string();
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> data(static_cast<size_t>(info.samplerate * ms / 1000));
  for (size_t i = 0; i < data.size(); ++i) data[i] = 0.3f * static_cast<float>(std::sin(i * 0.2));
  sf_writef_float(f, data.data(), static_cast<sf_count_t>(data.size()));
  sf_close(f);
  return path;
}

TEST(AudioClip, PlaysInTheBackgroundAndTellsItsEndInTheProgramsThread) {
  setenv("TAVRINO_AUDIO", "null", 0);
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tavclip-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  ClipError error = ClipError::kNone;
  std::unique_ptr<AudioClip> clip = AudioClip::OpenWave(MakeBeep(folder, 200), &error);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->LengthMs(), 200u);
  EXPECT_FALSE(clip->Playing());

  const std::thread::id self = std::this_thread::get_id();
  int ends = 0;
  bool inThisThread = false;
  auto start = std::chrono::steady_clock::now();
  clip->Play([&] {
    ++ends;
    inThisThread = std::this_thread::get_id() == self;
  });
  EXPECT_TRUE(clip->Playing());  // nothing waited
  while (ends == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    platform::pump(platform::PumpWait::kWait);
  }
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(inThisThread);
  EXPECT_GE(took, std::chrono::milliseconds(190));
  EXPECT_FALSE(clip->Playing());
  EXPECT_EQ(clip->PositionMs(), 200u);

  // A clip paused and stopped tells nothing; it goes on from where it was paused.
  clip->Seek(20);
  clip->Play([&] { ++ends; });
  clip->Pause();
  uint32_t paused = clip->PositionMs();
  EXPECT_GE(paused, 20u);
  EXPECT_LT(paused, 100u);
  clip->Stop();
  EXPECT_EQ(clip->PositionMs(), 0u);
  auto quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  while (std::chrono::steady_clock::now() < quiet) platform::pump(platform::PumpWait::kNoWait);
  EXPECT_EQ(ends, 1);

  EXPECT_FALSE(AudioClip::OpenWave((folder / "none.wav").string(), &error));
  EXPECT_EQ(error, ClipError::kCannotOpen);
  clip.reset();
  AudioEngine::Shutdown();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tav::audio
