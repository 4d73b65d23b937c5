#include "media/chooser_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "core/codes/primitive_codes.h"
#include "core/services/chooser_services.h"
#include "frame/main_window.h"
#include "media/chooser_frame.h"
#include "media/screen_pickers.h"
#include "platform/pump.h"
#include "platform/text_codec.h"

namespace tav {

int PopupLogoMenu(LogoWindow*, const std::vector<PopupMenuItem>& items) {
  PickerLoop.ModalLoopDone = false;
  int picked = 0;
  QWidget* parent = MainWindow != nullptr ? MainWindow->Widget() : nullptr;
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("ChooserMenu"));
  for (const PopupMenuItem& item : items) {
    if (item.command == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(item.text));
    const int command = item.command;
    // Qt delivers the pick before the menu hides, as the window system's menu does.
    QObject::connect(action, &QAction::triggered, menu, [&picked, command] { picked = command; });
  }
  QObject::connect(menu, &QMenu::aboutToHide, menu, [] { PickerLoop.ModalLoopDone = true; });
  menu->popup(QCursor::pos());
  while (!PickerLoop.ModalLoopDone) platform::pump(platform::PumpWait::kWait);
  // The pick arrives after the hiding when the item was chosen by a click.
  platform::pump(platform::PumpWait::kNoWait);
  delete menu;
  return picked;
}

bool PickersInstalled() { return true; }

int PickPoint(LogoWindow* owner, uint16_t code, ByteString* text) {
  if (!RunDistancePicker(owner, code == kCodeForward ? 1 : -1, text)) return kChooserCancel;
  return ChooserButtons.ChooserInsertAllowed ? kChooserInsert : kChooserDoIt;
}

int PickCoordinates(LogoWindow* owner, uint16_t code, ByteString* text) {
  const bool picked = RunCoordinatePicker(owner, text);
  // The brackets whatever the end: a cancelled chooser's text is emptied afterwards.
  if (code == kCodeSetPos) {
    ByteString bracketed = ByteString::Ascii("[");
    bracketed += *text;
    bracketed.push_back(']');
    *text = bracketed;
  }
  if (!picked) return kChooserCancel;
  return ChooserButtons.ChooserInsertAllowed ? kChooserInsert : kChooserDoIt;
}

int PickRectangle(LogoWindow* owner, uint16_t code, ByteString* text) {
  return RunRectanglePicker(owner, code, text) ? kChooserInsert : kChooserCancel;
}

}  // namespace tav
