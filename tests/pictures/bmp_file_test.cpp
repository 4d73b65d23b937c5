/*
 * Checks the reading and writing of BMP pictures byte by byte, mostly by a round trip: a picture
 * is built in memory, written to a byte vector, read back and compared pixel by pixel. Qt's BMP
 * code serves as an independent second reader and writer, so an error made alike in both
 * directions still shows. Other tests take a valid vector and patch header fields, colour tables
 * or run codes at their fixed offsets, then expect either a certain picture or a null result. The
 * test pictures are made anew from the same arguments wherever an expected value is needed.
 */
#include "graphics/pictures/bmp_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <functional>

#include "graphics/pictures/bmp_rle.h"
#include "picture_support.h"

namespace tav {
namespace {

using namespace picture_test;

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

// The picture comes from a function so that it is built when the test runs; the static table below
// holds only the means to make it.
struct DepthCase {
  const char* name;
  int bits;
  int width, height;
  std::function<std::unique_ptr<Bitmap>()> make;
};

std::unique_ptr<Bitmap> MonoPicture(int width, int height) {
  auto b = Bitmap::MakeMono(width, height);
  // A fixed pattern without any random part: at the start of row 0 the sums 0, 7, 14 and 21 leave
  // 0, 2, 4 and 1 after division by 5, giving the bits 1, 0, 0, 1. Two calls with the same size
  // therefore give equal pictures.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b->SetPixelIndex(x, y, (x * 7 + y * 3) % 5 < 2);
  return b;
}

// The widths are chosen so that rows do not end on a four-byte boundary: 33 pixels at 1 bit need 5
// bytes and are padded to 8, and 13 pixels at 24 bits need 39 and are padded to 40. Wrong padding
// would shift the rows that follow.
const DepthCase kDepths[] = {
    {"mono bitmap at 1 bit", 1, 19, 5, [] { return MonoPicture(19, 5); }},
    {"black and white at 1 bit", 1, 33, 3, [] { return RandomPicture(33, 3, {kBlack, kWhite}, 1); }},
    {"basic colours at 4 bits", 4, 7, 6, [] { return RandomPicture(7, 6, BasicColourList(), 2); }},
    {"200 colours at 8 bits", 8, 45, 21, [] {
       // The 200 colours and the basic ones fit together into the 256 table entries, so no pixel
       // has to take a nearest colour and the round trip can be exact.
       std::vector<ColorRef> colours = OtherColours(200);
       for (ColorRef c : BasicColourList()) colours.push_back(c);
       return RandomPicture(45, 21, colours, 3);
     }},
    {"any colours at 24 bits", 24, 13, 9, [] { return RandomPicture(13, 9, OtherColours(117), 4); }},
};

// The bytes our writer makes read back with the same pixels, in our reader and in Qt's,
// and say exactly how long they are.
TEST(BmpFile, EachDepthRoundTripsThroughOurReaderAndQts) {
  for (const DepthCase& c : kDepths) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Bitmap> picture = c.make();
    std::vector<uint8_t> bytes = BmpBytes(*picture, c.bits);
    ASSERT_FALSE(bytes.empty());
    // A table entry takes 4 bytes, and 24-bit pictures have no table. For the 7 by 6 picture at 4
    // bits the sum is 54 + 64 + 6 rows of 4 bytes = 142.
    const uint64_t table = c.bits == 24 ? 0 : (uint64_t{1} << c.bits) * 4;
    EXPECT_EQ(bytes.size(), 54 + table + BmpRowBytes(c.width, c.bits) * c.height);
    // Bytes 2 to 5 hold the length of the whole file, and the depth stands at byte 28.
    EXPECT_EQ(LoadU32(&bytes[2]), bytes.size());
    EXPECT_EQ(bytes[28], c.bits);

    std::unique_ptr<Bitmap> back = ReadBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->IsMono(), c.bits == 1) << "a 1-bit picture reads as a monochrome bitmap";
    EXPECT_EQ(Pixels(*back), Pixels(*picture));

    QImage qt = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    ASSERT_FALSE(qt.isNull());
    ASSERT_EQ(qt.width(), c.width);
    ASSERT_EQ(qt.height(), c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(qt.pixel(x, y) & 0xFFFFFF, PixelOfColour(picture->Pixel(x, y)) & 0xFFFFFF) << x << "," << y;
  }
}

TEST(BmpFile, PicturesFromQtsWriterReadInOurs) {
  // The conversions below give the same picture at three depths. Each is compared with its own
  // converted image, so the colours lost in converting do not count as errors.
  QImage rgb(11, 7, QImage::Format_RGB32);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 11; ++x) rgb.setPixel(x, y, qRgb(x * 20, y * 30, (x * y) % 256));
  QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
  QImage mono = rgb.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  for (const QImage& image : {rgb, indexed, mono}) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    std::vector<uint8_t> bytes(data.begin(), data.end());
    // The depth Qt wrote names the failing case in the trace.
    SCOPED_TRACE(LoadU16(&bytes[28]));
    std::unique_ptr<Bitmap> ours = ReadBytes(bytes);
    ASSERT_TRUE(ours);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 11; ++x) ASSERT_EQ(PixelOfColour(ours->Pixel(x, y)), image.pixel(x, y) | 0xFF000000u);
  }
}

TEST(BmpFile, FourBitsKeepTheDarkBasicColoursAndTakeTheNearestForOthers) {
  auto picture = Bitmap::MakeColour(3, 1);
  picture->SetPixel(0, 0, BasicColors[1]);        // blue 0xBF
  picture->SetPixel(1, 0, Rgb(0, 0, 0x80));       // nearer 0xBF blue than black
  picture->SetPixel(2, 0, Rgb(0xF0, 0xF0, 0xF0)); // nearest white
  std::vector<uint8_t> bytes = BmpBytes(*picture, 4);
  // Table entries are stored as blue, green, red and a spare byte, hence the offsets 2, 1, 0 for
  // the red, green and blue that Rgb takes.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Rgb(bytes[54 + 4 * i + 2], bytes[54 + 4 * i + 1], bytes[54 + 4 * i]), BasicColors[i]);
  auto back = ReadBytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(Pixels(*back), (std::vector<ColorRef>{BasicColors[1], BasicColors[1], kWhite}));
}

TEST(BmpFile, EightBitsTakeTheNearestOnceTheOwnTableIsFull) {
  // 16 basic colours and 250 others: the own table has room for 240 of them.
  std::vector<ColorRef> others = OtherColours(250);
  auto picture = Bitmap::MakeColour(250, 1);
  for (int x = 0; x < 250; ++x) picture->SetPixel(x, 0, others[x]);
  std::vector<uint8_t> bytes = BmpBytes(*picture, 8);
  auto back = ReadBytes(bytes);
  ASSERT_TRUE(back);
  // Entries are given out in the order the colours are met: 16 basic ones and the first 240 others
  // fill all 256, so these pixels must come back exactly.
  for (int x = 0; x < 240; ++x) EXPECT_EQ(back->Pixel(x, 0), others[x]);
  // Others(240..249) have green 3 + 7 and red near 241..250; the nearest entries differ
  // only a little.
  for (int x = 240; x < 250; ++x) {
    ColorRef got = back->Pixel(x, 0);
    EXPECT_LE(std::abs(RedOf(got) - RedOf(others[x])) + std::abs(GreenOf(got) - GreenOf(others[x])), 12) << x;
  }
}

TEST(BmpFile, OnlyFourBitFileImagesOfMoreThan1000PixelsAreCoded) {
  // The limit lies just above 1000 pixels: 40 by 25 is exactly 1000 and stays plain, 41 by 25 is
  // 1025 and is coded. The two further rows show that size alone is not enough, since depth and
  // form must fit as well.
  struct Case {
    int width, height, bits;
    BmpForm form;
    bool coded;
  } cases[] = {
      {40, 25, 4, BmpForm::kFileImage, false},  // 1000 pixels
      {41, 25, 4, BmpForm::kFileImage, true},
      {41, 25, 8, BmpForm::kFileImage, false},  // converted from the display's colours
      {41, 25, 4, BmpForm::kIconImage, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.bits);
    auto picture = Bitmap::MakeColour(c.width, c.height);
    picture->Fill(BasicColors[4]);
    // Every third pixel of row 0 gets another colour, so the coder meets short changing stretches
    // there as well as the long runs in the rest.
    for (int x = 0; x < c.width; x += 3) picture->SetPixel(x, 0, BasicColors[x % 16]);
    std::vector<uint8_t> bytes = BmpBytes(*picture, c.bits, c.form, WriteOptions(true));
    // Only a file image starts with the 14-byte file header; an icon image begins directly with
    // the info header. The compression field is 16 bytes into the latter.
    const uint8_t* info = c.form == BmpForm::kFileImage ? &bytes[14] : &bytes[0];
    EXPECT_EQ(LoadU32(info + 16) != 0, c.coded);
    // Without a file header the reader has nothing to start from, so an icon image is checked by
    // its header alone.
    if (c.form != BmpForm::kFileImage) continue;
    auto back = ReadBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(Pixels(*back), Pixels(*picture));
    QImage qt = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    ASSERT_FALSE(qt.isNull()) << "coded pictures open in other readers too";
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(qt.pixel(x, y) & 0xFFFFFF, PixelOfColour(picture->Pixel(x, y)) & 0xFFFFFF) << x << "," << y;
  }
}

TEST(BmpFile, IconImagesAndBitsOnlyLeaveOutTheHeaders) {
  auto picture = RandomPicture(32, 32, BasicColourList(), 9);
  std::vector<uint8_t> icon = BmpBytes(*picture, 4, BmpForm::kIconImage);
  // An info header of 40 bytes, 16 table entries of 4, and 32 rows of 16 bytes. The height field
  // says 64, twice the picture's 32, because an icon's header counts its mask rows too.
  EXPECT_EQ(icon.size(), 40u + 64 + 512);
  EXPECT_EQ(LoadU32(&icon[8]), 64u);
  std::vector<uint8_t> bits = BmpBytes(*MonoPicture(32, 32), 1, BmpForm::kBitsOnly);
  // One bit per pixel makes 4 bytes a row, so 32 rows are 128 bytes with neither header nor table.
  EXPECT_EQ(bits.size(), 128u);
}

TEST(BmpFile, AllZeroTablesAreRepairedOnlyWhenAsked) {
  std::vector<uint8_t> bytes = BmpBytes(*MonoPicture(9, 2), 1);
  // Clears both 4-byte entries of the table, which starts right after the 54 header bytes. Taken
  // literally, every pixel is then black; with the repair the usual colours come back.
  std::fill(bytes.begin() + 54, bytes.begin() + 62, 0);
  auto plain = ReadBytes(bytes, ReadOptions(false));
  auto repaired = ReadBytes(bytes, ReadOptions(true));
  ASSERT_TRUE(plain && repaired);
  EXPECT_EQ(Pixels(*plain), std::vector<ColorRef>(18, kBlack));
  EXPECT_EQ(Pixels(*repaired), Pixels(*MonoPicture(9, 2)));

  auto colours = RandomPicture(5, 2, BasicColourList(), 5);
  std::vector<uint8_t> four = BmpBytes(*colours, 4);
  std::fill(four.begin() + 54, four.begin() + 54 + 64, 0);
  auto four_back = ReadBytes(four, ReadOptions(true));
  ASSERT_TRUE(four_back);
  EXPECT_EQ(Pixels(*four_back), Pixels(*colours));
}

TEST(BmpFile, APictureInsideALargerFileLeavesThePlaceRightAfterIt) {
  auto picture = RandomPicture(5, 3, OtherColours(4), 6);
  // The four bytes in front make the picture start at 4, so the offset to its bits has to be
  // counted from there and not from the start of the file. Afterwards the place must be 4 + size,
  // where the next reader finds its own data.
  BinaryFile file{std::vector<uint8_t>()};
  file.Write("head", 4);
  const uint64_t size = WriteBmpFile(file, *picture, BmpForm::kFileImage, 24, WriteOptions());
  file.Write("tail", 4);
  file.Seek(4);
  auto back = ReadBmpFile(file, ReadOptions());
  ASSERT_TRUE(back);
  EXPECT_EQ(file.Position(), 4 + size);
  EXPECT_EQ(Pixels(*back), Pixels(*picture));
}

TEST(BmpFile, TableEntriesBeyondTheDepthAreSkipped) {
  std::vector<uint8_t> bytes = BmpBytes(*MonoPicture(8, 1), 1);
  // Two more table entries than a 1-bit picture has; the bits move back by 8 bytes.
  StoreU32(&bytes[46], 4);
  // The two real entries end at 54 + 8 = 62, so the extra ones go in there. Their filler 0x55
  // would spoil the pixels if the reader took it for picture bits.
  bytes.insert(bytes.begin() + 62, 8, 0x55);
  StoreU32(&bytes[10], LoadU32(&bytes[10]) + 8);
  auto back = ReadBytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(Pixels(*back), Pixels(*MonoPicture(8, 1)));
}

// A 1-bit picture's two table colours, in either order or both alike, give each pixel the
// nearer of black and white; the file's bits past the width are not the bitmap's.
TEST(BmpFile, AMonochromePictureTakesItsTableWhateverItsOrder) {
  // A width of 19 leaves five unused bits in the third byte of a row and a whole fourth byte of
  // padding.
  constexpr int kWidth = 19, kHeight = 5;
  const std::unique_ptr<Bitmap> picture = MonoPicture(kWidth, kHeight);
  struct Case {
    ColorRef zero, one;
  };
  for (const Case c : {Case{kBlack, kWhite}, Case{kWhite, kBlack}, Case{kBlack, Rgb(40, 40, 40)},
                       Case{Rgb(250, 240, 255), kWhite}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.zero << " " << c.one);
    std::vector<uint8_t> bytes = BmpBytes(*picture, 1);
    const uint32_t bitsAt = LoadU32(&bytes[10]);
    for (int i = 0; i < 2; ++i) {
      const ColorRef colour = i == 0 ? c.zero : c.one;
      bytes[54 + 4 * i] = BlueOf(colour), bytes[55 + 4 * i] = GreenOf(colour), bytes[56 + 4 * i] = RedOf(colour);
    }
    // Each row's 19 pixels fill two bytes and 3 bits of a third; the rest of it is set.
    for (int r = 0; r < kHeight; ++r) {
      // Sets the five bits after pixel 18. The reader has to clear them, or they would survive as
      // pixels outside the bitmap.
      bytes[bitsAt + 4 * r + 2] |= 0x1F;
      bytes[bitsAt + 4 * r + 3] = 0xFF;
    }
    const std::unique_ptr<Bitmap> back = ReadBytes(bytes);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->IsMono());
    // Splits at a component sum of 381. Rgb(40, 40, 40) sums to 120 and counts as black, so with
    // black as the other entry the whole picture turns black; 250, 240, 255 sums to 745 and counts
    // as white.
    const auto bw = [](ColorRef colour) { return RedOf(colour) + GreenOf(colour) + BlueOf(colour) > 3 * 127 ? 1 : 0; };
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(back->PixelIndex(x, y), picture->PixelIndex(x, y) ? bw(c.one) : bw(c.zero)) << x << "," << y;
      }
      EXPECT_EQ(back->Row(y)[2] & 0x1F, 0) << "row " << y;
    }
  }
}

// Malformed headers: each is refused cleanly, with nothing allocated for what it claims.
TEST(BmpFile, MalformedHeadersFailCleanly) {
  // Each case starts from a fresh copy of this picture, so a refusal is due to the patched field
  // alone. For example, height 5 fails because the data holds only 4 rows.
  const std::vector<uint8_t> valid = BmpBytes(*RandomPicture(6, 4, BasicColourList(), 7), 8);
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"not BM", [](auto& b) { b[0] = 'X'; }},
      {"info header of 12 bytes", [](auto& b) { StoreU32(&b[14], 12); }},
      {"100000 x 100000", [](auto& b) { StoreU32(&b[18], 100000); StoreU32(&b[22], 100000); }},
      {"4096 x 4097", [](auto& b) { StoreU32(&b[18], 4096); StoreU32(&b[22], 4097); }},
      {"zero width", [](auto& b) { StoreU32(&b[18], 0); }},
      {"zero height", [](auto& b) { StoreU32(&b[22], 0); }},
      {"negative height", [](auto& b) { StoreU32(&b[22], static_cast<uint32_t>(-4)); }},
      {"16 bits", [](auto& b) { StoreU16(&b[28], 16); }},
      {"compression 3", [](auto& b) { StoreU32(&b[30], 3); }},
      {"RLE4 at 8 bits", [](auto& b) { StoreU32(&b[30], 2); }},
      {"colours past the end", [](auto& b) { StoreU32(&b[46], 0x10000000); }},
      {"bits past the end", [](auto& b) { StoreU32(&b[10], 0x7FFFFFFF); }},
      {"rows past the end", [](auto& b) { StoreU32(&b[22], 5); }},
      {"coded size past the end", [](auto& b) { StoreU32(&b[30], 1); StoreU32(&b[34], 1u << 30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = valid;
    c.spoil(bytes);
    EXPECT_FALSE(ReadBytes(bytes));
  }
}

TEST(BmpFile, EveryTruncationFails) {
  const std::vector<uint8_t> valid = BmpBytes(*RandomPicture(5, 3, BasicColourList(), 8), 4);
  // The lengths run from an empty vector to one byte short of the full picture, so the cut falls
  // in the headers, the table and the rows in turn.
  for (size_t n = 0; n < valid.size(); ++n) {
    std::vector<uint8_t> cut(valid.begin(), valid.begin() + static_cast<long>(n));
    ASSERT_FALSE(ReadBytes(cut)) << n << " of " << valid.size();
  }
}

// A coded picture whose runs leave the bitmap is refused; so is one whose code stops
// mid-way.
TEST(BmpFile, CodedRunsPastTheBitmapFail) {
  // 41 by 25 is 1025 pixels, just enough for the writer to code it; the assertion on the
  // compression field makes sure of that.
  auto picture = Bitmap::MakeColour(41, 25);
  picture->Fill(BasicColors[2]);
  const std::vector<uint8_t> valid = BmpBytes(*picture, 4, BmpForm::kFileImage, WriteOptions(true));
  ASSERT_EQ(LoadU32(&valid[30]), 2u);
  const size_t bits = LoadU32(&valid[10]);
  // In a code, a count and a byte make a run, and a leading 0 marks an escape. 42 pixels overrun a
  // row of 41, as does a run of 40 followed by 3 literal ones. The move 0, 2, 0, 26 goes up 26
  // rows of 25. The last case announces 9 literal pixels, which take 5 bytes, but holds only one.
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
  } cases[] = {
      {"run past the row", {42, 0x22, 0, 1}},
      {"literal past the row", {40, 0x22, 0, 3, 0x12, 0x30, 0, 1}},
      {"move past the bitmap", {0, 2, 0, 26, 1, 0x22, 0, 1}},
      {"more rows than the height", [] {
         std::vector<uint8_t> v;
         for (int i = 0; i < 25; ++i) v.insert(v.end(), {0, 0});
         v.insert(v.end(), {1, 0x22, 0, 1});
         return v;
       }()},
      {"literal cut off", {0, 9, 0x12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes(valid.begin(), valid.begin() + static_cast<long>(bits));
    bytes.insert(bytes.end(), c.code.begin(), c.code.end());
    // The coded size and the file length are brought in line with the new code, so that the reader
    // cannot refuse the picture for its lengths and must find the error in the runs.
    StoreU32(&bytes[34], static_cast<uint32_t>(c.code.size()));
    StoreU32(&bytes[2], static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(ReadBytes(bytes));
  }
}

}  // namespace
}  // namespace tav
