/*
 * Connects Logo's button commands to the buttons window. Inputs come off the operand stack,
 * ReadButtonList turns lists into records for the window to apply, and ButtonToList turns the
 * window's records back into lists. The remaining functions fill a service table that
 * InstallButtonsWindow registers. Each call looks the window up afresh, so all of them can run
 * before it exists.
 */
#include "frame/button_primitives.h"

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/desk_window_services.h"
#include "frame/button_record.h"
#include "frame/buttons_window.h"
#include "frame/main_window_neighbours.h"

namespace tav {
namespace {

// Reading a list starts from this record, so whatever the list leaves out falls back to these
// values, not to what the button had before.
ButtonEditRecord DefaultRecord(const LogoChooserWindow& window) {
  ButtonEditRecord record;
  record.placed = true;
  record.width = static_cast<int16_t>(window.DefaultButtonWidth());
  record.height = static_cast<int16_t>(window.DefaultButtonHeight());
  return record;
}

// Reads one button's list and applies it; false with the error set.
bool SetOne(LogoChooserWindow& window, int n, Value item, Value whole) {
  ButtonEditRecord record = DefaultRecord(window);
  const bool ok = ReadButtonList(item, whole, &record);
  // The picture has to stay rooted until ApplyButton is done with it. When reading fails nothing
  // is applied, and the button stays as it was.
  Root picture(record.picture);
  if (!ok) return false;
  window.ApplyButton(n, record);
  return true;
}

void SetAll(LogoChooserWindow& window, Value list) {
  Root whole(list);
  int n = 0;
  for (Value cell = IsEmptyList(whole) ? Value() : whole.get(); cell; cell = ListNext(cell)) {
    Value item = ListFirst(cell);
    // The count is tested before the next button is set, so a list with one item too many still
    // sets all kButtonCount buttons before the error. Either error returns before the loop that
    // resets the rest.
    if (n == kButtonCount || (!IsList(item) && !IsEmptyList(item))) {
      SetError(kErrorBadListItem, whole);
      return;
    }
    // SetOne can allocate, so the cell is rooted across the call and read back from the root
    // before the walk goes on.
    Root keep(cell);
    if (!SetOne(window, ++n, item, whole)) return;
    cell = keep;
  }
  for (int rest = n + 1; rest <= kButtonCount; ++rest) window.ApplyButton(rest, DefaultRecord(window));
}

void SetButtonsService(int inputs) { SetButtonsPrimitive(inputs); }
Value ButtonsService(int inputs) { return ButtonsListPrimitive(inputs); }

void ShowService(bool show) {
  using Showing = LogoChooserWindow::Showing;
  if (LogoChooserWindow* window = ChooserWindow()) window->ShowButtons(show ? Showing::kShow : Showing::kHide);
}

// Used only while there is no window; once there is one, both place functions go to the window and
// leave this alone.
WindowPlace KeptPlace;

void SetPlaceService(const WindowPlace* place) {
  LogoChooserWindow* window = ChooserWindow();
  if (window == nullptr) {
    KeptPlace = place != nullptr ? *place : WindowPlace{};
    return;
  }
  if (place == nullptr) {
    window->ResetPlace();
  } else {
    window->SetPlace(*place);
  }
}

WindowPlace PlaceService() {
  LogoChooserWindow* window = ChooserWindow();
  return window != nullptr ? window->Place() : KeptPlace;
}

// What a project file keeps of the window.
bool AllDefaultService() {
  LogoChooserWindow* window = ChooserWindow();
  return window == nullptr || window->AllDefault();
}
bool ShownService() {
  LogoChooserWindow* window = ChooserWindow();
  return window != nullptr && window->Shown();
}
bool PlacementSetService() {
  LogoChooserWindow* window = ChooserWindow();
  return window != nullptr && (window->SizeSetByProgram() || window->TitleGiven() || window->MovedByUser());
}

// Filled by position, so the order must follow the members of ButtonsWindowService.
const ButtonsWindowService kService = {SetButtonsService, ButtonsService,    ShowService,        SetPlaceService,
                                       PlaceService,      AllDefaultService, ShownService,       PlacementSetService};

}  // namespace

void SetButtonsPrimitive(int inputs) {
  if (CheckInputCountDropping(inputs, 0, 2)) return;
  // The last input is on top of the stack: for `setbuttons 3 [Go]` the list comes off first, then
  // 3. Both are taken before the window is looked for, so the stack is cleared even without one.
  Root list(inputs >= 1 ? PopOperand() : Value());
  Root number(inputs == 2 ? PopOperand() : Value());
  LogoChooserWindow* window = ChooserWindow();
  if (window == nullptr) return;
  if (inputs == 0) {
    for (int n = 1; n <= kButtonCount; ++n) window->ApplyButton(n, DefaultRecord(*window));
  } else if (!CheckList(list)) {
    if (inputs == 1) {
      SetAll(*window, list);
    } else {
      const int n = GetIntegerInput(number, 1, kButtonCount);
      if (ErrorState.ErrorCode == 0) SetOne(*window, n, list, list);
    }
  }
  // Runs after an error as well, since buttons before the failing item may already have changed.
  window->FitWidth();
}

Value ButtonsListPrimitive(int inputs) {
  if (CheckInputCountDropping(inputs, 0, 1)) return Value();
  Root number(inputs == 1 ? PopOperand() : Value());
  LogoChooserWindow* window = ChooserWindow();
  // Without a window the range is 1 to 0, so the loop is skipped and MakeList(0) makes the answer.
  int first = 1, last = window != nullptr ? window->LastUsedButton() : 0;
  if (inputs == 1) {
    first = last = GetIntegerInput(number, 1, kButtonCount);
    if (ErrorState.ErrorCode != 0) return Value();
    if (window == nullptr) return EmptyList;
  }
  for (int n = first; n <= last; ++n) {
    ButtonEditRecord record = window->ReadButton(n);
    Root picture(record.picture);
    // The lists gather on the operand stack. With a number the single one is popped as it is;
    // otherwise MakeList joins them, five for a last used button of 5.
    PushOperand(ButtonToList(record));
  }
  if (inputs == 1) return PopOperand();
  return MakeList(last - first + 1);
}

void InstallButtonsWindow() {
  InstallButtonsWindowService(&kService);
  Neighbours().toggleButtonsWindow = [] {
    if (LogoChooserWindow* window = ChooserWindow()) window->ShowButtons(LogoChooserWindow::Showing::kToggle);
  };
}

}  // namespace tav
