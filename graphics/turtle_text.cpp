/*
 * Turns operands into text or font settings and applies them to the told turtles.
 * RunTurtleTextPrimitive picks the command by its code, and each command takes its own inputs off
 * the operand stack. Writing and measuring both read a turtle's font through GetTurtleFont, while
 * setting checks every input first and then stores through StoreFont. The font lives in the turtle
 * record's bytes, so no state is kept here between calls.
 */
#include "graphics/turtle_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/primitives/logo_options.h"
#include "core/syntax/printer.h"
#include "core/texts/program_fonts.h"
#include "graphics/graph_window.h"
#include "graphics/logo_colour.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"

namespace tav {

namespace {

constexpr uint8_t kStyleOpaque = 0x01;
constexpr uint8_t kStyleBaseline = 0x02;
// The limit counts one more than the characters allowed, hence the comparisons with kTextLimit - 1
// in effect below.
constexpr uint16_t kTextLimit = 255;      // at most 254 characters are written
constexpr uint16_t kFaceNameLimit = 256;  // at most 255 characters of a font name
constexpr int kStyleItems = 5;
constexpr int32_t kStyleLimit = 32767;
constexpr long double kPixelLimit = 32767.0L;

// The field is a length byte followed by the characters. A length above kFaceLimit is cut to it,
// so the read stays within the field whatever the record holds.
ByteString TurtleFace(Value turtle) {
  const uint8_t* p = CellPtr(turtle) + turtle::kTextFace;
  const unsigned n = p[0] > turtle::kFaceLimit ? turtle::kFaceLimit : p[0];
  return ByteString(p + 1, n);
}

void SetTurtleFace(Value turtle, const ByteString& face) {
  uint8_t* p = CellPtr(turtle) + turtle::kTextFace;
  const size_t n = std::min<size_t>(face.size(), turtle::kFaceLimit);
  // Clears the whole field, length byte included, so a shorter name leaves no tail of a longer
  // one.
  std::memset(p, 0, turtle::kFaceLimit + 1);
  p[0] = static_cast<uint8_t>(n);
  if (n) std::memcpy(p + 1, face.data(), n);
}

// The area pixel of the turtle's position; false when it lies beyond any pixel a device
// can address (nothing is written then).
bool TurtlePixel(Value turtle, int* x, int* y) {
  const long double px = AreaPixelX(TurtleX(turtle)), py = AreaPixelY(TurtleY(turtle));
  // Tested before the casts, since converting a floating value that does not fit an int is
  // undefined.
  if (std::fabs(px) > kPixelLimit || std::fabs(py) > kPixelLimit) return false;
  *x = static_cast<int>(px);
  *y = static_cast<int>(py);
  return true;
}

// The escapement of text written at the heading: counter-clockwise, in 0..360.
int TextAngle(long double heading) {
  // Headings grow clockwise and escapements counter-clockwise, hence the minus sign. Heading 90
  // gives -90, then 270; heading 450 also gives -90 after fmod and so 270.
  long double angle = std::fmod(-RoundToEven(heading), 360.0L);
  if (angle < 0) angle += 360.0L;
  return static_cast<int>(angle);
}

// The inputs on the operand stack, the deepest first, as `print` writes them, one blank
// between two. Allocates nothing.
ByteString InputsText(int n) {
  CaptureOutput();
  for (int i = n - 1; i >= 0; --i) {
    // What is still free, with the size capped first so that the subtraction cannot go below zero.
    // With 250 characters captured the room is 5; with 254 it is 1 and the loop ends.
    const uint16_t room = static_cast<uint16_t>(kTextLimit - std::min<size_t>(PrintOutput.CaptureText.size(), kTextLimit));
    if (room <= 1) break;
    PrintOutput.OutputLimit = room;
    PrintValue(PickOperand(i), false);
    if (i > 0 && PrintOutput.CaptureText.size() + 1 < kTextLimit) OutputChar(' ');
  }
  // PrintOutput is shared, so the limit set for this text is taken off again before the capture
  // ends.
  PrintOutput.OutputLimit = 0;
  ByteString text = EndCaptureOutput();
  if (text.size() >= kTextLimit) text.resize(kTextLimit - 1);
  return text;
}

void WriteText(Value turtle, const ByteString& text) {
  int x = 0, y = 0;
  // A turtle that cannot be drawn is skipped without an error, and the walk goes on to the next
  // one.
  if (GraphWindow == nullptr || !TurtlePixel(turtle, &x, &y)) return;
  Paper& paper = GraphWindow->paper();
  paper.SetPenColour(PenLineColour(turtle));
  const TurtleFont font = GetTurtleFont(turtle);
  const Region* region = OwnClipRegion(turtle);
  paper.SelectTurtleFont(x, y, font.face, font.size, TextAngle(TurtleHeading(turtle)), font.weight, font.charSet,
                         font.italic, font.opaque, font.baseline, region);
  paper.DrawTurtleText(text, region);
}

void TurtleTextCommand(int n) {
  const ByteString text = InputsText(n);
  // The text is built once, so every told turtle writes the same characters. With nobody told
  // nothing is drawn, yet the inputs are still dropped below.
  ForEachToldTurtle(false, [&](Root& t) { WriteText(t, text); });
  DropOperands(n);
  RelayoutAll();
}

// ---- setttext -----------------------------------------------------------------------------

struct TextStyle {
  int16_t size = 0, weight = 0, italic = 0;
  uint8_t bits = 0;
};

// Items are size, weight, italic, opaque and baseline, in that order; those left out count as 0.
// For example [12 700 1 0 1] gives size 12, weight 700, italic 1 and bits 1 * 2 + 0 * 1 = 2. The
// style is filled in only after every item has passed.
bool ReadStyle(Value list, TextStyle* style) {
  // Also keeps the index i below within the five-element arrays.
  if (CountOf(list) > kStyleItems) {
    SetError(kErrorBadInput, list);
    return false;
  }
  int32_t items[kStyleItems] = {0, 0, 0, 0, 0};
  static constexpr int32_t kMaximum[kStyleItems] = {kStyleLimit, kStyleLimit, 1, 1, 1};
  Root rest(list);
  for (int i = 0; !IsEmptyList(rest); rest = ListNext(rest), ++i) {
    // The upper bounds make the int16_t casts below lossless.
    items[i] = GetIntegerInput(ListFirst(rest), 0, kMaximum[i]);
    if (ErrorState.ErrorCode) return false;
  }
  style->size = static_cast<int16_t>(items[0]);
  style->weight = static_cast<int16_t>(items[1]);
  style->italic = static_cast<int16_t>(items[2]);
  style->bits = static_cast<uint8_t>(items[4] * kStyleBaseline + items[3] * kStyleOpaque);
  return true;
}

// Face and character set are stored together or not at all. When the face is refused the turtle
// keeps its old pair, but size, weight, italic and style bits still change.
void StoreFont(Value turtle, bool faceAccepted, const ByteString& face, uint8_t charSet, const TextStyle& style) {
  if (faceAccepted) {
    SetTurtleFace(turtle, face);
    SetU8(turtle, turtle::kTextCharset, charSet);
  }
  SetI16(turtle, turtle::kTextSize, style.size);
  SetI16(turtle, turtle::kTextWeight, style.weight);
  SetI16(turtle, turtle::kTextItalic, style.italic);
  SetU8(turtle, turtle::kTextStyle, style.bits);
}

// The style list is the last input and so comes off the stack first. All checks come before the
// first StoreFont, so an input error leaves every turtle's font as it was.
void SetTextCommand() {
  Root styleList(PopOperand());
  Root fontName(PopOperand());
  if (ContainsImage(fontName)) {
    SetError(kErrorBadWord, fontName);
    return;
  }
  if (CheckList(styleList)) return;
  TextStyle style;
  if (!ReadStyle(styleList, &style)) return;
  ByteString face = IsWord(fontName) ? GetString(fontName) : ValueToTextLimited(fontName, kFaceNameLimit);
  uint8_t charSet = LogoOptions.trueTypeCharset;
  // A face the font system does not have (for the set) is not stored; the default font
  // (the empty face) always is.
  const bool accepted = face.empty() || MatchFontCharset(face, charSet);
  if (!ActiveTurtles()) {
    if (gTurtleRoots.defaultTurtle) StoreFont(gTurtleRoots.defaultTurtle, accepted, face, charSet, style);
    return;
  }
  ForEachToldTurtle(false, [&](Root& t) { StoreFont(t, accepted, face, charSet, style); });
}

// [width height ascent leading] of the value's text in the first told turtle's font, as
// `ttext` would write it at heading 0.
Value TextSize(Value input) {
  Root value(input);
  Value found;
  if (!FirstActiveTurtle(&found)) return EmptyList;
  // The turtle is held in a plain Value, not a root, so its font is read out before any work that
  // might collect.
  const TurtleFont font = GetTurtleFont(found);
  const ByteString text = ValueToTextLimited(value, kTextLimit);
  int width = 0, height = 0, ascent = 0, leading = 0;
  // Without a graphics window the result is four zeros.
  if (GraphWindow != nullptr) {
    GraphWindow->paper().MeasureTurtleText(font.face, font.size, font.weight, font.charSet, font.italic, text, width,
                                           height, ascent, leading);
  }
  for (int v : {width, height, ascent, leading}) PushOperand(IntegerWord(v));
  return MakeList(4);
}

}  // namespace

TurtleFont GetTurtleFont(Value turtle) {
  TurtleFont font;
  font.face = TurtleFace(turtle);
  font.charSet = GetU8(turtle, turtle::kTextCharset);
  font.size = GetI16(turtle, turtle::kTextSize);
  font.weight = GetI16(turtle, turtle::kTextWeight);
  font.italic = GetI16(turtle, turtle::kTextItalic) != 0;
  // Splits the byte that ReadStyle packed: 3 means both opaque and baseline.
  const uint8_t style = GetU8(turtle, turtle::kTextStyle);
  font.opaque = (style & kStyleOpaque) != 0;
  font.baseline = (style & kStyleBaseline) != 0;
  return font;
}

TurtleFont CurrentTextFont() {
  Value t = ActiveTurtles();
  return t ? GetTurtleFont(t) : TurtleFont{};
}

bool RunTurtleTextPrimitive(uint16_t code, int inputCount, Value* result) {
  *result = Value();
  // Only ttext takes a variable number of inputs; setttext pops two and textsize one, whatever
  // inputCount says.
  switch (code) {
    case kCodeTtext: TurtleTextCommand(inputCount); return true;
    case kCodeSetTtext: SetTextCommand(); return true;
    case kCodeTextSize: *result = TextSize(PopOperand()); return true;
    default: return false;
  }
}

}  // namespace tav
