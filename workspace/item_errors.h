#pragma once
// The errors of the item editors and of the image editor's link, one way for all.

#include <cstdint>

namespace tav {

// The error of an item editor's read-back or link: while the `edit` primitive runs it is
// left in the error state for the running program (unless one is pending already);
// otherwise it is reported over the memory window with the message kind.
void ReportOrDeferError(uint8_t messageKind);

}  // namespace tav
