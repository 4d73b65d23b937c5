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

struct StackEntry {
  const void* surface = nullptr;
};
StackEntry stack[kPaletteStackSize];
int stackCount = 0;

std::function<void(const std::string&, bool)>& Report() {
  static std::function<void(const std::string&, bool)> report = [](const std::string& text, bool) {
    std::fprintf(stderr, "%s\n", text.c_str());
  };
  return report;
}

ColorRef RefOf(const PaletteEntry& e) { return Rgb(e.red, e.green, e.blue); }

}  // namespace

ColourModelState ColourSettings;

PaletteEntry BaseColour(int index) {
  if (index < -2 || index >= kBaseColours) index = 0;
  return kBaseTable[index + 2];
}

ColorRef BaseColourRef(int index) { return RefOf(BaseColour(index)); }

std::array<ColorRef, 16> BaseColourTable() {
  std::array<ColorRef, 16> t{};
  for (int i = 0; i < 16; ++i) t[i] = BaseColourRef(i);
  return t;
}

const DisplayCaps& Display() {
  static const DisplayCaps caps;
  return caps;
}

LogicalPalette& Palette() {
  static LogicalPalette palette;
  return palette;
}

void InitColourModel() {
  ColourSettings.PalettePage = 0;
  stackCount = 0;
  if (Display().fewColours) ColourSettings.RasterPalette = true;
  ResetLogicalPalette();
}

void ResetLogicalPalette() {
  LogicalPalette& p = Palette();
  p.version = 0x300;
  p.count = kBaseColours;
  p.entries.fill(PaletteEntry{});
  for (int i = 0; i < kBaseColours; ++i) p.entries[i] = BaseColour(i);
}

void MatchColor1(int red, int green, int blue) {
  // A display without a palette draws every colour as it is: a file's colours add
  // nothing to the palette, and the VGA dark colours need no substitute either.
  if (!Display().paletteDisplay) return;
  (void)red;
  (void)green;
  (void)blue;
}

int CellPaletteIndex(int cell) {
  if (cell >= -2 && cell < kBaseColours) return cell;
  if (cell >= 16 && cell <= 31) return cell + ColourSettings.PalettePage;
  return 0;
}

ColorRef PaletteColor(int index) {
  if (index >= -2 && index < kBaseColours) return BaseColourRef(index);
  if (index >= kBaseColours && index < Palette().count) return RefOf(Palette().entries[index]);
  return Rgb(0, 0, 0);
}

ColorRef ToPaletteColor(ColorRef colour) {
  if (IsPaletteIndex(colour)) return colour;
  return PaletteRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

bool SameColor(ColorRef a, ColorRef b) { return ToPaletteColor(a) == ToPaletteColor(b); }

ColorSlot& LeftSlot() {
  static ColorSlot slot;
  return slot;
}

ColorSlot& RightSlot() {
  static ColorSlot slot;
  return slot;
}

void SelectColor(ColorSlot& slot, int cell) {
  slot.index = cell;
  slot.transparent = false;
  if (cell < -2 || cell > 31) slot.index = 0;
  else if (cell < 0) slot.transparent = true;
  else if (cell >= 16) slot.index = cell + ColourSettings.PalettePage;
  slot.colour = slot.index < kBaseColours ? BaseColourRef(slot.index)
                                          : RefOf(Palette().entries[static_cast<size_t>(slot.index) & 0xFF]);
  if (Display().paletteDisplay && !(ColourSettings.RasterPalette && slot.index >= 16)) slot.colour = ToPaletteColor(slot.colour);
  if (slot.pattern) {
    if (slot.index >= 16 && ColourSettings.RasterPalette) slot.pattern->Fill(slot.colour);
    CheckPaletteStack("SelectColor");
  }
}

bool SameSlotColor(const ColorSlot& a, const ColorSlot& b) {
  return a.transparent == b.transparent && SameColor(a.colour, b.colour);
}

std::unique_ptr<Bitmap> MakeColorBitmap(int width, int height, int cell) {
  std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(width, height);
  if (!bitmap) return nullptr;
  if (cell < -2) cell = 0;
  ColorRef colour;
  if (cell < kBaseColours) colour = BaseColourRef(cell);
  else if (cell <= 31) colour = ColourSettings.PalettePage + cell < Palette().count ? PaletteColor(ColourSettings.PalettePage + cell) : BaseColourRef(7);
  else colour = Rgb(0, 0, 0);
  bitmap->Fill(colour);
  if (cell < 0) {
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

void PushPalette(const void* surface) {
  if (!kCheckPaletteStack || surface == nullptr) return;
  if (stackCount >= kPaletteStackSize) {
    Report()("Pallete stack is full !!!", true);
    return;
  }
  stack[stackCount++].surface = surface;
}

void PopPalette(const void* surface) {
  if (!kCheckPaletteStack || surface == nullptr) return;
  for (int i = stackCount - 1; i >= 0; --i) {
    if (stack[i].surface != surface) continue;
    for (int j = i; j + 1 < stackCount; ++j) stack[j] = stack[j + 1];
    --stackCount;
    return;
  }
  Report()("Pallete stack is empty or unknown DC !!!", false);
}

void CheckPaletteStack(const std::string& place) {
  if (stackCount == 0) return;
  std::string text = "Internal Error: Palette(" + std::to_string(stackCount) + ") in " + place.substr(0, 32);
  Report()(text.substr(0, 60), false);
}

int PaletteStackCount() { return stackCount; }

void SetPaletteStackReport(std::function<void(const std::string& text, bool closeWindow)> report) {
  Report() = std::move(report);
}

}  // namespace tav::paint
