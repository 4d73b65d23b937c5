#pragma once
// LogoDialog: the base of every dialog of the program. A dialog is a template of
// resources/dialogs (controls in dialog units, found by number) and a class derived from
// this one that fills the controls with numbered texts and its own values. The base gives
// every dialog the same look and the same modal behaviour:
//   - from the object's construction to its destruction every other top-level window of
//     the program is disabled (the modal lock, modal_lock.h), the parent excepted;
//   - the grey background behind buttons and static texts, white edits and lists (the
//     program's palette), and the dialog font in the program's character set;
//   - Enter presses the default button, Escape and the system menu's Close cancel, Tab
//     follows the template's order, "&" in a text marks an access key;
//   - it runs modally through ExecDialog: application-modal, driven by the program's
//     pump until it ends, then destroyed; ExecDialog answers its end code (1 OK, 2
//     cancel, or the code it ended with). A stop request ends it as cancelled.
// Every handler of a dialog runs in the interpreter's context, from the message queue.
//
// How a dialog is written. The template (resources/dialogs/greeting.dlg):
//
//   dialog GREETING 150 60 font Helv 8
//     static 101 8 8 134 10
//     edit 102 8 20 134 12 autohscroll
//     button 1 8 40 40 14 default
//     button 2 100 40 40 14
//   end
//
// The class:
//
//   class GreetingDialog : public LogoDialog {
//    public:
//     GreetingDialog(LogoWindow* parent, ByteString* name)
//         : LogoDialog(parent, "GREETING"), name_(name) {}
//
//    protected:
//     void SetupWindow() override {
//       LogoDialog::SetupWindow();              // the base's set-up comes first
//       BuildDialogSysMenu(SysMenu());          // Move and Close
//       SetCaptionId(91);                       // texts by number
//       SetItemTextId(101, 9);
//       SetItemTextId(1, 1);
//       SetItemTextId(2, 2);
//       SetItemText(102, *name_);               // then the dialog's own values
//       View()->LimitText(102, 20);
//     }
//     bool CanClose() override {                // OK's check: false keeps it open
//       *name_ = ItemText(102);
//       return !name_->empty();
//     }
//     void OnControl(int id, int notification) override {
//       if (id == 103 && notification == platform::kBnClicked) { ...; return; }
//       LogoDialog::OnControl(id, notification);  // 1 is OK, 2 is Cancel
//     }
//
//    private:
//     ByteString* name_;
//   };
//
//   int code = ExecDialog(new GreetingDialog(parent, &name));  // 1 after OK
//
// Controls beyond texts (checks, lists, focus, geometry) are the view's
// (platform/dialog_view.h), reached through View() once the dialog is set up.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frame/logo_window.h"
#include "frame/system_menu.h"
#include "platform/byte_string.h"
#include "platform/dialog_template.h"
#include "platform/dialog_view.h"

namespace tav {

class ModalLockList;

// The end codes the program's dialogs share.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// The Help button of every dialog that has one.
inline constexpr int kIdHelp = 132;
// What ExecDialog answers when the dialog's window cannot be made.
inline constexpr int kDialogFailed = -1;

class LogoDialog : public LogoTopWindow {
 public:
  // `parent` is the window the dialog belongs to (none: the main window); it stays
  // enabled. Locks every other window at once.
  LogoDialog(LogoWindow* parent, std::string_view templateName);
  ~LogoDialog() override;

  // Builds the window from the template and sets it up; false when the program has no
  // such template. ExecDialog calls it.
  bool Create();
  platform::DialogView* View() const { return view_; }
  const std::string& TemplateName() const { return templateName_; }

  bool Ended() const { return ended_; }
  int EndCode() const { return endCode_; }
  // The dialog's run ends with the code.
  void EndDialog(int code);

  // Texts by number: a window text is at most 50 characters of the numbered text. A
  // caption or label set by number (or as a label) is fitted: its control, and the
  // dialog, grow until it shows whole in the real font (platform/dialog_view.h). Values
  // set with SetItemText (names, paths, numbers) stay in the control as it is.
  void SetCaptionId(uint16_t textNumber);
  void SetCaptionText(const ByteString& caption);
  void SetItemTextId(int id, uint16_t textNumber);
  void SetLabel(int id, const ByteString& text);
  void SetItemText(int id, const ByteString& text);
  // The control's text, at most `maximum` characters.
  ByteString ItemText(int id, size_t maximum = 255) const;

  SystemMenu& SysMenu() { return systemMenu_; }
  void ShowSystemMenu();

  void HandleMessage(const platform::Message& message) override;
  void CloseWindow() override { Cancel(); }

  // For the test runner: called whenever a running dialog waits for the user, so that it
  // can fill fields and press keys as a user would.
  using Driver = std::function<void(LogoDialog& dialog)>;
  static void SetDriver(Driver driver);
  static const Driver& CurrentDriver();

 protected:
  // The base's set-up: the dialog font in the program's character set. Every derived
  // set-up calls it first.
  virtual void SetupWindow();
  // A control's notification; the base answers OK (1) and Cancel (2) on a click.
  virtual void OnControl(int id, int notification);
  // A scroll code of the dialog's scroll bar control `id` (platform/scroll_bar_messages.h),
  // with the thumb's position; the base does nothing.
  virtual void OnScroll(int id, int code, int position);
  // OK: when CanClose agrees, the dialog ends with 1.
  virtual void Ok();
  // Cancel, Escape and Close: the dialog ends with 2.
  virtual void Cancel();
  // Whether `typed`, the text of field `id`, reads as Logo text; if not, a beep, the
  // reader's error cleared and the focus back in the field, so the dialog stays open.
  bool FieldReads(int id, const ByteString& typed);
  void OnSysCommand(int command) override;

 private:
  std::string templateName_;
  const platform::DialogTemplate* template_ = nullptr;
  platform::DialogView* view_ = nullptr;
  std::unique_ptr<ModalLockList> disabledWindows_;
  uint16_t dialogFont_ = 0;
  SystemMenu systemMenu_;
  bool ended_ = false;
  int endCode_ = 0;
};

// Runs the dialog modally and destroys it: its end code, or kDialogFailed when its window
// could not be made. The application's ExecDialog is this.
int ExecDialog(LogoDialog* dialog);

// The dialog font of the view copied into the character set and given to every control:
// the font's handle, which the caller deletes (HandleTable), or 0 when none was made.
uint16_t ApplyDialogFont(platform::DialogView* view, uint8_t charset);

}  // namespace tav
