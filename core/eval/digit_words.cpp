#include "core/eval/digit_words.h"

namespace tav {

void RememberDigitWord(Value word, const uint8_t* text, uint16_t length) {
  int32_t whole = 0;
  for (uint16_t i = 0; i < length; ++i) whole = whole * 10 + int32_t(text[i] - '0');
  digit_words_detail::SlotOf(word.raw()) = {word.raw(), RegionEnds(word.selector()), whole};
}

}  // namespace tav
