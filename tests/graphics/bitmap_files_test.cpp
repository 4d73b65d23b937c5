// Pictures moved whole to and from BMP files and the clipboard, with the program's
// options.

#include <gtest/gtest.h>

#include "core/primitives/logo_options.h"
#include "graphics/bitmap_files.h"
#include "platform/binary_file.h"
#include "platform/clipboard_data.h"
#include "platform/host_path.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/image_test_support.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {
namespace {

using BitmapFilesTest = GraphicsTest;

// Small pictures spelled as rows of letters are saved, loaded again and compared as text.
// SaveBitmapTo and LoadBitmapFrom take the program's form of a file name, so host paths pass
// through Dos first, and HostPath turns them back when a test opens the file itself. The last test
// works one layer lower, on in-memory files, where LogoOptions is shared state that it must put
// back.
ByteString Dos(const std::string& host) { return DosName(host); }

TEST_F(BitmapFilesTest, APictureGoesToAFileAndComesBack) {
  ScratchFolder folder;
  auto picture = PictureBitmap("r.g|#b4");
  const ByteString name = Dos(folder / "pic.bmp");
  const uint64_t written = SaveBitmapTo(name, *picture, true, 24);
  // 54 bytes of headers, then two rows: 3 pixels of 3 bytes make 9, padded to a multiple of 4, so
  // 12 each.
  EXPECT_EQ(written, 54u + 2 * 12);
  auto back = LoadBitmapFrom(name);
  ASSERT_TRUE(back);
  EXPECT_EQ(PictureOf(*back), "r.g|#b4");
  EXPECT_FALSE(LoadBitmapFrom(Dos(folder / "missing.bmp")));
}

TEST_F(BitmapFilesTest, AppendingPutsTheNextPictureBehindTheFirst) {
  ScratchFolder folder;
  const ByteString name = Dos(folder / "two.bmp");
  auto first = PictureBitmap("rr");
  auto second = PictureBitmap("g|b");
  const uint64_t a = SaveBitmapTo(name, *first, false, 24);  // made when missing
  const uint64_t b = SaveBitmapTo(name, *second, false, 24);
  ASSERT_GT(a, 0u);
  ASSERT_GT(b, 0u);
  BinaryFile file;
  ASSERT_TRUE(file.OpenRead(HostPath(name)));
  EXPECT_EQ(file.Size(), a + b);
  // Both reads share one open file: the first must stop exactly at the end of its picture for the
  // second to find its header.
  auto one = ReadProgramBmp(file);
  auto two = ReadProgramBmp(file);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(PictureOf(*one), "rr");
  EXPECT_EQ(PictureOf(*two), "g|b");
  // Replacing leaves only the new picture.
  EXPECT_EQ(SaveBitmapTo(name, *second, true, 24), b);
  ASSERT_TRUE(file.OpenRead(HostPath(name)));
  EXPECT_EQ(file.Size(), b);
}

TEST_F(BitmapFilesTest, AWriteThatCannotSucceedIsReportedAndLeavesTheOldFile) {
  ScratchFolder folder;
  const std::string plain = folder.MakeFile("plain", "keep");
  auto picture = PictureBitmap("r");
  // A plain file stands where the path needs a folder, so neither replacing nor appending can open
  // its target, and 0 bytes are reported.
  EXPECT_EQ(SaveBitmapTo(Dos(plain + "/x.bmp"), *picture, true, 24), 0u);
  EXPECT_EQ(SaveBitmapTo(Dos(plain + "/x.bmp"), *picture, false, 24), 0u);
  EXPECT_EQ(ReadWhole(plain), "keep");
}

TEST_F(BitmapFilesTest, TheClipboardNameMovesPicturesThroughTheClipboard) {
  auto picture = PictureBitmap("rg|b.");
  // For the clipboard the result is 1, a mark of success and not a byte count.
  EXPECT_EQ(SaveBitmapTo(ByteString::Ascii("clipboard"), *picture, true, 4), 1u);
  auto back = LoadBitmapFrom(ByteString::Ascii("CLIPBOARD"));
  ASSERT_TRUE(back);
  EXPECT_EQ(PictureOf(*back), "rg|b.");
  SetClipboardBlock(kLgwMimeType, {1, 2}, true);
  EXPECT_FALSE(LoadBitmapFrom(ByteString::Ascii("Clipboard"))) << "no picture on the clipboard";
}

TEST_F(BitmapFilesTest, TheProgramsOptionsChooseCompressionAndTableRepair) {
  // At 4 bits a row of 41 pixels takes 21 bytes, padded to 24; a single colour leaves long runs to
  // compress.
  auto picture = Bitmap::MakeColour(41, 25);
  picture->Fill(BasicColors[4]);
  BinaryFile plain{std::vector<uint8_t>()}, coded{std::vector<uint8_t>()};
  LogoOptions.compressBmp = 0;
  WriteProgramBmp(plain, *picture, BmpForm::kFileImage, 4);
  LogoOptions.compressBmp = 1;
  WriteProgramBmp(coded, *picture, BmpForm::kFileImage, 4);
  LogoOptions.compressBmp = 0;
  EXPECT_LT(coded.Size(), plain.Size());
  // Writing left the position at the end, so reading needs it back at the start.
  coded.Seek(0);
  auto back = ReadProgramBmp(coded);
  ASSERT_TRUE(back);
  // The last pixel of an odd width sits alone in its byte, where a wrong run length would show.
  EXPECT_EQ(back->Pixel(40, 24), BasicColors[4]);
}

}  // namespace
}  // namespace tav::testing
