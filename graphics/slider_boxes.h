#pragma once
// Sliders under the mouse: which part of which slider box lies at an area point, the
// knob dragged to a point, and the steps of a press held on the track. The value always
// stays within the slider's range (from..to): a drag to the far end gives `to`.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

enum SliderPart : int { kPartNone = 0, kPartKnob = 1, kPartBefore = 2, kPartAfter = 3, kPartTitle = 4 };

// The topmost slider whose part lies at the area point, with the part; 0 when another
// shown turtle covers the point or no slider part is there. With *part 0 on entry the
// press-repeat count starts afresh, and the part becomes the pressed part. A knob hit
// keeps the grab offset (the point less the knob's top left).
Value BoxHitTest(int x, int y, int* part);
// Moves the held knob to the point: 0 when the drag must end (no range, no marked
// variable with a value, no room to move), 1 when it goes on, 2 when the variable
// changed.
int SliderDrag(Value turtle, int x, int y);
// One step of a press held on the track, while the point still lies on the pressed
// part: by 1 for the first ten, then by a twentieth of the range (plus 1). True when the
// variable changed.
bool SliderStep(Value turtle, int x, int y);

}  // namespace tav
