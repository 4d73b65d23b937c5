#pragma once
// The command line typed in the text window as the reader's source of kind 0: each line
// is edited after the prompt ("~" before it for a line that continues the last one).

#include "platform/byte_string.h"

namespace tav {

extern ByteString Prompt;  // "? " after start-up

// Registers the console as the command-line source.
void InstallConsoleLineSource();

}  // namespace tav
