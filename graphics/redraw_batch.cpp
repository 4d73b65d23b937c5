/*
 * Collects changed rectangles of the drawing area, merges them as they arrive, and repaints each
 * from the paper with the shown turtles on top. A batch runs from BeginRedraw through
 * InvalidateTurtle, PlaceTurtle or AddDirtyRect to FlushRedraw, and these share the rectangle list
 * and RedrawBatch. Batches do not nest, so operations such as ShowTurtles and RelayoutAll test
 * BatchOpen and leave a note in DeferredOp instead of opening a second one. FlushRedraw closes the
 * batch before it runs that note, which lets the operation open a batch of its own. Drawing can
 * collect, so walks keep the current turtle in a Root.
 */
#include "graphics/redraw_batch.h"

#include <algorithm>
#include <cmath>

#include "core/data/image_words.h"
#include "core/data/number_arith.h"
#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/services/turtle_selection.h"
#include "frame/logo_window.h"
#include "graphics/box_render.h"
#include "graphics/graph_window.h"
#include "graphics/logo_colour.h"
#include "graphics/shape_blit.h"
#include "graphics/turtle_names.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"
#include "platform/handle_table.h"
#include "platform/message_queue.h"

namespace tav {

RedrawBatchState RedrawBatch;

namespace {

constexpr uint16_t kStartThreshold = 128;
constexpr unsigned kThresholdLimit = 300;
// Room added to a rectangle's longer side, so that the threshold it sets still lets a neighbour
// merge with it.
constexpr unsigned kSizeAllowance = 30;
// 255 plus the allowance of 30 is 285, under the limit of 300, so a piece handed back to
// AddDirtyRect is not cut again.
constexpr int kPieceSize = 255;
constexpr uint8_t kBoxMark = 0x80;

std::vector<AreaRect> gDirty;

struct DeferredMessageRecord {
  LogoWindow* window = nullptr;
  uint64_t serial = 0;
  uint32_t code = 0;
  intptr_t wParam = 0, lParam = 0;
} gDeferredMessage;

// Saturates instead of wrapping, so a point far to the right cannot come out on the left.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// The rounded coordinate in whole pixels; far beyond the 16 bits of a screen rectangle it
// is only kept far beyond them.
int64_t Pixel(long double v) {
  constexpr long double kFar = 1099511627776.0L;  // 2^40
  return static_cast<int64_t>(RoundToEven(std::clamp(v, -kFar, kFar)));
}

// The turtle counts phases from 1 and the image from 0, so the turtle's phase must not be 0 here.
Value TurtlePhase(Value turtle) {
  uint8_t phase = GetU8(turtle, turtle::kPhase);
  return ImagePhase(GetRef(turtle, turtle::kShape), phase - 1);
}

// The top left of the phase when the hot spot lies on the turtle's point.
void PhaseOrigin(Value turtle, Value phase, int64_t& left, int64_t& top) {
  left = Area.AreaCentreX + Pixel(TurtleX(turtle)) - GetI16(phase, phase::kHotX);
  // The turtle's y grows upwards and pixel rows downwards, so y is subtracted: centre 200, y 50
  // and hot spot row 16 give top 134.
  top = Area.AreaCentreY - Pixel(TurtleY(turtle)) - GetI16(phase, phase::kHotY);
}

// The slot of the turtle's tint cache for the phase (from 1); null without one.
Value TintSlot(Value turtle, int number) {
  Value cache = GetRef(turtle, turtle::kTintCache);
  return number > 0 && number <= ShapePhaseCount(cache) ? ImagePhase(cache, number - 1) : Value();
}

void ComposeTurtles(const AreaRect& piece) {
  LogoGraphWindow* window = GraphWindow;
  window->BeginComposeRect(piece.left, piece.top, piece.right, piece.bottom);
  Root walk;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(walk)) {
    walk = t;
    // PlaceTurtle stores phase 0 for a shape without phases, and such a turtle has no picture to
    // draw.
    if (GetU8(t, turtle::kPhase) == 0 || !IsShown(t)) continue;
    if (!RectsMeet(piece, ScreenRect(t))) continue;
    Value shape = GetRef(t, turtle::kShape);
    // TurtlePhase indexes into the shape, so a shape without phases has to be passed over first.
    if (ShapePhaseCount(shape) == 0) continue;
    Value phase = TurtlePhase(t);
    const int number = GetU8(t, turtle::kPhase);
    const PhaseTint tint = TurtleTint(t);
    // A handle of 0 means nothing is cached; the drawing call gets its address and KeepTinted
    // files whatever it holds afterwards.
    uint16_t tinted = tint.Active() ? CachedTint(t, number) : 0;
    // Making a tinted bitmap may collect: the turtle is read from its root afterwards.
    if (GetU8(t, turtle::kOwnRectState) == kOwnRectNone) {
      AreaRect r = ScreenRect(t);
      window->DrawPhaseAt(r.left, r.top, phase, tint, &tinted);
    } else {
      // The stored screen rectangle was cut to the turtle's own rectangle, so its corner may not
      // be the picture's; the uncut origin is worked out again.
      int64_t left, top;
      PhaseOrigin(t, phase, left, top);
      window->DrawPhaseClipped(Clamp16(left), Clamp16(top), phase, tint, OwnRect(t), &tinted);
    }
    if (tint.Active()) KeepTinted(walk, number, tinted);
    // A slider's knob lies over its picture, where the last rendering placed it.
    if (IsSliderBox(walk)) {
      Bitmap* knob = IsVerticalSlider(walk) ? VerticalKnob() : HorizontalKnob();
      AreaRect r = ScreenRect(walk);
      if (knob) window->DrawBitmapAt(r.left + KnobX(walk), r.top + KnobY(walk), *knob);
    }
  }
  window->EndComposeRect();
}

// A rectangle larger than the composition buffer (only the last one of a full list can
// be) is composed piece by piece.
void ComposeRect(const AreaRect& r) {
  // With a buffer side of 300, a rectangle from 0 to 699 is composed as 0..299, 300..599 and
  // 600..699.
  for (int top = r.top; top <= r.bottom; top += kComposeSize) {
    for (int left = r.left; left <= r.right; left += kComposeSize) {
      AreaRect piece{static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(std::min<int>(r.right, left + kComposeSize - 1)),
                     static_cast<int16_t>(std::min<int>(r.bottom, top + kComposeSize - 1))};
      ComposeTurtles(piece);
    }
  }
}

// The box turtle named by the deferred name, or 0, and its variable's record; clears
// the variable's box mark when the turtle is gone or no box any more.
Value DeferredBoxTurtle(Value* record) {
  // The deferral holds a name and not the turtle, so the turtle is looked up afresh and may turn
  // out to be gone.
  ByteString name = RedrawBatch.DeferredBoxName;
  RedrawBatch.DeferredBoxName.clear();
  *record = LookupName(NameStore.NameTree, name);
  if (!*record || !(GetU8(*record, name_record::kFlags) & kBoxMark)) return Value();
  Value turtle = FindTurtle(name);
  if (!turtle || !IsBox(turtle)) {
    SetU8(*record, name_record::kFlags, GetU8(*record, name_record::kFlags) & ~kBoxMark);
    return Value();
  }
  return turtle;
}

// The box turtle shown again, or (`render`) its picture rendered again for its
// variable's new value.
void ShowDeferredBox(bool render) {
  Value found;
  // The lookup has to come before BeginRedraw, which clears the deferred name.
  Root turtle(DeferredBoxTurtle(&found));
  Root record(found);
  if (!turtle.get()) return;
  BeginRedraw();
  if (render) {
    // The old rectangle is marked while the old shape is still in place; PlaceTurtle below
    // overwrites the stored rectangle.
    InvalidateTurtle(turtle);
    Value shape = RenderBoxImage(true, turtle, record);
    SetRef(turtle, turtle::kShape, shape);
  } else {
    SetU8(turtle, turtle::kShown, 1);
  }
  PlaceTurtle(turtle);
  FlushRedraw();
}

void SendDeferredMessage() {
  // The record is copied and cleared before sending, so a message deferred while this one is
  // handled is not wiped out. The serial guards against a window that was destroyed since, even if
  // another now has its address.
  DeferredMessageRecord m = gDeferredMessage;
  gDeferredMessage = {};
  if (m.window && LogoWindow::Alive(m.window, m.serial)) platform::SendMessage(m.window, m.code, m.wParam, m.lParam);
}

void RunDeferred() {
  uint8_t op = RedrawBatch.DeferredOp;
  // Cleared before the operation runs, so that a deferral made during it survives and this one is
  // not run twice.
  RedrawBatch.DeferredOp = kDeferNone;
  switch (op) {
    case kDeferShowTold: ShowTurtles(false); break;
    case kDeferHideTold: HideTurtles(false); break;
    case kDeferShowAll: ShowTurtles(true); break;
    case kDeferHideAll: HideTurtles(true); break;
    case kDeferRelayout: RelayoutAll(); break;
    case kDeferRedrawArea: RedrawWholeArea(); break;
    case kDeferBoxRender: ShowDeferredBox(true); break;
    case kDeferBoxShow: ShowDeferredBox(false); break;
    case kDeferMessage: SendDeferredMessage(); break;
    default: break;
  }
}

// Every turtle of the told chain, or of the whole list.
template <class Fn>
void ForEachTurtle(bool all, Fn fn) {
  // The next turtle is read from the root after `fn` returns, so `fn` may cause a collection but
  // must leave the turtle's link to its successor intact.
  Root walk;
  for (Value t = all ? gTurtleRoots.turtleList : ActiveTurtles(); t; t = all ? NextTurtle(walk) : NextTold(walk)) {
    walk = t;
    fn(walk);
  }
}

}  // namespace

PhaseTint TurtleTint(Value turtle) {
  // Flags 0x16, for example, have bit 1 set and hold 5 in bits 2 to 5, so shape colour 5 is shown
  // in the pen colour. Pen 255 stands for the turtle's own three colour bytes; other numbers go
  // through BasicColourRgb.
  const uint8_t flags = GetU8(turtle, turtle::kFlags);
  if (!(flags & kFlagTinted)) return {};
  const uint8_t pen = GetU8(turtle, turtle::kPenColour);
  const ColorRef colour = pen == 255 ? Rgb(GetU8(turtle, turtle::kPenRgb), GetU8(turtle, turtle::kPenRgb + 1),
                                           GetU8(turtle, turtle::kPenRgb + 2))
                                     : BasicColourRgb(pen);
  return {(flags >> 2) & 0x0F, colour};
}

uint16_t CachedTint(Value turtle, int number) {
  Value slot = TintSlot(turtle, number);
  return slot ? GetU16(slot, phase::kColour) : 0;
}

// Takes over the handle: afterwards it is either in the cache or deleted, and the caller must not
// delete it.
void KeepTinted(Value turtle, int number, uint16_t tinted) {
  HandleTable& table = HandleTable::Instance();
  Value slot = TintSlot(turtle, number);
  if (!slot) {
    table.Delete(tinted);
    return;
  }
  const uint16_t old = GetU16(slot, phase::kColour);
  // The drawing reused the cached bitmap; going on would delete the very handle that the slot
  // keeps.
  if (old == tinted) return;
  table.Delete(old);
  SetU16(slot, phase::kColour, tinted);
}

const std::vector<AreaRect>& DirtyRects() { return gDirty; }
uint16_t DirtyCount() { return static_cast<uint16_t>(gDirty.size()); }

// The word's subtype carries the count: kWordImage + 3 is an image of three phases, and kWordImage
// itself is the empty image.
int ShapePhaseCount(Value shape) {
  if (!shape || TagOf(shape) != kTagWord) return 0;
  uint8_t subtype = GetU8(shape, word_node::kSubtype);
  return subtype > kWordImage ? subtype - kWordImage : 0;
}

long double NormaliseTurtleHeading(Value turtle) {
  long double h = TurtleHeading(turtle);
  if (h >= 0.0L && h < 360.0L) return h;
  // The remainder is exact; repeated subtraction would never end for a heading so large
  // that taking 360 off no longer changes it.
  h = std::fmod(h, 360.0L);
  // fmod keeps the sign of its first operand, so -90 stays -90 and becomes 270 here.
  if (h < 0.0L) h += 360.0L;
  long double stored = 0.0L;
  // A tiny negative heading such as -1e-20 rounds to 360 after the addition, which is outside the
  // range, so it is stored as 0. The caller gets the stored value, which keeps the phase in step
  // with what the turtle holds.
  if (RoundToReal48(h, stored) || stored >= 360.0L) stored = 0.0L;
  (void)SetReal48Field(turtle, turtle::kHeading, stored);
  return stored;
}

// Starts from nothing: rectangles, a deferred operation and a deferred message left by a batch
// still open are dropped.
void BeginRedraw() {
  RedrawBatch.BatchOpen = 1;
  RedrawBatch.DeferredOp = kDeferNone;
  RedrawBatch.DeferredBoxName.clear();
  gDeferredMessage = {};
  gDirty.clear();
  RedrawBatch.MergeThreshold = kStartThreshold;
}

// Must run before the turtle is hidden, moved or given another shape, because it relies on the
// shown flag, the shape and the rectangle of the last placement.
void InvalidateTurtle(Value turtle) {
  Value shape = GetRef(turtle, turtle::kShape);
  if (IsShown(turtle) && ShapePhaseCount(shape) > 0) AddDirtyRect(ScreenRect(turtle));
}

void PlaceTurtle(Value turtle) {
  Value shape = GetRef(turtle, turtle::kShape);
  int n = ShapePhaseCount(shape);
  if (n == 0) {
    SetU8(turtle, turtle::kPhase, 0);
    return;
  }
  int phase = GetU8(turtle, turtle::kPhase);
  // In this mode the phase is kept and not taken from the heading. 0 becomes the last phase, and a
  // number past the end wraps: phase 6 of 4 gives 5 % 4 + 1 = 2.
  if (GetU8(turtle, turtle::kPhaseMode)) {
    if (phase == 0) phase = n;
    else if (phase > n) phase = (phase - 1) % n + 1;
  } else if (n == 1) {
    phase = 1;
  } else {
    long double h = NormaliseTurtleHeading(turtle);
    // The phases are spread evenly over the circle, the first at heading 0. With 8 phases, heading
    // 100 gives 2.22, so phase 3, and heading 350 gives 7.78, so 9, which wraps to 1. The small
    // addend pushes exact halves up: with 4 phases, heading 45 gives phase 2, where rounding 0.5
    // to even would give 1.
    phase = static_cast<int>(RoundToEven(h / 360.0L * n + 0.00001L)) + 1;
    if (phase > n) phase -= n;
  }
  SetU8(turtle, turtle::kPhase, static_cast<uint8_t>(phase));
  Value p = ImagePhase(shape, phase - 1);
  int64_t left, top;
  PhaseOrigin(turtle, p, left, top);
  // Edges are inclusive: a picture 32 wide at left 100 ends at 131.
  int64_t right = left + GetI16(p, phase::kWidth) - 1;
  int64_t bottom = top + GetI16(p, phase::kHeight) - 1;
  if (GetU8(turtle, turtle::kOwnRectState) != kOwnRectNone) {
    // The own rectangle is relative to the area's centre with y upwards, hence the subtracted top
    // and bottom. Where it misses the picture the edges cross, and the result is an empty
    // rectangle.
    AreaRect own = OwnRect(turtle);
    left = std::max<int64_t>(left, Area.AreaCentreX + own.left);
    top = std::max<int64_t>(top, Area.AreaCentreY - own.top);
    right = std::min<int64_t>(right, Area.AreaCentreX + own.right);
    bottom = std::min<int64_t>(bottom, Area.AreaCentreY - own.bottom);
  }
  AreaRect r{Clamp16(left), Clamp16(top), Clamp16(right), Clamp16(bottom)};
  // Stored for a hidden turtle too, but marked dirty only for a shown one.
  SetScreenRect(turtle, r);
  if (IsShown(turtle)) AddDirtyRect(r);
}

void AddDirtyRect(AreaRect r) {
  // Rejected before the clipping below, which would turn a rectangle wholly outside into one with
  // crossed edges.
  if (r.left > Area.AreaRight || r.right < 0 || r.top > Area.AreaBottom || r.bottom < 0 || r.IsEmpty()) return;
  r.left = std::max<int16_t>(r.left, 0);
  r.top = std::max<int16_t>(r.top, 0);
  r.right = std::min<int16_t>(r.right, Area.AreaRight);
  r.bottom = std::min<int16_t>(r.bottom, Area.AreaBottom);
  // A rectangle 100 wide and 40 high gives 130, which lifts the starting threshold of 128 to 130.
  // Within a batch the threshold only grows.
  const unsigned size = static_cast<unsigned>(std::max(r.right - r.left + 1, r.bottom - r.top + 1)) + kSizeAllowance;
  const uint16_t onEntry = RedrawBatch.MergeThreshold;
  RedrawBatch.MergeThreshold = static_cast<uint16_t>(std::max<unsigned>(RedrawBatch.MergeThreshold, size));
  if (RedrawBatch.MergeThreshold > kThresholdLimit) {
    // Reached when the longer side exceeds 270. The threshold goes back so that the pieces set it
    // by their own size: a width of 600 is cut into 0..254, 255..509 and 510..599.
    RedrawBatch.MergeThreshold = onEntry;
    for (int top = r.top; top <= r.bottom; top += kPieceSize) {
      for (int left = r.left; left <= r.right; left += kPieceSize) {
        AddDirtyRect({static_cast<int16_t>(left), static_cast<int16_t>(top),
                      static_cast<int16_t>(std::min(left + kPieceSize - 1, static_cast<int>(r.right))),
                      static_cast<int16_t>(std::min(top + kPieceSize - 1, static_cast<int>(r.bottom)))});
      }
    }
    return;
  }
  int best = -1;
  int bestGrow = 0;
  for (int i = static_cast<int>(gDirty.size()) - 1; i >= 0; --i) {
    const AreaRect& e = gDirty[i];
    AreaRect u{std::min(e.left, r.left), std::min(e.top, r.top), std::max(e.right, r.right),
               std::max(e.bottom, r.bottom)};
    // The sum of how far the entry's edges must move to cover the new rectangle. An entry 0..99
    // and a newcomer 90..119 on the same rows give 20; 0 means the newcomer already lies inside
    // and nothing needs adding.
    int grow = (e.left - u.left) + (e.top - u.top) + (u.right - e.right) + (u.bottom - e.bottom);
    if (grow == 0) return;
    // With inclusive edges a difference below the threshold means a side of at most the threshold,
    // which fits the buffer. The search runs from the newest entry, and the strict comparison
    // keeps the newer one on a tie.
    if (u.right - u.left < RedrawBatch.MergeThreshold && u.bottom - u.top < RedrawBatch.MergeThreshold && (best < 0 || grow < bestGrow)) {
      best = i;
      bestGrow = grow;
    }
  }
  // A full list takes the newcomer into its last entry even past the threshold; ComposeRect copes
  // with the size.
  if (best < 0 && gDirty.size() >= static_cast<size_t>(kMaxDirtyRects)) best = static_cast<int>(gDirty.size()) - 1;
  if (best >= 0) {
    AreaRect& e = gDirty[best];
    e = {std::min(e.left, r.left), std::min(e.top, r.top), std::max(e.right, r.right), std::max(e.bottom, r.bottom)};
    return;
  }
  gDirty.push_back(r);
}

void FlushRedraw() {
  if (GraphWindow != nullptr) {
    const size_t count = gDirty.size();
    for (size_t i = 0; i < count; ++i) ComposeRect(gDirty[i]);
  }
  gDirty.clear();
  // Must be cleared before RunDeferred, or the deferred operation would find the batch open and
  // only record itself again. The batch is closed and the operation run even without a window.
  RedrawBatch.BatchOpen = 0;
  if (GraphWindow != nullptr) GraphWindow->ShowDrawing();
  RunDeferred();
}

namespace {

// Every turtle (all) or the told ones changed by `fn` in one redraw; inside an open batch
// the change waits as the batch's deferred operation `deferred`.
template <typename Fn>
void RedrawEachTurtle(bool all, DeferredOperation deferred, Fn fn) {
  if (RedrawBatch.BatchOpen) {
    RedrawBatch.DeferredOp = deferred;
    return;
  }
  // Comes before BeginRedraw because it may relayout the turtles in a batch of its own, which
  // would be put off if one were open.
  RefreshAreaIfStale();
  BeginRedraw();
  ForEachTurtle(all, fn);
  FlushRedraw();
}

}  // namespace

void ShowTurtles(bool all) {
  RedrawEachTurtle(all, all ? kDeferShowAll : kDeferShowTold, [](Value t) {
    // The flag is set first, since PlaceTurtle marks only shown turtles dirty.
    SetU8(t, turtle::kShown, 1);
    PlaceTurtle(t);
  });
}

void HideTurtles(bool all) {
  RedrawEachTurtle(all, all ? kDeferHideAll : kDeferHideTold, [](Value t) {
    // Here the order is reversed: InvalidateTurtle ignores a turtle whose shown flag is already
    // cleared.
    InvalidateTurtle(t);
    SetU8(t, turtle::kShown, 0);
  });
}

void SetTurtlesVisible(bool show, bool all) {
  if (show) ShowTurtles(all);
  else HideTurtles(all);
}

void SetTurtleVisible(Value turtle, bool show) {
  if (RedrawBatch.BatchOpen) {
    // A waiting box render is not replaced, as the variable's new value would then not reach the
    // picture.
    if (RedrawBatch.DeferredOp != kDeferBoxRender) {
      RedrawBatch.DeferredBoxName = TurtleName(turtle);
      RedrawBatch.DeferredOp = kDeferBoxShow;
    }
    return;
  }
  Root t(turtle);
  RefreshAreaIfStale();
  BeginRedraw();
  if (!show) InvalidateTurtle(t);
  SetU8(t, turtle::kShown, show ? 1 : 0);
  if (show) PlaceTurtle(t);
  FlushRedraw();
}

void RelayoutAll() {
  if (RedrawBatch.BatchOpen) {
    RedrawBatch.DeferredOp = kDeferRelayout;
    return;
  }
  BeginRedraw();
  ForEachTurtle(true, [](Value t) { PlaceTurtle(t); });
  FlushRedraw();
}

void RedrawWholeArea() {
  if (RedrawBatch.BatchOpen) {
    RedrawBatch.DeferredOp = kDeferRedrawArea;
    return;
  }
  BeginRedraw();
  for (int top = 0; top <= Area.AreaBottom; top += kComposeSize) {
    for (int left = 0; left <= Area.AreaRight; left += kComposeSize) {
      // Pushed directly, because AddDirtyRect would cut full-size tiles into 255-pixel pieces.
      gDirty.push_back({static_cast<int16_t>(left), static_cast<int16_t>(top),
                        static_cast<int16_t>(std::min<int>(Area.AreaRight, left + kComposeSize - 1)),
                        static_cast<int16_t>(std::min<int>(Area.AreaBottom, top + kComposeSize - 1))});
    }
  }
  FlushRedraw();
}

// The edges come as left, right, top, bottom, unlike the fields of AreaRect. In an open batch the
// request widens to a relayout of all turtles, as the deferral has no place for a rectangle.
void MarkTurtlesIn(int left, int right, int top, int bottom) {
  if (RedrawBatch.BatchOpen) {
    RedrawBatch.DeferredOp = kDeferRelayout;
    return;
  }
  BeginRedraw();
  AreaRect area{static_cast<int16_t>(std::clamp(left, -32768, 32767)), static_cast<int16_t>(std::clamp(top, -32768, 32767)),
                static_cast<int16_t>(std::clamp(right, -32768, 32767)),
                static_cast<int16_t>(std::clamp(bottom, -32768, 32767))};
  ForEachTurtle(true, [&](Value t) {
    if (GetU8(t, turtle::kPhase) != 0 && IsShown(t) && RectsMeet(area, ScreenRect(t))) AddDirtyRect(ScreenRect(t));
  });
  FlushRedraw();
}

// Positions are wrapped to the new bounds before the relayout, because placing a turtle reads its
// position. Inside an open batch the relayout itself is deferred.
void RefreshAreaIfStale() {
  if (!RedrawBatch.AreaStale) return;
  RedrawBatch.AreaStale = 0;
  ComputeAreaExtents();
  ComputeWrapBounds();
  ForEachTurtle(true, [](Value t) { WrapPosition(t); });
  RelayoutAll();
}

// Does not test BatchOpen but starts a fresh batch and closes it; LoadScreen relies on this to end
// the batch it opens by hand. Old rectangles are marked before the positions change.
void RelayoutTurtles() {
  BeginRedraw();
  ForEachTurtle(true, [](Value t) { InvalidateTurtle(t); });
  ComputeAreaExtents();
  ComputeWrapBounds();
  ForEachTurtle(true, [](Value t) { WrapPosition(t); });
  ForEachTurtle(true, [](Value t) { PlaceTurtle(t); });
  FlushRedraw();
}

// Edges are inclusive, so 0..9 meets 9..20 but not 10..20. Only `b` is tested for being empty, so
// a rectangle that may be empty belongs there.
bool RectsMeet(const AreaRect& a, const AreaRect& b) {
  if (b.IsEmpty()) return false;
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void DeferMessage(LogoWindow* window, uint32_t code, intptr_t wParam, intptr_t lParam) {
  if (!RedrawBatch.BatchOpen) {
    if (window) platform::SendMessage(window, code, wParam, lParam);
    return;
  }
  // The serial is taken now, while the window is known to exist, for the check made at sending
  // time.
  gDeferredMessage = {window, window ? window->Serial() : 0, code, wParam, lParam};
  RedrawBatch.DeferredOp = kDeferMessage;
}

}  // namespace tav
