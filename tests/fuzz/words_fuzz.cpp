// Fuzz target of the words that share and grow their characters. The input is a program
// of operations on a few words: join two or three of them (`word`), take a piece
// (`butfirst`, `butlast`, `item`, any piece with or without its lead), add a word of the
// input's bytes, collect. Each word made is held against the characters it must have,
// and against a word of those characters made whole: every reader must read the two
// alike (text, length, comparisons, matching, numbers, the printed and saved forms). A
// mismatch aborts, and the sanitizers catch the rest. With TAVRINO_GC_STRESS=1 every
// allocation collects every region.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/number_text.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/word_joins.h"
#include "core/data/words.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_constructors.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/syntax/printer.h"
#include "tests/fuzz/fuzz_heap_setup.h"

namespace tav {
namespace {

constexpr size_t kWords = 8;

ByteString gSaved;

[[noreturn]] void Mismatch(const char* what, const std::string& want, const std::string& got) {
  std::fprintf(stderr, "%s\nwant (%zu): %s\ngot  (%zu): %s\n", what, want.size(), want.c_str(), got.size(), got.c_str());
  std::abort();
}

// A word of the characters made whole: a leading quote or colon a leading character.
Value Whole(const std::string& text) {
  if (text.empty()) return EmptyWord;
  if (text[0] != '"' && text[0] != ':') return MakeWord(ByteString(text));
  Root rest(text.size() > 1 ? MakeWord(ByteString(text.substr(1))) : Value());
  return NewJoinedWord(uint8_t(text[0]), static_cast<uint16_t>(text.size()), rest);
}

std::string Saved(Value v) {
  gSaved.clear();
  PrintOutput.PrintFlags = kPrintToSaveFile;
  PrintValue(v, false);
  PrintOutput.PrintFlags = 0;
  return gSaved.bytes();
}

// The word reads as `want` and as the same characters made whole do: as Whole makes them,
// or as one text word where the word is one of those (a piece that drops its lead).
void Check(Value word, const std::string& want, bool leadKept) {
  Root w(word);
  const std::string text = WordText(w).bytes();
  if (text != want) Mismatch("characters", want, text);
  if (WordLength(w) != want.size()) Mismatch("length", want, std::to_string(WordLength(w)));
  std::string walked;
  WordCursor cursor(w);
  for (uint8_t c; GetChar(cursor, &c);) walked += char(c);
  if (walked != want) Mismatch("walked characters", want, walked);
  Root whole(leadKept ? Whole(want) : MakeWord(ByteString(want)));
  if (CompareWordsExact(w, whole) != 0 || CompareWords(w, whole) != 0) Mismatch("comparison", want, text);
  if (!WordMatcher(whole).Matches(w) || !WordMatcher(w).Matches(whole)) Mismatch("match", want, text);
  if (IsNumber(w) != IsNumber(whole)) Mismatch("number test", want, text);
  NumberRecord a, b;
  const bool na = WordToNumber(w, a), nb = WordToNumber(whole, b);
  if (na != nb || (na && NumberToText(a, false, CurrentNumberSettings()) != NumberToText(b, false, CurrentNumberSettings())))
    Mismatch("number", want, text);
  const std::string saved = Saved(w), savedWhole = Saved(whole);
  if (saved != savedWhole) Mismatch("saved form", savedWhole, saved);
  if (!want.empty() && FirstChar(w) != uint8_t(want[0])) Mismatch("first character", want, text);
}

class Program {
 public:
  Program(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  void Run() {
    while (at_ < size_ && steps_++ < 2000) Step();
    for (size_t i = 0; i < words_.size(); ++i) Check(words_[i], texts_[i], leadKept_[i]);
  }

 private:
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  size_t Pick() { return words_.empty() ? 0 : Next() % words_.size(); }

  void Keep(Value made, std::string text, bool leadKept = true) {
    Root v(made);
    Check(v, text, leadKept);
    size_t i = words_.size();
    if (i < kWords) {
      words_.push_back(v);
      texts_.emplace_back();
      leadKept_.push_back(leadKept);
    } else {
      i = Next() % kWords;
      words_.at(i) = v;
    }
    texts_[i] = std::move(text);
    leadKept_[i] = leadKept;
  }

  void Step() {
    const uint8_t op = Next();
    if (words_.empty() || op % 8 == 0) {
      std::string text;
      for (size_t n = Next() % 24; n > 0 && at_ < size_; --n) text += char(Next());
      Keep(Whole(text), text);
      return;
    }
    const size_t i = Pick();
    const std::string& t = texts_[i];
    switch (op % 8) {
      case 1:
      case 2: {  // word of two, the first most often a word grown before
        const size_t j = op % 8 == 1 ? Pick() : i;
        std::string text = t + texts_[j];
        if (text.size() > 65535) return;
        PushOperand(words_[i]);
        PushOperand(words_[j]);
        Value joined = JoinWords(2);
        if (ErrorState.ErrorCode) Mismatch("join failed", text, std::to_string(ErrorState.ErrorCode));
        Keep(joined, std::move(text));
        return;
      }
      case 3: {  // word of three
        const size_t j = Pick(), k = Pick();
        std::string text = t + texts_[j] + texts_[k];
        if (text.size() > 65535) return;
        PushOperand(words_[i]);
        PushOperand(words_[j]);
        PushOperand(words_[k]);
        Value joined = JoinWords(3);
        if (ErrorState.ErrorCode) Mismatch("join failed", text, std::to_string(ErrorState.ErrorCode));
        Keep(joined, std::move(text));
        return;
      }
      case 4: {  // a word with a leading character gives what follows it as it stands
        if (t.empty()) return;
        const bool lead = TagOf(words_[i]) == kTagJoinedWord && GetU8(words_[i], joined_word::kLead);
        std::string text = t.substr(1);
        Keep(WordButFirst(words_[i]), std::move(text), !lead);
        return;
      }
      case 5: {
        if (t.empty()) return;
        std::string text = t.substr(0, t.size() - 1);
        Keep(WordHead(words_[i], static_cast<uint16_t>(t.size() - 1)), std::move(text));
        return;
      }
      case 6: {  // any piece
        if (t.empty()) return;
        const size_t start = (size_t(Next()) << 8 | Next()) % t.size();
        const size_t count = 1 + (size_t(Next()) << 8 | Next()) % (t.size() - start);
        const bool keepLead = Next() & 1;
        std::string text = t.substr(start, count);
        Value piece = Substring(words_[i], static_cast<uint16_t>(start), static_cast<uint16_t>(count), keepLead);
        Keep(piece, std::move(text), keepLead);
        return;
      }
      default:
        if (Next() & 1) {
          BigClean();
        } else {
          words_.at(i) = EmptyWord;  // dropped, so that a collection may free what it shared
          texts_[i].clear();
          leadKept_[i] = true;
        }
        return;
    }
  }

  const uint8_t* data_;
  size_t size_, at_ = 0;
  int steps_ = 0;
  RootedList words_;
  std::vector<std::string> texts_;
  std::vector<bool> leadKept_;
};

}  // namespace
}  // namespace tav

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace tav;
  SetUpFuzzHeap(gSaved);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  ResetPrinter();
  // Out of memory is a proper ending for a word past what a region holds.
  RunKeepingStacks([&] { Program(data, size).Run(); });
  ClearError();
  BigClean();
  return 0;
}
