#pragma once
// The hourglass stack: long operations show the hourglass and put back what was shown
// before. Pushes and pops pair up; past ten the depth still counts, so pops match
// pushes, but nothing more is saved or put back. A pop on an empty stack (after a reset
// that came between a push and its pop) does nothing, so the depth is never below 0.
//
// Inside a running procedure no hourglass is shown: unless forced, a push or pop whose
// nearest procedure or boundary frame on the operator stack is a procedure call does
// nothing.

namespace tav {

inline constexpr int kWaitCursorSlots = 10;

void PushWaitCursor(bool force);
void PopWaitCursor(bool force);
// After errors and resets: the depth is 0 again and every hourglass of ours is gone.
void ResetWaitCursor();
int WaitCursorDepth();

}  // namespace tav
