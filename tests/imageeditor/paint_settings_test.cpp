// The settings file's write rules and reading, and the palette files byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "imageeditor/files/palette_file.h"
#include "imageeditor/files/settings_file.h"
#include "imageeditor/session/paint_session.h"
#include "tests/platform/address_space_limit.h"
#include "tests/platform/returns_at_once.h"

namespace tav::paint {
namespace {

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/paint_settings_XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ + "/TAVPAINT.ini";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    std::remove((folder_ + "/p.pal").c_str());
    rmdir(folder_.c_str());
  }
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return "<none>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string folder_, path_;
  PaintSession session_;
};

TEST_F(SettingsFile, WritesOnlyWhatDiffersAndDeletesWhatIsLeftEmpty) {
  struct Row {
    const char* before;
    bool save;
    int grid;
    bool appendBmp;
    bool atImageFolder;
    const char* after;
  };
  const Row rows[] = {
      // A first start with saving off leaves no file behind.
      {nullptr, false, 8, false, true, "<none>"},
      // Saving on and every value at its default keeps only SaveSettings.
      {nullptr, true, 8, false, true, "[Settings]\r\nSaveSettings=1\r\n"},
      {nullptr, true, 12, true, false,
       "[Settings]\r\nSaveSettings=1\r\nGridSize=12\r\n\r\n[Load]\r\nAppendBMP=1\r\nLastDir=/elsewhere\r\n"},
      // Saving off drops [Settings] whole and leaves [Load] and other sections as they were.
      {"[Other]\r\nx=1\r\n[Settings]\r\nSaveSettings=1\r\nGrid=0\r\n[Load]\r\nAppendBMP=1\r\n", false, 8, false, true,
       "[Other]\r\nx=1\r\n[Load]\r\nAppendBMP=1\r\n"},
      // A value back at its default is deleted, and so is its section when nothing is left.
      {"[Settings]\r\nSaveSettings=1\r\n[Load]\r\nAppendBMP=1\r\n", true, 8, false, true,
       "[Settings]\r\nSaveSettings=1\r\n"},
  };
  for (const Row& row : rows) {
    std::remove(path_.c_str());
    if (row.before) Write(row.before);
    ReadSettings(path_, "/images", session_.settings, session_.colours);
    session_.settings.saveSettings = row.save;
    session_.settings.gridSize = row.grid;
    session_.settings.appendBmp = row.appendBmp;
    ASSERT_TRUE(WriteSettings(path_, "/images", row.atImageFolder ? "/IMAGES" : "/elsewhere", session_.settings));
    EXPECT_EQ(Read(), row.after) << (row.before ? row.before : "(no file)");
  }
}

TEST_F(SettingsFile, ReadsGridSizesInRangeOnly) {
  for (auto [value, grid, cells] : {std::tuple{"3", 8, 40}, std::tuple{"20", 8, 40}, std::tuple{"12", 12, 26}}) {
    Write(std::string("[Settings]\r\nGridSize=") + value + "\r\nzoom=0\r\n");
    ReadSettings(path_, "/images", session_.settings, session_.colours);
    EXPECT_EQ(session_.settings.gridSize, grid) << value;
    EXPECT_EQ(session_.settings.cellsPerZoomWidth, cells) << value;
    EXPECT_FALSE(session_.settings.zoom);
    EXPECT_TRUE(session_.settings.openContents);
  }
}

TEST_F(SettingsFile, PaletteFilesByteForByte) {
  LogicalPalette palette;
  for (int i = 0; i < 24; ++i) palette.entries[i] = {static_cast<uint8_t>(i), 0x12, 0xAB, 7};
  const std::string pal = folder_ + "/p.pal";
  for (auto [count, expected] :
       {std::pair{16, std::string("PALETTE\r\n")},
        std::pair{24, std::string("PALETTE\r\nAB1210 AB1211 AB1212 AB1213 AB1214 AB1215 AB1216 AB1217 \r\n")},
        std::pair{18, std::string("PALETTE\r\nAB1210 AB1211 \r\n")}}) {
    palette.count = static_cast<uint16_t>(count);
    ASSERT_TRUE(WritePaletteFile(pal, palette));
    std::ifstream in(pal, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), expected);
  }
  // Read back, entries from 0 on: blue, green, red in the digits.
  LogicalPalette read;
  ASSERT_EQ(ReadPaletteFile(pal, &read), 0);
  ASSERT_EQ(read.count, 2);
  EXPECT_EQ(read.entries[1], (PaletteEntry{0x11, 0x12, 0xAB, 0}));
}

TEST_F(SettingsFile, PaletteReadingStopsAt256AndAtABadWord) {
  const std::string pal = folder_ + "/p.pal";
  std::string text = "PALETTE\r\nff00ff FF00FF zz 123456\r\n";
  for (int i = 0; i < 300; ++i) text += "000001 ";
  std::ofstream(pal, std::ios::binary) << text;
  LogicalPalette read;
  ASSERT_EQ(ReadPaletteFile(pal, &read), 0);
  EXPECT_EQ(read.count, 256);
  EXPECT_EQ(read.entries[0], read.entries[1]);
  EXPECT_EQ(read.entries[2], (PaletteEntry{1, 0, 0, 0}));
  EXPECT_NE(ReadPaletteFile(folder_ + "/missing.pal", &read), 0);
  EXPECT_EQ(read.count, 0);
  EXPECT_EQ(HexColorText(0xABCDEF), "ABCDEF ");
  EXPECT_EQ(HexColorText(0x1ABCDEF), "1.ABCDEF ");
}

// A settings file that is no plain file (a FIFO, which would hold the editor's start and
// the main program waiting for it, or a device without end) gives every default at once,
// and the editor's end leaves it as it was.
TEST_F(SettingsFile, ASettingsFileThatIsNoPlainFileGivesTheDefaultsAtOnce) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  session_.settings.gridSize = 12;
  EXPECT_TRUE(testing::ReturnsAtOnce([&] { ReadSettings(path_, "/images", session_.settings, session_.colours); }, path_));
  EXPECT_EQ(session_.settings.gridSize, 8);
  EXPECT_TRUE(session_.settings.zoom);
  session_.settings.saveSettings = true;
  EXPECT_FALSE(WriteSettings(path_, "/images", "/elsewhere", session_.settings));
  struct stat st;
  ASSERT_EQ(lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(std::remove(path_.c_str()), 0);
  if (!testing::AddressSpaceLimit::Possible()) return;
  ASSERT_EQ(symlink("/dev/zero", path_.c_str()), 0);
  session_.settings.gridSize = 12;
  testing::AddressSpaceLimit limit(size_t{256} << 20);
  EXPECT_TRUE(testing::ReturnsAtOnce([&] { ReadSettings(path_, "/images", session_.settings, session_.colours); }, std::string()));
  EXPECT_EQ(session_.settings.gridSize, 8);
}

// A palette file is read in one pass over its text, and only when it is of a palette's
// size: one long word reads as one entry at once, where taking its characters off the
// front of the line one at a time took time that grew with the square of its length; a
// larger file, a FIFO or a folder gives no colours and says why.
TEST_F(SettingsFile, APaletteFileIsReadInOnePassAndOnlyOfAPalettesSize) {
  LogicalPalette read;
  const std::string word(size_t{2} << 20, 'F');
  EXPECT_TRUE(testing::ReturnsAtOnce([&] { ReadPaletteText(word, &read); }, std::string(), 10));
  EXPECT_EQ(read.count, 1);
  EXPECT_EQ(read.entries[0], (PaletteEntry{0xFF, 0xFF, 0xFF, 0}));
  const std::string pal = folder_ + "/p.pal";
  std::string words = "PALETTE\r\n";
  while (words.size() <= kLargestPaletteFile) words += "000001 ";
  std::ofstream(pal, std::ios::binary) << words;
  EXPECT_NE(ReadPaletteFile(pal, &read), 0);
  EXPECT_EQ(read.count, 0);
  words.resize(kLargestPaletteFile);
  std::ofstream(pal, std::ios::binary | std::ios::trunc) << words;
  EXPECT_EQ(ReadPaletteFile(pal, &read), 0) << "the largest size still reads";
  EXPECT_EQ(read.count, 256);
  ASSERT_EQ(std::remove(pal.c_str()), 0);
  ASSERT_EQ(mkfifo(pal.c_str(), 0600), 0);
  int error = 0;
  EXPECT_TRUE(testing::ReturnsAtOnce([&] { error = ReadPaletteFile(pal, &read); }, pal));
  EXPECT_NE(error, 0);
  EXPECT_EQ(read.count, 0);
  EXPECT_NE(ReadPaletteFile(folder_, &read), 0);
}

}  // namespace
}  // namespace tav::paint
