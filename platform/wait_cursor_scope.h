#pragma once
// The hourglass for the time of a scope: shown as the scope begins, taken away as it ends,
// also when it ends early. What shows it is the program's, a type with static Show() and
// Hide(): the Logo environment goes through its environment service (the frame's hourglass
// stack, which a running procedure keeps hidden), the shape editor through Qt's override
// cursor (OverrideHourglass).

namespace tav::platform {

template <typename Hourglass>
class WaitCursorScope {
 public:
  WaitCursorScope() { Hourglass::Show(); }
  ~WaitCursorScope() { Hourglass::Hide(); }
  WaitCursorScope(const WaitCursorScope&) = delete;
  WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

// The application's override cursor: the hourglass over every window of the program.
struct OverrideHourglass {
  static void Show();
  static void Hide();
};
using OverrideWaitCursor = WaitCursorScope<OverrideHourglass>;

}  // namespace tav::platform
