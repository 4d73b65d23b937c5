#pragma once
// The text of the most recent command lines, at most 1000 characters, every line ending
// in CR LF. When a new line does not fit, whole lines are dropped from the front until
// it does, so the text always starts at a line start; a line longer than 998 characters
// is kept cut.

#include "platform/byte_string.h"

namespace tav {

inline constexpr size_t kRecentLinesSize = 1000;

void InitRecentLines();
void AddRecentLine(const ByteString& line);
const ByteString& RecentLines();
// The history dialog's OK puts the edited text back (cut to 1000 characters).
void SetRecentLines(const ByteString& text);

}  // namespace tav
