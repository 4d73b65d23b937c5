#pragma once
// Where a chooser's shape comes from, as a shape text: empty for the shape the turtle has,
// ":" and the name of a variable that holds an image, or the name of an image file. Here
// such a text becomes the image it names, perhaps only some of its phases. (A chosen
// file's short form is MakeRelativeName's, chooser_texts.h.)

#include "core/heap/value.h"
#include "core/services/image_chooser_services.h"
#include "platform/byte_string.h"

namespace tav {

// The image the text names with only the phases of the set (empty: all of them); for an
// empty text the given image, or the empty image when it is null. Whatever cannot be read
// (no such file or variable, no image, a phase that is not there) gives the empty image,
// with the error state cleared. Allocates.
Value ShapeImageFor(const ByteString& text, const PhaseSet& phases, Value image);

}  // namespace tav
