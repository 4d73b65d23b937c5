#include "core/primitives/word_list_primitives.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/number_parse.h"
#include "core/data/numbers.h"
#include "core/data/random_numbers.h"
#include "core/data/values.h"
#include "core/data/word_joins.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/primitive_name_records.h"

namespace tav {
namespace {

constexpr uint32_t kMaxWordLength = 65535;

bool IsQuoteOrColon(uint8_t c) { return c == '"' || c == ':'; }

// A new word of the characters: the empty word for none, a joined word when the first
// is a quote or a colon, else a text word. Allocates.
Value WordKeepingLead(const ByteString& chars) {
  if (chars.empty()) return EmptyWord;
  if (!IsQuoteOrColon(chars[0])) return MakeWord(chars);
  Root rest;
  if (chars.size() > 1) rest = MakeWord(chars.data() + 1, static_cast<uint16_t>(chars.size() - 1));
  return NewJoinedWord(chars[0], static_cast<uint16_t>(chars.size()), rest);
}

// The empty value of the thing's sort. May allocate.
Value EmptyOfSort(Value thing) {
  if (IsList(thing)) return EmptyList;
  if (IsImage(thing)) return EmptyImage();
  return EmptyWord;
}

// Conses the values in front of `tail`, the first value first in the result. Allocates.
Value ConsInFront(const RootedList& values, Value tail) {
  Root result(tail);
  for (size_t i = values.size(); i-- > 0;) result = NewListCell(0, values[i], result);
  return result;
}

void CollectElements(Value list, RootedList& out) {
  if (IsEmptyList(list)) return;
  for (Value c = list; c; c = ListNext(c)) out.push_back(ListFirst(c));
}

Value LastCell(Value list) {
  while (ListNext(list)) list = ListNext(list);
  return list;
}

// ---- first, last, butfirst, butlast -------------------------------------------------

Value First(int) {
  Root thing(PopOperand());
  switch (NonEmptyClass(thing)) {
    case kClassList: return ListFirst(thing);
    case kClassWord: return Substring(thing, 0, 1, true);
    case kClassImage: return CountOf(thing) == 1 ? thing.get() : SubImage(thing, 0, 1);
    default: return Value();  // NonEmptyClass has set the error
  }
}

Value Last(int) {
  Root thing(PopOperand());
  switch (NonEmptyClass(thing)) {
    case kClassList: return ListFirst(LastCell(thing));
    case kClassWord: return Substring(thing, WordLength(thing) - 1, 1, true);
    case kClassImage: {
      int n = CountOf(thing);
      return n == 1 ? thing.get() : SubImage(thing, n - 1, 1);
    }
    default: return Value();
  }
}

Value ButFirst(int) {
  Root thing(PopOperand());
  switch (NonEmptyClass(thing)) {
    case kClassList: return EmptyIfNil(ListNext(thing));
    case kClassWord: return WordButFirst(thing);
    case kClassImage: {
      int n = CountOf(thing);
      return n == 1 ? EmptyImage() : SubImage(thing, 1, n - 1);
    }
    default: return Value();
  }
}

Value ButLast(int) {
  Root thing(PopOperand());
  switch (NonEmptyClass(thing)) {
    case kClassList: return EmptyIfNil(CopyAllButLast(thing));
    case kClassWord: return WordHead(thing, WordLength(thing) - 1);
    case kClassImage: {
      int n = CountOf(thing);
      return n == 1 ? EmptyImage() : SubImage(thing, 0, n - 1);
    }
    default: return Value();
  }
}

// ---- constructors and predicates ----------------------------------------------------

Value Sentence(int inputs) { return MakeSentence(inputs); }
Value Word(int inputs) { return JoinWords(inputs); }
Value List(int inputs) { return MakeList(inputs); }

Value Ascii(int) {
  Value v = PopOperand();
  if (CheckNameWord(v)) return Value();
  return IntegerWord(FirstChar(v));
}

Value Char(int) {
  int32_t code = PopIntegerInput(0, 255);
  if (ErrorState.ErrorCode) return Value();
  uint8_t c = static_cast<uint8_t>(code);
  return MakeWord(&c, 1);
}

Value EmptyP(int) {
  bool empty = IsEmptyValue(PopOperand());
  if (ErrorState.ErrorCode) return Value();  // a special word
  return BooleanWord(empty);
}

Value ListP(int) { return BooleanWord(IsList(PopOperand())); }
Value NumberP(int) { return BooleanWord(IsNumber(PopOperand())); }

Value WordP(int) {
  Value v = PopOperand();
  return BooleanWord(IsWord(v) && !IsImage(v));
}

Value Count(int) { return IntegerWord(CountOf(PopOperand())); }

Value Fput(int) {
  if (IsWord(PickOperand(0))) return JoinWords(2);
  Root list(PopOperand()), thing(PopOperand());
  return NewListCell(0, thing, IsEmptyList(list) ? Value() : list.get());
}

Value Lput(int) {
  Root list(PopOperand()), thing(PopOperand());
  if (IsWord(list)) {
    // The word comes first in the joined word.
    PushOperand(list);
    PushOperand(thing);
    return JoinWords(2);
  }
  Root single(NewListCell(0, thing, Value()));
  return IsEmptyList(list) ? single.get() : AppendLists(list, single);
}

// ---- logic --------------------------------------------------------------------------

// `and` (the deciding value false) and `or` (true): the inputs are checked from the last
// back; once one decides, the earlier ones are dropped unchecked.
Value AndOr(int inputs, bool deciding) {
  int i = 0;
  while (i < inputs) {
    bool b = GetBoolean(PopOperand());
    ++i;
    if (ErrorState.ErrorCode) return Value();
    if (b == deciding) {
      DropOperands(inputs - i);
      return BooleanWord(deciding);
    }
  }
  return BooleanWord(!deciding);
}

Value And(int inputs) { return AndOr(inputs, false); }
Value Or(int inputs) { return AndOr(inputs, true); }

Value Not(int) {
  bool b = GetBoolean(PopOperand());
  if (ErrorState.ErrorCode) return Value();
  return BooleanWord(!b);
}

// Every input against the last one.
Value AllEqual(int inputs, bool negate) {
  bool all = true;
  // Two whole numbers, as the comparison of values below would take them.
  if (int32_t a = 0, b = 0; inputs == 2 && WordToWhole(PickOperand(0), b) && WordToWhole(PickOperand(1), a)) {
    DropOperands(2);
    return BooleanWord((a == b) != negate);
  }
  if (inputs > 0) {
    Root last(PopOperand());
    for (int i = 1; i < inputs; ++i) {
      Root v(PopOperand());
      if (!ValuesEqual(v, last)) all = false;
    }
  }
  return BooleanWord(all != negate);
}

Value EqualP(int inputs) { return AllEqual(inputs, false); }
Value NotEqual(int inputs) { return AllEqual(inputs, true); }

// ---- item ---------------------------------------------------------------------------

// An index: a whole number (one item) or a list [start count] or [start] (a range of
// count items, 1 by default).
struct ItemIndex {
  int32_t start = 1;
  int32_t count = 1;
  bool range = false;
};

// The highest index and count: words and images are never longer, but a list may be.
int32_t IndexLimit(Value thing) { return IsList(thing) ? INT32_MAX : 65535; }

// False with the error set. The index is not empty.
bool ReadIndex(Value indexValue, ItemIndex& out, int32_t limit) {
  Root index(indexValue);
  out.range = IsList(index);
  out.count = 1;
  if (!out.range) {
    out.start = GetIntegerInput(index, 1, limit);
    return ErrorState.ErrorCode == 0;
  }
  out.start = GetIntegerInput(ListFirst(index), 1, limit);
  if (ErrorState.ErrorCode) return false;
  Value rest = ListNext(index);
  if (rest) out.count = GetIntegerInput(ListFirst(rest), 0, limit);
  return ErrorState.ErrorCode == 0;
}

// The item or items of a non-empty thing.
Value ItemAt(Value thingValue, const ItemIndex& ix) {
  Root thing(thingValue);
  if (ix.range && ix.count == 0) return EmptyOfSort(thing);
  if (IsList(thing)) {
    Value cell = thing;
    for (int32_t i = 1; i < ix.start && cell; ++i) cell = ListNext(cell);
    if (!cell) {
      SetError(kErrorNoSuchItem, thing);
      return Value();
    }
    if (!ix.range) return ListFirst(cell);
    int32_t remaining = 0;
    for (Value c = cell; c && remaining <= ix.count; c = ListNext(c)) ++remaining;
    return remaining <= ix.count ? cell : CopyFirstN(ix.count, cell);
  }
  if (IsImage(thing)) {
    int32_t phases = CountOf(thing);
    if (phases < ix.start) {
      SetError(kErrorNoSuchPhase, thing);
      return Value();
    }
    return SubImage(thing, ix.start - 1, std::min(ix.count, phases - ix.start + 1));
  }
  if (WordLength(thing) < ix.start) {
    SetError(kErrorNoSuchCharacter, thing);
    return Value();
  }
  return Substring(thing, static_cast<uint16_t>(ix.start - 1), static_cast<uint16_t>(ix.count), true);
}

// The item at an index, both inputs checked not empty.
Value ItemOfChecked(Value indexValue, Value thingValue) {
  Root index(indexValue), thing(thingValue);
  ItemIndex ix;
  if (!ReadIndex(index, ix, IndexLimit(thing))) return Value();
  return ItemAt(thing, ix);
}

Value ItemOf(Value indexValue, Value thingValue) {
  Root index(indexValue), thing(thingValue);
  if (CheckNotEmpty(index) || ErrorState.ErrorCode) return Value();
  if (CheckNotEmpty(thing) || ErrorState.ErrorCode) return Value();
  return ItemOfChecked(index, thing);
}

// An index list of lists takes each of its items as one index; the results are joined
// as a sentence for a list, else as `word` joins them.
Value ItemsOf(Value indexValue, Value thingValue) {
  Root cursor(indexValue), thing(thingValue);
  int taken = 0;
  for (; cursor.get(); cursor = ListNext(cursor)) {
    Value item = ItemOf(ListFirst(cursor), thing);
    if (ErrorState.ErrorCode) {
      DropOperands(taken);
      return Value();
    }
    PushOperand(item);
    ++taken;
  }
  if (IsList(thing)) return MakeSentence(taken);
  Value joined = JoinWords(taken);
  if (ErrorState.ErrorCode) DropOperands(taken);
  return joined;
}

Value Item(int) {
  Root thing(PopOperand()), index(PopOperand());
  if (CheckNotEmpty(index) || ErrorState.ErrorCode) return Value();
  if (CheckNotEmpty(thing) || ErrorState.ErrorCode) return Value();
  if (IsList(index) && IsList(ListFirst(index))) return ItemsOf(index, thing);
  return ItemOfChecked(index, thing);
}

Value Pick(int) {
  Root thing(PopOperand());
  if (CheckNotEmpty(thing) || ErrorState.ErrorCode) return Value();
  ItemIndex ix;
  ix.start = static_cast<int32_t>(RandomBelow(CountOf(thing))) + 1;
  return ItemAt(thing, ix);
}

// ---- member?, member, butmember, frommember -----------------------------------------

enum class MemberOp { kTest, kPosition, kWithout, kFrom };

Value MemberInList(MemberOp op, Value thingValue, Value collection) {
  Root thing(thingValue), cell(IsEmptyList(collection) ? Value() : collection);
  RootedList kept;
  int32_t position = 1;
  for (; cell.get(); cell = ListNext(cell), ++position) {
    bool equal = ValuesEqual(ListFirst(cell), thing);
    if (op == MemberOp::kWithout) {
      if (!equal) kept.push_back(ListFirst(cell));
      continue;
    }
    if (!equal) continue;
    switch (op) {
      case MemberOp::kTest: return BooleanWord(true);
      case MemberOp::kPosition: return IntegerWord(position);
      default: return cell;
    }
  }
  switch (op) {
    case MemberOp::kTest: return BooleanWord(false);
    case MemberOp::kPosition: return IntegerWord(0);
    case MemberOp::kWithout: return EmptyIfNil(ConsInFront(kept, Value()));
    default: return EmptyList;
  }
}

// The candidates of a word collection are its pieces of the thing's length, compared as
// two words are: numerically when the thing is a number, else as texts.
class PieceMatcher {
 public:
  explicit PieceMatcher(Value thing)
      : text_(WordText(thing)), fold_(FoldTable()), numeric_(WordToNumber(thing, number_)) {
    // Folded once here, so that a match folds only the characters of the piece.
    for (size_t i = 0; i < text_.size(); ++i) text_.at(i) = fold_[text_[i]];
  }
  size_t Length() const { return text_.size(); }

  bool MatchesAt(const uint8_t* in, size_t at) const {
    const uint8_t* piece = in + at;
    size_t f = text_.size();
    if (!numeric_) {
      const uint8_t* want = text_.data();
      for (size_t i = 0; i < f; ++i)
        if (fold_[piece[i]] != want[i]) return false;
      return true;
    }
    NumberRecord other;
    if (f == 0 || !TextToNumber(piece, std::min<size_t>(f, 255), DataOptions.DecimalSeparator, other)) return false;
    if (number_.IsWhole() && other.IsWhole()) return number_.whole == other.whole;
    return number_.AsReal() == other.AsReal();
  }

 private:
  ByteString text_;  // folded, for the comparison of texts
  const uint8_t* fold_;
  NumberRecord number_;
  bool numeric_;
};

// The characters of a word as one run: in place in its cell when it has no leading
// character (valid until the next allocation), else copied into `copy`.
struct WordBytes {
  const uint8_t* data;
  size_t size;
};
WordBytes ReadWordBytes(Value word, ByteString& copy) {
  FlatWord flat;
  if (Flatten(word, flat) && !flat.hasLead && flat.number.empty()) return {flat.data, flat.size};
  copy = WordText(word);
  return {copy.data(), copy.size()};
}

// `member?` and `member` of one letter in a word, the commonest search
// (`member? first :w "aeiou`): the letter folded once and each character of the word
// folded and compared, as PieceMatcher does for a piece of one character that is no
// number (no letter is). False, with nothing done, for anything else. Allocates (the
// result) when it answers.
bool MemberOfOneLetter(MemberOp op, Value thing, Value collection, Value& result) {
  if (op != MemberOp::kTest && op != MemberOp::kPosition) return false;
  FlatWord one;
  if (!Flatten(thing, one) || one.Length() != 1 || !one.number.empty() || WordLength(thing) != 1) return false;
  const uint8_t c = one.At(0);
  if (!((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && c < 0x80) return false;
  // Nothing allocates while the collection's characters are read in place.
  ByteString copy;
  const WordBytes in = ReadWordBytes(collection, copy);
  const uint8_t* fold = FoldTable();
  const uint8_t want = fold[c];
  size_t at = 0;
  while (at < in.size && fold[in.data[at]] != want) ++at;
  const bool found = at < in.size;
  if (op == MemberOp::kTest) {
    result = BooleanWord(found);
  } else {
    result = IntegerWord(found ? static_cast<int32_t>(at + 1) : 0);
  }
  return true;
}

Value MemberInWord(MemberOp op, Value thingValue, Value collectionValue) {
  if (Value quick; MemberOfOneLetter(op, thingValue, collectionValue, quick)) return quick;
  Root thing(thingValue), collection(collectionValue);
  PieceMatcher matcher(thing);
  // Nothing allocates while the collection's characters are read in place.
  ByteString copy;
  const WordBytes in = ReadWordBytes(collection, copy);
  size_t f = matcher.Length();
  if (op == MemberOp::kWithout) {
    if (f == 0) return collection;
    // Searching goes on at the same place in the shortened word: that is where the
    // kept characters end and the rest of the original begins.
    ByteString out;
    size_t i = 0;
    bool removed = false;
    while (i + f <= in.size) {
      if (matcher.MatchesAt(in.data, i)) {
        i += f;
        removed = true;
      } else {
        out.push_back(in.data[i++]);
      }
    }
    if (!removed) return collection;
    out.append(in.data + i, in.size - i);
    return WordKeepingLead(out);
  }
  for (size_t s = 0; s + f <= in.size; ++s) {
    if (!matcher.MatchesAt(in.data, s)) continue;
    switch (op) {
      case MemberOp::kTest: return BooleanWord(true);
      case MemberOp::kPosition: return IntegerWord(static_cast<int32_t>(s + 1));
      default: return Substring(collection, static_cast<uint16_t>(s), kToTheEnd, true);
    }
  }
  switch (op) {
    case MemberOp::kTest: return BooleanWord(false);
    case MemberOp::kPosition: return IntegerWord(0);
    default: return EmptyWord;
  }
}

Value MemberPrimitive(MemberOp op) {
  Root collection(PopOperand()), thing(PopOperand());
  if (IsList(collection)) return MemberInList(op, thing, collection);
  if (CheckNonImageWord(thing) || CheckNonImageWord(collection)) return Value();
  return MemberInWord(op, thing, collection);
}

Value MemberP(int) { return MemberPrimitive(MemberOp::kTest); }
Value Member(int) { return MemberPrimitive(MemberOp::kPosition); }
Value ButMember(int) { return MemberPrimitive(MemberOp::kWithout); }
Value FromMember(int) { return MemberPrimitive(MemberOp::kFrom); }

// ---- replace ------------------------------------------------------------------------

Value ReplaceInList(const ItemIndex& ix, Value thingValue, Value newValue) {
  Root thing(thingValue), replacement(newValue);
  RootedList before;
  Root cell(IsEmptyList(thing) ? Value() : thing.get());
  for (int32_t i = 1; i < ix.start; ++i) {
    if (!cell.get()) {
      SetError(kErrorNoSuchItem, thing);
      return Value();
    }
    before.push_back(ListFirst(cell));
    cell = ListNext(cell);
  }
  if (ix.range && CheckList(replacement)) return Value();
  for (int32_t i = 0; i < ix.count && cell.get(); ++i) cell = ListNext(cell);
  RootedList inserted;
  if (ix.range) {
    CollectElements(replacement, inserted);
  } else {
    inserted.push_back(replacement);
  }
  Root tail(ConsInFront(inserted, cell));
  return EmptyIfNil(ConsInFront(before, tail));
}

Value ReplaceInImage(const ItemIndex& ix, Value thingValue, Value newValue) {
  Root thing(thingValue), replacement(newValue);
  if (CheckImage(replacement)) return Value();
  int32_t phases = CountOf(thing);
  if (ix.start > phases + 1) {
    SetError(kErrorNoSuchPhase, thing);
    return Value();
  }
  int32_t count = std::min(ix.count, phases - ix.start + 1);
  int32_t added = CountOf(replacement);
  if (phases - count + added > kMaxPhases) {
    SetError(kErrorTooManyPhases, thing);
    return Value();
  }
  RootedList all;
  CollectPhases(thing, 0, ix.start - 1, all);
  CollectPhases(replacement, 0, added, all);
  int32_t after = ix.start - 1 + count;
  CollectPhases(thing, after, phases - after, all);
  return MakeImage(all);
}

Value ReplaceInWord(const ItemIndex& ix, Value thingValue, Value newValue) {
  Root thing(thingValue), replacement(newValue);
  if (CheckNonImageWord(replacement)) return Value();
  int32_t length = WordLength(thing);
  int32_t skip = ix.start - 1;
  if (skip > length) {
    SetError(kErrorNoSuchCharacter, thing);
    return Value();
  }
  int32_t count = std::min(ix.count, length - skip);
  ByteString inserted = WordText(replacement);
  if (count == 0 && inserted.empty()) return thing;
  uint32_t total = static_cast<uint32_t>(length - count) + inserted.size();
  if (total > kMaxWordLength) {
    SetError(kErrorWordTooLong);
    return Value();
  }
  ByteString text = WordText(thing);
  ByteString chars = text.substr(0, skip);
  chars.append(inserted);
  chars.append(text.data() + skip + count, text.size() - skip - count);
  return WordKeepingLead(chars);
}

Value Replace(int) {
  Root replacement(PopOperand()), thing(PopOperand()), index(PopOperand());
  if (CheckNotEmpty(index) || ErrorState.ErrorCode) return Value();
  ItemIndex ix;
  if (!ReadIndex(index, ix, IndexLimit(thing))) return Value();
  if (IsList(thing)) return ReplaceInList(ix, thing, replacement);
  if (IsImage(thing)) return ReplaceInImage(ix, thing, replacement);
  return ReplaceInWord(ix, thing, replacement);
}

// ---- reverse and shuffle ------------------------------------------------------------

Value Reverse(int) {
  Root thing(PopOperand());
  if (CountOf(thing) <= 1) return thing;
  if (IsList(thing)) return ReverseList(thing);
  if (IsImage(thing)) {
    RootedList phases;
    for (int i = CountOf(thing); i-- > 0;) phases.push_back(ImagePhase(thing, i));
    return MakeImage(phases);
  }
  ByteString text = WordText(thing);
  std::reverse(text.data(), text.data() + text.size());
  return WordKeepingLead(text);
}

// The slot of each of n items: item i goes into the k-th slot still empty, k drawn from
// 1 to the number of empty slots. A binary indexed tree finds the k-th empty slot, so
// shuffling the longest word stays quick.
std::vector<int> ShuffledSlots(int n) {
  std::vector<int> tree(static_cast<size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    tree[i] += 1;
    int parent = i + (i & -i);
    if (parent <= n) tree[parent] += tree[i];
  }
  int top = 1;
  while (top * 2 <= n) top *= 2;
  std::vector<int> slots(n);
  for (int item = 0; item < n; ++item) {
    int k = static_cast<int>(RandomBelow(static_cast<uint32_t>(n - item))) + 1;
    int position = 0;
    for (int step = top; step > 0; step /= 2) {
      int next = position + step;
      if (next <= n && tree[next] < k) {
        position = next;
        k -= tree[next];
      }
    }
    slots[item] = position;  // 0-based: the slot after the `position` skipped ones
    for (int i = position + 1; i <= n; i += i & -i) tree[i] -= 1;
  }
  return slots;
}

Value Shuffle(int) {
  Root thing(PopOperand());
  int n = CountOf(thing);
  if (n <= 1) return thing;
  std::vector<int> slots = ShuffledSlots(n);
  if (IsList(thing)) {
    RootedList placed;
    for (int i = 0; i < n; ++i) placed.push_back(Value());
    int i = 0;
    for (Value c = thing; c; c = ListNext(c)) placed.at(slots[i++]) = ListFirst(c);
    return ConsInFront(placed, Value());
  }
  if (IsImage(thing)) {
    RootedList placed;
    for (int i = 0; i < n; ++i) placed.push_back(Value());
    for (int i = 0; i < n; ++i) placed.at(slots[i]) = ImagePhase(thing, i);
    return MakeImage(placed);
  }
  ByteString text = WordText(thing);
  ByteString placed;
  placed.resize(text.size());
  for (int i = 0; i < n; ++i) placed.at(slots[i]) = text[i];
  return WordKeepingLead(placed);
}

// ---- the table ----------------------------------------------------------------------

constexpr DataPrimitiveEntry kTable[] = {
    {kCodeFirst, First}, {kCodeLast, Last}, {kCodeButFirst, ButFirst}, {kCodeButLast, ButLast},
    {kCodeSentence, Sentence}, {kCodeWord, Word}, {kCodeAscii, Ascii}, {kCodeChar, Char},
    {kCodeEmptyP, EmptyP}, {kCodeAnd, And}, {kCodeItem, Item}, {kCodeList, List},
    {kCodeListP, ListP}, {kCodeFput, Fput}, {kCodeLput, Lput}, {kCodeMemberP, MemberP},
    {kCodeNot, Not}, {kCodeNumberP, NumberP}, {kCodeOr, Or}, {kCodeWordP, WordP},
    {kCodeEqualP, EqualP}, {kCodeCount, Count}, {kCodeReplace, Replace},
    {kCodeNotEqual, NotEqual}, {kCodeEqual, EqualP}, {kCodeMember, Member},
    {kCodeButMember, ButMember}, {kCodeFromMember, FromMember}, {kCodePick, Pick},
    {kCodeShuffle, Shuffle}, {kCodeReverse, Reverse},
};

}  // namespace

std::span<const DataPrimitiveEntry> WordListPrimitiveTable() { return kTable; }

}  // namespace tav
