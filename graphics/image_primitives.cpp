#include "graphics/image_primitives.h"

#include "core/data/image_words.h"
#include "core/names/primitive_name_records.h"
#include "core/heap/stacks.h"
#include "core/data/values.h"

namespace tav {
namespace {

enum Code : uint16_t { kImageP = 210, kEmptyImage = 245 };

}  // namespace

bool RunImagePrimitive(uint16_t code, int inputCount, Value* result) {
  switch (code) {
    case kImageP: *result = BooleanWord(IsImage(PopOperand())); return true;
    case kEmptyImage: *result = EmptyImage(); return true;
    default: return false;
  }
}

}  // namespace tav
