/*
 * Fills the about box and the information box from numbered texts and program bitmaps. Each dialog
 * lets its base set up first and then puts in the caption, the button text and the body. The two
 * picture buttons of the about box open the same information dialog with different text numbers,
 * and other notifications go on to LogoDialog.
 */
#include "frame/about_box.h"

#include "core/primitives/text_io.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/dialog_resources.h"

namespace tav {
namespace {

constexpr size_t kInfoTextLength = 1023;

}  // namespace

AboutDialog::AboutDialog(LogoWindow* parent) : LogoDialog(parent, "999"), picture_(ProgramBitmap("LOGOA")) {}

void AboutDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  SetCaptionId(kTextAboutTitle);
  SetItemTextId(kIdCancel, kTextOk);
  SetLabel(kIdAboutVersion, ProgramTexts().Text(kTextVersion) + GetVersionText());
  ByteString about;
  for (uint16_t n = 488; n <= 492; ++n) about += ProgramTexts().Text(n);
  SetItemText(kIdAboutText, about);
  platform::DialogView* view = View();
  if (!picture_.isNull()) {
    QRect frame = view->ControlRect(kIdAboutPicture);
    // The frame keeps its top left corner and takes the picture's size; without a picture it is
    // left as it is.
    frame.setSize(picture_.size());
    view->MoveControl(kIdAboutPicture, frame);
    view->SetFramePicture(kIdAboutPicture, picture_);
  }
  view->SetButtonFaces(kIdAboutWhatIsLogo, ProgramBitmap("info11"), ProgramBitmap("info12"));
  view->SetButtonFaces(kIdAboutTips, ProgramBitmap("info21"), ProgramBitmap("info22"));
}

void AboutDialog::OnControl(int id, int notification) {
  if (notification == platform::kBnClicked && id == kIdAboutWhatIsLogo) {
    // Joins texts 545 to 554 under caption 565; the tips use 555 to 564 under caption 566.
    ExecDialog(new InfoTextDialog(this, 545, 565));
    return;
  }
  if (notification == platform::kBnClicked && id == kIdAboutTips) {
    ExecDialog(new InfoTextDialog(this, 555, 566));
    return;
  }
  LogoDialog::OnControl(id, notification);
}

InfoTextDialog::InfoTextDialog(LogoWindow* parent, uint16_t firstText, uint16_t captionText)
    : LogoDialog(parent, "1001"), firstText_(firstText), captionText_(captionText) {}

void InfoTextDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  SetCaptionId(captionText_);
  SetItemTextId(kIdCancel, kTextOk);
  ByteString text;
  for (uint16_t n = firstText_; n < firstText_ + 10; ++n) text += ProgramTexts().Text(n);
  // At most the first 1023 bytes of the joined texts are shown.
  SetLabel(kIdInfoTextBody, text.substr(0, kInfoTextLength));
}

void ShowAboutBox(LogoWindow* parent) { ExecDialog(new AboutDialog(parent)); }

}  // namespace tav
