/*
 * Builds the drawing area's popup menu from a template and shows it without waiting for a choice.
 * CurrentGraphMenuMoment gathers the state, GraphMenuItems fits the template's items to it, and
 * ShowGraphPopupMenu turns them into a QMenu whose actions post their command numbers to the main
 * window. Because the first two steps create no widgets, the items can be had without opening a
 * menu.
 */
#include "graphics/graph_popup_menu.h"

#include <QAction>
#include <QMenu>

#include "core/primitives/logo_options.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/main_window.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "platform/clipboard_data.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

// The first item with the command, depth first in menu order.
MenuItem* FindItem(std::vector<MenuItem>& items, uint16_t command) {
  for (MenuItem& item : items) {
    if (item.IsPopup()) {
      if (MenuItem* found = FindItem(item.items, command)) return found;
    } else if (!item.IsSeparator() && item.command == command) {
      return &item;
    }
  }
  return nullptr;
}

void Enable(std::vector<MenuItem>& items, uint16_t command, bool enable) {
  if (MenuItem* item = FindItem(items, command)) {
    // Enabling clears both flags, since AddItems takes either one as disabled; disabling needs to
    // set only one.
    item->flags = enable ? item->flags & ~(kMenuGrayed | kMenuDisabled) : item->flags | kMenuGrayed;
  }
}

void AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->addSeparator();
      continue;
    }
    const bool enabled = (item.flags & (kMenuGrayed | kMenuDisabled)) == 0;
    if (item.IsPopup()) {
      auto* submenu = new QMenu(ToQString(item.text), menu);
      // Submenus are filled by the same function to any depth, each owned by the menu above it.
      AddItems(submenu, item.items);
      menu->addMenu(submenu)->setEnabled(enabled);
      continue;
    }
    QAction* action = menu->addAction(ToQString(item.text));
    action->setData(item.command);
    action->setEnabled(enabled);
    if ((item.flags & kMenuChecked) != 0) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    // The action keeps a copy of the number, because the items are gone by the time the user
    // chooses: ShowGraphPopupMenu returns while the menu is still open.
    const uint16_t command = item.command;
    // The main window may be gone by the time the item is chosen.
    QObject::connect(action, &QAction::triggered, menu, [command] {
      if (MainWindow != nullptr) MainWindow->PostCommand(command);
    });
  }
}

}  // namespace

std::optional<Menu> GraphMenuItems(const GraphMenuMoment& moment) {
  std::optional<Menu> menu = LoadBlobMenu(moment.overTurtle ? "GRMENU1" : "GRMENU");
  if (!menu) return std::nullopt;
  Menu first;
  for (MenuItem& item : menu->items) {
    // Only the first submenu counts. Its items are moved out, which is fine as the loaded template
    // is a local copy; without a submenu the result is an empty menu, which ShowGraphPopupMenu
    // does not open.
    if (item.IsPopup()) {
      first.items = std::move(item.items);
      break;
    }
  }
  std::vector<MenuItem>& items = first.items;
  if (moment.overTurtle) {
    if (MenuItem* pen = FindItem(items, kCommandTurtlePen)) {
      pen->text = ProgramTexts().Text(moment.penUp ? kTextPenDownItem : kTextPenUpItem);
    }
  }
  if (!moment.graphicsLayout) {
    // The item is found by its split command and then given the graphics command, 301 becoming
    // 302. Any later search for it in these items must use the new number.
    if (MenuItem* layout = FindItem(items, kCommandSplitLayout)) {
      layout->command = kCommandGraphicsLayout;
      layout->text = ProgramTexts().Text(kTextGraphicsLayoutItem);
    }
  }
  Enable(items, kCommandPasteDrawing, moment.clipboardPicture);
  Enable(items, kCommandSaveDrawing, moment.saveOption);
  return first;
}

GraphMenuMoment CurrentGraphMenuMoment(bool overTurtle, bool penUp) {
  GraphMenuMoment moment;
  moment.overTurtle = overTurtle;
  moment.penUp = penUp;
  moment.graphicsLayout = MainWindow != nullptr && MainWindow->ScreenLayout() == kGraphicsLayout;
  moment.clipboardPicture = !ClipboardPicture().isNull();
  moment.saveOption = LogoOptions.save != 0;
  return moment;
}

void ShowGraphPopupMenu(LogoGraphWindow* window, QPoint screen, const GraphMenuMoment& moment) {
  GraphWindowView* view = window->View();
  if (view == nullptr) return;
  std::optional<Menu> items = GraphMenuItems(moment);
  if (!items || items->items.empty()) return;
  auto* menu = new QMenu(view);
  menu->setObjectName(QStringLiteral("GraphPopupMenu"));
  // Deletion waits until control is back in the event loop, so the chosen action can still deliver
  // its signal after the menu hides.
  QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  AddItems(menu, items->items);
  menu->popup(screen);
}

}  // namespace tav
