#pragma once
// Exact comparison of two values for the reader and printer tests: words by their exact
// characters (no case folding, no numeric equality), lists by their nesting and, when
// asked, by the layout bytes of their cells. Iterative, so deep nesting costs no native
// depth; it allocates nothing, so the values stay valid while it runs.

#include <string>
#include <utility>
#include <vector>

#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/value.h"

namespace tav::testing {

inline bool SameValue(Value a, Value b, bool layouts, std::string* why = nullptr) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  std::vector<std::pair<Value, Value>> pending{{a, b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    const bool xWord = IsWord(x), yWord = IsWord(y);
    if (xWord || yWord) {
      if (!xWord || !yWord) return fail("a word against a list");
      if (WordText(x) != WordText(y))
        return fail("word \"" + WordText(x).bytes() + "\" against \"" + WordText(y).bytes() + "\"");
      continue;
    }
    const bool xEmpty = IsEmptyList(x), yEmpty = IsEmptyList(y);
    if (xEmpty || yEmpty) {
      if (xEmpty != yEmpty) return fail("an empty list against a non-empty one");
      continue;
    }
    if (!IsList(x) || !IsList(y)) return fail("a cell that is neither word nor list");
    if (layouts && GetU8(x, list_cell::kLayout) != GetU8(y, list_cell::kLayout))
      return fail("layout " + std::to_string(GetU8(x, list_cell::kLayout)) + " against " +
                  std::to_string(GetU8(y, list_cell::kLayout)));
    Value xn = ListNext(x), yn = ListNext(y);
    if (!xn != !yn) return fail("lists of different lengths");
    if (xn) pending.push_back({xn, yn});
    pending.push_back({ListFirst(x), ListFirst(y)});
  }
  return true;
}

}  // namespace tav::testing
