#pragma once
// The buried variable "intern.shape", which keeps the last image a chooser built or the
// user edited, so that the text a chooser produces can name it as ":intern.shape". The
// variables a chooser passes an image through ("intern.setsh", "intern.edit") hold no
// value afterwards; the memory window hears of their values going as of any other.

#include "platform/byte_string.h"

namespace tav {

// When the variable `name` holds an image, its value goes and it is buried no longer;
// with `store` the image becomes the value of "intern.shape" (buried unless it was), and
// `name` becomes ":intern.shape". Nothing happens for a name without an image. Allocates.
void MoveImageToInternShape(ByteString* name, bool store);

}  // namespace tav
