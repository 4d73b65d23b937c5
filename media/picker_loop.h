#pragma once
// The state of the modal loop that the chooser menu (media/chooser_menu.h) and the screen
// pickers (media/screen_pickers.h) run in: the loop clears it, opens its window and lets
// messages through until the window, going away, sets `ModalLoopDone`.

namespace tav {

// `PickerCancelled` says a picker was left without a choice. The loop that runs owns it;
// a test sets it back whole (`PickerLoop = PickerLoopState{}`).
struct PickerLoopState {
  bool ModalLoopDone = false;
  bool PickerCancelled = false;
};
extern PickerLoopState PickerLoop;

}  // namespace tav
