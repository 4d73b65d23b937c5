#pragma once
// Joining words: what the `word` primitive and its kin make of their inputs. Above the
// words and the image words, because it checks its inputs as the primitives do.

#include "core/heap/value.h"

namespace tav {

// `word` on its n inputs, read in place with the first input deepest and dropped on
// success: words are joined into one word, images into one image of all their phases.
// Errors: 258 an input that is no word, 36 images mixed with other words, 18 more than
// 65535 characters, 514 more than 250 phases (datum the image that passed the limit).
// One non-empty input is the result itself; none gives the empty word or image. Allocates.
Value JoinWords(int n);

}  // namespace tav
