// The colour model: cells resolved into slots, the colour cells' bitmaps, the palette
// stack's bookkeeping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageeditor/document/colour_model.h"

namespace tav::paint {
namespace {

// The page moves the cells from 16 on: cell 16 on page 8 is entry 24, while cell 4 stays entry 4.
// A cell at or past the count, like 40 here, and an unknown negative one, like -3, fall back to
// entry 0. Cells -1 and -2 are transparent white and transparent black.
TEST(ColourModel, CellsResolveIntoSlots) {
  ColourModel colours;
  colours.Reset();
  LogicalPalette& p = colours.palette;
  for (int i = 16; i < 40; ++i) p.entries[i] = {static_cast<uint8_t>(i), 1, 2, 0};
  p.count = 40;
  struct Row {
    int cell, page;
    int index;
    bool transparent;
    ColorRef colour;
  };
  for (Row r : {Row{40, 0, 0, false, Rgb(0, 0, 0)}, Row{-1, 0, -1, true, Rgb(255, 255, 255)},
                Row{-2, 0, -2, true, Rgb(0, 0, 0)}, Row{16, 8, 24, false, Rgb(24, 1, 2)},
                Row{4, 8, 4, false, Rgb(0xBF, 0, 0)}, Row{-3, 0, 0, false, Rgb(0, 0, 0)}}) {
    colours.palettePage = r.page;
    ColorSlot slot;
    colours.SelectColor(slot, r.cell);
    EXPECT_EQ(slot.index, r.index) << r.cell;
    EXPECT_EQ(slot.transparent, r.transparent) << r.cell;
    EXPECT_EQ(slot.colour, r.colour) << r.cell;
  }
  colours.palettePage = 0;
  colours.ResetPalette();
  EXPECT_EQ(colours.palette.count, 16);
}

TEST(ColourModel, CellBitmaps) {
  ColourModel colours;
  colours.Reset();
  // With 18 entries, cell 20 lies past the end and is drawn grey.
  colours.palette.count = 18;
  auto grey = colours.MakeColorBitmap(12, 12, 20);
  EXPECT_EQ(grey->Pixel(0, 0), Rgb(0xC0, 0xC0, 0xC0)) << "a cell beyond the palette";
  auto black = colours.MakeColorBitmap(14, 14, -2);
  EXPECT_EQ(black->Pixel(0, 0), Rgb(0, 0, 0));
  EXPECT_EQ(black->Pixel(2, 2), Rgb(255, 255, 255)) << "the transparency mark every 6 pixels";
  EXPECT_EQ(black->Pixel(8, 8), Rgb(255, 255, 255));
  EXPECT_EQ(black->Pixel(3, 2), Rgb(0, 0, 0));
}

// One pointer may be pushed more than once, and a Pop takes off one of its entries. Check reports
// the two entries left but does not remove them, so the next two Pops still find theirs. The third
// Pop of b has nothing to take and is reported, while Check on the empty stack says nothing.
TEST(ColourModel, ThePaletteStackReportsWhatIsLeftOrUnknown) {
#ifdef NDEBUG
  GTEST_SKIP() << "the palette stack is a checker of debug builds";
#endif
  std::vector<std::string> reports;
  PaletteStack stack;
  stack.SetReport([&](const std::string& text, bool) { reports.push_back(text); });
  int a = 0, b = 0;
  stack.Push(&a);
  stack.Push(&a);
  stack.Push(&b);
  EXPECT_EQ(stack.Count(), 3);
  stack.Pop(&a);
  stack.Check("test");
  stack.Pop(&a);
  stack.Pop(&b);
  stack.Pop(&b);
  stack.Check("quiet");
  EXPECT_EQ(reports, (std::vector<std::string>{"Internal Error: Palette(2) in test", "Pallete stack is empty or unknown DC !!!"}));
  EXPECT_EQ(stack.Count(), 0);
}

}  // namespace
}  // namespace tav::paint
