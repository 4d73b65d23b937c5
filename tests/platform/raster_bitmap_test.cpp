/*
 * Checks the bitmaps of the raster layer in their monochrome, indexed and colour kinds: how pixels
 * are stored and converted, which requests are refused, and who owns the memory. Small pictures
 * are compared as text, one character a pixel, with rows parted by '|'. Later tests select bitmaps
 * into a DeviceContext, which holds one without owning it, and follow what happens when the bitmap
 * is destroyed. The palette test at the end covers nearest colours and palette references in
 * drawing.
 */
#include "platform/raster/raster_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/raster/raster_device.h"
#include "platform/raster/raster_palette.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;

// The mapping of /proc/self/maps that holds the address: its start and end, or zeros.
std::pair<uintptr_t, uintptr_t> MappingHolding(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::pair<uintptr_t, uintptr_t> found{0, 0};
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return found;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start = 0, end = 0;
    // The end address lies just past the mapping, so it is compared with "<"; the numbers in the
    // file are hexadecimal.
    if (std::sscanf(line, "%lx-%lx", &start, &end) == 2 && start <= at && at < end) found = {start, end};
  }
  std::fclose(maps);
  return found;
}

TEST(RasterBitmap, MonochromeBitsAreZeroBlackOneWhite) {
  auto mono = Bitmap::MakeMono(18, 2);
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->BitsPerPixel(), 1);
  EXPECT_EQ(mono->Pixel(0, 0), kBlack);  // new bitmaps are black
  mono->SetPixelIndex(0, 0, 1);
  mono->SetPixel(17, 1, kWhite);
  mono->SetPixel(9, 0, Rgb(200, 200, 200));  // nearer white
  mono->SetPixel(10, 0, kRed);               // nearer black
  EXPECT_EQ(mono->Pixel(0, 0), kWhite);
  EXPECT_EQ(mono->PixelIndex(9, 0), 1);
  EXPECT_EQ(mono->PixelIndex(10, 0), 0);
  // Rows padded to 16 bits: 18 pixels take 4 bytes.
  std::vector<uint8_t> bits = mono->MonoBits();
  // Two rows of 4 bytes, with the leftmost pixel in the top bit. Pixel 9 of row 0 is the second
  // bit of byte 1, 0x40; pixel 17 of row 1 is the second bit of byte 4 + 2 = 6.
  ASSERT_EQ(bits.size(), 8u);
  EXPECT_EQ(bits[0], 0x80);
  EXPECT_EQ(bits[1], 0x40);
  EXPECT_EQ(bits[6], 0x40);
  auto copy = Bitmap::MakeMono(18, 2);
  copy->SetMonoBits(bits.data(), bits.size());
  EXPECT_EQ(Picture(*copy), Picture(*mono));
}

TEST(RasterBitmap, ImagesComeInAsOpaqueDeepCopies) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, 0x00FF0000);  // fully transparent red
  image.setPixel(1, 0, 0xFF00FF00);
  auto colour = Bitmap::FromImage(image, BitmapKind::Colour);
  ASSERT_TRUE(colour);
  // The source pixel had alpha 0, yet it is stored opaque.
  EXPECT_EQ(colour->ColourRow(0)[0] >> 24, 0xFFu);
  EXPECT_EQ(colour->Pixel(1, 0), kGreen);
  QImage out = colour->ToImage();
  out.setPixel(1, 0, 0xFF0000FF);
  EXPECT_EQ(colour->Pixel(1, 0), kGreen);  // the copy was deep
  EXPECT_TRUE(colour->image().isDetached());
  auto clone = colour->Clone();
  clone->SetPixel(1, 0, kBlue);
  EXPECT_EQ(colour->Pixel(1, 0), kGreen);

  QImage grey(3, 1, QImage::Format_RGB32);
  // The greys 127 and 128 stand on either side of the limit: the first becomes black, the second
  // white.
  grey.setPixel(0, 0, qRgb(127, 127, 127));
  grey.setPixel(1, 0, qRgb(128, 128, 128));
  grey.setPixel(2, 0, qRgb(255, 255, 255));
  auto mono = Bitmap::FromImage(grey, BitmapKind::Mono);
  EXPECT_EQ(Picture(*mono), "#..");
}

TEST(RasterBitmap, IndexedBitmapsKeepTheirTables) {
  auto indexed = Bitmap::MakeIndexed(8, 3, 1, {kRed, kGreen, kBlue});
  ASSERT_TRUE(indexed);
  EXPECT_EQ(indexed->BitsPerPixel(), 8);
  indexed->SetPixel(1, 0, Rgb(0, 250, 10));  // the nearest entry
  indexed->SetPixelIndex(2, 0, 2);
  EXPECT_EQ(Picture(*indexed), "rgb");
  EXPECT_EQ(indexed->ColourTable(), (std::vector<ColorRef>{kRed, kGreen, kBlue}));
  // The pixels hold the indexes 0, 1 and 2, and the new table has only two entries.
  EXPECT_TRUE(indexed->SetColourTable({kBlack, kWhite}));
  EXPECT_EQ(Picture(*indexed), "#.#");  // index 2 is gone and became 0
  auto roundTrip = Bitmap::FromImage(indexed->ToImage(), BitmapKind::Indexed);
  ASSERT_TRUE(roundTrip);
  // The depth is not carried through the image: the 8-bit bitmap with two colours comes back with
  // 4 bits.
  EXPECT_EQ(roundTrip->BitsPerPixel(), 4);
  EXPECT_EQ(Picture(*roundTrip), "#.#");
}

TEST(RasterBitmap, BadRequestsMakeNothing) {
  EXPECT_FALSE(Bitmap::MakeColour(0, 5));
  EXPECT_FALSE(Bitmap::MakeMono(5, -1));
  // A side can be too long by itself, as 40000 is here with only 80000 pixels in all. The next
  // request has shorter sides but 900 million pixels.
  EXPECT_FALSE(Bitmap::MakeColour(40000, 2));
  EXPECT_FALSE(Bitmap::MakeColour(30000, 30000));
  // A depth of 3 bits is refused, as are 17 colours where 4 bits can number only 16, and an empty
  // table.
  EXPECT_FALSE(Bitmap::MakeIndexed(3, 2, 2, {kRed}));
  EXPECT_FALSE(Bitmap::MakeIndexed(4, 2, 2, std::vector<ColorRef>(17, kRed)));
  EXPECT_FALSE(Bitmap::MakeIndexed(8, 2, 2, {}));
  EXPECT_FALSE(Bitmap::FromImage(QImage(), BitmapKind::Colour));
  EXPECT_FALSE(Bitmap::FromImage(QImage(2, 2, QImage::Format_RGB32), BitmapKind::Indexed));
  auto b = Bitmap::MakeColour(2, 2);
  EXPECT_EQ(b->Pixel(2, 0), kInvalidColour);
  b->SetPixel(-1, 0, kRed);  // ignored
  // A colour bitmap has no indexes, so -1 is the answer even inside it.
  EXPECT_EQ(b->PixelIndex(0, 0), -1);
}

// A colour bitmap of about a huge page or more has its pixels in a mapping of its own,
// aligned to the huge page, which it gives back when it goes; its copies are deep.
TEST(RasterBitmap, LargeColourBitmapsHaveMappingsOfTheirOwn) {
  // 2 MiB, or 2097152 bytes. At four bytes a pixel, 796 x 643 takes 2047312, just short of it, and
  // must still get a whole huge page; 1024 x 1025 takes 4198400, which is two pages and one row of
  // 4096.
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  struct Size {
    int width, height;
    uintptr_t least;  // the mapping's least length
  };
  // Just under a huge page (the window surface of the first prompt), a huge page and a
  // tail (the paper), and two huge pages' worth and a row more.
  for (Size size : {Size{796, 643, kHugePage}, Size{800, 722, 800u * 722u * 4u}, Size{1024, 1025, 1024u * 1025u * 4u}}) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    auto bitmap = Bitmap::MakeColour(size.width, size.height, kRed);
    ASSERT_TRUE(bitmap);
    const void* pixels = bitmap->Row(0);
    const auto [start, end] = MappingHolding(pixels);
    // Zero means that no mapping was found, and it would pass the alignment check below.
    ASSERT_NE(start, 0u);
    EXPECT_EQ(start % kHugePage, 0u);
    EXPECT_GE(end - start, size.least);
    EXPECT_EQ(bitmap->Pixel(0, 0), kRed);
    EXPECT_EQ(bitmap->Pixel(size.width - 1, size.height - 1), kRed);
    EXPECT_EQ(bitmap->ColourRow(size.height - 1)[size.width - 1] >> 24, 0xFFu);
    bitmap->SetPixel(3, 2, kBlue);
    auto clone = bitmap->Clone();
    ASSERT_TRUE(clone);
    clone->SetPixel(3, 2, kGreen);
    QImage copy = bitmap->ToImage();
    copy.setPixel(3, 2, 0xFFFFFFFFu);
    EXPECT_EQ(bitmap->Pixel(3, 2), kBlue);
    EXPECT_EQ(clone->Pixel(3, 2), kGreen);
    bitmap->Fill(kWhite);
    EXPECT_EQ(bitmap->Pixel(size.width - 1, 0), kWhite);
    EXPECT_EQ(bitmap->Row(0), pixels);  // written in place, never copied away
    bitmap.reset();
    // The old address is used only as a number here. Either nothing is mapped there now, which
    // gives 0, or another mapping with a different start.
    EXPECT_NE(MappingHolding(pixels).first, start);
  }
  // A small bitmap's pixels come from the allocator.
  auto small = Bitmap::MakeColour(100, 100, kRed);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->Pixel(99, 99), kRed);
}

TEST(RasterBitmap, ABitmapIsSelectedIntoOneContextAtATime) {
  auto bitmap = WhiteColour(2, 1);
  DeviceContext first(bitmap.get());
  DeviceContext second;
  // Refused while the first context still holds the bitmap; it must be deselected there before
  // another can take it.
  EXPECT_FALSE(second.SelectBitmap(bitmap.get()));
  EXPECT_TRUE(first.SelectBitmap(nullptr));
  EXPECT_TRUE(second.SelectBitmap(bitmap.get()));
  {
    auto temporary = WhiteColour(1, 1);
    DeviceContext scoped(temporary.get());
    temporary.reset();  // destroying it deselects it
    EXPECT_EQ(scoped.bitmap(), nullptr);
    EXPECT_FALSE(scoped.LineTo(1, 1));
  }
  // Only the ownership moves to the table. The bitmap stays at its address, so the second context
  // still holds it until Delete destroys it and so deselects it.
  uint16_t handle = HandleTable::Instance().Add(std::move(bitmap));
  Bitmap* held = HandleTable::Instance().GetAs<Bitmap>(handle);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(second.bitmap(), held);
  EXPECT_TRUE(HandleTable::Instance().Delete(handle));
  EXPECT_EQ(second.bitmap(), nullptr);
}

TEST(RasterBitmap, IndexedBitmapsAreNotDrawnOn) {
  auto indexed = Bitmap::MakeIndexed(8, 2, 1, {kRed, kGreen});
  DeviceContext dc(indexed.get());
  EXPECT_FALSE(dc.PatBlt(0, 0, 2, 1, kWhiteness));
  EXPECT_FALSE(dc.LineTo(2, 0));
  EXPECT_EQ(Picture(*indexed), "rr");
}

TEST(RasterPalette, NearestEntriesAndPaletteIndexColours) {
  Palette palette({{0, 0, 0, 0}, {255, 0, 0, 0}, {250, 0, 0, 0}, {0, 0, 255, 0}});
  // Entry 2 is 10 away in red and entry 1 is 15 away, with green and blue alike.
  EXPECT_EQ(palette.NearestIndex(Rgb(240, 10, 10)), 2);
  EXPECT_EQ(palette.NearestIndex(Rgb(0, 0, 200)), 3);
  // Among equal entries the lowest index wins.
  EXPECT_EQ(Palette({{9, 9, 9, 0}, {9, 9, 9, 0}}).NearestIndex(Rgb(9, 9, 9)), 0);
  EXPECT_EQ(Palette().NearestIndex(kRed), -1);
  EXPECT_FALSE(DisplayPaletteDevice());

  auto bitmap = WhiteColour(3, 1);
  DeviceContext dc(bitmap.get());
  dc.SetPixel(0, 0, PaletteIndex(1));  // no palette selected: black
  dc.SelectPalette(&palette);
  dc.SetPixel(1, 0, PaletteIndex(3));
  // The palette has no green entry, yet the pixel comes out pure green: on this bitmap the colour
  // is used as given and not replaced by the nearest entry.
  dc.SetPixel(2, 0, PaletteRgb(0, 255, 0));
  EXPECT_EQ(Picture(*bitmap), "#bg");
}

}  // namespace
}  // namespace tav
