/*
 * Fills the digit-word cache from two sides: directly from text already known to be digits, or
 * after an ordinary number reading, once the word's form and characters prove to qualify.
 */
#include "core/eval/digit_words.h"

#include "core/data/numbers.h"
#include "core/data/word_runs.h"
#include "core/heap/cell_layout.h"

namespace tav {

namespace {

void Remember(Value word, int32_t whole) {
  digit_words_detail::SlotOf(word.raw()) = {word.raw(), RegionEnds(word.selector()), whole};
}

}  // namespace

void RememberDigitWord(Value word, const uint8_t* text, uint16_t length) {
  int32_t whole = 0;
  for (uint16_t i = 0; i < length; ++i) whole = whole * 10 + int32_t(text[i] - '0');
  Remember(word, whole);
}

bool WholeOfWordRemembered(Value word, int32_t& out) {
  if (!numbers_detail::WholeOfWord(word, out)) return false;
  // From here on `out` is already set, so each early `true` means the number was read but not
  // remembered.
  if (TagOf(word) != kTagJoinedWord || GetU8(word, joined_word::kLead)) return true;
  TextRun run;
  if (!JoinedTextRun(word, run)) return true;
  const uint16_t length = run.size;
  // Nine digits make at most 999999999, which fits an int32_t; ten could overflow it.
  if (length == 0 || length > 9) return true;
  const uint8_t* text = run.data;
  for (uint16_t i = 0; i < length; ++i)
    if (unsigned(text[i]) - '0' > 9) return true;
  Remember(word, out);  // the number its digits make, as WholeOfWord read it
  return true;
}

}  // namespace tav
