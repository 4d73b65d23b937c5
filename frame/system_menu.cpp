/*
 * Keeps a window's system menu as a plain list of items and shows it as a Qt popup on demand. The
 * builders and the window fill or change the list; PopupSystemMenu turns its current state into
 * actions, and a chosen action posts its command to the target.
 */
#include "frame/system_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "core/texts/numbered_texts.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr const char* kMenuName = "tavSystemMenu";

}  // namespace

// The text is copied into the item now; a menu must be built again to show texts that change
// later.
void SystemMenu::Append(int command, uint16_t textNumber) {
  items_.push_back(SystemMenuItem{command, ProgramTexts().Text(textNumber)});
}

void SystemMenu::AppendCheckItem(int command, uint16_t textNumber, bool checked) {
  items_.push_back(SystemMenuItem{command, ProgramTexts().Text(textNumber), true, checked});
}

// Changes every item with this command and does nothing when there is none.
void SystemMenu::Check(int command, bool checked) {
  for (SystemMenuItem& item : items_)
    if (item.command == command) item.checked = checked;
}

bool SystemMenu::IsChecked(int command) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const SystemMenuItem& i) { return i.command == command && i.checked; });
}

bool SystemMenu::Has(int command) const {
  return std::any_of(items_.begin(), items_.end(), [&](const SystemMenuItem& i) { return i.command == command; });
}

// Separators carry command 0, so removing an item leaves the separators next to it in place.
void SystemMenu::Remove(int command) {
  std::erase_if(items_, [&](const SystemMenuItem& i) { return i.command == command; });
}

// Clearing first lets a menu be built again without doubled items; items a window added itself
// must be added again afterwards.
void BuildFrameSysMenu(SystemMenu& menu) {
  using namespace platform;
  menu.Clear();
  menu.Append(kScRestore, 453);
  menu.Append(kScMove, 454);
  menu.Append(kScSize, 455);
  menu.Append(kScMinimize, 456);
  menu.Append(kScMaximize, 457);
  menu.AppendSeparator();
  menu.Append(kScClose, 458);
  menu.AppendSeparator();
  menu.Append(kScTaskList, 459);
}

void BuildDialogSysMenu(SystemMenu& menu) {
  menu.Clear();
  menu.Append(platform::kScMove, 454);
  // The same command as in the frame menu, but with a text of its own: 460 instead of 458.
  menu.Append(platform::kScClose, 460);
}

void PopupSystemMenu(const SystemMenu& menu, QWidget* owner, QPoint where, platform::MessageTarget* target) {
  if (owner == nullptr || menu.Items().empty()) return;
  // Each owner keeps one popup, found by its object name. Only direct children are searched, so
  // the popup of a nested window is not taken by mistake.
  auto* popup = owner->findChild<QMenu*>(kMenuName, Qt::FindDirectChildrenOnly);
  if (popup == nullptr) {
    popup = new QMenu(owner);
    popup->setObjectName(kMenuName);
  }
  // Never rebuilt while it is open.
  if (popup->isVisible()) return;
  // Clearing deletes the old actions together with their connections, so a choice posts its
  // command once.
  popup->clear();
  for (const SystemMenuItem& item : menu.Items()) {
    if (item.command == 0) {
      popup->addSeparator();
      continue;
    }
    QAction* action = popup->addAction(ToQString(item.text));
    if (item.checkable) {
      action->setCheckable(true);
      action->setChecked(item.checked);
    }
    // Copied because popup() returns at once and the action fires later, when the item may be
    // gone.
    const int command = item.command;
    QObject::connect(action, &QAction::triggered, popup,
                     [target, command] { platform::PostMessage(target, platform::kWmSysCommand, command); });
  }
  popup->popup(where);
}

}  // namespace tav
