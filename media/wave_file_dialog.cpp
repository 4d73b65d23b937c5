/*
 * Lets the user pick a wave file, listen to it first, and then either use or insert it.
 * RunWaveFileDialog runs the dialog on a string of its own, which the dialog fills only when a
 * chosen file exists, and hands name and closing code to the caller. Listening leaves the dialog
 * open and does not touch the result.
 */
#include "media/wave_file_dialog.h"

#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/services/chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/file_browser_dialog.h"
#include "frame/file_dialogs.h"
#include "frame/file_listing.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/main_commands.h"
#include "media/chooser_frame.h"
#include "media/sound_output.h"
#include "platform/host_path.h"

namespace tav {
namespace {

class WaveFileDialog : public FileNameDialog {
 public:
  // The dialog keeps the pointer and writes through it when it closes, so the string must outlive
  // the dialog.
  WaveFileDialog(LogoWindow* owner, ByteString* name, const ByteString& folder)
      : FileNameDialog(owner, "CHWAVE", StartFolder(folder + ByteString::Ascii("\\"))), name_(name) {}

 protected:
  void SetupWindow() override {
    FileNameDialog::SetupWindow();
    platform::DialogView* view = View();
    SetCaptionId(kTextSoundTitle);
    static constexpr std::pair<int, uint16_t> kTexts[] = {{kIdFileNameLabel, kTextFileNameLabel},
                                                          {kIdFoldersLabel, kTextFoldersLabel},
                                                          {kIdTypesLabel, kTextFileTypesLabel},
                                                          {kIdDrivesLabel, kTextDrivesLabel},
                                                          {kIdWavePlay, kTextListenButton},
                                                          {kIdHelp, kTextHelp},
                                                          {kIdCancel, kTextCancel}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    SetupFileChooserButtons(*this, kIdWaveInsert);
    PlaceNetworkButton(view);
    ShowFileTypes(ProgramTexts().Text(kTextWaveFilter), 0);
    Refresh();
    view->FocusControl(kIdFileName);
  }

  void OnControl(int id, int notification) override {
    // Only clicks are handled here; other notifications go to the base dialog.
    if (notification != platform::kBnClicked) return FileNameDialog::OnControl(id, notification);
    switch (id) {
      case kChooserDoIt:
      case kIdOk: return Choose(kChooserDoIt);
      case kIdWaveInsert: return Choose(kChooserInsert);
      case kIdWavePlay: return Play();
      case kIdHelp: return ShowHelpContext(kHelpWaveFile);
      default: FileNameDialog::OnControl(id, notification);
    }
  }

 private:
  void Choose(int code) {
    ByteString name;
    // Returning without EndDialog keeps the dialog open, so the user can go on choosing.
    if (!TakeChosenFile(&name)) return;
    if (!FileExists(name)) {
      Beep();
      return;
    }
    *name_ = name;
    EndDialog(code);
  }

  // The named file, to its end before the dialog goes on; nothing when it cannot play.
  void Play() {
    const ByteString typed = ItemText(kIdFileName, 256);
    if (typed.empty()) return;
    // The typed name is resolved against the dialog's current folder, not the program's.
    PlayWaveFile(DosName(HostPath(typed, folder_)), false);
    // A failed playback must not remain as a Logo error after the dialog.
    ClearError();
  }

  ByteString* name_;
};

}  // namespace

int RunWaveFileDialog(LogoWindow* owner, ByteString* name, const ByteString& folder) {
  ByteString chosen;
  const int code = ExecDialog(new WaveFileDialog(owner, &chosen, folder));
  // Whatever else closed the dialog counts as a cancel, and the caller's name is emptied so that
  // an old one is not taken for a choice.
  if (code != kChooserDoIt && code != kChooserInsert) {
    name->clear();
    return kChooserCancel;
  }
  *name = chosen;
  return code;
}

}  // namespace tav
