/*
 * Lets the user pick one phase of an image from numbered thumbnails and reports the pick as a
 * button code plus decimal text. RunPhaseChooser runs the dialog and reduces its end code to three
 * answers. SetupWindow builds the picture list first and then sizes it, selects in it and sets the
 * buttons from the PhaseChoice. Double-click, Do it and Ok all meet in End, which writes the
 * caller's text just before closing.
 */
#include "media/phase_chooser.h"

#include <QFontMetrics>
#include <QListWidget>
#include <string>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/services/chooser_services.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "media/picture_lists.h"

namespace tav {
namespace {

class SetPhaseChooser : public LogoDialog {
 public:
  SetPhaseChooser(LogoWindow* owner, ByteString* text, Value image, const PhaseChoice& choice)
      : LogoDialog(owner, "CHSETPHASE"), text_(text), image_(image), choice_(choice) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    platform::DialogView* view = View();
    SetCaptionId(kTextFrameTitle);
    SetItemTextId(kChooserDoIt, kTextDoItButton);
    SetItemTextId(kIdHelp, kTextHelp);
    SetItemTextId(kChooserInsert, kTextInsertButton);
    SetItemTextId(kIdCancel, kTextCancel);
    QWidget* list = view->Control(kIdPhaseList);
    const QFontMetrics metrics(list->font());
    const int textHeight = metrics.height() + metrics.leading();
    // The item height follows the list's font: with a text height of 13 an item is 81 high, which
    // leaves the picture's 64 rows, the label band and the grid line clear of each other.
    MakePictureList(list, kPictureColumnWidth, textHeight + kPictureItemExtra, textHeight,
                    PicturePlacement::kCentredWithGrid, false);
    const int n = ImagePhaseCount(image_);
    for (int i = 0; i < n; ++i) {
      const ByteString number = ByteString::Ascii(std::to_string(i + 1));
      const int at = view->AddItem(kIdPhaseList, number);
      // The picture goes to the index AddItem gave back, so picture and text stay on the same
      // item. Phases count from 0 in the image but from 1 in the label.
      SetItemPicture(list, at, PhaseThumbnail(ImagePhase(image_, i)), number);
    }
    // The height depends on the font, so it can't be fixed in the dialog's layout; it is worked
    // out once the list has its item size.
    QRect r = view->ControlRect(kIdPhaseList);
    r.setHeight(PictureListHeight(list, 1));
    view->MoveControl(kIdPhaseList, r);
    // Rows count from 0 and phases from 1, so phase 3 selects row 2. The items must already be
    // there to be selected.
    view->SetSelection(kIdPhaseList, choice_.currentPhase - 1);
    view->EnableControl(kChooserDoIt, choice_.doItAllowed);
    view->EnableControl(kChooserInsert, choice_.insertAllowed);
    // With Do it disabled, the default moves to a button that can still answer.
    if (!choice_.doItAllowed) view->SetDefaultId(kChooserInsert);
  }

  void OnControl(int id, int notification) override {
    // A double-click both selects and answers, preferring Do it and falling back to Insert.
    if (id == kIdPhaseList && notification == platform::kLbnDblClk)
      return End(choice_.doItAllowed ? kChooserDoIt : kChooserInsert);
    if (notification == platform::kBnClicked && id == kChooserDoIt) return End(kChooserDoIt);
    if (notification == platform::kBnClicked && id == kIdHelp) return ShowHelpContext(kHelpPhase);
    LogoDialog::OnControl(id, notification);
  }

  // The dialog's accept action means Insert here, and it goes through End so that the number is
  // written too.
  void Ok() override { End(kChooserInsert); }

 private:
  void End(int code) {
    const int selected = View()->Selection(kIdPhaseList);
    // A negative index means no selection; the text stays untouched and the dialog stays open.
    if (selected < 0) return;
    *text_ = ByteString::Ascii(std::to_string(selected + 1));
    EndDialog(code);
  }

  ByteString* text_;
  Value image_;
  PhaseChoice choice_;
};

}  // namespace

int RunPhaseChooser(LogoWindow* owner, ByteString* text, Value image, const PhaseChoice& choice) {
  const int code = ExecDialog(new SetPhaseChooser(owner, text, image, choice));
  // Any code but the two choices becomes kIdCancel. The text is unchanged then, since only End
  // writes it.
  return code == kChooserDoIt || code == kChooserInsert ? code : kIdCancel;
}

}  // namespace tav
