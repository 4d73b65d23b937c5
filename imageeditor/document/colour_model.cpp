/*
 * Turns colour-bar cells and palette indexes into RGB values, resets the logical palette and
 * paints sample bitmaps of a cell. A cell outside -2..31 ends as black, and cells 16..31 are
 * shifted by the palette page before the palette is read. SelectColor copies the colour into the
 * slot, so a later change of page or palette doesn't reach a slot already set. The palette stack
 * at the end pairs pushes and pops by surface address and reports the ones that don't match.
 */
#include "imageeditor/document/colour_model.h"

#include <cstdio>
#include <utility>

namespace tav::paint {
namespace {

// Entry 0 is index -2; the dark colours use 0xBF, only dark grey 0x80.
constexpr PaletteEntry kBaseTable[kBaseColours + 2] = {
    {0x00, 0x00, 0x00, 0}, {0xFF, 0xFF, 0xFF, 0}, {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0xBF, 0},
    {0x00, 0xBF, 0x00, 0}, {0x00, 0xBF, 0xBF, 0}, {0xBF, 0x00, 0x00, 0}, {0xBF, 0x00, 0xBF, 0},
    {0xBF, 0xBF, 0x00, 0}, {0xC0, 0xC0, 0xC0, 0}, {0x80, 0x80, 0x80, 0}, {0x00, 0x00, 0xFF, 0},
    {0x00, 0xFF, 0x00, 0}, {0x00, 0xFF, 0xFF, 0}, {0xFF, 0x00, 0x00, 0}, {0xFF, 0x00, 0xFF, 0},
    {0xFF, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0xFF, 0},
};

// The top-left 3 x 3 of the transparency mark: a small cross, which shows on any colour.
constexpr bool kMark[3][3] = {{true, false, true}, {false, true, false}, {true, false, true}};

void ReportToStandardError(const std::string& text, bool) { std::fprintf(stderr, "%s\n", text.c_str()); }

ColorRef RefOf(const PaletteEntry& e) { return Rgb(e.red, e.green, e.blue); }

}  // namespace

PaletteEntry BaseColour(int index) {
  // The table starts at index -2, so 15 reads entry 17; an index outside the range becomes 0,
  // black, and can't read past the table.
  if (index < -2 || index >= kBaseColours) index = 0;
  return kBaseTable[index + 2];
}

ColorRef BaseColourRef(int index) { return RefOf(BaseColour(index)); }

std::array<ColorRef, 16> BaseColourTable() {
  std::array<ColorRef, 16> t{};
  for (int i = 0; i < 16; ++i) t[i] = BaseColourRef(i);
  return t;
}

ColourModel::ColourModel() { ResetPalette(); }

void ColourModel::Reset() {
  palettePage = 0;
  stack.Clear();
  // Only ever switches the raster palette on; otherwise the value set before stays. The two slots
  // aren't touched.
  if (Display().fewColours) rasterPalette = true;
  ResetPalette();
}

void ColourModel::ResetPalette() {
  LogicalPalette& p = palette;
  p.version = 0x300;
  p.count = kBaseColours;
  // Extended entries are cleared too, because SelectColor reads entries without looking at the
  // count.
  p.entries.fill(PaletteEntry{});
  for (int i = 0; i < kBaseColours; ++i) p.entries[i] = BaseColour(i);
}

int ColourModel::CellPaletteIndex(int cell) const {
  if (cell >= -2 && cell < kBaseColours) return cell;
  // On page 8, cell 16 is palette entry 24. The sum may lie past the palette's count, for which
  // PaletteColor answers black.
  if (cell >= 16 && cell <= 31) return cell + palettePage;
  return 0;
}

ColorRef ColourModel::PaletteColor(int index) const {
  if (index >= -2 && index < kBaseColours) return BaseColourRef(index);
  if (index >= kBaseColours && index < palette.count) return RefOf(palette.entries[index]);
  return Rgb(0, 0, 0);
}

ColorRef ToPaletteColor(ColorRef colour) {
  if (IsPaletteIndex(colour)) return colour;
  return PaletteRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// Both colours are brought to one form first, so a plain RGB value equals the same colour marked
// as a palette colour. A palette index stays an index and isn't looked up.
bool SameColor(ColorRef a, ColorRef b) { return ToPaletteColor(a) == ToPaletteColor(b); }

void ColourModel::SelectColor(ColorSlot& slot, int cell) {
  slot.index = cell;
  slot.transparent = false;
  if (cell < -2 || cell > 31) slot.index = 0;
  else if (cell < 0) slot.transparent = true;
  else if (cell >= 16) slot.index = cell + palettePage;
  slot.colour = slot.index < kBaseColours ? BaseColourRef(slot.index)
                                          : RefOf(palette.entries[static_cast<size_t>(slot.index) & 0xFF]);
  if (Display().paletteDisplay && !(rasterPalette && slot.index >= 16)) slot.colour = ToPaletteColor(slot.colour);
  if (slot.pattern) {
    if (slot.index >= 16 && rasterPalette) slot.pattern->Fill(slot.colour);
    stack.Check("SelectColor");
  }
}

bool SameSlotColor(const ColorSlot& a, const ColorSlot& b) {
  return a.transparent == b.transparent && SameColor(a.colour, b.colour);
}

std::unique_ptr<Bitmap> ColourModel::MakeColorBitmap(int width, int height, int cell) const {
  std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(width, height);
  if (!bitmap) return nullptr;
  if (cell < -2) cell = 0;
  ColorRef colour;
  // An extended cell past the palette's count shows light grey, base colour 7, rather than black.
  if (cell < kBaseColours) colour = BaseColourRef(cell);
  else if (cell <= 31) colour = palettePage + cell < palette.count ? PaletteColor(palettePage + cell) : BaseColourRef(7);
  else colour = Rgb(0, 0, 0);
  bitmap->Fill(colour);
  if (cell < 0) {
    // The mark repeats every 6 pixels from offset 2. The loops run one tile too far to cover a
    // partial tile at the edge, and Contains drops what falls outside: at width 8 the second tile
    // starts at 8 and is skipped.
    for (int r = 0; r <= height / 6; ++r)
      for (int c = 0; c <= width / 6; ++c)
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < 3; ++x) {
            const int px = 6 * c + 2 + x, py = 6 * r + 2 + y;
            if (!kMark[y][x] || !bitmap->Contains(px, py)) continue;
            bitmap->ColourRow(py)[px] ^= 0x00FFFFFF;
          }
  }
  return bitmap;
}

// A display without a palette selects none into a surface, so release builds record
// nothing; debug builds keep the records, so that a push without its pop is found.
#ifdef NDEBUG
constexpr bool kCheckPaletteStack = false;
#else
constexpr bool kCheckPaletteStack = true;
#endif

PaletteStack::PaletteStack() : report_(ReportToStandardError) {}

void PaletteStack::Push(const void* surface) {
  if (!kCheckPaletteStack || surface == nullptr) return;
  // A surface refused here isn't recorded, so its own Pop will find no match and report again.
  if (count_ >= kPaletteStackSize) {
    report_("Pallete stack is full !!!", true);
    return;
  }
  surfaces_[count_++] = surface;
}

void PaletteStack::Pop(const void* surface) {
  if (!kCheckPaletteStack || surface == nullptr) return;
  // Searches from the newest record, so surfaces may be popped in any order, and one pushed twice
  // needs two pops.
  for (int i = count_ - 1; i >= 0; --i) {
    if (surfaces_[i] != surface) continue;
    for (int j = i; j + 1 < count_; ++j) surfaces_[j] = surfaces_[j + 1];
    --count_;
    return;
  }
  report_("Pallete stack is empty or unknown DC !!!", false);
}

void PaletteStack::Check(const std::string& place) const {
  // Reporting doesn't empty the stack, so each later check reports again until the records are
  // popped or cleared.
  if (count_ == 0) return;
  std::string text = "Internal Error: Palette(" + std::to_string(count_) + ") in " + place.substr(0, 32);
  report_(text.substr(0, 60), false);
}

// The function must not be empty: calling an empty std::function throws.
void PaletteStack::SetReport(std::function<void(const std::string& text, bool closeWindow)> report) {
  report_ = std::move(report);
}

}  // namespace tav::paint
