// The drawing area painted for printing: the paper, with the turtles composed over it only
// when asked; a part of the area lands with its top left at the context's origin.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "graphics/turtle_record.h"
#include "platform/raster/raster_device.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/platform/address_space_limit.h"

namespace tav::testing {
namespace {

using GraphWindowPrintTest = GraphicsTest;

std::unique_ptr<Bitmap> Painted(LogoGraphWindow& window, const QRect& part, bool turtles) {
  std::unique_ptr<Bitmap> picture = Bitmap::MakeColour(part.width(), part.height());
  picture->Fill(Rgb(0, 0, 255));
  DeviceContext dc(picture.get());
  window.PaintTo(dc, part, turtles);
  return picture;
}

TEST_F(GraphWindowPrintTest, TheTurtlesArePaintedOnlyWhenAsked) {
  SetPen(kPenDown);
  Ok("[fd 50 st]");
  const QRect extent = Window().GetExtent();
  const std::unique_ptr<Bitmap> paper = Painted(Window(), extent, false);
  const std::unique_ptr<Bitmap> shown = Painted(Window(), extent, true);
  int differ = 0, outside = 0;
  for (int y = 0; y < extent.height(); ++y) {
    for (int x = 0; x < extent.width(); ++x) {
      EXPECT_EQ(paper->Pixel(x, y) & 0xFFFFFF, PaperPixel(x, y)) << x << "," << y;
      if (paper->Pixel(x, y) == shown->Pixel(x, y)) continue;
      ++differ;
      // The turtle stands at (0, 50).
      if (std::abs(x - AreaX(0)) > 40 || std::abs(y - AreaY(50)) > 40) ++outside;
    }
  }
  EXPECT_GT(differ, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(GraphWindowPrintTest, APartStartsAtTheOrigin) {
  SetPen(kPenDown);
  Ok("[fd 50]");
  const QRect part(AreaX(-5), AreaY(40), 10, 10);
  const std::unique_ptr<Bitmap> picture = Painted(Window(), part, false);
  EXPECT_EQ(picture->Pixel(5, 5) & 0xFFFFFF, kBlack);
  EXPECT_EQ(picture->Pixel(0, 5) & 0xFFFFFF, kWhite);
}

// The composition buffer of a print is made at the first print that composes turtles:
// one that cannot have it is the print's error, with nothing painted, and a later print
// with room composes as before.
TEST_F(GraphWindowPrintTest, APrintWithoutRoomForItsCompositionFailsAndTheNextOneComposes) {
#ifdef TAV_ADDRESS_SANITIZER
  GTEST_SKIP() << "the sanitizer's shadow memory cannot run under an address-space limit";
#else
  SetPen(kPenDown);
  Ok("[fd 50 st]");
  const QRect part(AreaX(0) - 20, AreaY(50) - 20, 40, 40);
  std::unique_ptr<Bitmap> picture = Bitmap::MakeColour(part.width(), part.height());
  picture->Fill(Rgb(0, 0, 255));
  DeviceContext dc(picture.get());

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = AddressSpaceInUse();
  ASSERT_GT(tight.rlim_cur, 0u);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  // What the allocator holds free is taken too, in blocks smaller than the buffer.
  std::vector<void*> taken;
  while (taken.size() < 16384) {
    void* block = std::malloc(size_t{128} << 10);
    if (block == nullptr) break;
    taken.push_back(block);
  }
  ClearError();
  Window().PaintTo(dc, part, true);
  const uint16_t failed = Error();
  for (void* block : taken) std::free(block);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
  ASSERT_LT(taken.size(), 16384u);

  EXPECT_EQ(failed, kErrorNoMemoryForPicture);
  EXPECT_EQ(picture->Pixel(20, 20) & 0xFFFFFF, Rgb(0, 0, 255));
  ClearError();
  const std::unique_ptr<Bitmap> paper = Painted(Window(), part, false);
  const std::unique_ptr<Bitmap> shown = Painted(Window(), part, true);
  EXPECT_EQ(Error(), 0);
  int differ = 0;
  for (int y = 0; y < part.height(); ++y) {
    for (int x = 0; x < part.width(); ++x) differ += paper->Pixel(x, y) != shown->Pixel(x, y);
  }
  EXPECT_GT(differ, 0);
#endif
}

}  // namespace
}  // namespace tav::testing
