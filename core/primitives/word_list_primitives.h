#pragma once
// The word, list and logic primitives of the data group (first, item, member, replace,
// shuffle, and, equal? and their relatives). They never change a list or word they are
// given: every changed result is built of new cells and may share the unchanged tail of
// a list input. A word result that begins with a quote or a colon keeps that character
// as the leading character of a joined word, so that it prints and runs as a quoted
// word or a variable reference again.

#include <span>

#include "core/heap/value.h"
#include "core/primitives/data_primitives.h"

namespace tav {

// `word` on its n inputs, read in place with the first input deepest and dropped on
// success: words are joined into one word, images into one image of all their phases.
// Errors: 258 an input that is no word, 36 images mixed with other words, 18 more than
// 65535 characters, 514 more than 250 phases (datum the image that passed the limit).
// One non-empty input is the result itself; none gives the empty word or image.
Value JoinWords(int n);

std::span<const DataPrimitiveEntry> WordListPrimitiveTable();

}  // namespace tav
