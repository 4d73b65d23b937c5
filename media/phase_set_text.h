#pragma once
// The text form of a set of phases, as the image choosers show it and as it goes into
// Logo text: runs of consecutive phases, each as its first phase and its length. One run
// is "[3 1]"; several are each bracketed side by side inside one more pair,
// "[[1 3][7 1]]"; the empty set (every phase) is "[]".

#include <string>

#include "core/services/image_chooser_services.h"

namespace tav {

inline constexpr int kLastPhase = 250;

std::string PhaseSetToList(const PhaseSet& phases);

// The text cut to `limit` characters, with "..." behind when it was longer.
std::string CutPhaseList(const std::string& text, size_t limit);

}  // namespace tav
