// The turtle shapes that come with the program, read back from its image folder through
// the readers that `setshape`, `loadimage` and the choosers use: every shape the build
// draws is in the table, and reads with its name and its phases, every phase a
// turtle's size with its hot spot in the middle and a mask that lets the paper show
// around the picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "frame/picture_service.h"
#include "graphics/frame_pictures.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

constexpr int kSide = 32;

struct ShippedShape {
  const char* file;  // in the image folder, without ".lgw"
  const char* name;  // the shape's name (UTF-8), shown by the choosers
  int phases;
};

const ShippedShape kShapes[] = {
    {"katinas", "katinas", 4}, {"šuo", "šuo", 4},        {"paukštis", "paukštis", 4}, {"mašina", "mašina", 4},
    {"kamuolys", "kamuolys", 4}, {"žuvis", "žuvis", 4}, {"lėktuvas", "lėktuvas", 3}, {"laivas", "laivas", 4},
};

class ShippedShapesTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    InstallFramePictures();
  }
  void TearDown() override {
    InstallPictureService(nullptr);
    GraphicsTest::TearDown();
  }
  static std::string Folder() { return std::string(TAV_PROGRAM_DIR) + "/image"; }
  static ByteString Shipped(const std::string& file) { return DosName(Folder() + "/" + file + ".lgw"); }
};

// A shape drawn in resources/shapes cannot come with the program untested.
TEST_F(ShippedShapesTest, TheTableNamesEveryShapeThatTheBuildDraws) {
  std::set<std::string> table, drawn;
  for (const ShippedShape& s : kShapes) table.insert(s.file);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TAV_RESOURCES_DIR) + "/shapes"))
    drawn.insert(entry.path().stem().string());
  EXPECT_EQ(drawn, table);
  // What a chooser shows under the picture is what a child types after setshape.
  for (const ShippedShape& s : kShapes) EXPECT_EQ(std::string(s.file), std::string(s.name));
}

TEST_F(ShippedShapesTest, EveryShapeReadsWithItsNameAndMaskedPhasesOfATurtlesSize) {
  for (const ShippedShape& s : kShapes) {
    SCOPED_TRACE(s.file);
    EXPECT_EQ(ToUtf8(Pictures().readShapeName(Shipped(s.file))), s.name);
    Root image(Pictures().readImageFile(Shipped(s.file), 0, 250));
    ASSERT_TRUE(image.get()) << "error " << ErrorState.ErrorCode;
    ASSERT_EQ(ImagePhaseCount(image), s.phases);
    std::vector<QImage> pictures;
    for (int k = 0; k < s.phases; ++k) {
      SCOPED_TRACE(k + 1);
      const Value phase = ImagePhase(image, k);
      const PhaseFields f = ReadPhaseFields(phase);
      EXPECT_EQ(f.width, kSide);
      EXPECT_EQ(f.height, kSide);
      EXPECT_EQ(f.hotX, kSide / 2);
      EXPECT_EQ(f.hotY, kSide / 2);
      const Bitmap* colour = PhaseColourBitmap(phase);
      const Bitmap* mask = PhaseMaskBitmap(phase);
      ASSERT_TRUE(colour && mask);
      ASSERT_TRUE(mask->IsMono());
      // The picture covers a good part of the phase, the paper shows around it, and the
      // colour is black wherever the mask lets the paper through.
      int opaque = 0, blackUnderClear = 0, clear = 0;
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
          if (mask->PixelIndex(x, y) == 0) {
            ++opaque;
          } else {
            ++clear;
            if (colour->Pixel(x, y) == 0) ++blackUnderClear;
          }
        }
      }
      EXPECT_GT(opaque, kSide * kSide / 5);
      EXPECT_GT(clear, kSide * 2);
      EXPECT_EQ(blackUnderClear, clear);
      pictures.push_back(colour->ToImage());
    }
    // Each phase moves: no two are the same picture.
    for (size_t i = 0; i < pictures.size(); ++i)
      for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i + 1 << " " << j + 1;
  }
}

}  // namespace
}  // namespace tav::testing
