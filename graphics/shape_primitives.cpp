/*
 * Changes and reports what turtles wear, and moves pictures between images and the paper.
 * RunShapePrimitive takes the inputs from the operand stack and calls one helper per primitive;
 * reports about a turtle ask the first active one, while changes visit the told turtles, mostly
 * between BeginRedraw and FlushRedraw. Within such a batch a turtle is invalidated in its old
 * look, changed, then placed in its new one. Failures are left in ErrorState, which callers test
 * before using a result. Values that must outlive an allocation are held in a Root, a RootedList
 * or on the operand stack.
 */
#include "graphics/shape_primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/primitive_name_records.h"
#include "core/services/image_file_services.h"
#include "core/services/run_state.h"
#include "frame/wait_cursor.h"
#include "graphics/box_render.h"
#include "graphics/graph_window.h"
#include "graphics/image_capture.h"
#include "graphics/image_command.h"
#include "graphics/image_files.h"
#include "graphics/logo_colour.h"
#include "graphics/program_data.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"
#include "platform/handle_table.h"

namespace tav {

namespace {

// Bounds both the hot spot coordinates and the number given to `setframe`; hot spots are stored as
// 16-bit integers, which this range fits.
constexpr int kHotSpotLimit = 32767;
// Each reach is bounded before the sums in GetImage, so width and height cannot overflow there;
// the tighter size limits are tested afterwards.
constexpr int kCutLimit = 10000;
constexpr uint8_t kTintBits = 0x3E;  // flags bits 1-5: tinted, and the shape colour

// Pixel (px, py) of the turtle's position.
bool TurtlePixel(Value t, int* px, int* py) {
  const long double x = AreaPixelX(TurtleX(t)), y = AreaPixelY(TurtleY(t));
  // Refusing far positions first keeps the conversions to int in range. On false the outputs are
  // not written, so callers must skip the turtle or fail.
  if (std::fabs(x) > 32767.0L || std::fabs(y) > 32767.0L) return false;
  *px = static_cast<int>(x);
  *py = static_cast<int>(y);
  return true;
}

// The rectangle a phase covers with its hot spot on the turtle's position.
AreaRect PhaseRect(int px, int py, Value phase) {
  const PhaseFields f = ReadPhaseFields(phase);
  auto clamp = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  // Right and bottom are inclusive, hence the - 1: a 20 x 20 phase with hot spot (5, 5) and the
  // turtle at pixel (100, 100) covers 95 to 114 both ways. The clamp keeps the edges within 16
  // bits.
  const int left = px - f.hotX, top = py - f.hotY;
  return {clamp(left), clamp(top), clamp(left + f.width - 1), clamp(top + f.height - 1)};
}

// ---- Shapes ---------------------------------------------------------------------------

void GiveShape(Value turtle, Value shape) {
  SetRef(turtle, turtle::kShape, shape);
  // The cached tinted bitmaps were made from the former shape, so the cache is rebuilt after the
  // new shape is stored.
  if (GetU8(turtle, turtle::kFlags) & kFlagTinted) RebuildTintCache(turtle);
}

// Takes an image, the name of an image file, or the empty list for the default turtle's shape. The
// shape is settled before any turtle is touched, so a bad name or an unreadable file changes
// nothing.
void SetShape(Value input) {
  Root in(input);
  Root shape;
  if (IsEmptyList(in)) {
    if (gTurtleRoots.defaultTurtle) shape = GetRef(gTurtleRoots.defaultTurtle, turtle::kShape);
  } else if (IsImage(in)) {
    shape = in.get();
  } else {
    if (CheckNameWord(in)) return;
    shape = ReadNamedImage(in, kMaxPhases);
    if (ErrorState.ErrorCode) return;
  }
  if (ActiveTurtles()) {
    BeginRedraw();
    ForEachToldTurtle(false, [&](Root& t) {
      // A box keeps the picture it shows.
      if (IsBox(t)) return;
      // This must come before the shape changes, while the turtle still has the extent of the old
      // picture; PlaceTurtle then works with the new one.
      InvalidateTurtle(t);
      GiveShape(t, shape);
      PlaceTurtle(t);
    });
    FlushRedraw();
    return;
  }
  // While the start-up file runs, a shape given to nobody becomes the default shape, and
  // the turtles that still wear the old one take it too.
  if (CurrentRunState() != 0 || !gTurtleRoots.defaultTurtle) {
    SetError(kErrorNobodyTold);
    return;
  }
  // The old default is kept because the walk below compares each worn shape with it after the
  // default turtle has already been given the new one.
  Root old(GetRef(gTurtleRoots.defaultTurtle, turtle::kShape));
  SetRef(gTurtleRoots.defaultTurtle, turtle::kShape, shape);
  // Without a new shape the default is cleared, but turtles already wearing the old one keep it.
  if (!shape.get()) return;
  // GiveShape may rebuild a tint cache and so collect the heap; the root keeps the current turtle
  // alive until the walk steps on from it.
  Root walk;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(walk)) {
    walk = t;
    const Value worn = GetRef(t, turtle::kShape);
    // Shapes are compared by identity, not content: a turtle given an equal but separate image
    // keeps its own.
    if (!IsBox(t) && (!worn || worn == old.get())) GiveShape(walk, shape);
  }
}

Value GetShape(Value t) {
  const Value shape = GetRef(t, turtle::kShape);
  if (IsEmptyValue(shape)) return EmptyImage();
  // A slider, and a box picture too large for a phase, give a copy: the knob drawn in,
  // cut to 255 x 255.
  if (IsBox(t) && ImagePhaseCount(shape) > 0) {
    // Only phase 0 is examined and copied, since a box shows a single picture.
    const PhaseFields f = ReadPhaseFields(ImagePhase(shape, 0));
    if (BoxKind(t) == kSliderKind || f.width > kMaxPhaseSize || f.height > kMaxPhaseSize)
      return CopyTurtleShapePhase(t);
  }
  return shape;
}

// ---- Phases ---------------------------------------------------------------------------

int PhaseOfNumber(int n, int count) {
  if (count == 0) return 0;
  // Wraps any number into 1..count. With 4 phases, 5 gives 4 % 4 + 1 = 1, 0 gives 0 + 4 = 4, and
  // -1 gives -1 + 4 = 3, because the remainder of a negative number is zero or negative in C++.
  if (n > 0) return (n - 1) % count + 1;
  return n % count + count;
}

void SetPhase(int n) {
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    // With phase mode off the phase follows the heading, so a number set here would not last; such
    // turtles are left alone.
    if (!GetU8(t, turtle::kPhaseMode)) return;
    InvalidateTurtle(t);
    SetU8(t, turtle::kPhase, static_cast<uint8_t>(PhaseOfNumber(n, ShapePhaseCount(GetRef(t, turtle::kShape)))));
    PlaceTurtle(t);
  });
  FlushRedraw();
}

void SetPhaseMode(bool on) {
  if (on) {
    // Switching the mode on freezes the phase now shown. The picture stays the same, so no redraw
    // is needed.
    for (Value t = ActiveTurtles(); t; t = NextTold(t)) SetU8(t, turtle::kPhaseMode, 1);
    return;
  }
  // The phase follows the heading again, so every turtle is drawn anew.
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    InvalidateTurtle(t);
    SetU8(t, turtle::kPhaseMode, 0);
    PlaceTurtle(t);
  });
  FlushRedraw();
}

// ---- Pictures on the paper ------------------------------------------------------------

void Stamp() {
  if (GraphWindow == nullptr) return;
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    const int number = GetU8(t, turtle::kPhase);
    const Value shape = GetRef(t, turtle::kShape);
    // Phase numbers count from 1 while ImagePhase counts from 0. Number 0, or one past the end of
    // the shape, has no picture to print.
    if (number == 0 || number > ShapePhaseCount(shape)) return;
    // Rooted because drawing with a tint may make a bitmap and collect the heap.
    Root phase(ImagePhase(shape, number - 1));
    int px, py;
    if (!TurtlePixel(t, &px, &py)) return;
    const AreaRect r = PhaseRect(px, py, phase);
    AddDirtyRect(r);
    const PhaseTint tint = TurtleTint(t);
    // The handle makes a round trip: the cached one, or 0, goes in, the draw may replace it with a
    // newly made bitmap, and KeepTinted stores it so that the next draw of this phase can reuse
    // it.
    uint16_t tinted = tint.Active() ? CachedTint(t, number) : 0;
    GraphWindow->DrawPhaseOnArea(r.left, r.top, phase, false, true, tint, OwnClipRegion(t), &tinted);
    if (tint.Active()) KeepTinted(t, number, tinted);
    // A slider's knob is not part of its stored picture, so it is copied onto the paper
    // separately, after the box that would otherwise cover it.
    if (IsSliderBox(t)) {
      Bitmap* knob = IsVerticalSlider(t) ? VerticalKnob() : HorizontalKnob();
      if (knob) {
        DeviceContext source(knob);
        GraphWindow->paper().PaperDC().BitBlt(r.left + KnobX(t), r.top + KnobY(t), knob->width(), knob->height(),
                                              source, 0, 0, kSrcCopy);
      }
    }
  });
  FlushRedraw();
}

void PutImage(Value input) {
  Root image(input);
  // An image also passes the word test, so it has to be excluded here or it would be taken for a
  // file name.
  if (IsWord(image) && !IsImage(image)) {
    if (CheckNameWord(image)) return;
    // Only the first phase is ever put down, so only one is read.
    image = ReadNamedImage(image, 1);
    if (ErrorState.ErrorCode) return;
  }
  if (CheckImage(image) || ImagePhaseCount(image) == 0 || GraphWindow == nullptr) return;
  Root phase(ImagePhase(image, 0));
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    int px, py;
    if (!TurtlePixel(t, &px, &py)) return;
    const AreaRect r = PhaseRect(px, py, phase);
    AddDirtyRect(r);
    // No tint is active, so no handle is needed: BlitPhase uses that pointer only under an active
    // tint.
    GraphWindow->DrawPhaseOnArea(r.left, r.top, phase, false, true, PhaseTint(), OwnClipRegion(t), nullptr);
  });
  FlushRedraw();
}

bool CutFails(Value list) {
  SetError(kErrorBadListItem, list);
  return false;
}

// [left up right down]: how far the cut reaches from the first told turtle's pixel.
Value GetImage(Value input) {
  Root list(input);
  if (CheckList(list)) return Value();
  int reach[4];
  Value item = list;
  for (int& r : reach) {
    r = GetIntegerInput(ListFirst(item), -kCutLimit, kCutLimit);
    if (ErrorState.ErrorCode) return Value();
    item = ListNext(item);
  }
  const int left = reach[0], up = reach[1];
  // The + 1 counts the turtle's own pixel: [5 5 5 5] cuts 11 x 11. A reach may be negative, which
  // moves the cut off the turtle: [-3 0 10 0] is 8 wide and runs from 3 to 10 pixels to its right.
  const int width = left + reach[2] + 1, height = up + reach[3] + 1;
  // The result must fit in one phase and in the drawing area. Testing the size here also rules out
  // empty cuts, so the corners computed below are in order.
  if (width < 1 || height < 1 || width > kMaxPhaseSize || height > kMaxPhaseSize || width > Area.XSpan || height > Area.YSpan) {
    CutFails(list);
    return Value();
  }
  Value t;
  if (!FirstActiveTurtle(&t)) return Value();
  int px, py;
  if (!TurtlePixel(t, &px, &py)) {
    CutFails(list);
    return Value();
  }
  int x0 = px - left, y0 = py - up, x1 = x0 + width - 1, y1 = y0 + height - 1;
  // A cut that leaves the drawing area is an error and is not trimmed, unlike one that leaves the
  // turtle's own rectangle.
  if (x0 < 0 || y0 < 0 || x1 > Area.AreaRight || y1 > Area.AreaBottom) {
    CutFails(list);
    return Value();
  }
  if (GetU8(t, turtle::kOwnRectState) != kOwnRectNone) {
    const AreaRect own = OwnRect(t);
    // The own rectangle is measured from the area's centre with y upwards, while pixels count
    // downwards, so its top and bottom are subtracted. A cut that misses the rectangle altogether
    // is an error.
    x0 = std::max(x0, Area.AreaCentreX + own.left);
    y0 = std::max(y0, Area.AreaCentreY - own.top);
    x1 = std::min(x1, Area.AreaCentreX + own.right);
    y1 = std::min(y1, Area.AreaCentreY - own.bottom);
    if (x0 > x1 || y0 > y1) {
      CutFails(list);
      return Value();
    }
  }
  if (GraphWindow == nullptr || GraphWindow->paper().PaperBitmap() == nullptr) {
    SetError(kErrorOutOfMemory);
    return Value();
  }
  // Making the bitmaps may collect: nothing of the turtle is read after this.
  CapturedPicture picture = GrabImage(*GraphWindow->paper().PaperBitmap(), x0, y0, x1, y1, DrawingSettings.ImageMode,
                                      ColourForDevice(DrawingSettings.BackgroundColour));
  if (!picture.colour) {
    SetError(kErrorOutOfMemory);
    return Value();
  }
  RootedList phases;
  Value phase = MakePhase(std::move(picture.colour), std::move(picture.mask), left, up, x1 - x0 + 1, y1 - y0 + 1);
  if (!phase) {
    SetError(kErrorOutOfMemory);
    return Value();
  }
  // The phase has to be rooted before MakeImage allocates the image that will hold it.
  phases.push_back(phase);
  return MakeImage(phases);
}

// ---- Tints ----------------------------------------------------------------------------

void SetShapeColour(Value input) {
  uint8_t bits = 0;
  if (!IsEmptyList(input)) {
    const int n = GetIntegerInput(input, 0, 15);
    if (ErrorState.ErrorCode) return;
    // The colour sits above the tinted bit, in bits 2 to 5: colour 5 contributes 20. Zero bits
    // mean no tint, so the colour is cleared together with the flag.
    bits = static_cast<uint8_t>(kFlagTinted | (n << 2));
  }
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    const uint8_t flags = GetU8(t, turtle::kFlags);
    // A turtle that already has this tint keeps its cache, which saves making the bitmaps again.
    if ((flags & kTintBits) == bits) return;
    SetU8(t, turtle::kFlags, static_cast<uint8_t>((flags & ~kTintBits) | bits));
    RebuildTintCache(t);
    // A hidden turtle gets its flags and cache updated but needs no new drawing.
    if (IsShown(t)) PlaceTurtle(t);
  });
  FlushRedraw();
}

Value ShapeColour(Value t) {
  const uint8_t flags = GetU8(t, turtle::kFlags);
  return flags & kFlagTinted ? IntegerWord((flags >> 2) & 0x0F) : EmptyList;
}

// ---- Hot spots and sizes --------------------------------------------------------------

// A whole number lo..hi; error 6 with [lo hi value] otherwise, also when lo = hi (where
// the integer check has no range).
int IntegerIn(Value v, int lo, int hi) {
  if (lo < hi) return GetIntegerInput(v, lo, hi);
  // With a one-phase image lo and hi are both 1. This call checks that the input is a whole number
  // at all, and the value is then compared with lo by hand.
  const int n = GetIntegerInput(v, 0, 0);
  if (ErrorState.ErrorCode || n == lo) return n;
  SetOutOfRange(v, lo, hi);
  return 0;
}

// A copy of the image whose phases hold copies of the bitmaps. Null with error 261 when a
// bitmap cannot be copied. Allocates.
Value CopyImage(Value input) {
  Root image(input);
  const int count = ImagePhaseCount(image);
  RootedList phases;
  for (int i = 0; i < count; ++i) {
    // The source phase is not rooted, so everything needed from it is read or cloned before
    // MakePhase allocates.
    Value source = ImagePhase(image, i);
    const PhaseFields f = ReadPhaseFields(source);
    const Bitmap* colour = PhaseColourBitmap(source);
    const Bitmap* mask = PhaseMaskBitmap(source);
    // MakePhase takes ownership of the bitmaps it is given, so the copy needs clones and cannot
    // share those of the source. A missing bitmap stays missing and is no failure.
    std::unique_ptr<Bitmap> colourCopy = colour ? colour->Clone() : nullptr;
    std::unique_ptr<Bitmap> maskCopy = mask ? mask->Clone() : nullptr;
    if ((colour && !colourCopy) || (mask && !maskCopy)) {
      SetError(kErrorCannotCopyImageOrPlay);
      return Value();
    }
    Value copy = MakePhase(std::move(colourCopy), std::move(maskCopy), f.hotX, f.hotY, f.width, f.height);
    if (!copy) {
      SetError(kErrorCannotCopyImageOrPlay);
      return Value();
    }
    phases.push_back(copy);
  }
  return MakeImage(phases);
}

bool HotSpotOf(Value pair, int* x, int* y) {
  *x = GetIntegerInput(ListFirst(pair), -kHotSpotLimit, kHotSpotLimit);
  // Stops at the first bad coordinate, so that the error reported is the one for x.
  if (ErrorState.ErrorCode) return false;
  *y = GetIntegerInput(ListFirst(ListNext(pair)), -kHotSpotLimit, kHotSpotLimit);
  return !ErrorState.ErrorCode;
}

// Writes into the phase itself, with `phase` counted from 0, so it may only be used on a fresh
// copy; otherwise every holder of the image would see the change.
void SetHotSpotOf(Value image, int phase, int x, int y) {
  Value p = ImagePhase(image, phase);
  SetI16(p, phase::kHotX, static_cast<int16_t>(x));
  SetI16(p, phase::kHotY, static_cast<int16_t>(y));
}

// Answers a changed copy and leaves the input image as it was, even when an error turns up halfway
// through the description. With nothing to change, the input itself is the answer.
Value SetHotSpot(Value imageInput, Value descriptionInput) {
  Root image(imageInput), description(descriptionInput);
  if (CheckImage(image)) return Value();
  const int count = ImagePhaseCount(image);
  if (IsEmptyList(description) || count == 0) return image;
  if (CheckList(description)) return Value();
  Root copy(CopyImage(image));
  if (ErrorState.ErrorCode) return Value();
  const Value first = ListFirst(description), second = ListFirst(ListNext(description));
  // [x y]: the hot spot of the first phase.
  if (!IsList(first) && !IsEmptyList(first) && ListNext(description) && !IsList(second) && !IsEmptyList(second)) {
    int x, y;
    if (!HotSpotOf(description, &x, &y)) return Value();
    SetHotSpotOf(copy, 0, x, y);
    return copy;
  }
  // Otherwise a sequence of [x y] for the next phase, each perhaps after the number of its
  // phase.
  int j = 1;
  // True while a phase number still waits for its pair. For four phases, [[1 1] 3 [5 5] [6 6]]
  // sets phase 1, jumps to 3, then sets phases 3 and 4; phase 2 keeps its hot spot.
  bool numbered = false;
  for (Value item = description; item && !IsEmptyList(item); item = ListNext(item)) {
    Value v = ListFirst(item);
    if (IsList(v) || IsEmptyList(v)) {
      if (CheckTwoItemList(v)) return Value();
      int x, y;
      if (!HotSpotOf(v, &x, &y)) return Value();
      // j passes count only after the last phase has been given its pair; one more pair has
      // nowhere to go.
      if (j > count) {
        SetError(kErrorMorePointsThanPhases, description);
        return Value();
      }
      SetHotSpotOf(copy, j - 1, x, y);
      ++j;
      numbered = false;
      continue;
    }
    // Two numbers in a row leave the first without a pair.
    if (numbered) {
      SetError(kErrorBadListItem, description);
      return Value();
    }
    j = IntegerIn(v, 1, count);
    if (ErrorState.ErrorCode) return Value();
    numbered = true;
  }
  // A number at the end of the description has no pair after it.
  if (numbered) {
    SetError(kErrorBadListItem, description);
    return Value();
  }
  return copy;
}

Value HotSpots(Value input) {
  Root image(input);
  if (CheckImage(image)) return Value();
  const int count = ImagePhaseCount(image);
  for (int i = 0; i < count; ++i) {
    const PhaseFields f = ReadPhaseFields(ImagePhase(image, i));
    PushOperand(IntegerWord(f.hotX));
    PushOperand(IntegerWord(f.hotY));
    // MakeList takes its items from the operand stack, so x and y are replaced by their pair.
    // After the loop the stack holds one pair for each phase, which the last MakeList gathers in
    // phase order.
    PushOperand(MakeList(2));
  }
  return count ? MakeList(count) : EmptyList;
}

Value ImageSize(Value image) {
  if (CheckImage(image)) return Value();
  PhaseFields f;
  // The size is that of the first phase alone; an image without phases reports the initial values
  // of PhaseFields.
  if (ImagePhaseCount(image) > 0) f = ReadPhaseFields(ImagePhase(image, 0));
  PushOperand(IntegerWord(f.width));
  PushOperand(IntegerWord(f.height));
  return MakeList(2);
}

template <class Fn>
Value ReportFirst(Fn fn) {
  Value t;
  return FirstActiveTurtle(&t) ? fn(t) : Value();
}

}  // namespace

Value ReadNamedImage(Value name, int count) {
  const ByteString saved = LgwFileName();
  SetLgwFileName(GetString(name));
  PushWaitCursor(false);
  Value image = ReadImageFile(0, count);
  PopWaitCursor(false);
  // The name is restored before the error is examined, so a failed read puts it back too.
  SetLgwFileName(saved);
  return ErrorState.ErrorCode ? Value() : image;
}

void LoadDefaultShape() {
  std::span<const uint8_t> data = FindProgramData("TURTLE");
  Value shape;
  if (!data.empty()) shape = ReadImageBytes(std::vector<uint8_t>(data.begin(), data.end()), 0, kMaxPhases);
  // A built-in shape that cannot be read must not leave start-up with an error set; the shape is
  // then null. The default turtle must already exist when this runs.
  ClearError();
  SetRef(gTurtleRoots.defaultTurtle, turtle::kShape, shape);
}

bool RunShapePrimitive(uint16_t code, int, Value* result) {
  *result = Value();
  switch (code) {
    case kCodeSetShape: SetShape(PopOperand()); return true;
    case kCodeGetShape: *result = ReportFirst(GetShape); return true;
    case kCodeSetFrame: {
      const int n = PopIntegerInput(-kHotSpotLimit, kHotSpotLimit);
      // The input has left the stack even when it is bad; only the action is skipped.
      if (!ErrorState.ErrorCode) SetPhase(n);
      return true;
    }
    case kCodeFrame:
      *result = ReportFirst([](Value t) { return IntegerWord(GetU8(t, turtle::kPhase)); });
      return true;
    case kCodeSetFrameMode: {
      const bool on = GetBoolean(PopOperand());
      if (!ErrorState.ErrorCode) SetPhaseMode(on);
      return true;
    }
    case kCodeStamp: Stamp(); return true;
    case kCodePutImage: PutImage(PopOperand()); return true;
    case kCodeGetImage: *result = GetImage(PopOperand()); return true;
    case kCodeSetShapeColour: SetShapeColour(PopOperand()); return true;
    case kCodeShapeColour: *result = ReportFirst(ShapeColour); return true;
    case kCodeSetHotSpot: {
      // The last input is on top of the stack, so the description is popped before the image.
      Root description(PopOperand());
      *result = SetHotSpot(PopOperand(), description);
      return true;
    }
    case kCodeHotSpot: *result = HotSpots(PopOperand()); return true;
    case kCodeImageSize: *result = ImageSize(PopOperand()); return true;
    case kCodeSetImode: {
      const int mode = PopIntegerInput(0, 2);
      // Nothing is redrawn: the mode is read later, when GetImage grabs a picture.
      if (!ErrorState.ErrorCode) DrawingSettings.ImageMode = static_cast<uint8_t>(mode);
      return true;
    }
    default: return false;
  }
}

}  // namespace tav
