#pragma once
// The `image` primitive: it joins images, and builds and changes pictures with a small
// postfix language. Its inputs are read from the first to the last; images (their first
// phase), lists and numbers go onto an argument stack of at most 40 entries, and each
// option word (known by its first three letters, or by its whole localised name while
// the Lithuanian names are on) takes its arguments from the stack and pushes its result.
// The images left on the stack become the phases of the result; a lone number or list
// left there is a colour, the result of GET.
//
// The pictures themselves are changed by the shared units of graphics/pictures/; here
// are the stack, the option words and the settings that persist between calls (the two
// colours, pen and frame widths, the font, putting transparently, filling diagonally).
//
// Invariants:
// - The pictures of image values are never drawn on: an operation that changes a
//   picture makes new bitmaps, owned by the call until they pass into the result. At the
//   end of a call, however it ends, no bitmap it made is left but those in the result's
//   phases; bitmaps of image values that go into the result are copied.
// - Every value the stack refers to (lists, the images whose bitmaps it shows) is a root
//   for the whole call; making a bitmap may collect the heap.
// - After DESTROY, no entry shows a bitmap that was deleted.
//
// Errors (the error state): 2053 an option without its arguments, an argument of the
// wrong kind, a full stack, or a value left above the images; 2 a word that is no
// option, or a point list of an odd number or more than four items (datum the word or
// list); 5634 a colour list that is not [r g b]; 261 a picture that cannot be made;
// range errors of numbers inside lists.

#include "core/heap/value.h"

namespace tav {

// The primitive on its `inputs` inputs, which it takes off the operand stack. Allocates.
Value RunImageCommand(int inputs);

// The settings back to their start values (start-up and the reset of the system).
void ResetImageOptions();

// For `getshape`: a new one-phase image of copies of the first phase of the turtle's
// shape, its sides cut to 255 and its hot spot kept; the empty image for a shape without
// phases; error 261 when the copies cannot be made. Allocates.
Value CopyTurtleShapePhase(Value turtle);

// Installs the primitive into the data primitives' dispatcher
// (core/services/image_services.h).
void InstallImageCommand();

}  // namespace tav
