#include "core/data/word_joins.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/codes/error_numbers.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/values.h"
#include "core/data/word_runs.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/heap_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"

namespace tav {
namespace {

constexpr uint32_t kMaxWordLength = 65535;

bool IsQuoteOrColon(uint8_t c) { return c == '"' || c == ':'; }

// Copies the characters of inputs `first` to n - 1 (`input(i)` gives input i) to dest, which
// has room for them all but the first's `skip` leading ones; what the lengths told of
// more than there was is zeroed. Does not allocate.
template <class Input>
void CopyJoinedChars(Input input, int first, int n, size_t skip, uint8_t* dest, size_t room) {
  for (int i = first; i < n && room; ++i) {
    // The count never reaches kToTheEnd but when the room is the whole of the word,
    // where copying to the end of each input copies the same.
    const uint16_t read = CopyWordChars(input(i), static_cast<uint16_t>(skip), dest, static_cast<uint16_t>(room));
    const size_t copied = read > skip ? read - skip : 0;
    skip = 0;
    dest += copied;
    room -= copied;
  }
  if (room) std::memset(dest, 0, room);  // only if the lengths told of more than there was
}

// Copies the `count` characters of `word` after its first `skip` ones to dest: straight
// from a text word or from a joined word of one run that holds them all, else by the
// general walk, with what the lengths told of more than there was zeroed. Does not
// allocate.
[[gnu::always_inline]] inline void CopyCharsInto(Value word, unsigned skip, uint8_t* dest, uint32_t count) {
  const uint8_t* p = CellPtr(word);
  if (IsTextCell(p) && skip + count <= GetU16(word, word_node::kLength)) {
    std::memcpy(dest, p + word_node::kData + skip, count);
    return;
  }
  if (p[0] == kTagJoinedWord) {
    // Its characters are its lead, if any, then the run.
    const unsigned lead = p[joined_word::kLead] ? 1 : 0;
    if (TextRun run; lead <= skip && JoinedTextRun(word, run) && skip - lead + count <= run.size) {
      std::memcpy(dest, run.data + (skip - lead), count);
      return;
    }
  }
  const uint16_t copied = CopyWordChars(word, static_cast<uint16_t>(skip), dest, static_cast<uint16_t>(count));
  if (copied < count) std::memset(dest + copied, 0, count - copied);  // only if its length told of more
}

// Whether the cell noted at `raw` with `ends` (gHeap.front) is `v`, still where it was.
bool IsNoted(Value v, uint32_t raw, uint32_t ends) {
  return raw && v.raw() == raw && RegionEnds(v.selector()) == ends;
}

// A joined text word of fewer bytes than this gets no spare capacity: growing it by
// copies costs little.
constexpr uint32_t kLeastToGrow = 16;

// The spare capacity for a text word of `room` bytes joined from inputs of `firstLength`
// and `secondLength` characters: as much again when the first input is the longer, which
// is how a word built a piece at a time is joined.
uint16_t CapacityToGrow(uint32_t room, uint32_t firstLength, uint32_t secondLength) {
  if (room < kLeastToGrow || firstLength < secondLength) return 0;
  return static_cast<uint16_t>(std::min<uint32_t>(2 * room, kMaxWordLength));
}

// Whether a join of inputs of `firstLength` and `secondLength` characters into `room`
// bytes goes before a word, as a word built at its front a piece at a time is joined:
// the second the longer, and long enough to be worth growing.
bool JoinsBefore(uint32_t room, uint32_t firstLength, uint32_t secondLength) {
  return room >= kLeastToGrow && firstLength < secondLength;
}

// The capacity of a text word of `room` bytes filled from its end for a join before the
// word `second`: as much again when the second is itself the word the last join before
// a word made (gHeap.front), so that a word joined before once, as a word kept in many
// places is, takes no more room than its characters; 0 for none.
uint16_t CapacityToGrowAtFront(uint32_t room, uint32_t firstLength, uint32_t secondLength, Value second) {
  if (!JoinsBefore(room, firstLength, secondLength) || !IsNoted(second, gHeap.front.made, gHeap.front.madeEnds))
    return 0;
  return static_cast<uint16_t>(std::min<uint32_t>(2 * room, kMaxWordLength));
}

// Where the run of the joined word `second` starts in the text word of the front room,
// when it is a suffix view of no leading character round the prefix view of that text
// word and its characters are that run: the room's `from`, or -1. Does not allocate.
int FrontRoomStart(Value second, Value* view) {
  const uint8_t* s = CellPtr(second);
  if (s[0] != kTagJoinedWord || s[joined_word::kLead] != 0 || !gHeap.front.text) return -1;
  const Value rest = GetRef(second, joined_word::kRest);
  if (!rest || TagOf(rest) != kTagJoinedWord || GetU8(rest, joined_word::kLead) != 0) return -1;
  const Value text = GetRef(rest, joined_word::kRest);
  if (!text || !IsNoted(text, gHeap.front.text, gHeap.front.textEnds)) return -1;
  TextRun run;
  if (!JoinedTextRun(second, run) || run.size == 0 || run.size != GetU16(second, joined_word::kLength)) return -1;
  if (run.data != CellPtr(text) + word_node::kData + gHeap.front.from) return -1;
  *view = rest;
  return gHeap.front.from;
}

// `word` of two non-empty inputs before the front room: when the second is the word
// that starts there (FrontRoomStart) and the room holds the first's characters after
// its leading character `lead`, they are written just before the second's and the result
// is a new suffix view of the same prefix view that covers them too. Null, with nothing
// made, when it cannot be done. Allocates.
Value JoinBeforeInPlace(Value first, uint32_t firstLength, Value second, uint32_t total, uint8_t lead) {
  Value view;
  const int from = FrontRoomStart(second, &view);
  const uint32_t adding = firstLength - (lead ? 1 : 0);
  if (from < 0 || adding > uint32_t(from) || total > kMaxWordLength) return Value();
  const Value text = GetRef(view, joined_word::kRest);
  CopyCharsInto(first, lead ? 1 : 0, CellPtr(text) + word_node::kData + (from - adding), adding);
  // Claimed before the allocation: a collection it brings moves the record's text word
  // and so ends the record, and bytes claimed for a word not made are only lost room.
  gHeap.front.from = static_cast<uint16_t>(from - adding);
  return NewJoinedWord(lead, static_cast<uint16_t>(total), view);
}

// The step of a word built at its front a piece at a time, `word` of a text word and the
// word that starts at the front room, read straight from their cells. Null, with nothing
// done, for inputs of any other shape or where JoinBeforeInPlace declines. Allocates.
Value PrependInPlace() {
  const Value first = PickOperand(1), second = PickOperand(0);
  if (!first || !second || !gHeap.front.text) return Value();
  if (TagOf(second) != kTagJoinedWord) return Value();
  // The first input's length and first character, for a text word or a joined word of one
  // run (a piece of one character is one); the first character a lead only if a quote
  // or colon, as the general join takes it.
  const uint8_t* f = CellPtr(first);
  uint32_t firstLength;
  uint8_t c;
  if (IsTextCell(f)) {
    firstLength = GetU16(first, word_node::kLength);
    c = firstLength ? f[word_node::kData] : 0;
  } else if (f[0] == kTagJoinedWord) {
    firstLength = GetU16(first, joined_word::kLength);
    c = f[joined_word::kLead];
    if (c == 0) {
      TextRun run;
      if (!JoinedTextRun(first, run) || run.size == 0 || run.size != firstLength) return Value();
      c = run.data[0];
    } else if (!IsQuoteOrColon(c)) {
      return Value();
    }
  } else {
    return Value();
  }
  if (firstLength == 0) return Value();
  const uint8_t lead = IsQuoteOrColon(c) ? c : 0;
  const Value grown =
      JoinBeforeInPlace(first, firstLength, second, firstLength + GetU16(second, joined_word::kLength), lead);
  if (grown) DropOperands(2);
  return grown;
}

// A new word of the inputs' characters (none of them an image) filled from the end of a
// text word with `capacity` bytes as far as the newest region has room for them, the rest
// of its bytes before them the front room (gHeap.front); `room` characters, the first
// input's `skip` leading ones not among them. Allocates.
template <class Input>
Value JoinWithFrontRoom(Input input, int first, int n, size_t skip, uint16_t room, uint16_t capacity, uint8_t lead,
                        uint16_t total) {
  Value text = NewTextWordWithRoom(room, capacity);
  const uint16_t all = GetU16(text, word_node::kCapacity);
  const uint16_t from = static_cast<uint16_t>(all - room);
  uint8_t* data = CellPtr(text) + word_node::kData;
  std::memset(data, 0, from);
  CopyJoinedChars(input, first, n, skip, data + from, room);
  if (from == 0) return NewJoinedWord(lead, total, text);  // the region had no room to spare
  // Filled to its capacity, so that no word grows into it at its end.
  SetU16(text, word_node::kLength, all);
  Root view(NewJoinedWord(0, all, text));
  const Value result = NewJoinedWord(lead, total, view);
  text = GetRef(view, joined_word::kRest);  // read again: the allocations may have moved it
  gHeap.front.text = text.raw();
  gHeap.front.textEnds = RegionEnds(text.selector());
  gHeap.front.from = from;
  return result;
}

// `word` of two non-empty inputs in place: when the first covers the text word round which
// it is joined up to that text word's length, and the text word has room for the second's
// characters, they are written after the first's and the result is a new joined word that
// covers them too. Null, with nothing made, when it cannot be done. Allocates.
Value JoinInPlace(Value first, Value second, uint32_t total, uint8_t lead) {
  const uint8_t* p = CellPtr(first);
  if (p[0] != kTagJoinedWord || p[joined_word::kLead] != lead) return Value();
  const Value text = GetRef(first, joined_word::kRest);
  if (!text) return Value();
  const uint8_t* t = CellPtr(text);
  if (!IsTextCell(t)) return Value();
  const uint16_t filled = GetU16(text, word_node::kLength);
  const uint16_t firstLength = GetU16(first, joined_word::kLength);
  // A prefix view that counts its characters exactly and covers all the text word holds.
  if (!HasRoomToGrow(t) || firstLength != filled + (lead ? 1 : 0) || total < firstLength) return Value();
  const uint32_t adding = total - firstLength;
  if (filled + adding > GetU16(text, word_node::kCapacity)) return Value();
  Root kept(second);
  const Value result = NewJoinedWord(lead, static_cast<uint16_t>(total), text);
  // Read again: the allocation may have moved both.
  const Value grown = GetRef(result, joined_word::kRest);
  CopyCharsInto(kept, 0, CellPtr(grown) + word_node::kData + filled, adding);
  SetU16(grown, word_node::kLength, static_cast<uint16_t>(filled + adding));
  return result;
}

// The step of a word built a piece at a time, `word` of a prefix view and a text word,
// with the inputs' kinds, lengths and leading character read straight from their cells.
// Null, with nothing done, for inputs of any other shape or where JoinInPlace declines:
// the general join then makes every check. Allocates.
Value AppendInPlace() {
  const Value first = PickOperand(1), second = PickOperand(0);
  if (!first || !second) return Value();
  const uint8_t* a = CellPtr(first);
  if (a[0] != kTagJoinedWord || !IsTextCell(CellPtr(second))) return Value();
  const Value rest = GetRef(first, joined_word::kRest);
  if (!rest) return Value();
  const uint8_t* t = CellPtr(rest);
  if (!IsTextCell(t)) return Value();
  const uint32_t firstLength = GetU16(first, joined_word::kLength);
  const uint32_t secondLength = GetU16(second, word_node::kLength);
  const uint32_t total = firstLength + secondLength;
  if (firstLength == 0 || secondLength == 0 || total > kMaxWordLength) return Value();
  // The leading character the general join would find: the word's own, or else the first
  // of its text word, which is no quote or colon for the join to go in place.
  uint8_t lead = a[joined_word::kLead];
  if (lead ? !IsQuoteOrColon(lead) : GetU16(rest, word_node::kLength) == 0 || IsQuoteOrColon(t[word_node::kData]))
    return Value();
  const Value grown = JoinInPlace(first, second, total, lead);
  if (grown) DropOperands(2);
  return grown;
}

// The most inputs that `word` joins with no list of them: a Root each keeps them for the
// collector in the order a RootedList of them would, with no storage of its own, and
// two Roots take no more of the root stack than the list and its result's Root did.
constexpr int kFewInputs = 2;

// The characters of the inputs (no image among them) in a new word, the first input
// deepest on the stack, as JoinWords makes them; null with the error set. Allocates.
Value JoinFewWords(int n) {
  Value in[kFewInputs];
  for (int i = 0; i < n; ++i) in[i] = PickOperand(n - 1 - i);
  for (int i = 0; i < n; ++i) {
    if (CheckWord(in[i])) return Value();
    if (IsImage(in[i])) {
      SetError(kErrorImagesMixedWithWords);
      return Value();
    }
  }
  uint32_t total = 0;
  int nonEmpty = 0, firstNonEmpty = -1;
  for (int i = 0; i < n; ++i) {
    const uint32_t size = WordLength(in[i]);
    total += size;
    if (total > kMaxWordLength) {
      SetError(kErrorWordTooLong);
      return Value();
    }
    if (size == 0) continue;
    ++nonEmpty;
    if (firstNonEmpty < 0) firstNonEmpty = i;
  }
  if (nonEmpty <= 1) {
    const Value result = nonEmpty ? in[firstNonEmpty] : EmptyWord;
    DropOperands(n);
    return result;
  }
  // Two inputs, neither empty.
  const uint8_t first = FirstChar(in[0]);
  const uint8_t lead = IsQuoteOrColon(first) ? first : 0;
  if (const Value grown = JoinInPlace(in[0], in[1], total, lead)) {
    DropOperands(n);
    return grown;
  }
  const uint32_t firstLength = WordLength(in[0]), secondLength = WordLength(in[1]);
  if (const Value grown = JoinBeforeInPlace(in[0], firstLength, in[1], total, lead)) {
    DropOperands(n);
    return grown;
  }
  // The characters go straight into the new word: nothing allocates while they are
  // copied, and the inputs are read again after the word's allocation, which may move
  // them.
  size_t skip = lead ? 1 : 0;
  size_t room = total - skip;
  const uint16_t capacity = CapacityToGrow(static_cast<uint32_t>(room), firstLength, secondLength);
  // Kept through the allocations, as a list of them would be; the joined word's
  // constructor keeps the rest itself.
  std::optional<Root> kept[kFewInputs];
  for (int i = 0; i < n; ++i) kept[i].emplace(in[i]);
  if (const uint16_t front = CapacityToGrowAtFront(static_cast<uint32_t>(room), firstLength, secondLength, in[1])) {
    const Value result = JoinWithFrontRoom([&kept](int i) { return kept[i]->get(); }, firstNonEmpty, n, skip,
                                           static_cast<uint16_t>(room), front, lead, static_cast<uint16_t>(total));
    DropOperands(n);
    return result;
  }
  const Value rest = NewTextWordWithRoom(static_cast<uint16_t>(room), capacity);
  CopyJoinedChars([&kept](int i) { return kept[i]->get(); }, firstNonEmpty, n, skip, CellPtr(rest) + word_node::kData,
                  room);
  const Value result = NewJoinedWord(lead, static_cast<uint16_t>(total), rest);
  if (JoinsBefore(static_cast<uint32_t>(room), firstLength, secondLength)) {
    gHeap.front.made = result.raw();
    gHeap.front.madeEnds = RegionEnds(result.selector());
  }
  DropOperands(n);
  return result;
}

}  // namespace

Value JoinWords(int n) {
  if (n <= 0) return EmptyWord;
  if (n == 2) {
    if (const Value grown = AppendInPlace()) return grown;
    if (const Value grown = PrependInPlace()) return grown;
  }
  if (n <= kFewInputs && !IsImage(PickOperand(n - 1))) return JoinFewWords(n);
  RootedList inputs;  // first input first
  for (int i = n; i-- > 0;) inputs.push_back(PickOperand(i));

  bool images = IsImage(inputs[0]);
  for (int i = 0; i < n; ++i) {
    if (CheckWord(inputs[i])) return Value();
    if (IsImage(inputs[i]) != images) {
      SetError(kErrorImagesMixedWithWords);
      return Value();
    }
  }

  uint32_t total = 0;
  int nonEmpty = 0, firstNonEmpty = -1;
  for (int i = 0; i < n; ++i) {
    uint32_t size = images ? CountOf(inputs[i]) : WordLength(inputs[i]);
    total += size;
    if (images && total > kMaxPhases) {
      SetError(kErrorTooManyPhases, inputs[i]);
      return Value();
    }
    if (!images && total > kMaxWordLength) {
      SetError(kErrorWordTooLong);
      return Value();
    }
    if (size == 0) continue;
    ++nonEmpty;
    if (firstNonEmpty < 0) firstNonEmpty = i;
  }

  Root result;
  if (nonEmpty == 1) {
    result = inputs[firstNonEmpty];
  } else if (nonEmpty == 0) {
    result = images ? EmptyImage() : EmptyWord;
  } else if (images) {
    RootedList phases;
    for (int i = 0; i < n; ++i) CollectPhases(inputs[i], 0, CountOf(inputs[i]), phases);
    result = MakeImage(phases);
  } else {
    // The characters go straight into the new word: the inputs are rooted, and nothing
    // allocates while they are copied.
    uint8_t first = FirstChar(inputs[firstNonEmpty]);
    uint8_t lead = IsQuoteOrColon(first) ? first : 0;
    uint16_t skip = lead ? 1 : 0;
    size_t room = total - skip;
    Root rest(NewWordNodeToFill(kWordText, static_cast<uint16_t>(room)));
    CopyJoinedChars([&inputs](int i) { return inputs[i]; }, firstNonEmpty, n, skip, CellPtr(rest) + word_node::kData,
                    room);
    result = NewJoinedWord(lead, static_cast<uint16_t>(total), rest);
  }
  DropOperands(n);
  return result;
}

}  // namespace tav
