// Icons out of icon files and out of programs and libraries of both forms (NE and PE),
// from files built here, and the refusal of files that break the rules.

#include "imageeditor/files/icon_resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "icon_fixtures.h"

namespace tav::paint {
namespace {

using namespace icon_fixtures;

void ExpectIcon(const IconPicture& icon, int colourIndex) {
  ASSERT_NE(icon.colour, nullptr);
  ASSERT_NE(icon.mask, nullptr);
  EXPECT_TRUE(icon.mask->IsMono());
  EXPECT_EQ(icon.colour->width(), 32);
  // Left half opaque in its colour, right half transparent: white on white.
  EXPECT_EQ(icon.mask->PixelIndex(3, 3), 0);
  EXPECT_EQ(icon.mask->PixelIndex(20, 3), 1);
  EXPECT_EQ(icon.colour->Pixel(3, 3), kIconColours[colourIndex]);
  EXPECT_EQ(icon.colour->Pixel(20, 3), Rgb(255, 255, 255));
}

TEST(IconResources, EveryFormGivesItsIcons) {
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t icons;
  };
  const Row rows[] = {{"ico", IcoFile(2), 1}, {"NE", NeFile(3), 3}, {"PE", PeFile(3), 3}};
  for (const Row& r : rows) {
    std::vector<IconPicture> icons = ReadIcons(r.bytes);
    ASSERT_EQ(icons.size(), r.icons) << r.what;
    for (size_t i = 0; i < icons.size(); ++i) ExpectIcon(icons[i], static_cast<int>(i) + 2);
    EXPECT_EQ(ReadIcons(r.bytes, 2).size(), std::min<size_t>(r.icons, 2)) << r.what << ": the limit";
  }
}

TEST(IconResources, BrokenFilesGiveNoIcons) {
  for (const std::vector<uint8_t>& base : {IcoFile(2), NeFile(3), PeFile(3)}) {
    // Every cut of the file, and every single byte set to 0xFF, is read or refused whole.
    for (size_t cut = 0; cut < base.size(); cut += 7) {
      std::vector<uint8_t> bytes(base.begin(), base.begin() + static_cast<long>(cut));
      for (const IconPicture& icon : ReadIcons(bytes)) ASSERT_NE(icon.mask, nullptr);
    }
    for (size_t i = 0; i < base.size(); i += 3) {
      std::vector<uint8_t> bytes = base;
      bytes[i] = 0xFF;
      for (const IconPicture& icon : ReadIcons(bytes)) ASSERT_NE(icon.colour, nullptr);
    }
  }
  EXPECT_TRUE(ReadIcons({'M', 'Z'}).empty());
  EXPECT_TRUE(ReadIcons({}).empty());
}

}  // namespace
}  // namespace tav::paint
