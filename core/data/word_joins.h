#pragma once
// Joining words: what the `word` primitive and its kin make of their inputs. Above the
// words and the image words, because it checks its inputs as the primitives do.
//
// Words grow in place. The text word that `word` makes for two inputs, the first at least
// as long as the second, has spare capacity (as much again as its length, as far as the
// newest cell region has room for it without a collection); its length is how far it is
// filled, only joined words refer to it, and each sees the run of it that its own length
// covers (core/data/word_runs.h). Joining onto a word that covers such a text word up to
// its length writes the other input's characters into the spare capacity and makes a new
// joined word that covers them too: the bytes an earlier word covers never change, so the
// word joined onto stays as it was, and a word of n characters built one at a time costs
// time in proportion to n. Any other join copies the characters into a new text word, as
// every join did before; the longest word is the same, and the errors come at the same
// sizes, since no text word is ever asked for with more than its characters.
//
// Words grow at their front too. The text word that `word` makes for two inputs, the
// second the longer and itself the word that the join before it made (a word joined
// before only once, as a word kept in many places is, is copied with no room, so that it
// takes no more memory than before), has the same spare capacity before its characters
// (as far as the newest cell region has room for it without a collection): it is filled
// from its end, its length is its capacity (so no word grows into it at its end), a
// prefix view covers all of its bytes, and the word made is a suffix view of that prefix
// view. Which bytes before the characters are still free is kept for one text word, the
// one filled at its front last, in gHeap.front (core/heap/heap_state.h): joining a first
// input before a word whose run starts where that text word's free bytes end writes the
// first's characters just before the run, moves the end of the free bytes back, and
// makes a new suffix view that covers them too. The
// bytes an earlier word covers never change, so the word joined before stays as it was,
// and a second word joined before it is copied; a word of n characters built one at a
// time at its front costs time in proportion to n, but for two copies after each
// collection of the region its text word lies in.

#include "core/heap/value.h"

namespace tav {

// `word` on its n inputs, read in place with the first input deepest and dropped on
// success: words are joined into one word, images into one image of all their phases.
// Errors: 258 an input that is no word, 36 images mixed with other words, 18 more than
// 65535 characters, 514 more than 250 phases (datum the image that passed the limit).
// One non-empty input is the result itself; none gives the empty word or image. Allocates.
Value JoinWords(int n);

}  // namespace tav
