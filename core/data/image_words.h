#pragma once
// Image words as the data primitives handle them: a word node of subtype 5 + n whose
// 4·n bytes are references to the n phases in order. Images only refer to phases, so
// taking some phases of an image or joining images copies references, never pictures.
// No maker here produces more than 250 phases; callers check the limit first.

#include <cstddef>

#include "core/heap/roots.h"
#include "core/heap/value.h"

namespace tav {

constexpr int kMaxPhases = 250;

// The permanent empty image, which this unit keeps: null until the turtle graphics' start
// makes it (InitEmptyImage, which registers it as a root). Allocates.
void InitEmptyImage();
Value EmptyImageNode();
// `EmptyImageNode()`, or a new empty image while there is none yet. May allocate.
Value EmptyImage();

// The phase at the 0-based index of an image.
Value ImagePhase(Value image, int index);
// Appends the phases [start, start + count) of the image to the list.
void CollectPhases(Value image, int start, int count, RootedList& phases);
// A new image of the phases; `EmptyImage` for none. Allocates.
Value MakeImage(const RootedList& phases);
// A new image of `count` phases from the 0-based start. Allocates.
Value SubImage(Value image, int start, int count);

}  // namespace tav
