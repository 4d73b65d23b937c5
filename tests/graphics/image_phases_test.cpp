// Image values and their phases: making phases from bitmaps, drawing and measuring the
// phases of an image side by side, and the primitives of image values.

#include <gtest/gtest.h>

#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/data/values.h"
#include "platform/raster/raster_device.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/image_test_support.h"

namespace tav::testing {
namespace {

using ImagePhasesTest = GraphicsTest;

// Phases of widths 1..n, each a column of red then a column of its own colour.
Value NumberedImage(int n) {
  // TestPhase allocates, so the phases made so far stay rooted while the later ones are made.
  RootedList phases;
  const std::string colours = "rgb#y";
  // The text is one character, a bar and the same character again, so each phase is one pixel wide
  // and two high in a single colour; the first five are r, g, b, # and y, and then the colours
  // repeat.
  for (int i = 0; i < n; ++i) phases.push_back(TestPhase(std::string(1, colours[i % 5]) + "|" + std::string(1, colours[i % 5])));
  return MakeImage(phases);
}

TEST_F(ImagePhasesTest, APhaseOwnsItsBitmapsUntilTheCollectorFindsItDead) {
  const HeapStats before = GetHeapStats();
  const size_t handles = HandleTable::Instance().LiveCount();
  {
    // The root ends with this block: the BigClean inside must leave the phase alone, and the one
    // after the block must delete it and give back both of its bitmap handles.
    Root phase(TestPhase("r.|.g", "o.|..", -3, 70));
    PhaseFields f = ReadPhaseFields(phase);
    EXPECT_EQ(f.hotX, -3);
    EXPECT_EQ(f.hotY, 70);
    EXPECT_EQ(f.width, 2);
    EXPECT_EQ(f.height, 2);
    ASSERT_NE(PhaseColourBitmap(phase), nullptr);
    EXPECT_EQ(PictureOf(*PhaseColourBitmap(phase)), "#.|.g") << "black under the mask";
    EXPECT_EQ(MaskOf(*PhaseMaskBitmap(phase)), "o.|..");
    EXPECT_EQ(HandleTable::Instance().LiveCount(), handles + 2);
    BigClean();
    EXPECT_NE(PhaseColourBitmap(phase), nullptr);
  }
  BigClean();
  EXPECT_EQ(HandleTable::Instance().LiveCount(), handles);
  const HeapStats after = GetHeapStats();
  EXPECT_EQ(after.createdImages - before.createdImages, 1u);
  EXPECT_EQ(after.deletedImages - before.deletedImages, 1u);
}

TEST_F(ImagePhasesTest, AnImageOf250PhasesHasTheLastSubtype) {
  Root image(NumberedImage(250));
  // The subtype is read as one byte and is at its largest value here, yet the count must still
  // come back as 250.
  EXPECT_EQ(GetU8(image, word_node::kSubtype), 255);
  EXPECT_EQ(ImagePhaseCount(image), 250);
  EXPECT_EQ(ImagePhaseCount(EmptyImageNode()), 0);
  EXPECT_EQ(ImagePhaseCount(EmptyWord), 0);
}

TEST_F(ImagePhasesTest, DrawingPhasesSideBySideStopsAtTheLastPhase) {
  Root image(NumberedImage(5));
  struct Row {
    int first, last;
    std::string row;
  } rows[] = {
      {3, 9, "b...#...y..."},  // phases 3, 4 and 5, 3 pixels apart
      {1, 2, "r...g......."},
      {4, 3, "............"},  // nothing
      {6, 9, "............"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.first << ".." << r.last);
    auto target = Bitmap::MakeColour(12, 2);
    target->Fill(Rgb(255, 255, 255));
    DeviceContext dc(target.get());
    // Phases count from 1, and each starts at the width of the one before plus the gap: with width
    // 1 and gap 3, phases 3, 4 and 5 land at x 0, 4 and 8.
    DrawImagePhases(dc, 0, 0, 3, image, r.first, r.last);
    EXPECT_EQ(PictureOf(*target, 0, 0, 12, 1), r.row);
  }
}

TEST_F(ImagePhasesTest, DrawingKeepsTheBackgroundUnderTheMask) {
  RootedList phases;
  phases.push_back(TestPhase("rr|rr", "o.|.o"));
  Root image(MakeImage(phases));
  auto target = Bitmap::MakeColour(2, 2);
  // The phase itself is black under its mask, so green at (0, 0) and (1, 1) shows that the target
  // was left alone there.
  target->Fill(ColourOfChar('g'));
  DeviceContext dc(target.get());
  DrawImagePhases(dc, 0, 0, 0, image, 1, 1);
  EXPECT_EQ(PictureOf(*target), "gr|rg");
}

TEST_F(ImagePhasesTest, MeasuringAddsWidthsAndGapsAndTakesTheTallest) {
  RootedList phases;
  phases.push_back(TestPhase(std::string(10, 'r') + std::string(4, '|') + std::string(10, 'r')));  // 10 x 5
  phases.push_back(TestPhase([] {
    std::string p = std::string(20, 'g');
    for (int i = 1; i < 8; ++i) p += "|" + std::string(20, 'g');
    return p;
  }()));  // 20 x 8
  Root image(MakeImage(phases));
  int width = -1, height = -1;
  MeasureImagePhases(image, 4, &width, &height);
  // The gap counts between phases and not after the last: 10 + 4 + 20 = 34.
  EXPECT_EQ(width, 34);
  EXPECT_EQ(height, 8);
  // The variables still hold 34 and 8, so an empty image has to write both zeros itself.
  MeasureImagePhases(EmptyImageNode(), 4, &width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST_F(ImagePhasesTest, ImagePrimitivesTellImagesApart) {
  RunRows({
      {"[print image? emptyimage]", "true\n"},
      {"[print image? \"abc]", "false\n"},
      {"[print image? []]", "false\n"},
      {"[print count emptyimage]", "0\n"},
      {"[print empty? emptyimage]", "true\n"},
  });
}

}  // namespace
}  // namespace tav::testing
