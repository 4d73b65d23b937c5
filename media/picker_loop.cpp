#include "media/picker_loop.h"

namespace tav {

PickerLoopState PickerLoop;

}  // namespace tav
