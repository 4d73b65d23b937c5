#include "media/chooser_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "frame/main_window.h"
#include "media/universal_chooser.h"
#include "platform/pump.h"
#include "platform/text_codec.h"

namespace tav {

bool ModalLoopDone = false;
bool PickerCancelled = false;

int PopupLogoMenu(LogoWindow*, const std::vector<PopupMenuItem>& items) {
  ModalLoopDone = false;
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
  QObject::connect(menu, &QMenu::aboutToHide, menu, [] { ModalLoopDone = true; });
  menu->popup(QCursor::pos());
  while (!ModalLoopDone) platform::pump(platform::PumpWait::kWait);
  // The pick arrives after the hiding when the item was chosen by a click.
  platform::pump(platform::PumpWait::kNoWait);
  delete menu;
  return picked;
}

bool PickersInstalled() { return false; }

int PickPoint(LogoWindow* owner, uint16_t code, ByteString* text) { return RunUniversalChooser(owner, text, code, 1); }

int PickCoordinates(LogoWindow* owner, uint16_t code, ByteString* text) {
  return RunUniversalChooser(owner, text, code, 1);
}

int PickRectangle(LogoWindow* owner, uint16_t code, ByteString* text) {
  return RunUniversalChooser(owner, text, code, 1);
}

}  // namespace tav
