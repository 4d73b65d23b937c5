#include "graphics/pen_primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/number_arith.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/logo_options.h"
#include "core/services/message_poll.h"
#include "frame/main_window.h"
#include "graphics/graph_window.h"
#include "graphics/image_files.h"
#include "graphics/logo_colour.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_tell.h"

namespace tav {

namespace {

constexpr uint8_t kTrueColour = 255;
constexpr int kMaxPolygonPoints = 10000;
constexpr int kMaxPolygonRepeat = 10000;
// A long walk of a polygon description lets a stop request in this often.
constexpr int kPolygonPollSteps = 1 << 16;

ColorRef RgbField(Value t, unsigned off) { return Rgb(GetU8(t, off), GetU8(t, off + 1), GetU8(t, off + 2)); }

void SetRgbField(Value t, unsigned off, ColorRef rgb) {
  SetU8(t, off, static_cast<uint8_t>(RedOf(rgb)));
  SetU8(t, off + 1, static_cast<uint8_t>(GreenOf(rgb)));
  SetU8(t, off + 2, static_cast<uint8_t>(BlueOf(rgb)));
}

// The colour a turtle's colour byte and RGB field stand for, as an RGB to draw with.
ColorRef TurtleRgb(Value t, unsigned colourField, unsigned rgbField) {
  return ColourForDevice(TurtleColourValue(t, colourField, rgbField));
}

Value ColourOutputOf(Value t, unsigned colourField, unsigned rgbField) {
  return ColourOutput(GetU8(t, colourField), RgbField(t, rgbField));
}

// The pen state named by a word: any name of the four pen primitives, in either
// language, as long as the name is in the name tree. -1 when the value names none.
int PenStateOfWord(Value word) {
  if (!IsWord(word) || IsImage(word)) return -1;
  Value record = FindName(word);
  return record ? PenStateOfCode(GetU16(record, name_record::kCode)) : -1;
}

// ---- Pen state ------------------------------------------------------------------------

void SetPenState(uint8_t pen) {
  for (Value t = ActiveTurtles(); t; t = NextTold(t)) SetU8(t, turtle::kPen, pen);
}

void SetPen(Value word) {
  if (CheckNonImageWord(word)) return;
  int pen = PenStateOfWord(word);
  if (pen < 0) {
    SetError(kErrorBadWord, word);
    return;
  }
  SetPenState(static_cast<uint8_t>(pen));
}

Value PenName(Value t) { return PrimitiveNameWord(CodeOfPenState(GetU8(t, turtle::kPen)), 3); }

Value ReportPen() {
  Value t;
  return FirstActiveTurtle(&t) ? PenName(t) : Value();
}

// ---- Colours --------------------------------------------------------------------------

// `setpencolour` also gives the turtle that fill colour; a tinted shape follows the pen
// colour, so its tinted pictures are made again when the colour changed.
void SetPenColour(const ColourInput& colour) {
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    const bool changed = GetU8(t, turtle::kPenColour) != colour.index ||
                         (colour.index == kTrueColour && RgbField(t, turtle::kPenRgb) != colour.rgb);
    SetU8(t, turtle::kPenColour, colour.index);
    SetU8(t, turtle::kFillColour, colour.index);
    SetRgbField(t, turtle::kPenRgb, colour.rgb);
    SetRgbField(t, turtle::kFillRgb, colour.rgb);
    if (!(GetU8(t, turtle::kFlags) & kFlagTinted)) return;
    if (changed) RebuildTintCache(t);
    if (IsShown(t)) PlaceTurtle(t);
  });
  FlushRedraw();
}

void SetFillColour(const ColourInput& colour) {
  for (Value t = ActiveTurtles(); t; t = NextTold(t)) {
    SetU8(t, turtle::kFillColour, colour.index);
    SetRgbField(t, turtle::kFillRgb, colour.rgb);
  }
}

// The low four bits of the patterns byte are the pen's, the high four the fill's.
void SetPatternNibble(int value, bool fill) {
  for (Value t = ActiveTurtles(); t; t = NextTold(t)) {
    uint8_t patterns = GetU8(t, turtle::kPatterns);
    patterns = fill ? static_cast<uint8_t>((patterns & 0x0F) | (value << 4))
                    : static_cast<uint8_t>((patterns & 0xF0) | value);
    SetU8(t, turtle::kPatterns, patterns);
  }
}

template <class Fn>
Value ReportFirst(Fn fn) {
  Value t;
  return FirstActiveTurtle(&t) ? fn(t) : Value();
}

// ---- The whole pen state --------------------------------------------------------------

void SetPenStateList(Value input) {
  if (CheckFourItemList(input)) return;
  Root list(input);
  int pen = PenStateOfWord(ListFirst(list));
  if (pen < 0) {
    SetError(kErrorBadWord, list);
    return;
  }
  Value rest = ListNext(list);
  ColourInput colour;
  if (!GetColourInput(ListFirst(rest), &colour)) return;
  rest = ListNext(ListNext(list));
  int width = GetIntegerInput(ListFirst(rest), 0, 65535);
  if (ErrorState.ErrorCode) return;
  int pattern = GetIntegerInput(ListFirst(ListNext(rest)), 0, 4);
  if (ErrorState.ErrorCode) return;
  ForEachToldTurtle(false, [&](Root& t) {
    const bool changed = GetU8(t, turtle::kPenColour) != colour.index ||
                         (colour.index == kTrueColour && RgbField(t, turtle::kPenRgb) != colour.rgb);
    SetU8(t, turtle::kPen, static_cast<uint8_t>(pen));
    SetU8(t, turtle::kPenColour, colour.index);
    SetU16(t, turtle::kPenWidth, static_cast<uint16_t>(std::max(width, 1)));
    SetU8(t, turtle::kPatterns, static_cast<uint8_t>((GetU8(t, turtle::kPatterns) & 0xF0) | pattern));
    SetRgbField(t, turtle::kPenRgb, colour.rgb);
    // Nothing is redrawn, but a tinted shape must not keep pictures in the old colour.
    if (changed && (GetU8(t, turtle::kFlags) & kFlagTinted)) RebuildTintCache(t);
  });
}

Value PenStateList(Value t) {
  Root turtle(t);
  PushOperand(PenName(turtle));
  PushOperand(ColourOutputOf(turtle, turtle::kPenColour, turtle::kPenRgb));
  PushOperand(IntegerWord(GetU16(turtle, turtle::kPenWidth)));
  PushOperand(IntegerWord(GetU8(turtle, turtle::kPatterns) & 0x0F));
  return MakeList(4);
}

// ---- Areas ----------------------------------------------------------------------------

// After drawing on the paper alone: the turtles are composed over it anew, or, with none
// shown, the paper is copied to the window as it is.
void ShowPaper() {
  if (AnyTurtleShown()) {
    RedrawWholeArea();
    return;
  }
  GraphWindow->paper().CopyPaperToWindow();
  GraphWindow->ShowDrawing();
}

ColorRef FillRgb(Value t) {
  if (GetU8(t, turtle::kPen) == kPenErase) return ColourForDevice(DrawingSettings.BackgroundColour);
  return TurtleRgb(t, turtle::kFillColour, turtle::kFillRgb);
}

void Fill() {
  if (GraphWindow == nullptr || !ActiveTurtles()) return;
  Paper& paper = GraphWindow->paper();
  for (Value t = ActiveTurtles(); t; t = NextTold(t)) {
    const ColorRef colour = FillRgb(t);
    const ColorRef border = TurtleRgb(t, turtle::kPenColour, turtle::kPenRgb);
    const Region* region = OwnClipRegion(t);
    if (GetU8(t, turtle::kPen) == kPenReverse) paper.SetInvertPen();
    else paper.SetCopyPen();
    const long double x = AreaPixelX(TurtleX(t)), y = AreaPixelY(TurtleY(t));
    // A turtle far off the paper has nothing there to fill.
    if (std::fabs(x) > 32767.0L || std::fabs(y) > 32767.0L) continue;
    paper.FloodArea(static_cast<int>(x), static_cast<int>(y), colour, border, GetU8(t, turtle::kPatterns) >> 4,
                    GetU8(t, turtle::kFillMode), region);
  }
  ShowPaper();
}

void Dot() {
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    MoveWithPen(t, TurtleX(t), TurtleY(t));
    const long double px = AreaPixelX(TurtleX(t)), py = AreaPixelY(TurtleY(t));
    if (std::fabs(px) > 32767.0L || std::fabs(py) > 32767.0L) return;
    const int w = GetU16(t, turtle::kPenWidth);
    const int x = static_cast<int>(px), y = static_cast<int>(py);
    auto clamp = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
    AddDirtyRect({clamp(x - w), clamp(y - w), clamp(x + w), clamp(y + w)});
  });
  FlushRedraw();
}

Value DotColour(Value t) {
  const long double px = AreaPixelX(TurtleX(t)), py = AreaPixelY(TurtleY(t));
  uint32_t value = DrawingSettings.BackgroundColour;
  // Beyond the paper there is only the background.
  if (GraphWindow != nullptr && std::fabs(px) <= 32767.0L && std::fabs(py) <= 32767.0L) {
    uint32_t pixel = GraphWindow->paper().PixelColour(static_cast<int>(px), static_cast<int>(py));
    if (pixel != kInvalidColour) value = pixel;
  }
  if ((value >> 24) == 0x01) return IntegerWord(static_cast<int32_t>(value & 0xFF));
  return RgbToList(value & 0x00FFFFFF);
}

// ---- Polygons -------------------------------------------------------------------------

// A polygon description compiled into steps: moves (forward by the distance, then turn
// right by the angle) and repeats of the steps up to their end. A repeat whose steps give
// no point is passed over whole: it cannot move or turn the turtle.
struct PolygonStep {
  enum Kind { kMove, kRepeat, kEnd } kind = kMove;
  long double distance = 0, angle = 0;
  int repeat = 0;
  size_t end = 0;      // a repeat's kEnd step
  int64_t points = 0;  // the points of one round of a repeat
};

struct PolygonPlan {
  std::vector<PolygonStep> steps;
  int64_t sides = 0;
};

bool PolygonFails(Value list) {
  ClearError();
  SetError(kErrorBadListItem, list);
  return false;
}

// Counts the points of the description as the steps are compiled, without recursing
// into nested lists.
bool PlanPolygon(Value input, PolygonPlan* plan) {
  Root description(input);
  if (!IsList(description) && !IsEmptyList(description)) return PolygonFails(description);
  // The lists being counted, and for each the rest of the list around it.
  struct Open {
    int repeat;
    int64_t before;
    size_t step;
  };
  std::vector<Open> open;
  RootedList rests;
  Root rest(description.get());
  int64_t count = 0;
  for (;;) {
    if (IsEmptyList(rest)) {
      if (open.empty()) break;
      Open& o = open.back();
      PolygonStep& start = plan->steps[o.step];
      start.points = count;
      start.end = plan->steps.size();
      plan->steps.push_back({PolygonStep::kEnd});
      count = o.repeat * count + o.before;
      rest = rests[rests.size() - 1];
      rests.pop_back();
      open.pop_back();
    } else {
      Value first = ListFirst(rest);
      Value after = ListNext(rest);
      if (IsEmptyList(after)) return PolygonFails(description);
      Value second = ListFirst(after);
      NumberRecord a, b;
      if (!IsWord(first) || IsImage(first) || !WordToNumber(first, a)) return PolygonFails(description);
      if (IsList(second) || IsEmptyList(second)) {
        const int repeat = GetIntegerInput(first, 0, kMaxPolygonRepeat);
        if (ErrorState.ErrorCode) return PolygonFails(description);
        plan->steps.push_back({PolygonStep::kRepeat, 0, 0, repeat});
        open.push_back({repeat, count, plan->steps.size() - 1});
        rests.push_back(ListNext(after));
        count = 0;
        rest = second;
        continue;
      }
      if (!IsWord(second) || IsImage(second) || !WordToNumber(second, b)) return PolygonFails(description);
      plan->steps.push_back({PolygonStep::kMove, a.AsReal(), b.AsReal()});
      ++count;
      rest = ListNext(after);
    }
    if (count > kMaxPolygonPoints) return PolygonFails(description);
  }
  // The start point counts too.
  if (count + 1 >= kMaxPolygonPoints) return PolygonFails(description);
  plan->sides = count;
  return true;
}

int16_t Clamp16(long double v) { return static_cast<int16_t>(std::clamp<long double>(v, -32768.0L, 32767.0L)); }

RasterPoint AreaPoint(long double x, long double y) { return {Clamp16(AreaPixelX(x)), Clamp16(AreaPixelY(y))}; }

// The corners of the walk from the turtle's position and heading, which stay as they are.
// False when a stop request ended a long walk.
bool WalkPolygon(const PolygonPlan& plan, Root& t, bool closed, std::vector<RasterPoint>* points) {
  constexpr long double kPi = 3.14159265358979323846264338327950288L;
  long double x = TurtleX(t), y = TurtleY(t), heading = TurtleHeading(t);
  points->clear();
  points->push_back(AreaPoint(x, y));
  struct Loop {
    size_t step;
    int left;
  };
  std::vector<Loop> loops;
  int polls = 0;
  for (size_t i = 0; i < plan.steps.size();) {
    if (++polls == kPolygonPollSteps) {
      polls = 0;
      if (PollKeyboard()) return false;
    }
    const PolygonStep& s = plan.steps[i];
    switch (s.kind) {
      case PolygonStep::kMove: {
        const long double a = heading * kPi / 180.0L;
        x += std::sin(a) * s.distance;
        y += std::cos(a) * s.distance;
        points->push_back(AreaPoint(x, y));
        heading += s.angle;
        ++i;
        break;
      }
      case PolygonStep::kRepeat:
        if (s.points == 0 || s.repeat <= 0) {
          i = s.end + 1;
        } else {
          loops.push_back({i, s.repeat});
          ++i;
        }
        break;
      case PolygonStep::kEnd:
        if (--loops.back().left > 0) {
          i = loops.back().step + 1;
        } else {
          loops.pop_back();
          ++i;
        }
        break;
    }
  }
  if (closed) points->push_back(points->front());
  return true;
}

void DrawPolygons(Value input, bool outlineOnly) {
  PolygonPlan plan;
  if (!PlanPolygon(input, &plan)) return;
  // The start point and the sides; the outline also comes back to the start.
  if (plan.sides + 1 + (outlineOnly ? 1 : 0) < 2 || GraphWindow == nullptr || !ActiveTurtles()) return;
  Paper& paper = GraphWindow->paper();
  const bool paperOnly = LogoOptions.polygon != 0;
  std::vector<RasterPoint> points;
  bool stopped = false;
  ForEachToldTurtle(true, [&](Root& t) {
    if (!WalkPolygon(plan, t, outlineOnly, &points)) {
      stopped = true;
      return;
    }
    const uint8_t pen = GetU8(t, turtle::kPen);
    const ColorRef fill = FillRgb(t);
    const ColorRef outline =
        pen == kPenErase ? ColourForDevice(DrawingSettings.BackgroundColour) : TurtleRgb(t, turtle::kPenColour, turtle::kPenRgb);
    paper.SetPenColour(outline);
    paper.SetPenWidth(std::max<int>(1, GetU16(t, turtle::kPenWidth)));
    paper.SetPenStyle(GetU8(t, turtle::kPatterns) & 0x0F);
    if (pen == kPenReverse) paper.SetInvertPen();
    else paper.SetCopyPen();
    paper.DrawPolygonPoints(points, fill, GetU8(t, turtle::kPatterns) >> 4, outlineOnly, OwnClipRegion(t), paperOnly);
  });
  if (stopped) return;
  if (!paperOnly) {
    // The turtles come back on top of what was drawn over them on the window.
    RelayoutAll();
    return;
  }
  ShowPaper();
}

// ---- The background -------------------------------------------------------------------

// The modes of setbackground's second input.
enum BackgroundMode : int {
  kBackgroundLater = 0,       // the colour is kept for the next clean; nothing is repainted
  kBackgroundClearPaper = 1,  // the paper is cleared in the colour at once
  kBackgroundMainWindow = 2,  // the main window's background, not the paper's
};

void SetBackground(int inputs) {
  if (CheckInputCountDropping(inputs, 1, 2)) return;
  int mode = kBackgroundClearPaper;
  if (inputs == 2) {
    Root given(PopOperand());
    // The mode is the paper's, or the main window's, which only the wider check takes.
    mode = GetIntegerInput(given, kBackgroundLater, kBackgroundMainWindow);
    if (ErrorState.ErrorCode) {
      ClearError();
      (void)GetIntegerInput(given, kBackgroundLater, kBackgroundClearPaper);
      DropOperands(1);
      return;
    }
  }
  Root colour(PopOperand());
  if (mode == kBackgroundMainWindow && IsEmptyList(colour)) {
    if (MainWindow != nullptr) MainWindow->SetMainBackground(0, false);
    return;
  }
  uint32_t value;
  if (IsList(colour) || IsEmptyList(colour)) {
    ColorRef rgb;
    if (!ParseRgbList(colour, &rgb)) return;
    value = rgb;
  } else {
    const int n = GetIntegerInput(colour, 0, 15);
    if (ErrorState.ErrorCode) return;
    value = kBasicColourValue + static_cast<uint32_t>(n);
  }
  if (mode == kBackgroundMainWindow) {
    if (MainWindow != nullptr) MainWindow->SetMainBackground(ColourForDevice(value), true);
    return;
  }
  if (mode == kBackgroundClearPaper) {
    SetBackgroundColour(value);
    return;
  }
  DrawingSettings.BackgroundColour = value;
  if (GraphWindow != nullptr) GraphWindow->SetPaperBackground(ColourForDevice(value), false);
}

Value Background() {
  if (DrawingSettings.BackgroundColour & 0x0F000000) return IntegerWord(static_cast<int32_t>(DrawingSettings.BackgroundColour & 0xFF));
  return RgbToList(DrawingSettings.BackgroundColour & 0x00FFFFFF);
}

// ---- The dispatcher -------------------------------------------------------------------

bool PopColour(ColourInput* colour) { return GetColourInput(PopOperand(), colour); }

}  // namespace

int PenStateOfCode(uint16_t code) {
  switch (code) {
    case kCodePenUp: return kPenUp;
    case kCodePenDown: return kPenDown;
    case kCodePenReverse: return kPenReverse;
    case kCodePenErase: return kPenErase;
    default: return -1;
  }
}

uint16_t CodeOfPenState(uint8_t pen) {
  static constexpr uint16_t kCodes[4] = {kCodePenUp, kCodePenDown, kCodePenReverse, kCodePenErase};
  return pen < 4 ? kCodes[pen] : static_cast<uint16_t>(kCodePenDown);
}

bool GetColourInput(Value v, ColourInput* colour) {
  if (IsList(v) || IsEmptyList(v)) {
    ColorRef rgb;
    if (!ParseRgbList(v, &rgb)) return false;
    *colour = {kTrueColour, rgb};
    return true;
  }
  const int n = GetIntegerInput(v, 0, 15);
  if (ErrorState.ErrorCode) return false;
  *colour = {static_cast<uint8_t>(n), BasicColourRgb(n)};
  return true;
}

Value ColourOutput(uint8_t index, ColorRef rgb) {
  return index == kTrueColour ? RgbToList(rgb) : IntegerWord(index);
}

bool RunPenPrimitive(uint16_t code, int inputs, Value* result) {
  *result = Value();
  ColourInput colour;
  switch (code) {
    case kCodePenDown:
    case kCodePenUp:
    case kCodePenReverse:
    case kCodePenErase: SetPenState(static_cast<uint8_t>(PenStateOfCode(code))); return true;
    case kCodeSetPen: SetPen(PopOperand()); return true;
    case kCodePen: *result = ReportPen(); return true;
    case kCodeSetPenColour:
      if (PopColour(&colour)) SetPenColour(colour);
      return true;
    case kCodePenColour:
      *result = ReportFirst([](Value t) { return ColourOutputOf(t, turtle::kPenColour, turtle::kPenRgb); });
      return true;
    case kCodeSetPenWidth: {
      const int width = PopIntegerInput(0, 65535);
      if (ErrorState.ErrorCode) return true;
      for (Value t = ActiveTurtles(); t; t = NextTold(t)) SetU16(t, turtle::kPenWidth, static_cast<uint16_t>(std::max(width, 1)));
      return true;
    }
    case kCodePenWidth:
      *result = ReportFirst([](Value t) { return IntegerWord(GetU16(t, turtle::kPenWidth)); });
      return true;
    case kCodeSetPattern:
    case kCodeSetFillPattern: {
      const int pattern = PopIntegerInput(0, 15);
      if (!ErrorState.ErrorCode) SetPatternNibble(pattern, code == kCodeSetFillPattern);
      return true;
    }
    case kCodePattern:
      *result = ReportFirst([](Value t) { return IntegerWord(GetU8(t, turtle::kPatterns) & 0x0F); });
      return true;
    case kCodeFillPattern:
      *result = ReportFirst([](Value t) { return IntegerWord(GetU8(t, turtle::kPatterns) >> 4); });
      return true;
    case kCodeSetPenState: SetPenStateList(PopOperand()); return true;
    case kCodePenState: *result = ReportFirst(PenStateList); return true;
    case kCodeFill: Fill(); return true;
    case kCodeSetFillColour:
      if (PopColour(&colour)) SetFillColour(colour);
      return true;
    case kCodeFillColour:
      *result = ReportFirst([](Value t) { return ColourOutputOf(t, turtle::kFillColour, turtle::kFillRgb); });
      return true;
    case kCodeSetFillMode: {
      const int mode = PopIntegerInput(0, 1);
      if (ErrorState.ErrorCode) return true;
      for (Value t = ActiveTurtles(); t; t = NextTold(t)) SetU8(t, turtle::kFillMode, static_cast<uint8_t>(mode));
      return true;
    }
    case kCodePolygon:
    case kCodePolygonLine: DrawPolygons(PopOperand(), code == kCodePolygonLine); return true;
    case kCodeDot: Dot(); return true;
    case kCodeDotColour: *result = ReportFirst(DotColour); return true;
    case kCodeSetBackground: SetBackground(inputs); return true;
    case kCodeBackground: *result = Background(); return true;
    case kCodeResetPalette:
      if (GraphWindow != nullptr) GraphWindow->ResetGraphPalette(true);
      return true;
    default: return false;
  }
}

}  // namespace tav
