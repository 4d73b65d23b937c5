/*
 * Hands each primitive code to its function in the image units, with the inputs taken from the
 * operand stack and the output left in the caller's result.
 */
#include "graphics/image_primitives.h"

#include "core/codes/primitive_codes.h"
#include "core/data/image_words.h"
#include "core/names/primitive_name_records.h"
#include "core/heap/stacks.h"
#include "core/data/values.h"
#include "core/heap/roots.h"
#include "graphics/image_files.h"

namespace tav {

bool RunImagePrimitive(uint16_t code, int inputCount, Value* result) {
  switch (code) {
    case kCodeImageP: *result = BooleanWord(IsImage(PopOperand())); return true;
    case kCodeEmptyImage: *result = EmptyImage(); return true;
    case kCodeLoadImage: {
      // The last input lies on top of the stack, so the options come off before the file.
      Root options(PopOperand());
      Root file(PopOperand());
      *result = LoadImageCommand(file, options);
      return true;
    }
    case kCodeSaveImage:
      // The number of images varies, so SaveImageCommand gets the count and takes the inputs off
      // the stack itself.
      SaveImageCommand(inputCount, false);
      *result = Value();
      return true;
    default: return false;
  }
}

}  // namespace tav
