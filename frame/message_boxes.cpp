/*
 * Builds the question and notice boxes and runs them modally, then turns file names into questions
 * for the two confirm functions. Each box is a dialog on a named template that fills in its
 * caption, message and button texts during setup. RunAndReactivate runs the box, hands the focus
 * back to the owner's window and returns the box's code, which the confirm functions compare with
 * Yes.
 */
#include "frame/message_boxes.h"

#include <QWidget>
#include <filesystem>
#include <fstream>

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/logo_dialog.h"
#include "frame/main_window_handle.h"
#include "platform/host_path.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr size_t kQuestionLength = 301;

// A box of a message (control 101) under a caption, with the Move/Close system menu.
class MessageDialog : public LogoDialog {
 public:
  MessageDialog(LogoWindow* parent, const char* templateName, const ByteString& message, const ByteString& caption)
      : LogoDialog(parent, templateName), message_(message), caption_(caption) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetCaptionText(caption_);
    SetItemText(kIdMessageText, message_);
  }

 private:
  ByteString message_, caption_;
};

// The yes/no boxes: a Yes or No click is stored and closes the box, which then answers
// the stored click; Escape and Close answer 2.
class YesNoDialog : public MessageDialog {
 public:
  using MessageDialog::MessageDialog;

 protected:
  void SetupWindow() override {
    MessageDialog::SetupWindow();
    // Each button's text number equals its control id, so Yes takes text 6 and No text 7.
    for (int id : {kAnswerYesButton, kAnswerNoButton, kIdCancel}) SetItemTextId(id, static_cast<uint16_t>(id));
  }
  void OnControl(int id, int notification) override {
    if ((id == kAnswerYesButton || id == kAnswerNoButton) && notification == platform::kBnClicked) {
      // The click must be stored before the close is sent, because Cancel ends the box with
      // answer_ when it is set.
      answer_ = id;
      OnSysCommand(platform::kScClose);
      return;
    }
    LogoDialog::OnControl(id, notification);
  }
  // Zero means that neither button was clicked; the ids 6 and 7 can never be mistaken for it.
  void Cancel() override { EndDialog(answer_ != 0 ? answer_ : kIdCancel); }

 private:
  int answer_ = 0;
};

class NoticeDialog : public MessageDialog {
 public:
  NoticeDialog(LogoWindow* parent, const ByteString& message, const ByteString& caption)
      : MessageDialog(parent, "NOTICE", message, caption) {}

 protected:
  void SetupWindow() override {
    MessageDialog::SetupWindow();
    SetItemTextId(kIdOk, kTextOk);
  }
};

// A box without a parent belongs to the main window.
LogoWindow* OwnerOf(LogoWindow* parent) { return parent != nullptr ? parent : MainWindowBase(); }

// After a box, the window that opened it is the active one again.
int RunAndReactivate(LogoWindow* owner, LogoDialog* dialog) {
  const int code = ExecDialog(dialog);
  // Without a main window, or with an owner that has no widget, there is nothing to activate and
  // the answer is still returned.
  if (owner != nullptr && owner->Widget() != nullptr) owner->Widget()->window()->activateWindow();
  return code;
}

bool Exists(const ByteString& name) {
  if (name.empty()) return false;
  std::ifstream in(HostPath(name), std::ios::binary);
  // On some platforms a directory opens as a stream, so a successful open alone does not prove
  // that the name is a file.
  return static_cast<bool>(in) && !std::filesystem::is_directory(HostPath(name));
}

}  // namespace

int AskYesNo(LogoWindow* parent, const ByteString& message, const ByteString& caption) {
  LogoWindow* owner = OwnerOf(parent);
  return RunAndReactivate(owner, new YesNoDialog(owner, "YESNO", message, caption));
}

int AskYesNoCancel(LogoWindow* parent, const ByteString& message, const ByteString& caption) {
  LogoWindow* owner = OwnerOf(parent);
  return RunAndReactivate(owner, new YesNoDialog(owner, "YESNOCANCEL", message, caption));
}

int ShowNotice(LogoWindow* parent, const ByteString& message, const ByteString& caption) {
  LogoWindow* owner = OwnerOf(parent);
  return RunAndReactivate(owner, new NoticeDialog(owner, message, caption));
}

// A single pass over the format, in which the name is appended whole and not scanned: "%s: 100%%"
// with the name "A%s" gives "A%s: 100%". Only the first "%s" is replaced; a later one, or a lone
// "%" at the end, is copied as it stands.
ByteString FormatWithName(const ByteString& format, const ByteString& name) {
  ByteString out;
  bool substituted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
      if (format[i + 1] == 's' && !substituted) {
        out += name;
        substituted = true;
        ++i;
        continue;
      }
    }
    out.push_back(format[i]);
  }
  // The cut comes after the substitution, so a long name can push the end of the question out of
  // the box.
  return out.substr(0, kQuestionLength);
}

bool ConfirmOverwrite(LogoWindow* parent, const ByteString& fileName) {
  if (!Exists(fileName)) return true;
  const ByteString question =
      FormatWithName(ProgramTexts().Text(kTextReplaceFileQuestion), ShownName(HostPath(fileName)));
  // No and a dismissed box both count as refusal.
  return AskYesNo(parent, question, ProgramTexts().Text(kTextFileExistsTitle)) == kAnswerYesButton;
}

bool ConfirmAddToProject(LogoWindow* parent, const ByteString& markedName) {
  // Drops the mark character. An empty name has none to drop, fails the test in Exists and so ends
  // in the error.
  const ByteString name = markedName.empty() ? markedName : markedName.substr(1);
  if (!Exists(name)) {
    SetErrorCode(kErrorCannotOpenFile);
    return false;
  }
  const ByteString question =
      FormatWithName(ProgramTexts().Text(kTextAttachDrawingQuestion), ShownName(HostPath(name)));
  return AskYesNo(parent, question, ProgramTexts().Text(kTextFileExistsTitle)) == kAnswerYesButton;
}

}  // namespace tav
