#include "core/primitives/text_io_state.h"

namespace tav {

TextIoState TextIo;

}  // namespace tav
