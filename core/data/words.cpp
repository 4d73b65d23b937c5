#include "core/data/words.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/services/text_output.h"

namespace tav {
namespace {

constexpr size_t kStringLimit = 255;

[[noreturn]] void NotAWord(Value cell, const char* operation) {
  WriteNewLine();
  WriteAscii("?SysTag=" + std::to_string(TagOf(cell)) + operation);
  InternalError(kInternalNotAWord);
}

bool IsQuoteOrColon(uint8_t c) { return c == '"' || c == ':'; }

// Upper case of every byte, for comparisons that fold.
const std::array<uint8_t, 256> kUpper = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = AnsiUpperChar(static_cast<uint8_t>(c));
  return t;
}();

// The characters of a word as runs of bytes, in order: the leading characters of its
// joined words one by one, then the bytes of its text word or of its number's text,
// which is made in `scratch`. `emit(data, n)` answers false to stop the walk early. The
// bytes of a text word are read in place, so `emit` must not allocate. Answers false
// when `emit` stopped it.
template <class Emit>
bool ForEachRun(Value word, ByteString& scratch, Emit emit) {
  size_t skip = 0;  // characters of rests still to pass over
  auto put = [&](const uint8_t* data, size_t n) {
    if (skip >= n) {
      skip -= n;
      return true;
    }
    data += skip;
    n -= skip;
    skip = 0;
    return emit(data, n);
  };
  for (Value p = word; p;) {
    switch (TagOf(p)) {
      case kTagNameRecord: p = GetRef(p, name_record::kName); continue;
      case kTagJoinedWord: {
        uint8_t lead = GetU8(p, joined_word::kLead);
        if (lead && !put(&lead, 1)) return false;
        if (TextRun run; JoinedTextRun(p, run)) return run.size == 0 || put(run.data, run.size);
        skip += SkippedOfRest(p);
        p = GetRef(p, joined_word::kRest);
        continue;
      }
      case kTagWord: {
        uint8_t subtype = GetU8(p, word_node::kSubtype);
        if (subtype == kWordText) {
          uint16_t n = GetU16(p, word_node::kLength);
          return n == 0 || put(CellPtr(p) + word_node::kData, n);
        }
        if (subtype >= kWordImage) return true;
        scratch = NumberToText(p, false);
        return scratch.empty() || put(scratch.data(), scratch.size());
      }
      default: NotAWord(p, " v getchar --> ");
    }
  }
  return true;
}

// Orders two sequences of characters: by the first that differs, else the shorter
// first. `fold` compares upper cases (the caller has asked `DataOptions.CaseFolding`).
template <class NextA, class NextB>
int CompareSequences(NextA nextA, NextB nextB, bool fold) {
  for (;;) {
    uint8_t ca, cb;
    bool ha = nextA(&ca), hb = nextB(&cb);
    if (!ha) return hb ? -1 : 0;
    if (!hb) return 1;
    if (fold) {
      ca = kUpper[ca];
      cb = kUpper[cb];
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
}

// CompareSequences over two runs of bytes.
int CompareRuns(const uint8_t* a, size_t na, const uint8_t* b, size_t nb, bool fold) {
  size_t n = std::min(na, nb);
  if (fold) {
    for (size_t i = 0; i < n; ++i) {
      uint8_t x = kUpper[a[i]], y = kUpper[b[i]];
      if (x != y) return x < y ? -1 : 1;
    }
  } else if (int c = n ? std::memcmp(a, b, n) : 0) {
    return c < 0 ? -1 : 1;
  }
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

int CompareFlat(const FlatWord& a, const FlatWord& b, bool fold) {
  if (!a.hasLead && !b.hasLead) return CompareRuns(a.data, a.size, b.data, b.size, fold);
  auto reader = [](const FlatWord& w) {
    return [lead = w.hasLead, c0 = w.lead, data = w.data, n = w.size](uint8_t* c) mutable {
      if (lead) {
        lead = false;
        *c = c0;
        return true;
      }
      if (!n) return false;
      *c = *data++;
      --n;
      return true;
    };
  };
  return CompareSequences(reader(a), reader(b), fold);
}

// `fold` asks for folding while `DataOptions.CaseFolding` is 1.
int CompareWalks(Value a, Value b, bool fold) {
  if (a == b) return 0;
  fold = fold && DataOptions.CaseFolding == 1;
  FlatWord fa, fb;
  if (Flatten(a, fa) && Flatten(b, fb)) return CompareFlat(fa, fb, fold);
  WordCursor ca(a), cb(b);
  return CompareSequences([&](uint8_t* c) { return GetChar(ca, c); },
                          [&](uint8_t* c) { return GetChar(cb, c); }, fold);
}

int CompareBytes(const uint8_t* a, size_t na, const uint8_t* b, size_t nb, bool fold) {
  return CompareRuns(a, na, b, nb, fold && DataOptions.CaseFolding == 1);
}

}  // namespace

uint8_t FoldChar(uint8_t c) { return FoldChar(c, DataOptions.CaseFolding == 1); }

bool FlattenAnyShape(Value word, FlatWord& out) {
  // The pieces in order: leading characters, then at most one run of bytes.
  uint8_t leads[2];
  int nLeads = 0;
  for (Value p = word; p;) {
    switch (TagOf(p)) {
      case kTagNameRecord: p = GetRef(p, name_record::kName); continue;
      case kTagJoinedWord: {
        if (const uint8_t lead = GetU8(p, joined_word::kLead)) {
          if (nLeads == 2) return false;
          leads[nLeads++] = lead;
        }
        if (TextRun run; JoinedTextRun(p, run)) {
          out.size = run.size;
          out.data = run.data;
          p = Value();
          continue;
        }
        if (SkippedOfRest(p)) return false;
        p = GetRef(p, joined_word::kRest);
        continue;
      }
      case kTagWord: {
        const uint8_t subtype = GetU8(p, word_node::kSubtype);
        if (subtype == kWordText) {
          out.size = GetU16(p, word_node::kLength);
          out.data = CellPtr(p) + word_node::kData;
        } else if (subtype < kWordImage) {
          out.number = NumberToText(p, false);
          out.size = out.number.size();
          out.data = out.number.data();
        }
        p = Value();
        continue;
      }
      default: NotAWord(p, " v getchar --> ");
    }
  }
  if (nLeads == 0) return true;
  if (nLeads == 1) {
    out.lead = leads[0];
    out.hasLead = true;
    return true;
  }
  // Two leading characters read as one, then a run of the other alone.
  if (out.size) return false;
  out.lead = leads[0];
  out.hasLead = true;
  out.number = ByteString(&leads[1], 1);
  out.data = out.number.data();
  out.size = 1;
  return true;
}


namespace {

// GetChar's walk, with the characters that `skip` passes over among them.
bool NextChar(WordCursor& cur, uint8_t* ch) {
  for (;;) {
    if (cur.inNumber) {
      if (cur.index < cur.numberText.size()) {
        *ch = cur.numberText[cur.index++];
        return true;
      }
      cur.inNumber = false;
      return false;
    }
    Value p = cur.piece;
    if (!p) return false;
    switch (TagOf(p)) {
      case kTagNameRecord:
        cur.piece = GetRef(p, name_record::kName);
        cur.index = 0;
        cur.end = 65535;
        continue;
      case kTagJoinedWord: {
        uint8_t lead = GetU8(p, joined_word::kLead);
        if (cur.index == 0 && lead) {
          cur.index = 1;
          *ch = lead;
          return true;
        }
        cur.index = 0;
        cur.end = 65535;
        TextRun run;
        Value text;
        if (JoinedTextRun(p, run, &text)) {
          cur.piece = text;
          cur.index = static_cast<uint16_t>(run.data - (CellPtr(text) + word_node::kData));
          cur.end = static_cast<uint16_t>(cur.index + run.size);
          continue;
        }
        cur.skip = static_cast<uint16_t>(cur.skip + SkippedOfRest(p));
        cur.piece = GetRef(p, joined_word::kRest);
        continue;
      }
      case kTagWord: {
        uint8_t subtype = GetU8(p, word_node::kSubtype);
        if (subtype == kWordText) {
          if (cur.index < std::min(GetU16(p, word_node::kLength), cur.end)) {
            *ch = GetU8(p, word_node::kData + cur.index++);
            return true;
          }
          cur.piece = Value();
          return false;
        }
        if (subtype >= kWordImage) {
          cur.piece = Value();
          return false;
        }
        cur.numberText = NumberToText(p, false);
        cur.inNumber = true;
        cur.index = 0;
        cur.piece = Value();
        continue;
      }
      default: NotAWord(p, " v getchar --> ");
    }
  }
}

}  // namespace

bool GetChar(WordCursor& cur, uint8_t* ch) {
  while (NextChar(cur, ch)) {
    if (!cur.skip) return true;
    --cur.skip;
  }
  return false;
}

ByteString WordText(Value word) {
  ByteString out, scratch;
  ForEachRun(word, scratch, [&](const uint8_t* data, size_t n) {
    out.append(data, n);
    return true;
  });
  return out;
}

ByteString GetString(Value word) {
  ByteString out, scratch;
  if (!word) return out;
  if (!IsWord(word)) NotAWord(word, " v getstring --> ");
  ForEachRun(word, scratch, [&](const uint8_t* data, size_t n) {
    out.append(data, std::min(n, kStringLimit - out.size()));
    return out.size() < kStringLimit;
  });
  return out;
}

uint8_t FirstChar(Value word) {
  if (!word) return 0;
  if (!IsWord(word)) NotAWord(word, " v FirstChar --> ");
  FlatWord flat;
  if (Flatten(word, flat)) return flat.Length() ? flat.At(0) : 0;
  uint8_t first = 0;
  ByteString scratch;
  ForEachRun(word, scratch, [&](const uint8_t* data, size_t) {
    first = *data;
    return false;
  });
  return first;
}

uint16_t WordLength(Value word) {
  for (;;) {
    if (!word) return 0;
    switch (TagOf(word)) {
      case kTagNameRecord: word = GetRef(word, name_record::kName); continue;
      case kTagJoinedWord: return GetU16(word, joined_word::kLength);
      case kTagWord: {
        uint8_t subtype = GetU8(word, word_node::kSubtype);
        if (subtype == kWordText) return GetU16(word, word_node::kLength);
        if (subtype >= kWordImage) return 0;
        return static_cast<uint16_t>(NumberToText(word, false).size());
      }
      default: InternalError(kInternalBadWordTag);
    }
  }
}

uint32_t CountOf(Value v) {
  if (IsImage(v)) return GetU8(v, word_node::kSubtype) - kWordImage;
  if (IsWord(v)) return WordLength(v);
  uint32_t n = 0;
  if (IsEmptyList(v)) return 0;
  for (; v; v = GetRef(v, list_cell::kNext)) ++n;
  return n;
}

Value MakeWord(const uint8_t* bytes, uint16_t n) {
  Value w = NewWordNodeToFill(kWordText, n);
  if (n) std::memcpy(CellPtr(w) + word_node::kData, bytes, n);
  return w;
}

Value MakeWord(const ByteString& text) {
  return MakeWord(text.data(), static_cast<uint16_t>(std::min<size_t>(text.size(), 65535)));
}

int CompareWords(Value a, Value b) { return CompareWalks(a, b, true); }
int CompareWordsExact(Value a, Value b) { return CompareWalks(a, b, false); }

// Every byte itself: the fold of a matcher while `DataOptions.CaseFolding` is not 1.
const std::array<uint8_t, 256> kSame = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
  return t;
}();

const uint8_t* FoldTable() { return DataOptions.CaseFolding == 1 ? kUpper.data() : kSame.data(); }

WordMatcher::WordMatcher(Value word) : word_(word), fold_(FoldTable()), text_(WordText(word)) {
  // Folded once here, so that a match folds only the characters of the other word.
  for (size_t i = 0; i < text_.size(); ++i) text_.at(i) = fold_[text_[i]];
}

bool WordMatcher::MatchesInFull(Value word) const { return CompareWalks(word, word_, true) == 0; }

int CompareWordTexts(Value a, Value b) {
  if (a == b) return 0;
  return CompareFolded(GetString(a), GetString(b));
}

int CompareTextWithWord(const ByteString& text, Value word) {
  bool fold = DataOptions.CaseFolding == 1;
  FlatWord w;
  if (Flatten(word, w)) {
    FlatWord t;
    t.data = text.data();
    t.size = text.size();
    return CompareFlat(t, w, fold);
  }
  size_t i = 0;
  WordCursor cur(word);
  return CompareSequences([&](uint8_t* c) { return i < text.size() ? (*c = text[i++], true) : false; },
                          [&](uint8_t* c) { return GetChar(cur, c); }, fold);
}

int CompareWordWithText(Value word, const ByteString& text) { return -CompareTextWithWord(text, word); }

int CompareBuffers(const uint8_t* a, size_t na, const uint8_t* b, size_t nb) {
  return CompareBytes(a, na, b, nb, true);
}

int CompareFolded(const ByteString& a, const ByteString& b) {
  return CompareBytes(a.data(), std::min(a.size(), kStringLimit), b.data(),
                      std::min(b.size(), kStringLimit), true);
}

namespace {

struct CopiedChars {
  size_t read = 0;    // characters passed: skipped and copied
  size_t copied = 0;
};

// Skips `skip` characters of the word and copies the next `count` (fewer at its end) to
// dest. Does not allocate.
[[gnu::always_inline]] inline CopiedChars CopyChars(Value word, size_t skip, uint8_t* dest, size_t count) {
  FlatWord flat;
  if (Flatten(word, flat)) {
    const size_t total = flat.Length();
    const size_t from = std::min(skip, total);
    const size_t take = std::min(count, total - from);
    size_t left = take, at = from;
    if (flat.hasLead) {
      if (at == 0 && left) {
        *dest++ = flat.lead;
        --left;
        ++at;
      }
      --at;  // an index into the run from here on, when anything is left
    }
    if (left) std::memcpy(dest, flat.data + at, left);
    return {from + take, take};
  }
  CopiedChars done;
  ByteString scratch;
  ForEachRun(word, scratch, [&](const uint8_t* data, size_t n) {
    size_t i = 0;
    if (done.read < skip) {
      i = std::min<size_t>(n, skip - done.read);
      done.read += i;
    }
    const size_t take = std::min(n - i, count - done.copied);
    std::memcpy(dest + done.copied, data + i, take);
    done.copied += take;
    done.read += take;
    return done.copied < count;
  });
  return done;
}

// The character at a 0-based index, 0 past the last. Does not allocate.
uint8_t CharAt(Value word, size_t index) {
  FlatWord flat;
  if (Flatten(word, flat)) return index < flat.Length() ? flat.At(index) : 0;
  uint8_t c = 0;
  ByteString scratch;
  size_t skip = index;
  ForEachRun(word, scratch, [&](const uint8_t* data, size_t n) {
    if (skip >= n) {
      skip -= n;
      return true;
    }
    c = data[skip];
    return false;
  });
  return c;
}

// A piece of fewer bytes than this is copied: a copy costs as little as a view.
constexpr uint32_t kLeastToShare = 16;

// Whether a piece of `size` bytes may keep the text word at `text` alive rather than be
// copied: when it is not a small one and covers at least half of the text word's
// capacity.
bool WorthSharing(uint32_t size, const uint8_t* text) {
  uint16_t capacity;
  std::memcpy(&capacity, text + word_node::kCapacity, 2);
  return size >= kLeastToShare && 2 * size >= capacity;
}

// The piece of `count` characters of the word, the first of them `lead` when that is not
// 0 and the other `room` from character `from` on, as a view of the text word that holds
// them (core/data/word_runs.h), when the word is a text word or a joined word whose
// characters after its lead are one run of one, those characters lie in it, and the
// piece is worth sharing; otherwise null, and nothing made. Allocates.
Value SharedPiece(Value word, size_t from, size_t room, uint8_t lead, uint16_t count) {
  const uint8_t* p = CellPtr(word);
  Value text, prefix;  // a prefix view whose run ends where the word's does, if there is one
  TextRun run;
  size_t before = 0;  // the characters of the word before the run
  if (p[0] == kTagJoinedWord) {
    if (!JoinedTextRun(word, run, &text)) return Value();
    const Value rest = GetRef(word, joined_word::kRest);
    prefix = rest == text ? word : rest;
    before = p[joined_word::kLead] ? 1 : 0;
  } else if (IsTextCell(p)) {
    text = word;
    run = {p + word_node::kData, GetU16(word, word_node::kLength)};
  } else {
    return Value();
  }
  if (from < before || from - before + room > run.size) return Value();
  const uint8_t* t = CellPtr(text);
  if (!WorthSharing(room, t)) return Value();
  const size_t runStart = size_t(run.data - (t + word_node::kData));
  const size_t start = runStart + (from - before), end = start + room;
  if (start == 0) return NewJoinedWord(lead, count, text);
  if (prefix && end == runStart + run.size) return NewJoinedWord(lead, count, prefix);
  // A piece from inside the run: the last characters of a prefix view up to its end.
  Root upToEnd(NewJoinedWord(0, static_cast<uint16_t>(end), text));
  return NewJoinedWord(lead, count, upToEnd);
}

}  // namespace

Value Substring(Value word, uint16_t start, uint16_t count, bool keepLead) {
  SetErrorDatum(word);
  if (count == 0) return EmptyWord;
  uint16_t length = WordLength(word);
  if (start > length) {
    SetErrorCode(kErrorNoSuchCharacter);
    return Value();
  }
  count = std::min<uint16_t>(count, length - start);
  if (count == 0) return EmptyWord;

  // The first selected character decides whether it stays a leading character; the
  // others go straight into the new word.
  FlatWord flat;
  const uint8_t first = !Flatten(word, flat) ? CharAt(word, start) : start < flat.Length() ? flat.At(start) : 0;
  const uint8_t lead = keepLead && IsQuoteOrColon(first) ? first : 0;
  if (count == 1 && keepLead) {
    // One character (`first`, `last`, `item` of a word), the commonest piece: it is the
    // character just read, and no piece of one character is ever shared.
    if (lead) return NewJoinedWord(lead, 1, Value());
    const Value one = NewWordNodeToFill(kWordText, 1);
    CellPtr(one)[word_node::kData] = first;
    return NewJoinedWord(0, 1, one);
  }
  const size_t room = count - (lead ? 1 : 0);
  if (keepLead && room)
    if (Value shared = SharedPiece(word, start + (lead ? 1 : 0), room, lead, count)) return shared;
  Root whole(word), rest;
  if (room) {
    rest = NewWordNodeToFill(kWordText, static_cast<uint16_t>(room));
    uint8_t* dest = CellPtr(rest) + word_node::kData;
    // Read again: the allocation may have moved the word.
    const size_t copied = CopyChars(whole, start + (lead ? 1 : 0), dest, room).copied;
    // Only if the lengths told of more than there was.
    if (copied < room) std::memset(dest + copied, 0, room - copied);
  }
  if (!keepLead) return rest;
  return NewJoinedWord(lead, count, rest);
}

uint16_t CopyWordChars(Value word, uint16_t skip, uint8_t* dest, uint16_t count) {
  if (count == 0) return 0;
  const size_t wanted = count == kToTheEnd ? SIZE_MAX : count;
  return static_cast<uint16_t>(CopyChars(word, skip, dest, wanted).read);
}

Value WordButFirst(Value word) {
  if (word && TagOf(word) == kTagJoinedWord && GetU8(word, joined_word::kLead)) {
    // What follows the leading character, none of it a leading character: the rest
    // itself when the word counts all of its characters and it will not grow.
    const Value rest = GetRef(word, joined_word::kRest);
    TextRun run;
    Value text;
    if (rest && !JoinedTextRun(word, run, &text)) {
      if (!SkippedOfRest(word)) return rest;
    } else if (rest) {
      const uint8_t* t = CellPtr(text);
      if (rest == text && run.size == GetU16(rest, word_node::kLength) && !HasRoomToGrow(t)) return rest;
      // The same run, without the leading character: a prefix view or a suffix view as
      // the word is.
      if (run.size && WorthSharing(run.size, t)) return NewJoinedWord(0, run.size, rest);
    }
    if (rest) return Substring(word, 1, kToTheEnd, false);
  }
  return Substring(word, 1, kToTheEnd, true);
}

Value WordHead(Value word, uint16_t n) { return Substring(word, 0, n, true); }

}  // namespace tav
