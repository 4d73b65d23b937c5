#pragma once
// The pictures of turtle boxes: the value of the variable a box turtle shows, printed
// into the box buffer by the rules of the box's kind, laid out in character cells of the
// fixed font and drawn into a one-phase image (hot spot at the top left) that becomes the
// turtle's shape; and the knobs that the composition draws over a slider's picture.
//
// The box fields of the turtle record (kind byte with its style bits, size, background,
// offset, margin, range, actual size and knob offset) are read and written through the
// accessors below.
//
//   kind  printed as                                    shows
//   1     show, quoted, lines cut at the print width    the value as it reads back
//   2     show                                          the value
//   3     print                                         the value without outer brackets
//   4     one list item a line                          the last lines first
//   5     as 4, colour markers "[n]" honoured            the last lines first
//   6     print                                         a slider when it has a range

#include <cstdint>

#include "core/heap/value.h"
#include "core/services/turtle_box_services.h"
#include "platform/byte_string.h"
#include "platform/metrics.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

inline constexpr uint8_t kBoxNoFrame = 0x10;
inline constexpr uint8_t kBoxNoTitle = 0x20;
inline constexpr uint8_t kBoxNotEditable = 0x40;
inline constexpr uint8_t kTransparentBox = 255;
inline constexpr int kBoxMaxColumns = 80;
inline constexpr int kBoxMaxRows = 25;

// The cell of box text and the title strip's height, in pixels, from the fixed font's
// metrics (the defaults where a metric is missing).
struct BoxMetricsRecord {
  int BoxCellWidth = 8;
  int BoxCellHeight = 15;
  int BoxTitleHeight = platform::metrics::kCaptionHeight - 1;
};
// The fixed font is measured and the two knobs drawn at the first of these questions,
// not at start. Needs the Qt application.
const BoxMetricsRecord& BoxMetrics();
// The knob of a horizontal slider (a square of the cell height) and of a vertical one
// (twice the cell width less one).
Bitmap* HorizontalKnob();
Bitmap* VerticalKnob();

// The box fields.
uint8_t BoxKindByte(Value t);
uint8_t BoxKind(Value t);  // the low bits
bool BoxHasTitle(Value t);
bool BoxHasFrame(Value t);
bool BoxEditable(Value t);
int BoxSizeX(Value t);
int BoxSizeY(Value t);
uint8_t BoxBackground(Value t);
int BoxOffset(Value t);
int BoxMargin(Value t);
int BoxFrom(Value t);
int BoxTo(Value t);
int BoxActualColumns(Value t);
int BoxActualRows(Value t);
int KnobX(Value t);
int KnobY(Value t);
// A slider with a range, as the last rendering laid it out.
bool IsSliderBox(Value t);
// Whether a slider box stands upright (its size x below its size y).
bool IsVerticalSlider(Value t);

// The layout of the box that was laid out last.
struct BoxTextLayout {
  int columns = 0, rows = 0, totalLines = 0;
  uint8_t background = 0;
  bool frame = true, title = true;
  uint8_t kind = 0;
  int margin = 0;
  int offset = 0;  // lines skipped at the top
  ByteString titleText;
  ByteString text;  // the printed value, CR LF between lines
};
// The layout LayoutBoxText made last; this unit keeps it.
const BoxTextLayout& LastBoxLayout();

// Prints the value by the box's kind and lays the text out into the last layout.
// `countMarkers`: the colour markers of a kind-5 box take no room. Does not allocate.
void LayoutBoxText(Value value, Value turtle, bool countMarkers);

// The picture of the box turtle for the variable of the record: the empty image while
// the variable has no value. A slider's value is brought into its range (a value that
// is no whole number in the range is written back as one). With `quick` and a picture
// in place, only the knob is placed again. Allocates.
Value RenderBoxImage(bool quick, Value turtle, Value record);

// The value of a slider as a whole number: a real truncated towards zero; false for a
// value that is no number.
bool SliderValue(Value value, int32_t* out);

}  // namespace tav
