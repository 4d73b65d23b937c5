#include "core/data/words.h"

#include <algorithm>
#include <cstring>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/text_output.h"

namespace tav {
namespace {

constexpr size_t kStringLimit = 255;
constexpr uint32_t kMaxWordLength = 65535;

[[noreturn]] void NotAWord(Value cell, const char* operation) {
  WriteNewLine();
  WriteAscii("?SysTag=" + std::to_string(TagOf(cell)) + operation);
  InternalError(kInternalNotAWord);
}

bool IsQuoteOrColon(uint8_t c) { return c == '"' || c == ':'; }

template <class NextA, class NextB>
int CompareSequences(NextA nextA, NextB nextB, bool fold) {
  for (;;) {
    uint8_t ca, cb;
    bool ha = nextA(&ca), hb = nextB(&cb);
    if (!ha) return hb ? -1 : 0;
    if (!hb) return 1;
    if (fold) {
      ca = FoldChar(ca);
      cb = FoldChar(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
}

int CompareWalks(Value a, Value b, bool fold) {
  if (a == b) return 0;
  WordCursor ca(a), cb(b);
  return CompareSequences([&](uint8_t* c) { return GetChar(ca, c); },
                          [&](uint8_t* c) { return GetChar(cb, c); }, fold);
}

int CompareBytes(const uint8_t* a, size_t na, const uint8_t* b, size_t nb, bool fold) {
  if (na == nb && std::memcmp(a, b, na) == 0) return 0;
  size_t ia = 0, ib = 0;
  return CompareSequences([&](uint8_t* c) { return ia < na ? (*c = a[ia++], true) : false; },
                          [&](uint8_t* c) { return ib < nb ? (*c = b[ib++], true) : false; }, fold);
}

}  // namespace

uint8_t FoldChar(uint8_t c) { return FoldChar(c, CaseFolding == 1); }

bool GetChar(WordCursor& cur, uint8_t* ch) {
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
        continue;
      case kTagJoinedWord: {
        uint8_t lead = GetU8(p, joined_word::kLead);
        Value rest = GetRef(p, joined_word::kRest);
        if (cur.index == 0 && lead) {
          cur.index = 1;
          *ch = lead;
          return true;
        }
        cur.piece = rest;
        cur.index = 0;
        continue;
      }
      case kTagWord: {
        uint8_t subtype = GetU8(p, word_node::kSubtype);
        if (subtype == kWordText) {
          if (cur.index < GetU16(p, word_node::kLength)) {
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

ByteString WordText(Value word) {
  ByteString out;
  WordCursor cur(word);
  uint8_t c;
  while (GetChar(cur, &c)) out.push_back(c);
  return out;
}

ByteString GetString(Value word) {
  ByteString out;
  if (!word) return out;
  if (!IsWord(word)) NotAWord(word, " v getstring --> ");
  WordCursor cur(word);
  uint8_t c;
  while (out.size() < kStringLimit && GetChar(cur, &c)) out.push_back(c);
  return out;
}

uint8_t FirstChar(Value word) {
  if (!word) return 0;
  if (!IsWord(word)) NotAWord(word, " v FirstChar --> ");
  WordCursor cur(word);
  uint8_t c;
  return GetChar(cur, &c) ? c : 0;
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

Value MakeWord(const uint8_t* bytes, uint16_t n) {
  Value w = NewWordNode(kWordText, n);
  if (n) std::memcpy(CellPtr(w) + word_node::kData, bytes, n);
  return w;
}

Value MakeWord(const ByteString& text) {
  return MakeWord(text.data(), static_cast<uint16_t>(std::min<size_t>(text.size(), 65535)));
}

int CompareWords(Value a, Value b) { return CompareWalks(a, b, true); }
int CompareWordsExact(Value a, Value b) { return CompareWalks(a, b, false); }

int CompareWordTexts(Value a, Value b) {
  if (a == b) return 0;
  return CompareFolded(GetString(a), GetString(b));
}

int CompareTextWithWord(const ByteString& text, Value word) {
  size_t i = 0;
  WordCursor cur(word);
  return CompareSequences([&](uint8_t* c) { return i < text.size() ? (*c = text[i++], true) : false; },
                          [&](uint8_t* c) { return GetChar(cur, c); }, true);
}

int CompareWordWithText(Value word, const ByteString& text) { return -CompareTextWithWord(text, word); }

int CompareBuffers(const uint8_t* a, size_t na, const uint8_t* b, size_t nb) {
  return CompareBytes(a, na, b, nb, true);
}

int CompareFolded(const ByteString& a, const ByteString& b) {
  return CompareBytes(a.data(), std::min(a.size(), kStringLimit), b.data(),
                      std::min(b.size(), kStringLimit), true);
}

Value Substring(Value word, uint16_t start, uint16_t count, bool keepLead) {
  ErrorDatum = word;
  if (count == 0) return EmptyWord;
  uint16_t length = WordLength(word);
  if (start > length) {
    ErrorCode = kErrorNoSuchCharacter;
    return Value();
  }
  count = std::min<uint16_t>(count, length - start);
  if (count == 0) return EmptyWord;

  ByteString chars;
  chars.reserve(count);
  {
    WordCursor cur(word);
    uint8_t c;
    for (uint32_t i = 0; i < uint32_t(start) + count && GetChar(cur, &c); ++i)
      if (i >= start) chars.push_back(c);
  }
  uint8_t lead = 0;
  size_t from = 0;
  if (keepLead && !chars.empty() && IsQuoteOrColon(chars[0])) {
    lead = chars[0];
    from = 1;
  }
  Root rest;
  if (chars.size() > from)
    rest = MakeWord(chars.data() + from, static_cast<uint16_t>(chars.size() - from));
  if (!keepLead) return rest;
  return NewJoinedWord(lead, count, rest);
}

uint16_t CopyWordChars(Value word, uint16_t skip, uint8_t* dest, uint16_t count) {
  WordCursor cur(word);
  uint8_t c;
  uint16_t read = 0, copied = 0;
  while ((count == kToTheEnd || copied < count) && GetChar(cur, &c)) {
    ++read;
    if (read > skip) dest[copied++] = c;
  }
  return read;
}

Value WordButFirst(Value word) {
  if (word && TagOf(word) == kTagJoinedWord && GetU8(word, joined_word::kLead) &&
      GetRef(word, joined_word::kRest))
    return GetRef(word, joined_word::kRest);
  return Substring(word, 1, kToTheEnd, true);
}

Value WordHead(Value word, uint16_t n) { return Substring(word, 0, n, true); }

Value JoinWords(int n) {
  if (n <= 0) return EmptyWord;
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
    ByteString chars;
    chars.reserve(total);
    for (int i = firstNonEmpty; i < n; ++i) chars.append(WordText(inputs[i]));
    uint8_t lead = IsQuoteOrColon(chars[0]) ? chars[0] : 0;
    size_t from = lead ? 1 : 0;
    Root rest(MakeWord(chars.data() + from, static_cast<uint16_t>(chars.size() - from)));
    result = NewJoinedWord(lead, static_cast<uint16_t>(total), rest);
  }
  DropOperands(n);
  return result;
}

}  // namespace tav
