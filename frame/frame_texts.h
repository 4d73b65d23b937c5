#pragma once
// The numbered texts the frame shows. FIXME: every text here comes from the program's
// numbered texts once they are built in; until then these stand-ins keep the windows
// usable.

#include "platform/byte_string.h"

namespace tav {

// Message text n (numbered text 400 + n).
ByteString FrameMessageText(int n);

}  // namespace tav
