/*
 * Writes a set of phase numbers as bracketed runs, found in one ascending pass, and shortens long
 * texts.
 */
#include "media/phase_set_text.h"

#include <utility>
#include <vector>

namespace tav {

std::string PhaseSetToList(const PhaseSet& phases) {
  std::vector<std::pair<int, int>> runs;
  for (int k = 1; k <= kLastPhase; ++k) {
    if (!phases.test(k)) continue;
    // First plus length is the phase that would continue the run: (3, 2) covers 3 and 4, so 5
    // extends it and 7 starts another.
    if (!runs.empty() && runs.back().first + runs.back().second == k) {
      ++runs.back().second;
    } else {
      runs.emplace_back(k, 1);
    }
  }
  auto run = [](const std::pair<int, int>& r) {
    return "[" + std::to_string(r.first) + " " + std::to_string(r.second) + "]";
  };
  if (runs.empty()) return "[]";
  if (runs.size() == 1) return run(runs.front());
  std::string text = "[";
  for (const auto& r : runs) text += run(r);
  return text + "]";
}

// The dots come on top of `limit`, so a cut text has limit + 3 characters.
std::string CutPhaseList(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  return text.substr(0, limit) + "...";
}

}  // namespace tav
