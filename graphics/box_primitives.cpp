/*
 * Carries out `setboxmode`, `setbox` and `getbox`, which RunBoxPrimitive picks by code. `setbox`
 * reads its whole list into a BoxSettings before it touches a turtle, so an error in a late pair
 * leaves every box as it was; then it stores the settings and renders each changed box between
 * BeginRedraw and FlushRedraw. `getbox` goes the other way, from the turtle's fields to values
 * pushed on the operand stack and gathered into a list. Both match property words through
 * IsBoxWord and kWords.
 */
#include "graphics/box_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/text_utils.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "graphics/box_render.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_boxes.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_tell.h"

namespace tav {
namespace {

// Until a point is noted the mouse lies far outside: for a box at left 100, MouseInBox gets -32768
// - 102 = -32870, which is negative, and reports [].
int gMouseX = -32768, gMouseY = -32768;

// The property words in the order `setbox` tries them, with their localised texts.
enum Property { kSize, kFrom, kTitle, kFrame, kEdit, kBg, kOffset, kMargin, kPp, kAsize, kMouse, kPropertyCount };
struct PropertyWord {
  const char* english;
  uint16_t text;
};
// Indexed by Property, so the rows must stay in the enum's order. The same numbers are bit
// positions in BoxSettings::given, and `setbox` searches only up to kPp, which keeps kAsize and
// kMouse, placed after it, for reading alone.
constexpr std::array<PropertyWord, kPropertyCount> kWords = {{
    {"size", kTextBoxSizeWord},
    {"from", kTextBoxFromWord},
    {"title", kTextBoxTitleWord},
    {"frame", kTextBoxFrameWord},
    {"edit", kTextBoxEditWord},
    {"bg", kTextBoxBgWord},
    {"offset", kTextBoxOffsetWord},
    {"margin", kTextBoxMarginWord},
    {"pp", kTextBoxPpWord},
    {"asize", kTextBoxAsizeWord},
    {"mouse", kTextBoxMouseWord},
}};
constexpr size_t kSetKeyLimit = 20;
constexpr size_t kGetKeyLimit = 30;

ByteString Cut(const ByteString& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

bool SecondLanguageOn() { return Keywords.PrimitiveLanguage == NameLanguage::Lithuanian; }

// The comparison is exact, so callers lower the word first. The English word matches in either
// language, and an empty localised text matches nothing.
bool IsBoxWord(Property p, const ByteString& word) {
  const ByteString w = Cut(word, kGetKeyLimit);
  if (w == ByteString::Ascii(kWords[p].english)) return true;
  if (!SecondLanguageOn()) return false;
  const ByteString local = Cut(ProgramTexts().Text(kWords[p].text), kGetKeyLimit);
  return !local.empty() && w == local;
}

// The name `getbox` reports for the property.
Value PropertyName(Property p) {
  if (SecondLanguageOn()) {
    const ByteString local = ProgramTexts().Text(kWords[p].text);
    if (!local.empty()) return MakeWord(local);
  }
  return MakeWord(ByteString::Ascii(kWords[p].english));
}

int32_t Truncated(const NumberRecord& n) {
  if (n.IsWhole()) return n.whole;
  long double r = std::trunc(n.real);
  // Only a NaN differs from itself; it becomes 0. Other reals lose their fraction and are clamped
  // before the cast, which would be undefined out of range: -2.7 gives -2, and 1e12 gives
  // 2147483647.
  if (!(r == r)) return 0;
  return static_cast<int32_t>(std::clamp<long double>(r, -2147483648.0L, 2147483647.0L));
}

// A pair of numbers, truncated and clamped; the empty list is [0 0]. False on error.
bool ReadPair(Value v, int lo, int hi, int* a, int* b) {
  if (IsEmptyList(v)) {
    *a = *b = 0;
    return true;
  }
  NumberRecord x, y;
  // GetNumberPair returns true on failure, the reverse of this function.
  if (GetNumberPair(v, x, y)) return false;
  *a = std::clamp(Truncated(x), lo, hi);
  *b = std::clamp(Truncated(y), lo, hi);
  return true;
}

// What `setbox` was given.
struct BoxSettings {
  // Bit p is set once property p has been read. The defaults below mean nothing for a property
  // whose bit is clear, so test Has before using a field.
  unsigned given = 0;
  int sizeX = 0, sizeY = 0, from = 0, to = 0;
  bool title = true, frame = true, edit = true;
  uint8_t bg = 0;
  int offset = 0, margin = 0;
  uint8_t kind = 1;
  bool Has(Property p) const { return given & (1u << p); }
  void Give(Property p) { given |= 1u << p; }
};

bool ReadSetting(Property p, Value v, BoxSettings& s) {
  switch (p) {
    case kSize: return ReadPair(v, 0, 99, &s.sizeX, &s.sizeY);
    case kFrom:
      if (!ReadPair(v, -32767, 32767, &s.from, &s.to)) return false;
      // A range needs its first end below its second: [5 5] and [10 1] both become 0 0, which
      // stands for no range.
      if (s.from >= s.to) s.from = s.to = 0;
      return true;
    case kTitle:
    case kFrame:
    case kEdit: {
      // GetIntegerInput reports a bad input through ErrorState, so the code is tested before the
      // value is kept.
      const bool on = GetIntegerInput(v, 0, 1) != 0;
      if (ErrorState.ErrorCode) return false;
      (p == kTitle ? s.title : p == kFrame ? s.frame : s.edit) = on;
      return true;
    }
    case kBg: {
      const int n = GetIntegerInput(v, -1, 15);
      if (ErrorState.ErrorCode) return false;
      // Colours are stored one higher, which leaves 0 for a box without a chosen background:
      // colour 0 is stored as 1 and 15 as 16, while -1 becomes kTransparentBox. PropertyValue
      // reverses this.
      s.bg = n < 0 ? kTransparentBox : static_cast<uint8_t>(n + 1);
      return true;
    }
    case kOffset: s.offset = GetIntegerInput(v, -1000, 1000); return !ErrorState.ErrorCode;
    case kMargin: s.margin = GetIntegerInput(v, -99, 99); return !ErrorState.ErrorCode;
    case kPp: s.kind = static_cast<uint8_t>(GetIntegerInput(v, 1, 6)); return !ErrorState.ErrorCode;
    default: return false;
  }
}

// Looks only at the properties that were given, so a box that already has them all is neither
// stored nor rendered again.
bool Differs(Value t, const BoxSettings& s) {
  return (s.Has(kSize) && (BoxSizeX(t) != s.sizeX || BoxSizeY(t) != s.sizeY)) ||
         (s.Has(kFrom) && (BoxFrom(t) != s.from || BoxTo(t) != s.to)) ||
         (s.Has(kTitle) && BoxHasTitle(t) != s.title) || (s.Has(kFrame) && BoxHasFrame(t) != s.frame) ||
         (s.Has(kEdit) && BoxEditable(t) != s.edit) || (s.Has(kBg) && BoxBackground(t) != s.bg) ||
         (s.Has(kOffset) && BoxOffset(t) != s.offset) || (s.Has(kMargin) && BoxMargin(t) != s.margin) ||
         (s.Has(kPp) && BoxKind(t) != s.kind);
}

// The style bits say what a box lacks and share one byte with the kind. That is why callers pass
// the negated setting, and why only the one bit may change.
void SetStyleBit(Value t, uint8_t bit, bool set) {
  const uint8_t kind = GetU8(t, turtle::kBoxKind);
  SetU8(t, turtle::kBoxKind, set ? kind | bit : kind & ~bit);
}

void StoreSettings(Value t, const BoxSettings& s) {
  if (s.Has(kSize)) {
    SetU8(t, turtle::kBoxSize, static_cast<uint8_t>(s.sizeX));
    SetU8(t, turtle::kBoxSize + 1, static_cast<uint8_t>(s.sizeY));
  }
  if (s.Has(kFrom)) {
    SetI16(t, turtle::kBoxFrom, static_cast<int16_t>(s.from));
    SetI16(t, turtle::kBoxTo, static_cast<int16_t>(s.to));
  }
  if (s.Has(kTitle)) SetStyleBit(t, kBoxNoTitle, !s.title);
  if (s.Has(kFrame)) SetStyleBit(t, kBoxNoFrame, !s.frame);
  if (s.Has(kEdit)) SetStyleBit(t, kBoxNotEditable, !s.edit);
  if (s.Has(kBg)) SetU8(t, turtle::kBoxSize + 2, s.bg);
  if (s.Has(kOffset)) SetI16(t, turtle::kBoxOffset, static_cast<int16_t>(s.offset));
  // A negative margin is kept as its byte pattern: -5 is stored as 251, and BoxMargin turns it
  // back through int8_t.
  if (s.Has(kMargin)) SetU8(t, turtle::kBoxMargin, static_cast<uint8_t>(static_cast<int8_t>(s.margin)));
  if (s.Has(kPp))
    SetU8(t, turtle::kBoxKind, static_cast<uint8_t>((GetU8(t, turtle::kBoxKind) & ~kBoxKindBits) | s.kind));
  // Comes last, so it sees the kind and range just stored. A slider needs two different ends; one
  // left with 0 0, for instance after `from` was given [10 1], gets 1 to 10.
  if (BoxKind(t) == kSliderKind && BoxFrom(t) == 0 && BoxTo(t) == 0) {
    SetI16(t, turtle::kBoxFrom, 1);
    SetI16(t, turtle::kBoxTo, 10);
  }
}

void SetBox(Value input) {
  Root list(input);
  // An empty list is accepted and changes nothing.
  if (CheckList(list) || IsEmptyList(list)) return;
  BoxSettings s;
  for (Value rest = list; rest;) {
    // The cells are held as Roots because the calls below may allocate, and a collection can move
    // cells.
    Root here(rest);
    Value key = ListFirst(here);
    if (CheckNameWord(key)) return;
    Root value(ListNext(here));
    // A property word at the end without a value is an error that shows the list from that word
    // on.
    if (!value.get()) {
      SetError(kErrorBadListItem, here);
      return;
    }
    const ByteString word = LowerString(Cut(WordText(key), kSetKeyLimit));
    int found = -1;
    for (int p = kSize; p <= kPp && found < 0; ++p) {
      if (IsBoxWord(static_cast<Property>(p), word)) found = p;
    }
    if (found < 0) {
      SetError(kErrorBadWord, key);
      return;
    }
    // A property given twice keeps its last value, since both write the same field: [title 0 title
    // 1] leaves the title on.
    if (!ReadSetting(static_cast<Property>(found), ListFirst(value), s)) return;
    s.Give(static_cast<Property>(found));
    rest = ListNext(value);
  }
  if (!s.given) return;
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) {
    if (!IsBox(t) || !Differs(t, s)) return;
    if (s.Has(kPp) && s.kind == kSliderKind && BoxKind(t) != kSliderKind) {
      if (!s.Has(kBg) && BoxBackground(t) == 0) {
        s.bg = 8;
        s.Give(kBg);
      }
      if (!s.Has(kEdit) && BoxEditable(t)) {
        s.edit = false;
        s.Give(kEdit);
      }
    }
    // Must come before StoreSettings, while the turtle still has the size and picture it was drawn
    // with.
    InvalidateTurtle(t);
    StoreSettings(t, s);
    // The box shows the variable with the turtle's name. Without a name record the settings are
    // stored, but no new picture is made.
    Root record(LookupName(NameStore.NameTree, TurtleName(t)));
    if (record.get()) {
      SetU8(record, name_record::kFlags, GetU8(record, name_record::kFlags) | kNameShownInBox);
      // Rendering may move cells, so the image is finished first and t, a Root, is read for SetRef
      // afterwards.
      Value shape = RenderBoxImage(false, t, record);
      SetRef(t, turtle::kShape, shape);
    }
    PlaceTurtle(t);
  });
  FlushRedraw();
}

// [column row] of the mouse in the box's text area, or [].
Value MouseInBox(Value t) {
  const AreaRect r = ScreenRect(t);
  // The text area starts 2 pixels inside the box's left and top edges.
  const int h = gMouseX - (r.left + 2);
  const int v0 = gMouseY - (r.top + 2);
  int v = v0;
  // A vertical slider is drawn without its title, so nothing is taken off for one.
  if (BoxHasTitle(t) && !(IsSliderBox(t) && IsVerticalSlider(t))) v -= BoxMetrics().BoxTitleHeight;
  // Columns and rows count from 1. With cells 8 pixels wide and a box at left 100, a mouse at 119
  // gives h = 17 and column 17 / 8 + 1 = 3. Left of the text area the column is 0.
  const int column = (h >= 0 ? h / BoxMetrics().BoxCellWidth : -1) + 1;
  // On the title strip v is negative while v0 is not, so the point passes the test below and is
  // reported as row 0.
  const int row = v < 0 ? 0 : v / BoxMetrics().BoxCellHeight + 1;
  const Value shape = GetRef(t, turtle::kShape);
  const bool shows = IsShown(t) && ShapePhaseCount(shape) > 0;
  if (!shows || h < 0 || v0 < 0 || column < 1 || column > BoxActualColumns(t) || row > BoxActualRows(t))
    return EmptyList;
  PushOperand(IntegerWord(column));
  PushOperand(IntegerWord(row));
  return MakeList(2);
}

Value PairWord(int a, int b) {
  PushOperand(IntegerWord(a));
  PushOperand(IntegerWord(b));
  return MakeList(2);
}

Value PropertyValue(Value t, Property p) {
  switch (p) {
    case kPp: return IntegerWord(BoxKind(t));
    case kSize: return PairWord(BoxSizeX(t), BoxSizeY(t));
    case kAsize: return PairWord(BoxActualColumns(t), BoxActualRows(t));
    case kMouse: return MouseInBox(t);
    case kTitle: return IntegerWord(BoxHasTitle(t) ? 1 : 0);
    case kFrame: return IntegerWord(BoxHasFrame(t) ? 1 : 0);
    case kBg: {
      const uint8_t bg = BoxBackground(t);
      // Undoes the stored coding: 1 reports 0 and 8 reports 7. Both 0, no chosen background, and
      // 16 report 15, as such boxes are painted white.
      return IntegerWord(bg == kTransparentBox ? -1 : bg == 0 || bg >= 16 ? 15 : bg - 1);
    }
    case kEdit: return IntegerWord(BoxEditable(t) ? 1 : 0);
    case kOffset: return IntegerWord(BoxOffset(t));
    case kMargin: return IntegerWord(BoxMargin(t));
    case kFrom: return PairWord(BoxFrom(t), BoxTo(t));
    default: return Value();
  }
}

Value GetBox(int inputs) {
  if (CheckInputCountDropping(inputs, 0, 1)) return Value();
  Root word(inputs ? PopOperand() : Value());
  // No input and the empty list both ask for the full report.
  bool all = !word.get() || IsEmptyList(word);
  ByteString key;
  if (!all) {
    if (CheckNameWord(word)) return Value();
    key = LowerString(Cut(WordText(word), kGetKeyLimit));
  }
  Value first;
  if (!FirstActiveTurtle(&first)) return Value();
  // Decided before the word is looked up, so a turtle that is not a box gives [] even for an
  // unknown word.
  if (!IsBox(first)) return EmptyList;
  Root t(first);
  static constexpr std::array<Property, 11> kOrder = {kPp,    kSize, kAsize, kMouse,  kTitle, kFrame,
                                                      kBg,    kEdit, kOffset, kMargin, kFrom};
  int pushed = 0;
  for (Property p : kOrder) {
    if (all) {
      // These two are reported only when asked for by name. The full report is thus 9 pairs, 18
      // items, each pair a property that `setbox` can set.
      if (p == kAsize || p == kMouse) continue;
      PushOperand(PropertyName(p));
      PushOperand(PropertyValue(t, p));
      pushed += 2;
    } else if (IsBoxWord(p, key)) {
      // The search goes on after a match, because one property's English word may equal another's
      // localised text; two matches would come back as a list of two values.
      PushOperand(PropertyValue(t, p));
      ++pushed;
    }
  }
  if (pushed == 0) {
    SetError(kErrorBadWord, word);
    return Value();
  }
  // A single value is returned as it is, not inside a list.
  if (pushed == 1) return PopOperand();
  return MakeList(pushed);
}

void SetBoxMode(Value input) {
  const bool on = GetBoolean(input);
  // A bad input stops here, before any turtle changes or a redraw batch is opened.
  if (ErrorState.ErrorCode) return;
  BeginRedraw();
  ForEachToldTurtle(false, [&](Root& t) { SetTurtleBoxMode(t, 0, false, on); });
  FlushRedraw();
}

}  // namespace

void NoteBoxMousePoint(int x, int y) {
  gMouseX = x;
  gMouseY = y;
}

bool RunBoxPrimitive(uint16_t code, int inputs, Value* result) {
  switch (code) {
    // True means that the code was one of the three, even if the primitive failed with an error.
    // Only `getbox` writes *result and uses the input count; the other two pop exactly one
    // operand.
    case kCodeSetBoxMode: SetBoxMode(PopOperand()); return true;
    case kCodeSetBox: SetBox(PopOperand()); return true;
    case kCodeGetBox: *result = GetBox(inputs); return true;
    default: return false;
  }
}

}  // namespace tav
