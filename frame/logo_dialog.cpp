/*
 * Carries a template dialog through its life. The constructor locks the other windows, Create
 * builds the view and runs the virtual set-up, ExecDialog pumps messages until the dialog has
 * ended, and the destructor unlocks the windows again. Clicks arrive as command messages, which
 * HandleMessage passes to OnControl and from there to Ok or Cancel. EndDialog only records the
 * code, so a handler can still use the dialog after it; hiding and deleting are left to
 * ExecDialog.
 */
#include "frame/logo_dialog.h"

#include <QApplication>
#include <QWidget>

#include "core/heap/error_state.h"
#include "core/services/message_poll.h"
#include "core/syntax/reader.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/program_fonts.h"
#include "frame/dialog_resources.h"
#include "frame/frame_options.h"
#include "frame/main_window_handle.h"
#include "frame/modal_lock.h"
#include "platform/font_table.h"
#include "platform/handle_table.h"
#include "platform/pump.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

LogoDialog::Driver& TheDriver() {
  static LogoDialog::Driver driver;
  return driver;
}

QWidget* OwnerWidget(LogoWindow* parent) {
  LogoWindow* owner = parent != nullptr ? parent : MainWindowBase();
  if (owner == nullptr || owner->Widget() == nullptr) return nullptr;
  return owner->Widget()->window();
}

}  // namespace

LogoDialog::LogoDialog(LogoWindow* parent, std::string_view templateName)
    : LogoTopWindow(parent), templateName_(templateName), template_(FindDialogTemplate(templateName)) {
  disabledWindows_ = DisableOtherWindows(parent);
}

LogoDialog::~LogoDialog() {
  // The other windows are enabled here, before the base destructor deletes the view.
  EnableOtherWindows(std::move(disabledWindows_));
  if (dialogFont_ != 0) HandleTable::Instance().Delete(dialogFont_);
}

bool LogoDialog::Create() {
  if (view_ != nullptr) return true;
  if (template_ == nullptr) return false;
  view_ = new platform::DialogView(*template_, OwnerWidget(Parent()), this, &ProgramBitmap);
  // From here on the base class owns the view and deletes it with the dialog.
  SetWidget(view_);
  view_->PlaceCentred();
  // Set-up runs here and not in the constructor, where a virtual call would not reach the derived
  // class.
  SetupWindow();
  // The dialog's font is chosen now: the template's own labels fit it too.
  view_->FitTemplateTexts();
  if (view_->focusWidget() == nullptr) view_->FocusFirstTabStop();
  return true;
}

void LogoDialog::SetupWindow() { dialogFont_ = ApplyDialogFont(view_, ProgramFonts.ProgramCharset); }

void LogoDialog::EndDialog(int code) {
  ended_ = true;
  endCode_ = code;
}

void LogoDialog::SetCaptionText(const ByteString& caption) {
  if (view_ != nullptr) view_->SetCaption(caption);
}

// FitCaption is given no text, so the caption has to be in place before it is called.
void LogoDialog::SetCaptionId(uint16_t textNumber) {
  SetCaptionText(WindowTextFromId(textNumber));
  if (view_ != nullptr) view_->FitCaption();
}

void LogoDialog::SetItemTextId(int id, uint16_t textNumber) { SetLabel(id, WindowTextFromId(textNumber)); }

void LogoDialog::SetLabel(int id, const ByteString& text) {
  SetItemText(id, text);
  if (view_ != nullptr) view_->FitControlToText(id);
}

void LogoDialog::SetItemText(int id, const ByteString& text) {
  if (view_ != nullptr) view_->SetControlText(id, text);
}

ByteString LogoDialog::ItemText(int id, size_t maximum) const {
  if (view_ == nullptr) return ByteString();
  return view_->ControlText(id).substr(0, maximum);
}

void LogoDialog::ShowSystemMenu() {
  if (view_ == nullptr) return;
  PopupSystemMenu(systemMenu_, view_, view_->mapToGlobal(view_->Client()->pos()), this);
}

void LogoDialog::HandleMessage(const platform::Message& message) {
  if (message.code == platform::kWmCommand) {
    OnControl(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
    return;
  }
  if (message.code == platform::kWmHScroll || message.code == platform::kWmVScroll) {
    // For a scroll message wParam holds the scroll code, and lParam the control's number in its
    // high half and the thumb's position in its low half.
    OnScroll(platform::HighHalf(message.lParam), static_cast<int>(message.wParam), platform::LowHalf(message.lParam));
    return;
  }
  LogoTopWindow::HandleMessage(message);
}

void LogoDialog::OnScroll(int, int, int) {}

void LogoDialog::OnControl(int id, int notification) {
  if (notification != platform::kBnClicked) return;
  if (id == kIdOk) Ok();
  else if (id == kIdCancel) Cancel();
}

void LogoDialog::Ok() {
  if (CanClose()) EndDialog(kIdOk);
}

// CanClose is not asked: cancelling ends the dialog whatever its fields hold.
void LogoDialog::Cancel() { EndDialog(kIdCancel); }

// The parser's verdict is read from the shared error state. An error left from earlier must be
// cleared first, or it would be blamed on this text.
bool LogoDialog::FieldReads(int id, const ByteString& typed) {
  ClearErrorCode();
  ParseText(typed);
  if (ErrorState.ErrorCode == 0) return true;
  Beep();
  ClearError();
  View()->FocusControl(id);
  return false;
}

void LogoDialog::OnSysCommand(int command) {
  // The low four bits are masked off before comparing: 0xF063 is taken as 0xF060. Maximize,
  // minimize and restore fall to the default and do nothing, as the base is not called.
  switch (command & 0xFFF0) {
    case platform::kScClose: Cancel(); break;
    case platform::kScKeyMenu: ShowSystemMenu(); break;
    case platform::kScMove:
      if (view_ != nullptr) view_->BeginKeyboardMove();
      break;
    default: break;
  }
}

void LogoDialog::SetDriver(Driver driver) { TheDriver() = std::move(driver); }

const LogoDialog::Driver& LogoDialog::CurrentDriver() { return TheDriver(); }

int ExecDialog(LogoDialog* dialog) {
  // Takes ownership at once, so a failed Create also deletes the dialog and thereby releases the
  // window lock.
  std::unique_ptr<LogoDialog> owned(dialog);
  if (dialog == nullptr || !dialog->Create()) return kDialogFailed;
  platform::DialogView* view = dialog->View();
  QWidget* focus = view->focusWidget();
  view->setWindowModality(Qt::ApplicationModal);
  view->show();
  view->activateWindow();
  // Showing and activating may move the focus, so the control chosen in set-up is given it again.
  if (focus != nullptr) focus->setFocus(Qt::TabFocusReason);
  // STOP ends every wait.
  platform::PumpModal(*dialog, kIdCancel, [] { return StopRequested(); });
  const int code = dialog->EndCode();
  // Asked before the view is hidden, since hiding can change the active window. If another visible
  // window of the program is active, the keyboard is left there.
  const QWidget* active = QApplication::activeWindow();
  const bool hadKeyboard = active == nullptr || active == view || !active->isVisible();
  view->hide();
  // The window manager hands the keyboard back to the dialog's owner only while the owner
  // is still shown: a chooser that another chooser opened ends together with it, and the
  // keyboard would go to neither. The owner asks for it once the dialog is gone.
  QWidget* owner = view->parentWidget() != nullptr ? view->parentWidget()->window() : nullptr;
  if (hadKeyboard && owner != nullptr && owner->isVisible()) owner->activateWindow();
  return code;
}

uint16_t ApplyDialogFont(platform::DialogView* view, uint8_t charset) {
  if (view == nullptr) return 0;
  const QFont shown = view->font();
  LogFont description;
  // A negative height asks for character height rather than cell height, by the Windows
  // convention: 13 pixels become -13. The view's font must be sized in pixels, because QFont
  // answers -1 for one sized in points.
  description.height = static_cast<int16_t>(-shown.pixelSize());
  description.weight = 400;
  description.pitchAndFamily = kVariablePitch | kFamilySwiss;
  description.faceName = ByteString(view->Template().faceName);
  const uint16_t base = CreateFontIndirect(description);
  if (base == 0) return 0;
  uint16_t copy = base;
  const bool made = MakeCharsetFont(copy, base, charset);
  if (made) HandleTable::Instance().Delete(base);
  const FontObject* font = FontOfHandle(copy);
  if (font == nullptr) return 0;
  QFont face = SubstituteFace(font->logFont());
  face.setPixelSize(shown.pixelSize());
  face.setHintingPreference(shown.hintingPreference());
  view->setFont(face);
  return copy;
}

}  // namespace tav
