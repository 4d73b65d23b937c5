// Icons, picture pairs, masks and button faces: the bytes of icon files (and Qt reading
// them), pairs written and read back, malformed pairs, and the faces of picture buttons.

#include "graphics/pictures/icon_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "graphics/pictures/button_faces.h"
#include "graphics/pictures/picture_mask.h"
#include "picture_support.h"
#include "picture_text.h"

namespace tav {
namespace {

using namespace picture_test;

// A 32 x 32 picture: red on the left half, blue on the right; the mask, when asked,
// makes the top row transparent (black under it).
Picture IconPicture(bool masked) {
  std::string text;
  for (int y = 0; y < 32; ++y) {
    // The separator goes before each row but the first, so the text holds 32 rows with no empty
    // one at the end.
    if (y) text += '|';
    for (int x = 0; x < 32; ++x) text += masked && y == 0 ? 'o' : x < 16 ? 'r' : 'b';
  }
  return Pic(text);
}

// Writes the picture as an icon to a file in memory and takes the bytes out. A failed write is
// only recorded here, since gtest's fatal assertions need a function that returns void.
std::vector<uint8_t> IconBytes(const Picture& p) {
  BinaryFile file{std::vector<uint8_t>()};
  EXPECT_TRUE(WriteIconFile(file, *p.colour, p.mask.get(), WriteOptions()));
  return file.TakeBytes();
}

TEST(IconFile, TheHeaderDescribesOne32By32IconOf16Colours) {
  const std::vector<uint8_t> bytes = IconBytes(IconPicture(true));
  ASSERT_EQ(bytes.size(), kIconFileHeaderSize + kIconImageBytes);
  // A 6-byte directory, then one 16-byte entry. Its size field, E8 02 in little-endian order, is
  // 744: 40 for the info header, 64 for 16 palette entries, 512 for 4-bit pixels and 128 for the
  // mask. The last field, 22, is where that image starts.
  const uint8_t header[22] = {0, 0, 1, 0, 1, 0, 32, 32, 16, 0, 0, 0, 0, 0, 0xE8, 2, 0, 0, 22, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 22), std::vector<uint8_t>(header, header + 22));
  EXPECT_EQ(LoadU32(&bytes[22]), 40u);  // the info header
  EXPECT_EQ(LoadU32(&bytes[22 + 8]), 64u);  // twice the height: picture and mask rows
  EXPECT_EQ(LoadU16(&bytes[22 + 14]), 4u);
}

TEST(IconFile, QtReadsOurIconsWithTheirTransparency) {
  const std::vector<uint8_t> bytes = IconBytes(IconPicture(true));
  // The buffer reads from this array without owning it, so the array has to outlive both the
  // buffer and the reader.
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "ico");
  QImage icon = reader.read();
  // Skips only when Qt has no icon plugin; a failed read with the plugin present goes on to the
  // assertion below.
  if (icon.isNull() && !QImageReader::supportedImageFormats().contains("ico")) GTEST_SKIP() << "no icon reader";
  ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
  icon = icon.convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(icon.pixel(3, 0)), 0);
  EXPECT_EQ(icon.pixel(3, 5), qRgb(255, 0, 0));
  EXPECT_EQ(icon.pixel(20, 5), qRgb(0, 0, 255));
}

TEST(IconFile, AnIconWithoutAMaskHasAnAllZeroAndImage) {
  const std::vector<uint8_t> bytes = IconBytes(IconPicture(false));
  ASSERT_EQ(bytes.size(), 766u);
  // The mask is the last part of the file: 32 rows of 32 bits, 4 bytes each, make 128 bytes. A 0
  // bit means opaque.
  for (size_t i = bytes.size() - 128; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  const QImage icon = MakeIconImage(*IconPicture(false).colour, nullptr);
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 255);
}

TEST(IconFile, PairsComeBackAsTheyWereWrittenAndWithoutMaskAsOpaque) {
  Picture p = Pic("rOo|g.b");
  BinaryFile file{std::vector<uint8_t>()};
  ASSERT_TRUE(WriteBmpPair(file, *p.colour, p.mask.get(), 24, WriteOptions()));
  Picture plain = Pic("rg");
  // Taken before the second write, so it is the offset at which the second pair begins, directly
  // behind the first.
  const uint64_t second = file.Size();
  ASSERT_TRUE(WriteBmpPair(file, *plain.colour, nullptr, 24, WriteOptions()));
  // The missing mask is a BMP of 1 bit whose bits are all 0.
  std::vector<uint8_t> bytes = file.TakeBytes();
  // A BMP holds its own size at byte 2, which leads from the colour picture to the mask behind it.
  // Bytes 28 and 10 of the mask's BMP give its bit count and the offset of its pixels.
  const uint64_t maskAt = second + LoadU32(&bytes[second + 2]);
  EXPECT_EQ(LoadU16(&bytes[maskAt + 28]), 1u);
  const uint32_t offset = LoadU32(&bytes[maskAt + 10]);
  EXPECT_EQ(LoadU32(&bytes[maskAt + offset]), 0u);

  BinaryFile in{std::vector<uint8_t>(bytes)};
  std::unique_ptr<Bitmap> colour, mask;
  ASSERT_TRUE(ReadBmpPair(in, ReadOptions(), &colour, &mask));
  EXPECT_EQ(Text(PictureView{colour.get(), mask.get(), 0, 0, 3, 2}), "rOo|g.b");
  // The first read stops right behind its mask, so the same call now yields the second pair, and
  // the file must then be used up.
  ASSERT_TRUE(ReadBmpPair(in, ReadOptions(), &colour, &mask));
  EXPECT_TRUE(IsMaskAllOpaque(mask.get(), 2, 1));
  EXPECT_EQ(in.Position(), in.Size());

  BinaryFile again{std::vector<uint8_t>(bytes)};
  const QImage icon = ReadBmpPairAsIcon(again, ReadOptions());
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(icon.pixel(2, 0)), 0);
  // A transparent pixel that is not black would invert the screen: it shows its colour.
  EXPECT_EQ(icon.pixel(1, 0), qRgb(255, 255, 255));

  BinaryFile onColour{std::vector<uint8_t>(bytes)};
  // The transparent black pixel at (2, 0) takes the given grey, shown as y, while the transparent
  // white one at (1, 0) stays white.
  std::unique_ptr<Bitmap> face = ReadBmpPairOnColour(onColour, Rgb(0xC0, 0xC0, 0xC0), ReadOptions(), PictureMakers());
  ASSERT_TRUE(face);
  EXPECT_EQ(Text(PictureView{face.get(), nullptr, 0, 0, 3, 2}), "r.y|g.b");
}

TEST(IconFile, PairsCutShortAnywhereAreRefused) {
  Picture p = Pic("rOo|g.b");
  BinaryFile file{std::vector<uint8_t>()};
  ASSERT_TRUE(WriteBmpPair(file, *p.colour, p.mask.get(), 4, WriteOptions()));
  const std::vector<uint8_t> bytes = file.TakeBytes();
  // The lengths include the one where the colour picture is whole and the mask is missing
  // altogether.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    // Each reader gets its own copy, because reading moves a file's position.
    BinaryFile a{std::vector<uint8_t>(cut)}, b{std::vector<uint8_t>(cut)}, c{std::vector<uint8_t>(cut)};
    std::unique_ptr<Bitmap> colour, mask;
    EXPECT_FALSE(ReadBmpPair(a, ReadOptions(), &colour, &mask)) << n;
    EXPECT_TRUE(ReadBmpPairAsIcon(b, ReadOptions()).isNull()) << n;
    EXPECT_FALSE(ReadBmpPairOnColour(c, 0, ReadOptions(), PictureMakers())) << n;
  }
}

TEST(PictureMasks, MasksOfNarrowPicturesAndPlainPicturesOnWhite) {
  // A 5-pixel-wide picture gives a 5-pixel-wide mask that follows its white pixels.
  std::unique_ptr<Bitmap> mask = MakeMask(Pic("r.#..").colour);
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->width(), 5);
  // The mask is laid over an all-black picture, so the text shows the mask alone: o where the
  // source was white.
  EXPECT_EQ(Text(PictureView{Pic("#####").colour.get(), mask.get(), 0, 0, 5, 1}), "#o#oo");
  // The raw pointer is kept only to compare identities: a bitmap that is already mono comes back
  // as the same object, owned by the result.
  Bitmap* mono = Bitmap::MakeMono(3, 1).release();
  std::unique_ptr<Bitmap> same = MakeMask(std::unique_ptr<Bitmap>(mono));
  EXPECT_EQ(same.get(), mono);

  // Transparent pixels come out white; a white one under the mask is XORed to black.
  Picture p = Pic("ro|O#");
  std::unique_ptr<Bitmap> plain = ComposeOnWhite(*p.colour, *p.mask);
  EXPECT_EQ(Text(PictureView{plain.get(), nullptr, 0, 0, 2, 2}), "r.|##");
  EXPECT_FALSE(IsMaskAllOpaque(p.mask.get(), 2, 2));
  EXPECT_TRUE(IsMaskAllOpaque(Pic("##", true).mask.get(), 2, 1));
  // No mask at all does not count as an opaque one, so callers must test for null separately.
  EXPECT_FALSE(IsMaskAllOpaque(nullptr, 2, 1));
}

TEST(ButtonFaces, FacesFrameThePictureRaisedOrPressed) {
  Picture p = Pic("rrr|rrr|rrr");
  // Both states share one picture, so the faces differ only in their frames and in where the
  // picture lies.
  const Bitmap* pictures[2] = {p.colour.get(), p.colour.get()};
  std::unique_ptr<Bitmap> faces[2];
  int w = 0, h = 0;
  ASSERT_TRUE(MakeButtonFaces(&w, &h, pictures, 3, 3, true, PictureMakers(), faces));
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 12);
  // These references point into faces, which the second call below fills again, so they must not
  // be used after it.
  const Bitmap& raised = *faces[0];
  const Bitmap& pressed = *faces[1];
  EXPECT_EQ(raised.Pixel(0, 0), Rgb(0, 0, 0));
  EXPECT_EQ(raised.Pixel(11, 11), Rgb(0, 0, 0));
  EXPECT_EQ(raised.Pixel(1, 1), Rgb(255, 255, 255));
  EXPECT_EQ(raised.Pixel(10, 10), Rgb(0x80, 0x80, 0x80));
  EXPECT_EQ(pressed.Pixel(1, 1), Rgb(0x80, 0x80, 0x80));
  EXPECT_EQ(pressed.Pixel(10, 10), Rgb(255, 255, 255));
  // The raised picture starts at (4, 4) and the pressed one at (6, 6), two pixels further right
  // and down.
  EXPECT_EQ(raised.Pixel(4, 4), Rgb(255, 0, 0));
  EXPECT_EQ(raised.Pixel(3, 3), Rgb(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(pressed.Pixel(4, 4), Rgb(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(pressed.Pixel(6, 6), Rgb(255, 0, 0));
  EXPECT_EQ(pressed.Pixel(8, 8), Rgb(255, 0, 0));

  Picture big;
  big.colour = Bitmap::MakeColour(250, 250);
  const Bitmap* one[2] = {big.colour.get(), nullptr};
  w = h = 0;
  ASSERT_TRUE(MakeButtonFaces(&w, &h, one, 250, 250, false, PictureMakers(), faces));
  // The 9 pixels added to the 3-pixel picture above would make 259 here, but the side stops at
  // 255.
  EXPECT_EQ(w, 255);
  EXPECT_EQ(faces[0]->height(), 255);
}

}  // namespace
}  // namespace tav
