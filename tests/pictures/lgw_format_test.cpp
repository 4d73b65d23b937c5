#include "graphics/pictures/lgw_format.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "lgw_samples.h"
#include "picture_support.h"
#include "tests/platform/address_space_limit.h"

namespace tav {
namespace {

using namespace picture_test;

struct PhaseSpec {
  int hotX, hotY, width, height;
  bool masked = true;
};

// A picture of the size: basic colours, black where its mask (a diagonal band) is white.
std::unique_ptr<Bitmap> ColourOf(const PhaseSpec& p, unsigned seed) {
  auto b = RandomPicture(p.width, p.height, BasicColourList(), seed);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.masked && (x + y) % 4 == 0) b->SetPixel(x, y, Rgb(0, 0, 0));
  return b;
}

std::unique_ptr<Bitmap> MaskOf(const PhaseSpec& p) {
  if (!p.masked) return nullptr;
  auto m = Bitmap::MakeMono(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) m->SetPixelIndex(x, y, (x + y) % 4 == 0);
  return m;
}

// A file of the images (each a list of phases), written by our writer at `bits`.
std::vector<uint8_t> FileOf(const std::vector<std::vector<PhaseSpec>>& images, int bits = 4) {
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  EXPECT_TRUE(writer.Begin(file));
  unsigned seed = 1;
  for (const auto& image : images) {
    for (const PhaseSpec& p : image) {
      auto colour = ColourOf(p, seed++);
      auto mask = MaskOf(p);
      EXPECT_TRUE(writer.AppendPhase(p.hotX, p.hotY, p.width, p.height, colour.get(), mask.get(), bits, WriteOptions()));
    }
    EXPECT_TRUE(writer.Commit());
  }
  return file.TakeBytes();
}

std::vector<LgwPhase> ReadAll(const std::vector<uint8_t>& bytes, bool* ok, int skip = 0) {
  BinaryFile file{std::vector<uint8_t>(bytes)};
  LgwReader reader(file, ReadOptions());
  std::vector<LgwPhase> out;
  uint16_t count = 0;
  *ok = reader.ReadCount(&count) && reader.Skip(skip);
  for (int i = skip; *ok && i < count; ++i) {
    LgwPhase phase;
    *ok = reader.ReadPhase(&phase);
    if (*ok) out.push_back(std::move(phase));
  }
  return out;
}

// The places where records begin and the switch mark lies, found from the sizes.
std::vector<size_t> RecordStarts(const std::vector<uint8_t>& bytes, size_t* mark) {
  std::vector<size_t> starts;
  size_t p = 2;
  bool wide = false;
  *mark = 0;
  for (int i = 0; i < LoadU16(&bytes[0]); ++i) {
    if (!wide && LoadU16(&bytes[p]) == 0) {
      *mark = p;
      wide = true;
      p += 2;
    }
    starts.push_back(p);
    p += wide ? LoadU32(&bytes[p]) : LoadU16(&bytes[p]);
  }
  return starts;
}

TEST(LgwFormat, PhasesRoundTripAtEveryDepth) {
  const std::vector<PhaseSpec> phases = {{12, 12, 25, 25}, {-3, 40, 9, 1, false}, {0, 0, 64, 64}, {-200, 300, 255, 70}};
  for (int bits : {1, 4, 8, 24}) {
    SCOPED_TRACE(bits);
    bool ok;
    std::vector<LgwPhase> back = ReadAll(FileOf({phases}, bits), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(back.size(), phases.size());
    for (size_t i = 0; i < phases.size(); ++i) {
      const PhaseSpec& p = phases[i];
      EXPECT_EQ(back[i].hotX, p.hotX);
      EXPECT_EQ(back[i].hotY, p.hotY);
      EXPECT_EQ(back[i].width, p.width);
      EXPECT_EQ(back[i].height, p.height);
      ASSERT_EQ(back[i].mask != nullptr, p.masked);
      if (p.masked) {
        EXPECT_EQ(Pixels(*back[i].mask), Pixels(*MaskOf(p)));
      }
      if (bits >= 4) {
        EXPECT_EQ(Pixels(*back[i].colour), Pixels(*ColourOf(p, static_cast<unsigned>(i + 1))));
      }
    }
  }
}

TEST(LgwFormat, TheSwitchMarkStandsBeforeTheFirstPhaseThatNeedsTheWideForm) {
  struct Case {
    const char* name;
    std::vector<std::vector<PhaseSpec>> images;
    int markBefore;  // the record the mark precedes; -1 none
  } cases[] = {
      {"25 x 25 phases, hot spots inside 127", {{{12, 12, 25, 25}, {127, -127, 25, 25}}}, -1},
      {"a first phase 70 wide", {{{0, 0, 70, 10}, {0, 0, 5, 5}}}, 0},
      {"hot x -128", {{{0, 0, 5, 5}, {-128, 0, 5, 5}}}, 1},
      {"a narrow image, then one that needs the wide form", {{{1, 1, 8, 8}}, {{2, 2, 8, 65}}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = FileOf(c.images);
    size_t total = 0;
    for (const auto& image : c.images) total += image.size();
    EXPECT_EQ(LoadU16(&bytes[0]), total);
    size_t mark;
    std::vector<size_t> starts = RecordStarts(bytes, &mark);
    EXPECT_EQ(mark, c.markBefore < 0 ? 0 : starts[static_cast<size_t>(c.markBefore)] - 2);
    bool ok;
    EXPECT_EQ(ReadAll(bytes, &ok).size(), total);
    EXPECT_TRUE(ok);
  }
}

TEST(LgwFormat, TheDefaultTurtlesRecordsHaveTheirKnownSizes) {
  std::vector<uint8_t> bytes = FileOf({{{12, 12, 25, 25}}}, 24);
  EXPECT_EQ(LoadU16(&bytes[2]), 2124);  // S
  EXPECT_EQ(LoadU16(&bytes[8]), 1954);  // C
  EXPECT_EQ(bytes.size(), 2u + 2124);
}

TEST(LgwFormat, RecordsAreFoundBySizeSoSlackAndTrailersAreSkipped) {
  std::vector<uint8_t> bytes = FileOf({{{1, 2, 6, 6}, {3, 4, 7, 7}}});
  size_t mark;
  std::vector<size_t> starts = RecordStarts(bytes, &mark);
  // Eight bytes of slack at the end of the first record.
  StoreU16(&bytes[starts[0]], static_cast<uint16_t>(LoadU16(&bytes[starts[0]]) + 8));
  bytes.insert(bytes.begin() + static_cast<long>(starts[1]), 8, 0xAA);
  const char name[] = "TURTLE12";
  bytes.insert(bytes.end(), name, name + 8);
  bool ok;
  std::vector<LgwPhase> back = ReadAll(bytes, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].hotX, 3);
  std::vector<LgwPhase> second = ReadAll(bytes, &ok, 1);
  ASSERT_TRUE(ok);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].width, 7);
}

TEST(LgwFormat, AWriterTakesUpAFileAndAppendsBehindItsLastRecord) {
  std::vector<uint8_t> bytes = FileOf({{{1, 1, 3, 3}, {2, 2, 70, 2}}});
  bytes.insert(bytes.end(), {'N', 'A', 'M', 'E'});
  BinaryFile file{std::move(bytes)};
  LgwWriter writer;
  ASSERT_TRUE(writer.Resume(file));
  EXPECT_EQ(writer.Count(), 2u);
  EXPECT_TRUE(writer.Wide());
  auto colour = ColourOf({0, 0, 4, 4}, 9);
  ASSERT_TRUE(writer.AppendPhase(5, 5, 4, 4, colour.get(), nullptr, 4, WriteOptions()));
  ASSERT_TRUE(writer.Commit());
  bool ok;
  std::vector<LgwPhase> back = ReadAll(file.Bytes(), &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].hotX, 5);
  // A count beyond the records is refused.
  std::vector<uint8_t> broken = FileOf({{{1, 1, 3, 3}}});
  StoreU16(&broken[0], 2);
  BinaryFile brokenFile{std::move(broken)};
  EXPECT_FALSE(writer.Resume(brokenFile));
}

TEST(LgwFormat, AnEmptyFileHoldsNoPhases) {
  BinaryFile file{std::vector<uint8_t>()};
  LgwReader reader(file, ReadOptions());
  uint16_t count = 99;
  EXPECT_TRUE(reader.ReadCount(&count));
  EXPECT_EQ(count, 0);
}

TEST(LgwFormat, MalformedRecordsFailCleanly) {
  const std::vector<uint8_t> narrow = FileOf({{{1, 1, 6, 6}}});
  const std::vector<uint8_t> wide = FileOf({{{1, 1, 66, 6}}});
  struct Case {
    const char* name;
    const std::vector<uint8_t>* file;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"S below the narrow header", &narrow, [](auto& b) { StoreU16(&b[2], 7); }},
      {"C past S", &narrow, [](auto& b) { StoreU16(&b[8], static_cast<uint16_t>(LoadU16(&b[2]))); }},
      {"a zero wide S", &wide, [](auto& b) { StoreU32(&b[4], 0); }},
      {"S below the wide header", &wide, [](auto& b) { StoreU32(&b[4], 13); }},
      {"width beyond the picture", &narrow, [](auto& b) { b[6] = 7; }},
      {"height beyond the picture", &wide, [](auto& b) { b[13] = 7; }},
      {"a count beyond the records", &narrow, [](auto& b) { StoreU16(&b[0], 2); }},
      {"a broken picture", &narrow, [](auto& b) { b[10] = 'X'; }},
      {"a broken mask", &narrow, [](auto& b) { b[10 + LoadU16(&b[8])] = 'X'; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = *c.file;
    c.spoil(bytes);
    bool ok;
    ReadAll(bytes, &ok);
    EXPECT_FALSE(ok);
  }
}

// Files of 24-bit pictures whose record or picture headers say something the bytes do not
// hold: each is refused, and no bitmap larger than the file's own pictures is made for
// what a header claims.
TEST(LgwFormat, MalformedTwentyFourBitRecordsFailWithoutLargeBitmaps) {
  const std::vector<uint8_t> valid = FileOf({{{1, 1, 6, 5}}}, 24);
  constexpr size_t kPicture = 2 + kNarrowHeaderSize, kInfo = kPicture + kBmpFileHeaderSize;
  ASSERT_EQ(LoadU16(&valid[kInfo + 14]), 24);
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"S past the end of the file", [](auto& b) { StoreU16(&b[2], static_cast<uint16_t>(b.size() + 40)); }},
      {"C past the end of the file", [](auto& b) {
         StoreU16(&b[2], 0xFFFF);
         StoreU16(&b[8], 0xFFF0);
       }},
      {"C short of the picture", [](auto& b) { StoreU16(&b[8], static_cast<uint16_t>(LoadU16(&b[8]) - 4)); }},
      {"a count of 65535", [](auto& b) { StoreU16(&b[0], 0xFFFF); }},
      {"an info header of 12 bytes", [=](auto& b) { StoreU32(&b[kInfo], 12); }},
      {"2000 x 2000 pixels", [=](auto& b) {
         StoreU32(&b[kInfo + 4], 2000);
         StoreU32(&b[kInfo + 8], 2000);
       }},
      {"4096 x 4096 pixels", [=](auto& b) {
         StoreU32(&b[kInfo + 4], 4096);
         StoreU32(&b[kInfo + 8], 4096);
       }},
      {"one row more", [=](auto& b) { StoreU32(&b[kInfo + 8], 6); }},
      {"a negative width", [=](auto& b) { StoreU32(&b[kInfo + 4], static_cast<uint32_t>(-6)); }},
      {"32 bits", [=](auto& b) { StoreU16(&b[kInfo + 14], 32); }},
      {"RLE8 at 24 bits", [=](auto& b) { StoreU32(&b[kInfo + 16], 1); }},
      {"bits past the end", [=](auto& b) { StoreU32(&b[kPicture + 10], 0xFFFFFFF0u); }},
      {"bits in the mask", [=](auto& b) { StoreU32(&b[kPicture + 10], LoadU16(&b[8]) + 8); }},
      {"width beyond the picture", [](auto& b) { b[6] = 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = valid;
    c.spoil(bytes);
    for (size_t cut : {bytes.size(), bytes.size() - 1, size_t{40}}) {
      SCOPED_TRACE(cut);
      BinaryFile file{std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut))};
      int64_t largest = 0;
      BmpReadOptions options = ReadOptions();
      options.makeColour = [&](int w, int h) {
        largest = std::max<int64_t>(largest, int64_t{w} * h);
        return Bitmap::MakeColour(w, h);
      };
      options.makeMono = [&](int w, int h) {
        largest = std::max<int64_t>(largest, int64_t{w} * h);
        return Bitmap::MakeMono(w, h);
      };
      LgwReader reader(file, options);
      uint16_t count = 0;
      ASSERT_TRUE(reader.ReadCount(&count));
      LgwPhase phase;
      bool ok = true;
      for (int i = 0; ok && i < count; ++i) ok = reader.ReadPhase(&phase);
      EXPECT_FALSE(ok);
      EXPECT_LE(largest, 6 * 6);
    }
  }
}

TEST(LgwFormat, APicturesPixelsLieInsideItsOwnRecord) {
  // The first picture's pixel offset pointed at the second record's pixels, which have
  // the same size: the file is refused, not read through the other record.
  std::vector<uint8_t> bytes = FileOf({{{1, 1, 6, 6}, {1, 1, 6, 6}}});
  bool ok;
  ReadAll(bytes, &ok);
  ASSERT_TRUE(ok);
  const size_t second = 2 + LoadU16(&bytes[2]);
  const size_t firstPicture = 2 + kNarrowHeaderSize, secondPicture = second + kNarrowHeaderSize;
  const uint32_t secondBits = static_cast<uint32_t>(secondPicture + LoadU32(&bytes[secondPicture + 10]));
  StoreU32(&bytes[firstPicture + 10], static_cast<uint32_t>(secondBits - firstPicture));
  ReadAll(bytes, &ok);
  EXPECT_FALSE(ok);
}

// A record of a phase whose picture is a coded 4-bit BMP of side x side pixels that ends
// at once (every pixel of the first colour): a few bytes asking for many pixels.
std::vector<uint8_t> EmptyCodedPhase(int side) {
  const std::vector<uint8_t> bmp = lgw_samples::EndingPicture(side, 0);
  std::vector<uint8_t> record(kNarrowHeaderSize, 0);
  StoreU16(&record[0], static_cast<uint16_t>(kNarrowHeaderSize + bmp.size()));
  record[4] = record[5] = 6;
  StoreU16(&record[6], static_cast<uint16_t>(bmp.size()));
  record.insert(record.end(), bmp.begin(), bmp.end());
  return record;
}

TEST(LgwFormat, WhatAFileDecodesStaysInProportionToItsSize) {
  const std::vector<uint8_t> phase = EmptyCodedPhase(1024);
  auto fileOf = [&phase](int phases) {
    std::vector<uint8_t> bytes(2, 0);
    StoreU16(&bytes[0], static_cast<uint16_t>(phases));
    for (int i = 0; i < phases; ++i) bytes.insert(bytes.end(), phase.begin(), phase.end());
    return bytes;
  };
  bool ok;
  EXPECT_EQ(ReadAll(fileOf(3), &ok).size(), 3u);
  EXPECT_TRUE(ok);
  // 100 phases of a million pixels each from 13 KB: refused once the file's share is
  // used up, long before they are all made.
  const std::vector<LgwPhase> read = ReadAll(fileOf(100), &ok);
  EXPECT_FALSE(ok);
  EXPECT_LE(read.size(), 5u);
}

// Bytes that make no pixel earn none: a picture of 4096 x 4096 pixels whose codes end at
// once is refused whatever follows its codes, its mask or the last record, where one of
// 2048 x 2048 is within what any file may make.
TEST(LgwFormat, BytesThatMakeNoPixelEarnNone) {
  using lgw_samples::EndingPicturesFile;
  using lgw_samples::Slack;
  constexpr size_t kMuch = 256 * 1024;
  struct Row {
    const char* name;
    int side;
    Slack slack;
    bool read;
  } rows[] = {
      {"a picture within the floor", 2048, {}, true},
      {"padding after the last record", 4096, {0, 0, kMuch}, false},
      {"slack in the record after its mask", 4096, {0, kMuch, 0}, false},
      {"coded bytes after the end of the picture", 4096, {kMuch, 0, 0}, false},
  };
  for (const Row& r : rows) {
    bool ok;
    const std::vector<LgwPhase> phases = ReadAll(EndingPicturesFile(r.side, r.slack), &ok);
    EXPECT_EQ(ok, r.read) << r.name;
    if (r.read) {
      EXPECT_EQ(phases.at(0).colour->width(), r.side) << r.name;
    }
  }
}

// The case of a file of a few kilobytes on the disc that, sparse, is long: many pictures
// whose codes end at once and padding behind them. The read stops as soon as the floor is
// used up, long before the pictures are all made (under an address-space limit, so that a
// reader that made them all fails at once rather than taking the machine's memory).
TEST(LgwFormat, ManyPicturesOfFewBytesStopAtTheFloorWhateverFollowsThem) {
  const std::vector<uint8_t> bytes = lgw_samples::EndingPicturesFile(1024, {0, 0, 4 << 20}, 100);
  testing::AddressSpaceLimit limit(size_t{256} << 20);
  bool ok;
  const size_t read = ReadAll(bytes, &ok).size();
  EXPECT_FALSE(ok);
  EXPECT_LE(read, 5u);
}

// However much the bytes earn, a read makes no more than its ceiling: a quarter of the
// host's memory (here under an address-space limit), or the ceiling it is given.
TEST(LgwFormat, AReadMakesNoMoreThanItsCeiling) {
  const std::vector<uint8_t> bytes = FileOf({std::vector<PhaseSpec>(10, PhaseSpec{0, 0, 40, 40})}, 24);
  BinaryFile file{std::vector<uint8_t>(bytes)};
  LgwReader reader(file, ReadOptions(), 10000);
  uint16_t count = 0;
  ASSERT_TRUE(reader.ReadCount(&count));
  int read = 0;
  LgwPhase phase;
  while (read < count && reader.ReadPhase(&phase)) ++read;
  EXPECT_EQ(read, 3) << "each phase of 40 x 40 with its mask makes 3200 pixels";
  if (!testing::AddressSpaceLimit::Possible()) return;
  const size_t room = size_t{64} << 20;
  testing::AddressSpaceLimit limit(room);
  const uint64_t ceiling = LgwPixelCeiling();
  EXPECT_LE(ceiling, (testing::AddressSpaceInUse() + room) / 16);
  EXPECT_GT(ceiling, 0u);
}

// Files at the format's limits still read whole: 300 phases of 255 x 255, coded as the
// writer codes them, make far more pixels than the floor, and their bytes pay for them.
TEST(LgwFormat, TheLargestPhasesOfTheWriterStillRead) {
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  ASSERT_TRUE(writer.Begin(file));
  auto colour = Bitmap::MakeColour(kMaxPhaseSide, kMaxPhaseSide, Rgb(0, 0, 255));
  constexpr int kPhases = 300;
  for (int i = 0; i < kPhases; ++i)
    ASSERT_TRUE(writer.AppendPhase(0, 0, kMaxPhaseSide, kMaxPhaseSide, colour.get(), nullptr, 4, WriteOptions(true)));
  ASSERT_TRUE(writer.Commit());
  const std::vector<uint8_t> bytes = file.TakeBytes();
  // The count, the mark of the wide form, a record's header, the picture's file header.
  constexpr size_t kInfo = 2 + 2 + kWideHeaderSize + kBmpFileHeaderSize;
  ASSERT_EQ(LoadU32(&bytes[kInfo + 16]), 2u) << "coded in 4 bits";
  ASSERT_GT(uint64_t{kPhases} * kMaxPhaseSide * kMaxPhaseSide, kLgwPixelFloor);
  bool ok;
  EXPECT_EQ(ReadAll(bytes, &ok).size(), size_t{kPhases});
  EXPECT_TRUE(ok);
}

TEST(LgwFormat, EveryTruncationFailsOrReadsFewerPhases) {
  const std::vector<uint8_t> valid = FileOf({{{1, 1, 5, 5}, {2, 2, 3, 70}}});
  for (size_t n = 1; n < valid.size(); ++n) {
    bool ok;
    ReadAll(std::vector<uint8_t>(valid.begin(), valid.begin() + static_cast<long>(n)), &ok);
    ASSERT_FALSE(ok) << n;
  }
}

TEST(LgwFormat, TheWriterRefusesWhatTheFormatCannotHoldAndCutsBackTheImage) {
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  ASSERT_TRUE(writer.Begin(file));
  auto colour = ColourOf({0, 0, 4, 4}, 1);
  ASSERT_TRUE(writer.AppendPhase(0, 0, 4, 4, colour.get(), nullptr, 4, WriteOptions()));
  ASSERT_TRUE(writer.Commit());
  const std::vector<uint8_t> committed = file.Bytes();
  // The second image: one phase written, then one too wide.
  ASSERT_TRUE(writer.AppendPhase(0, 0, 4, 4, colour.get(), nullptr, 4, WriteOptions()));
  EXPECT_FALSE(writer.AppendPhase(0, 0, 256, 4, colour.get(), nullptr, 4, WriteOptions()));
  EXPECT_FALSE(writer.AppendPhase(0, 0, 4, 4, nullptr, nullptr, 4, WriteOptions()));
  writer.CutBack();
  EXPECT_EQ(file.Bytes(), committed);
  EXPECT_EQ(writer.Count(), 1u);
}

// A file size limit makes writes fail even for root.
TEST(LgwFormat, AFailedWriteIsReported) {
  char folder[] = "/tmp/tavtest-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string path = std::string(folder) + "/x.lgw";
  BinaryFile file;
  ASSERT_TRUE(file.Create(path));
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = {100, old.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  LgwWriter writer;
  auto colour = ColourOf({0, 0, 20, 20}, 1);
  const bool ok = writer.Begin(file) && writer.AppendPhase(0, 0, 20, 20, colour.get(), nullptr, 24, WriteOptions());
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(file.Close());
  unlink(path.c_str());
  rmdir(folder);
}

TEST(LgwFormat, OnlyPlainFilesOpen) {
  BinaryFile file;
  EXPECT_FALSE(file.OpenRead("/tmp"));
  EXPECT_FALSE(file.OpenUpdate("/dev/null"));
  EXPECT_FALSE(file.OpenRead("/nonexistent/x"));
  char folder[] = "/tmp/tavtest-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string fifo = std::string(folder) + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(file.OpenRead(fifo)) << "and no wait for a writer";
  EXPECT_FALSE(file.OpenUpdate(fifo));
  unlink(fifo.c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace tav
