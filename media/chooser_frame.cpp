/*
 * Holds what choosers share: the labels and state of their buttons, the answer to a click on Do it
 * or Help, the framed preview and the length limit on texts. The set-up functions read
 * `ChooserButtons` once, as the dialog opens, so the flags must be set before that; a later change
 * does not reach buttons already shown.
 */
#include "media/chooser_frame.h"

#include <QImage>
#include <QPainter>

#include "core/texts/text_names.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "frame/system_menu.h"
#include "platform/dialog_view.h"
#include "platform/framed_picture.h"

namespace tav {

static_assert(kChooserHelpButton == kIdHelp, "a chooser's Help button is the dialogs' own");

ChooserButtonsState ChooserButtons;

void SetupChooserButtons(LogoDialog& dialog) {
  BuildDialogSysMenu(dialog.SysMenu());
  static constexpr std::pair<int, uint16_t> kTexts[] = {{kChooserDoItButton, kTextDoItButton},
                                                        {kChooserHelpButton, kTextHelp},
                                                        {kChooserInsertButton, kTextInsertButton},
                                                        {kChooserCancelButton, kTextCancel}};
  for (const auto& [id, text] : kTexts) dialog.SetItemTextId(id, text);
  platform::DialogView* view = dialog.View();
  view->EnableControl(kChooserDoItButton, ChooserButtons.ChooserDoItAllowed);
  view->EnableControl(kChooserInsertButton, ChooserButtons.ChooserInsertAllowed);
  // The default moves off Do it when that button is disabled, so that Enter does not aim at a
  // button that cannot be pressed.
  if (!ChooserButtons.ChooserDoItAllowed) view->SetDefaultId(kChooserInsertButton);
}

void SetupFileChooserButtons(LogoDialog& dialog, int insertId) {
  platform::DialogView* view = dialog.View();
  // Either flag makes the dialog a chooser; with both clear it is a plain dialog, and `insertId`
  // is disabled as well as hidden.
  if (ChooserButtons.ChooserDoItAllowed || ChooserButtons.ChooserInsertAllowed) {
    dialog.SetItemTextId(kChooserDoItButton, kTextDoItButton);
    dialog.SetItemTextId(insertId, kTextInsertButton);
    view->EnableControl(kChooserDoItButton, ChooserButtons.ChooserDoItAllowed);
    view->EnableControl(insertId, ChooserButtons.ChooserInsertAllowed);
    if (!ChooserButtons.ChooserDoItAllowed) view->SetDefaultId(insertId);
  } else {
    dialog.SetItemTextId(kChooserDoItButton, kTextOk);
    view->EnableControl(insertId, false);
    view->ShowControl(insertId, false);
  }
}

// A Do it click that CanClose refuses still returns true, because it has been dealt with and the
// dialog stays open. Insert and Cancel return false and are left to the caller.
bool ChooserDoItOrHelp(LogoDialog& dialog, int id, int notification, uint32_t helpContext) {
  if (notification != platform::kBnClicked) return false;
  if (id == kChooserDoItButton) {
    if (dialog.CanClose()) dialog.EndDialog(kChooserDoItButton);
    return true;
  }
  if (id == kChooserHelpButton) {
    ShowHelpContext(helpContext);
    return true;
  }
  return false;
}

void ShowFramedPicture(platform::DialogView* view, int id, const FramedDraw& draw) {
  const QImage area = platform::FramedPicture(view->ControlRect(id).size(), draw);
  if (!area.isNull()) view->SetFramePicture(id, area);
}

ByteString ChooserText(ByteString text) {
  if (text.size() > kChooserTextLimit) text.resize(kChooserTextLimit);
  return text;
}

}  // namespace tav
