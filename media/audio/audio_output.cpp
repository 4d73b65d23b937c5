/*
 * Picks where the stream's sound goes and paces it. OpenAudioOutput reads the environment and
 * returns one sink; each Write on it returns only once the block is due, so the sink is the clock
 * of whoever feeds it. The server sink lets the PulseAudio call do the blocking, while the paced
 * sinks pass the block to Take and then sleep. The file sink writes its WAV header first and
 * rewrites it in place as data arrives.
 */
#include "media/audio/audio_output.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "media/audio/mixer.h"

namespace tav::audio {
namespace {

using Clock = std::chrono::steady_clock;

// About 20 ms of sound waits in the server: short enough that a note starts when it is
// played, long enough that a busy machine does not make it stutter.
constexpr uint32_t kServerBufferBytes = kSampleRate / 50 * kChannels * 2;

class ServerOutput : public AudioOutput {
 public:
  explicit ServerOutput(pa_simple* stream) : stream_(stream) {}
  ~ServerOutput() override {
    // Draining waits until the queued sound has been played; freeing the stream at once would cut
    // off its end. The destructor therefore blocks.
    pa_simple_drain(stream_, nullptr);
    pa_simple_free(stream_);
  }
  void Write(const int16_t* frames, int count) override {
    int error = 0;
    if (pa_simple_write(stream_, frames, static_cast<size_t>(count) * kChannels * 2, &error) < 0) {
      // The server went away: keep the stream's pace so that timed notes still end.
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(count) * 1000000 / kSampleRate));
    }
  }

 private:
  pa_simple* stream_;
};

// Keeps the pace of real time for outputs that have no device to block them.
class PacedOutput : public AudioOutput {
 public:
  void Write(const int16_t* frames, int count) override {
    // The clock starts with the first block, not with construction, so time spent idle before it
    // is not owed.
    if (written_ == 0) start_ = Clock::now();
    Take(frames, count);
    written_ += count;
    // The deadline comes from the total written, not from the last block, so rounding and late
    // wake-ups do not add up: after 44100 frames it is one second past the start. After a stall
    // the deadlines lie in the past and the sleeps return at once until the stream has caught up.
    std::this_thread::sleep_until(start_ + std::chrono::microseconds(written_ * 1000000 / kSampleRate));
  }
  bool LogsEvents() const override { return true; }

 protected:
  virtual void Take(const int16_t* frames, int count) = 0;

 private:
  Clock::time_point start_;
  int64_t written_ = 0;
};

class NullOutput : public PacedOutput {
 protected:
  void Take(const int16_t*, int) override {}
};

// Stores the lowest byte first whatever the machine's own byte order: 44100, which is 0xAC44,
// becomes 44 AC 00 00 in four bytes.
void PutLittle(uint8_t* at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

class FileOutput : public PacedOutput {
 public:
  static std::unique_ptr<FileOutput> Open(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return nullptr;
    std::unique_ptr<FileOutput> out(new FileOutput(f, path));
    // Writing the header now reserves the first 44 bytes, so the samples begin right behind it.
    out->WriteHeader();
    return out;
  }
  ~FileOutput() override {
    WriteHeader();
    if (std::fclose(file_) != 0) Failed();
  }

 protected:
  void Take(const int16_t* frames, int count) override {
    uint8_t bytes[4096 * kChannels * 2];
    // Larger blocks go out in pieces that fit the buffer: 10000 frames are written as 4096, 4096
    // and 1808.
    while (count > 0 && !failed_) {
      int n = count < 4096 ? count : 4096;
      for (int i = 0; i < n * kChannels; ++i) PutLittle(bytes + 2 * i, static_cast<uint16_t>(frames[i]), 2);
      if (std::fwrite(bytes, 1, static_cast<size_t>(n) * kChannels * 2, file_) != static_cast<size_t>(n) * kChannels * 2) {
        Failed();
      }
      dataBytes_ += static_cast<uint32_t>(n) * kChannels * 2;
      frames += n * kChannels;
      count -= n;
    }
    // The header follows the data about every half second.
    if (dataBytes_ - headerBytes_ >= kSampleRate * kChannels) WriteHeader();
  }

 private:
  FileOutput(FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  void WriteHeader() {
    if (failed_) return;
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the other 36 of the header plus the data.
    PutLittle(h + 4, 36 + dataBytes_, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLittle(h + 16, 16, 4);
    PutLittle(h + 20, 1, 2);  // PCM
    PutLittle(h + 22, kChannels, 2);
    PutLittle(h + 24, kSampleRate, 4);
    PutLittle(h + 28, kSampleRate * kChannels * 2, 4);
    PutLittle(h + 32, kChannels * 2, 2);
    PutLittle(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    PutLittle(h + 40, dataBytes_, 4);
    // The end is remembered so that the next samples are appended there. At the first call it is 0
    // and no seek back is made, which leaves the position at 44.
    long end = std::ftell(file_);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h ||
        (end > 0 && std::fseek(file_, end, SEEK_SET) != 0) || std::fflush(file_) != 0) {
      Failed();
    }
    headerBytes_ = dataBytes_;
  }
  // Reports the first failure only. The flag then stops further file writes, while Write goes on
  // keeping the pace.
  void Failed() {
    if (!failed_) std::fprintf(stderr, "audio: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
    failed_ = true;
  }

  FILE* file_;
  std::string path_;
  uint32_t dataBytes_ = 0;
  uint32_t headerBytes_ = 0;
  bool failed_ = false;
};

std::unique_ptr<AudioOutput> OpenServer(std::string* failure) {
  pa_sample_spec spec{};
  spec.format = PA_SAMPLE_S16LE;
  spec.rate = kSampleRate;
  spec.channels = kChannels;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  // At 44.1 kHz this is 882 frames of 4 bytes, 3528 bytes; the fields set to -1 leave the choice
  // to the server.
  attr.tlength = kServerBufferBytes;
  attr.prebuf = static_cast<uint32_t>(-1);
  attr.minreq = static_cast<uint32_t>(-1);
  attr.fragsize = static_cast<uint32_t>(-1);
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "Tavrelius Logo", PA_STREAM_PLAYBACK, nullptr, "sound", &spec, nullptr,
                                    &attr, &error);
  if (stream == nullptr) {
    *failure = pa_strerror(error);
    return nullptr;
  }
  return std::make_unique<ServerOutput>(stream);
}

}  // namespace

// A value that is neither of the two forms leads to the server, as an unset variable does.
// `failure` is written only when the result is null, and must then point to a string.
std::unique_ptr<AudioOutput> OpenAudioOutput(std::string* failure) {
  const char* choice = std::getenv("TAVRINO_AUDIO");
  std::string kind = choice != nullptr ? choice : "";
  if (kind == "null") return std::make_unique<NullOutput>();
  if (kind.rfind("file:", 0) == 0) {
    std::unique_ptr<FileOutput> out = FileOutput::Open(kind.substr(5));
    if (!out) *failure = "cannot create " + kind.substr(5);
    return out;
  }
  return OpenServer(failure);
}

}  // namespace tav::audio
