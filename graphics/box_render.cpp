#include "graphics/box_render.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/numbers.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/names/workspace_names.h"
#include "core/syntax/printer.h"
#include "core/texts/program_fonts.h"
#include "graphics/logo_colour.h"
#include "graphics/turtle_record.h"
#include "platform/font_table.h"
#include "platform/metrics.h"
#include "platform/raster/raster_device.h"

namespace tav {

namespace {

BoxTextLayout gLayout;

constexpr int kDefaultPrintWidth = 50;
constexpr int kLightGrey = 7, kDarkGrey = 8, kWhite = 15;

RasterFont FontOrDefault(uint16_t handle, bool fixed) {
  if (const FontObject* font = FontOfHandle(handle)) return font->raster();
  return fixed ? FontOfHandle(StockFont(StockFontKind::kSystemFixed))->raster() : RasterFont();
}
RasterFont BoxFont() { return FontOrDefault(ProgramFonts.FixedFont, true); }
RasterFont TitleFont() { return FontOrDefault(ProgramFonts.SystemFont, false); }

ColorRef Basic(int n) { return BasicColourRgb(n); }
ColorRef SystemRgb(int index) {
  const uint32_t c = platform::metrics::SystemColour(index);
  return Rgb(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

// A line from (x1, y1) to (x2, y2) without its end point, in the pen of the context.
void Line(DeviceContext& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

// The raised square of a knob, with its inner sunken square.
std::unique_ptr<Bitmap> DrawKnob(int s) {
  auto bitmap = Bitmap::MakeColour(s, s);
  DeviceContext dc(bitmap.get());
  dc.SelectPen(Pen(kPsSolid, 1, Basic(0)));
  dc.SelectBrush(Brush::Solid(Basic(kLightGrey)));
  dc.Rectangle(0, 0, s, s);
  const int q = s / 3;
  dc.SelectPen(Pen(kPsSolid, 1, Basic(kDarkGrey)));
  Line(dc, 1, s - 2, s - 2, s - 2);
  Line(dc, s - 2, s - 2, s - 2, 0);
  Line(dc, q, s - q - 1, q, q);
  Line(dc, q, q, s - q - 1, q);
  dc.SelectPen(Pen(kPsSolid, 1, Basic(kWhite)));
  Line(dc, 1, s - 3, 1, 1);
  Line(dc, 1, 1, s - 2, 1);
  Line(dc, q + 1, s - q - 1, s - q - 1, s - q - 1);
  Line(dc, s - q - 1, s - q - 1, s - q - 1, q - 1);
  return bitmap;
}

// One character of a line with the colour it is drawn in (-1: the text colour).
struct Cell {
  uint8_t c;
  int colour;
};

// The marker "[n]" with n below 16 at position i: its length (a blank after it
// included) and colour; 0 when there is none.
size_t MarkerAt(const ByteString& line, size_t i, int* colour) {
  if (line[i] != '[') return 0;
  size_t j = i + 1;
  int n = 0;
  while (j < line.size() && line[j] >= '0' && line[j] <= '9' && n < 16) n = n * 10 + (line[j++] - '0');
  if (j == i + 1 || j >= line.size() || line[j] != ']' || n >= 16) return 0;
  ++j;
  if (j < line.size() && line[j] == ' ') ++j;
  *colour = n;
  return j - i;
}

std::vector<Cell> LineCells(const ByteString& line, bool markers) {
  std::vector<Cell> cells;
  int colour = -1;
  for (size_t i = 0; i < line.size();) {
    int next = 0;
    size_t marker = markers ? MarkerAt(line, i, &next) : 0;
    if (marker) {
      colour = next;
      i += marker;
      continue;
    }
    cells.push_back({line[i], colour});
    ++i;
  }
  return cells;
}

// The lines of the laid-out text: cut at CR, LF dropped.
std::vector<ByteString> TextLines(const ByteString& text) {
  std::vector<ByteString> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    if (c == '\r') lines.emplace_back();
    else if (c != '\n') lines.back().push_back(c);
  }
  return lines;
}

// Draws the line's characters from the first shown one on: each at its column, blanks
// left out, in its marker's colour when colours are on.
void DrawBoxLine(DeviceContext& dc, int x, int y, const std::vector<Cell>& cells, int skip, int columns, bool colours,
                 ColorRef text) {
  for (int k = 0; k < columns && skip + k < static_cast<int>(cells.size()); ++k) {
    const Cell& cell = cells[skip + k];
    if (cell.c == ' ') continue;
    dc.SetTextColor(colours && cell.colour >= 0 ? Basic(cell.colour) : text);
    dc.TextOut(x + k * BoxMetrics().BoxCellWidth, y, ByteString(&cell.c, 1));
  }
  dc.SetTextColor(text);
}

struct BoxPicture {
  int width, height, columns;
  bool slider;
};

// Frame, title strip, text (or the slider's groove) and title of one of the two
// pictures: the colour picture, or with `mask` its opaque parts in black.
void DrawBoxParts(DeviceContext& dc, const BoxPicture& p, const BoxTextLayout& l, bool mask, ColorRef textColour,
                  const ByteString& titleText) {
  const int W = p.width, H = p.height;
  const int t = l.title ? BoxMetrics().BoxTitleHeight : 0;
  if (l.frame) {
    dc.SelectPen(Pen(kPsSolid, 1, Basic(0)));
    dc.SelectBrush(Brush::Null());
    dc.Rectangle(0, 0, W, H);
  }
  if (l.title) {
    dc.SelectPen(Pen(kPsSolid, 1, Basic(0)));
    dc.SelectBrush(Brush::Solid(mask ? Basic(0) : SystemRgb(platform::metrics::kColourActiveCaption)));
    dc.Rectangle(0, 0, W, BoxMetrics().BoxTitleHeight + 1);
  }
  if (!p.slider) {
    dc.SelectFont(BoxFont());
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(mask ? Basic(0) : textColour);
    int x = 2, columns = p.columns, skip = 0;
    if (l.margin > 0) {
      x = l.margin * BoxMetrics().BoxCellWidth + 2;
      columns -= l.margin;
    } else {
      skip = -l.margin;
    }
    const std::vector<ByteString> lines = TextLines(l.text);
    int y = 2 + t;
    for (size_t i = static_cast<size_t>(std::max(0, l.offset)); i < lines.size() && y < H - 1; ++i) {
      const bool markers = l.kind == kMarkedLinesKind;
      DrawBoxLine(dc, x, y, LineCells(lines[i], markers), skip, columns, markers && !mask, mask ? Basic(0) : textColour);
      y += BoxMetrics().BoxCellHeight;
    }
  } else if (l.background != kTransparentBox && !mask) {
    const int B = H - t;
    dc.SelectPen(Pen(kPsSolid, 1, Basic(kDarkGrey)));
    Line(dc, 1, t + B - 2, 1, t + 1);
    Line(dc, 1, t + 1, W - 1, t + 1);
    dc.SelectPen(Pen(kPsSolid, 1, Basic(kWhite)));
    Line(dc, 2, t + B - 2, W - 2, t + B - 2);
    Line(dc, W - 2, t + B - 2, W - 2, t + 2);
  }
  if (l.title) {
    dc.SelectFont(TitleFont());
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(mask ? Basic(0) : SystemRgb(platform::metrics::kColourCaptionText));
    TextExtent e = dc.GetTextExtent(titleText);
    dc.TextOut((W - e.width) / 2, (BoxMetrics().BoxTitleHeight - e.height) / 2, titleText);
  }
}

}  // namespace

const BoxTextLayout& LastBoxLayout() { return gLayout; }

namespace {

// Measured at the first question: measuring loads a font engine, which a session without
// boxes or sliders never needs. The fixed font is chosen once, before the first turtle.
struct MeasuredBoxes {
  BoxMetricsRecord metrics;
  std::unique_ptr<Bitmap> horizontalKnob, verticalKnob;
};

const MeasuredBoxes& Measured() {
  static const MeasuredBoxes measured = [] {
    MeasuredBoxes m;
    auto probe = Bitmap::MakeColour(1, 1);
    DeviceContext dc(probe.get());
    dc.SelectFont(BoxFont());
    const TextMetrics t = dc.GetTextMetrics();
    if (t.aveCharWidth > 0) m.metrics.BoxCellWidth = t.aveCharWidth;
    if (t.height > 0) m.metrics.BoxCellHeight = t.height + t.externalLeading;
    m.metrics.BoxTitleHeight = platform::metrics::kCaptionHeight - 1;
    m.horizontalKnob = DrawKnob(m.metrics.BoxCellHeight);
    m.verticalKnob = DrawKnob(2 * m.metrics.BoxCellWidth - 1);
    return m;
  }();
  return measured;
}

}  // namespace

const BoxMetricsRecord& BoxMetrics() { return Measured().metrics; }

Bitmap* HorizontalKnob() { return Measured().horizontalKnob.get(); }
Bitmap* VerticalKnob() { return Measured().verticalKnob.get(); }

uint8_t BoxKindByte(Value t) { return GetU8(t, turtle::kBoxKind); }
uint8_t BoxKind(Value t) { return BoxKindByte(t) & kBoxKindBits; }
bool BoxHasTitle(Value t) { return !(BoxKindByte(t) & kBoxNoTitle); }
bool BoxHasFrame(Value t) { return !(BoxKindByte(t) & kBoxNoFrame); }
bool BoxEditable(Value t) { return !(BoxKindByte(t) & kBoxNotEditable); }
int BoxSizeX(Value t) { return GetU8(t, turtle::kBoxSize); }
int BoxSizeY(Value t) { return GetU8(t, turtle::kBoxSize + 1); }
uint8_t BoxBackground(Value t) { return GetU8(t, turtle::kBoxSize + 2); }
int BoxOffset(Value t) { return GetI16(t, turtle::kBoxOffset); }
int BoxMargin(Value t) { return static_cast<int8_t>(GetU8(t, turtle::kBoxMargin)); }
int BoxFrom(Value t) { return GetI16(t, turtle::kBoxFrom); }
int BoxTo(Value t) { return GetI16(t, turtle::kBoxTo); }
int BoxActualColumns(Value t) { return GetU8(t, turtle::kBoxActualSize); }
int BoxActualRows(Value t) { return GetU8(t, turtle::kBoxActualSize + 1); }
int KnobX(Value t) { return GetI16(t, turtle::kKnob); }
int KnobY(Value t) { return GetI16(t, turtle::kKnob + 2); }
bool IsSliderBox(Value t) { return BoxKind(t) == kSliderKind && BoxFrom(t) != BoxTo(t); }
bool IsVerticalSlider(Value t) { return BoxSizeX(t) < BoxSizeY(t); }

bool SliderValue(Value value, int32_t* out) {
  NumberRecord n;
  if (!value || !WordToNumber(value, n)) return false;
  if (n.IsWhole()) {
    *out = n.whole;
    return true;
  }
  long double r = std::trunc(n.real);
  if (!(r == r)) return false;
  *out = static_cast<int32_t>(std::clamp<long double>(r, -2147483648.0L, 2147483647.0L));
  return true;
}

void LayoutBoxText(Value value, Value turtle, bool countMarkers) {
  BoxTextLayout& l = gLayout;
  l.columns = BoxSizeX(turtle);
  l.rows = BoxSizeY(turtle);
  l.offset = BoxOffset(turtle);
  l.background = BoxBackground(turtle);
  l.frame = BoxHasFrame(turtle);
  l.title = BoxHasTitle(turtle);
  l.kind = BoxKind(turtle);
  l.margin = BoxMargin(turtle);
  l.titleText = TurtleName(turtle);
  if (l.offset > 0) --l.offset;
  if (l.kind == kSliderKind) l.offset = 0;

  int printWidth = l.columns ? l.columns : kDefaultPrintWidth;
  if (l.title) printWidth = std::max<int>(printWidth, static_cast<int>(l.titleText.size()));

  PrintOutput.BoxBuffer.Clear();
  if (value) {
    constexpr uint8_t kRaw = kPrintToBoxBuffer, kQuoted = kPrintToBoxBufferQuoted;
    uint8_t flags = kRaw | kPrintNoWidthMark;
    bool brackets = false;
    switch (l.kind) {
      case kShowQuotedKind: flags = kQuoted | kPrintNoWidthMark; brackets = true; break;
      case kShowKind: brackets = true; break;
      case kLinesKind:
      case kMarkedLinesKind: flags = kRaw | kPrintOnePerLine; break;
      default: break;
    }
    const uint8_t savedFlags = PrintOutput.PrintFlags;
    const uint16_t savedWidth = PrintOutput.LineWidth;
    PrintOutput.PrintFlags = flags;
    PrintOutput.LineWidth = l.kind == kShowQuotedKind ? static_cast<uint16_t>(printWidth) : 0;
    PrintValue(value, brackets);
    PrintOutput.PrintFlags = savedFlags;
    PrintOutput.LineWidth = savedWidth;
  }
  l.text = PrintOutput.BoxBuffer.Text();

  // Measure: the longest line (at least 3) and the number of lines.
  for (size_t i = 0; i < l.text.size(); ++i) {
    if (l.text[i] < 32 && l.text[i] != '\r' && l.text[i] != '\n') l.text.at(i) = ' ';
  }
  std::vector<ByteString> lines = TextLines(l.text);
  if ((l.kind == kLinesKind || l.kind == kMarkedLinesKind) && l.text.size() >= 2 && l.text[l.text.size() - 2] == '\r' &&
      l.text.back() == '\n')
    lines.pop_back();
  int longest = 3;
  for (const ByteString& line : lines) {
    const int n = static_cast<int>(l.kind == kMarkedLinesKind && countMarkers ? LineCells(line, true).size() : line.size());
    longest = std::max(longest, n);
  }
  l.totalLines = static_cast<int>(lines.size());
  if (l.columns == 0 || l.rows == 0 || l.offset != 0) {
    if (l.columns == 0) l.columns = longest;
    if (l.rows == 0) l.rows = l.totalLines;
  }
  if (BoxSizeX(turtle)) l.columns = BoxSizeX(turtle);
  if (BoxSizeY(turtle)) l.rows = BoxSizeY(turtle);
  if (l.title) l.columns = std::max<int>(l.columns, static_cast<int>(l.titleText.size()));
  l.columns = std::min(l.columns, kBoxMaxColumns);
  l.rows = std::min(l.rows, kBoxMaxRows);

  if (l.offset > 0 && l.totalLines - l.offset < l.rows) l.offset = l.totalLines - l.rows;
  else if (l.offset < 0) l.offset = l.totalLines + l.offset - l.rows + 1;
  l.offset = std::max(0, l.offset);
}

namespace {

// A slider's value is a whole number within its range: another value is stored back in
// its place, and the variable is marked changed. Making the number may move cells: the
// turtle and the record are held as roots.
int32_t ClampSliderValue(const Root& turtle, const Root& record, Root& value) {
  const int from = BoxFrom(turtle), to = BoxTo(turtle);
  int32_t v = 0;
  const bool whole = value.get() && TagOf(value) == kTagWord && GetU8(value, word_node::kSubtype) == kWordWhole;
  if (!SliderValue(value, &v)) v = from;
  const int32_t number = std::clamp<int32_t>(v, from, to);
  if (!whole || number != v) {
    value = IntegerWord(number);
    SetRef(record, name_record::kValue, value);
    MarkChanged(record, kValueChanged);
  }
  return number;
}

// A slider's size in cells: a vertical one is two columns wide without a title, a
// horizontal one a row high, its title dropped when it does not fit. True when vertical.
bool SizeSlider(BoxTextLayout& l, Value turtle) {
  const int sx = BoxSizeX(turtle), sy = BoxSizeY(turtle);
  const bool vertical = sx < sy;
  if (vertical) {
    l.columns = 2;
    l.title = false;
    l.rows = sy == 0 ? 10 : sy == 1 ? 2 : std::min(sy, kBoxMaxRows);
  } else {
    l.rows = 1;
    l.columns = sx == 0 ? 19 : std::clamp(sx, 4, kBoxMaxColumns);
    if (l.columns < static_cast<int>(l.titleText.size())) l.title = false;
  }
  return vertical;
}

// The knob's place in the box, stored in the turtle: along the slider's travel (the
// box's length less its width) in proportion to the value within the range.
void PlaceKnob(Value turtle, const BoxTextLayout& l, int width, int height, int32_t number, bool vertical) {
  const int from = BoxFrom(turtle), to = BoxTo(turtle);
  const int travel = std::abs(width - height);
  const int position =
      number < to ? static_cast<int>(static_cast<int64_t>(travel) * (number - from) / (to - from)) : travel;
  if (vertical) {
    SetI16(turtle, turtle::kKnob, 2);
    SetI16(turtle, turtle::kKnob + 2, static_cast<int16_t>(position + 2));
  } else {
    SetI16(turtle, turtle::kKnob, static_cast<int16_t>(position + 2));
    SetI16(turtle, turtle::kKnob + 2, static_cast<int16_t>(l.title ? BoxMetrics().BoxTitleHeight + 2 : 2));
  }
}

// The box drawn into a one-phase image: on its background colour, or through a mask
// where the box is transparent; text is white on the first basic colour, else black.
Value PaintBoxImage(const BoxTextLayout& l, int width, int bodyHeight, bool slider) {
  const int height = bodyHeight + (l.title ? BoxMetrics().BoxTitleHeight : 0);
  BoxPicture picture{width, height, l.columns, slider};
  auto colour = Bitmap::MakeColour(width, height);
  std::unique_ptr<Bitmap> mask;
  ColorRef text = Basic(0);
  if (l.background == kTransparentBox) {
    mask = Bitmap::MakeMono(width, height);
    colour->Fill(Basic(0));
    mask->Fill(Rgb(255, 255, 255));
  } else if (l.background == 0 || l.background >= 16) {
    colour->Fill(Basic(kWhite));
  } else {
    colour->Fill(Basic(l.background - 1));
    if (l.background == 1) text = Basic(kWhite);
  }
  {
    DeviceContext dc(colour.get());
    DrawBoxParts(dc, picture, l, false, text, l.titleText);
  }
  if (mask) {
    DeviceContext dc(mask.get());
    DrawBoxParts(dc, picture, l, true, Basic(0), l.titleText);
  }
  Root phase(MakePhase(std::move(colour), std::move(mask), 0, 0, width, height));
  if (!phase.get()) return EmptyImage();
  RootedList phases;
  phases.push_back(phase);
  return MakeImage(phases);
}

}  // namespace

Value RenderBoxImage(bool quick, Value turtleValue, Value recordValue) {
  Root turtle(turtleValue), record(recordValue);
  Root value(GetRef(record, name_record::kValue));
  if (!value.get()) return EmptyImage();

  const bool ranged = BoxFrom(turtle) != BoxTo(turtle);
  const int32_t number = ranged ? ClampSliderValue(turtle, record, value) : 0;
  LayoutBoxText(value, turtle, true);
  BoxTextLayout& l = gLayout;
  const bool slider = ranged && l.kind == kSliderKind;
  const bool vertical = slider && SizeSlider(l, turtle);
  SetU8(turtle, turtle::kBoxActualSize, static_cast<uint8_t>(l.columns));
  SetU8(turtle, turtle::kBoxActualSize + 1, static_cast<uint8_t>(l.rows));
  const int width = l.columns * BoxMetrics().BoxCellWidth + 3;
  const int bodyHeight = l.rows * BoxMetrics().BoxCellHeight + 4;

  if (slider) {
    PlaceKnob(turtle, l, width, bodyHeight, number, vertical);
    // A quick redraw moves only the knob: the box's picture stays.
    Value shape = GetRef(turtle, turtle::kShape);
    if (quick && ImagePhaseCount(shape) > 0) return shape;
  }
  return PaintBoxImage(l, width, bodyHeight, slider);
}

}  // namespace tav
