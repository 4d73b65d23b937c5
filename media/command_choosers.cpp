/*
 * Runs two dialogs that write their answer through the caller's ByteString pointer. The command
 * dialog fills its list from a cache of primitive names; CanClose stores the bare name, while
 * ChooseCommandInputs runs a second chooser and joins the name with the inputs. The debug dialog
 * hands back its line. Both write the text before they close, so the caller should go by the
 * returned code.
 */
#include "media/command_choosers.h"

#include <vector>

#include "core/heap/cell_layout.h"
#include "core/names/chooser_commands.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/services/chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "media/chooser_frame.h"
#include "platform/dialog_view.h"

namespace tav {
namespace {

// The names of the listed primitives, made again after the list is set.
struct CommandNames {
  // The ChooserCommandsSerial value the names were made from; once the current value differs, they
  // are stale.
  uint32_t serial = 0;
  // Needed beside the serial, since a current serial of 0 would otherwise pass the still empty
  // list off as up to date.
  bool built = false;
  std::vector<ByteString> names;
};
CommandNames& TheCommandNames() {
  static CommandNames names;
  return names;
}

// Makes the names only on first use or after the serial has changed. The reference leads into the
// cache itself, so a later rebuild changes what it shows.
const std::vector<ByteString>& ListedNames() {
  CommandNames& cache = TheCommandNames();
  if (!cache.built || cache.serial != ChooserCommandsSerial()) {
    cache.names.clear();
    for (uint16_t code : ChooserCommandCodes()) {
      // Names are cut to 39 characters and codes without a name are left out, so a row need not
      // match a position among the codes. That is why the code is later looked up from the row's
      // text.
      ByteString name = PrimitiveNameText(code, 1).substr(0, 39);
      if (!name.empty()) cache.names.push_back(name);
    }
    cache.serial = ChooserCommandsSerial();
    cache.built = true;
  }
  return cache.names;
}

class CommandChooser : public LogoDialog {
 public:
  CommandChooser(LogoWindow* parent, ByteString* text) : LogoDialog(parent, "CHCOMMAND"), text_(text) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    SetupChooserButtons(*this);
    SetCaptionId(kTextCommandsTitle);
    platform::DialogView* view = View();
    for (const ByteString& name : ListedNames()) view->AddItem(kIdCommandList, name);
    if (view->ItemCount(kIdCommandList) > 0) view->SetSelection(kIdCommandList, 0);
    if (!ChooserButtons.ChooserDoItAllowed) {
      // Do it stays offered: it chooses the inputs, and the instruction is inserted.
      SetLabel(kChooserDoItButton, CopyMessageText(kMessageInputsButton));
      view->EnableControl(kChooserDoItButton, true);
    }
    view->FocusControl(kIdCommandList);
  }

  // Stores the selected name as a side effect; with no selection or an empty name the dialog stays
  // open.
  bool CanClose() override {
    const int selected = View()->Selection(kIdCommandList);
    if (selected < 0) return false;
    *text_ = View()->ItemText(kIdCommandList, selected);
    return !text_->empty();
  }

  void OnControl(int id, int notification) override {
    if ((id == kChooserDoItButton && notification == platform::kBnClicked) ||
        (id == kIdCommandList && notification == platform::kLbnDblClk)) {
      ChooseCommandInputs();
      return;
    }
    if (id == kChooserHelpButton && notification == platform::kBnClicked) {
      const int selected = View()->Selection(kIdCommandList);
      if (selected >= 0) {
        // The primitive's code doubles as its help context; 0 means the word gave no code, and no
        // help opens.
        const uint16_t code = PrimitiveCodeOfWord(View()->ItemText(kIdCommandList, selected));
        if (code != 0) ShowHelpContext(code);
      }
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

 private:
  void ChooseCommandInputs() {
    // This call also puts the selected name into *text_, which the next line reads.
    if (!CanClose()) return;
    const ByteString name = *text_;
    const uint16_t code = PrimitiveCodeOfWord(name);
    if (code == 0) return;
    // Taken once before the inner chooser runs, so that the flags given to it and the code that
    // ends this dialog agree.
    const bool doIt = ChooserButtons.ChooserDoItAllowed;
    ChooserFlags flags;
    flags.doItAllowed = doIt;
    flags.insertAllowed = !doIt;
    flags.noPickers = true;
    ByteString inputs = name;
    // When the inputs are not chosen this dialog stays open, and *text_ keeps the bare name.
    if (!ChooseInput(this, code, &inputs, flags, nullptr)) return;
    // The name "forward" and the inputs "100" make "forward 100", which then goes through
    // ChooserText.
    ByteString instruction = name;
    instruction.push_back(' ');
    instruction += inputs;
    *text_ = ChooserText(instruction);
    EndDialog(doIt ? kChooserDoItButton : kChooserInsertButton);
  }

  ByteString* text_;
};

class DebugChooser : public LogoDialog {
 public:
  DebugChooser(LogoWindow* parent, ByteString* text) : LogoDialog(parent, "CHDEBUG"), text_(text) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    SetupChooserButtons(*this);
    SetCaptionId(kTextWhatToEditTitle);
    // Whatever the caller passed in is dropped; the line starts empty.
    text_->clear();
    SetItemText(kIdDebugLine, *text_);
    View()->LimitText(kIdDebugLine, static_cast<int>(kChooserTextLimit) - 2);
    View()->FocusControl(kIdDebugLine);
  }

  // The whole line goes, as far as the text can hold it with its brackets.
  bool CanClose() override {
    *text_ = ItemText(kIdDebugLine, kChooserTextLimit - 2);
    return !text_->empty();
  }

  void OnControl(int id, int notification) override {
    if (ChooserDoItOrHelp(*this, id, notification, kHelpDebug)) return;
    LogoDialog::OnControl(id, notification);
  }

 private:
  ByteString* text_;
};

}  // namespace

int RunCommandChooser(LogoWindow* owner, ByteString* text) { return ExecDialog(new CommandChooser(owner, text)); }
int RunDebugChooser(LogoWindow* owner, ByteString* text) { return ExecDialog(new DebugChooser(owner, text)); }

}  // namespace tav
