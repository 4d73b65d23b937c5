#pragma once
// The counting of `for` loops over numbers and over pairs, on records. The loop variable
// starts at `start`; before the first round ForContinues… says whether the body runs at
// all, after each round ForStep… moves the variable on and says whether to go on.
//
// A zero step runs the body once. A positive step stops once the value passes above the
// end, a negative one once it passes below. Pairs count like an odometer over the grid:
// x moves first; when it passes its end, x goes back to start.x and y moves one step. A
// component whose step is 0 stays where it is and is never tested.
//
// Errors follow number_record.h: only the addition can fail (a floating-point fault),
// and then the loop ends with the error.

#include "core/data/number_arith.h"
#include "core/data/number_record.h"

namespace tav {

// The step of a loop that gives none: sign(end − start) as a whole number −1, 0 or 1.
[[nodiscard]] int DefaultForStep(const NumberRecord& start, const NumberRecord& end,
                                 NumberRecord& step);
[[nodiscard]] int DefaultForStep(const NumberPair& start, const NumberPair& end, NumberPair& step);

bool ForContinues(const NumberRecord& value, const NumberRecord& end, const NumberRecord& step);
bool ForContinues(const NumberPair& value, const NumberPair& end, const NumberPair& step);

// On true the value has moved on; on false (or an error) it is unchanged.
[[nodiscard]] int ForStep(NumberRecord& value, const NumberRecord& end, const NumberRecord& step,
                          bool& goOn);
[[nodiscard]] int ForStep(NumberPair& value, const NumberRecord& startX, const NumberPair& end,
                          const NumberPair& step, bool& goOn);

}  // namespace tav
