/*
 * Keeps a Qt menu bar in step with a MenuModel, replacing its actions whenever the model or its
 * revision differs from what was last built. Model changes arrive as posted messages, several
 * sharing one update; building waits while a popup is open or the bar has not yet been shown. A
 * press on a menu title or its access key is held back and posted to the target as kWmInitMenu;
 * OpenTopMenu updates the bar and opens the title, and a chosen item is posted to the target as
 * kWmCommand.
 */
#include "frame/menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTimer>
#include <algorithm>

#include "platform/metrics.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

// A popup closed, or the model changed: the bar shows the model now, unless a popup is
// open.
constexpr uint32_t kPopupClosed = platform::kWmUser + 0x7F10;
constexpr uint32_t kModelChanged = platform::kWmUser + 0x7F11;
constexpr int kRetryAfterMs = 30;

int TopIndexOf(QMenuBar* bar, QAction* action) {
  return static_cast<int>(bar->actions().indexOf(action));
}

}  // namespace

// Holds back the press on a menu title and a menu's access key until the window has
// brought the items up to date.
class MenuBarView::BarFilter : public QObject {
 public:
  BarFilter(MenuBarView* view, QObject* parent) : QObject(parent), view_(view) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    QMenuBar* bar = view_->bar_;
    if (watched != bar) return false;
    // The first showing of the bar, or its hiding for good, builds what was held back.
    if (event->type() == QEvent::Show || event->type() == QEvent::HideToParent) {
      if (view_->held_) view_->Update();
      return false;
    }
    // With a popup already open, presses and keys go on to Qt's own handling.
    if (MenuBarView::PopupOpen()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        QAction* action = bar->actionAt(mouse->position().toPoint());
        if (action == nullptr || action->menu() == nullptr) return false;
        // The index counts the bar's actions, as OpenTopMenu expects, and the last argument tells
        // the mouse (0) from an access key (1). Returning true keeps Qt from opening the menu
        // itself with items that may be out of date.
        platform::PostMessage(view_->target_, kWmInitMenu, TopIndexOf(bar, action), 0);
        return true;
      }
      case QEvent::Shortcut: {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        for (QAction* action : bar->actions()) {
          // A title "&File" matches Alt+F; when two enabled titles share a key, the first in bar
          // order wins.
          if (action->menu() != nullptr && action->isEnabled() &&
              QKeySequence::mnemonic(action->text()) == shortcut->key()) {
            platform::PostMessage(view_->target_, kWmInitMenu, TopIndexOf(bar, action), 1);
            return true;
          }
        }
        return false;
      }
      default:
        return false;
    }
  }

 private:
  MenuBarView* view_;
};

MenuBarView::MenuBarView(QMenuBar* bar, platform::MessageTarget* target) : bar_(bar), target_(target) {
  filter_ = new BarFilter(this, bar);
  bar->installEventFilter(filter_);
  // One height for every menu: that of a bar holding one item.
  QAction* probe = bar->addAction(QStringLiteral(" "));
  int height = std::max(platform::metrics::kMenuHeight, bar->sizeHint().height());
  bar->removeAction(probe);
  delete probe;
  bar->setFixedHeight(height);
}

MenuBarView::~MenuBarView() {
  // The notice captures this view, so the model must not keep it any longer than the view lives.
  if (model_ != nullptr) model_->SetChangeNotice(nullptr);
  if (bar_ != nullptr) {
    bar_->removeEventFilter(filter_);
    bar_->clear();
  }
  delete filter_;
  for (QMenu* menu : menus_) delete menu;
}

bool MenuBarView::PopupOpen() { return QApplication::activePopupWidget() != nullptr; }

void MenuBarView::Show(MenuModel* model) {
  if (model_ != nullptr && model_ != model) model_->SetChangeNotice(nullptr);
  model_ = model;
  if (model_ != nullptr) {
    // Five changes made before the message is handled cause one posted update, because the flag
    // stays set until HandleMessage clears it.
    model_->SetChangeNotice([this] {
      if (updatePosted_) return;
      updatePosted_ = true;
      platform::PostMessage(this, kModelChanged);
    });
  }
  Update();
}

// Both the pointer and the revision are compared, since two models may carry the same revision
// number. The built flag tells a bar never built from one built for no model.
bool MenuBarView::UpToDate() const {
  if (!built_ || builtModel_ != model_) return false;
  return model_ == nullptr || builtRevision_ == model_->Revision();
}

void MenuBarView::Update() {
  if (bar_ == nullptr || UpToDate()) return;
  if (PopupOpen()) return;  // shown when the popup closes
  // While its window was never shown, the bar is built once, when it is first shown:
  // the window's set-up changes the model several times before that.
  const bool explicitlyHidden = bar_->testAttribute(Qt::WA_WState_ExplicitShowHide) && bar_->isHidden();
  held_ = !bar_->isVisible() && !explicitlyHidden;
  if (held_) return;
  Rebuild();
}

// Serves the lookups below, which need real actions even before the bar has been shown.
void MenuBarView::BuildHeld() {
  if (!held_ || bar_ == nullptr || PopupOpen()) return;
  held_ = false;
  if (!UpToDate()) Rebuild();
}

// Deletes the bar's old actions and menus, so pointers obtained from ActionOf or TopMenu must not
// be kept across an update.
void MenuBarView::Rebuild() {
  const QList<QAction*> old = bar_->actions();
  bar_->clear();
  for (QAction* action : old) {
    // Clearing a QMenuBar does not delete its actions. Plain items belong to the bar and are
    // deleted here; a menu's title action belongs to its QMenu and goes with it below.
    if (action->parent() == bar_.data()) delete action;
  }
  for (QMenu* menu : menus_) delete menu;
  menus_.clear();

  builtModel_ = model_;
  builtRevision_ = model_ != nullptr ? model_->Revision() : 0;
  built_ = true;
  if (model_ == nullptr) return;
  for (const MenuItem& item : model_->Items().items) {
    // Skipped separators shift the numbering: in a model with A, a separator and B, item B has
    // index 1 in the bar.
    if (item.IsSeparator()) continue;
    if (item.IsPopup()) {
      auto* menu = new QMenu(ToQString(item.text));
      // The bar does not take ownership of a menu added to it, so the top menus are kept here for
      // deletion.
      menus_.push_back(menu);
      AddItems(menu, item.items);
      QAction* title = bar_->addMenu(menu);
      title->setEnabled((item.flags & (kMenuGrayed | kMenuDisabled)) == 0);
      // The signal comes while the popup is still open, so the check for an update is posted
      // instead of made at once.
      QObject::connect(menu, &QMenu::aboutToHide, [this] { platform::PostMessage(this, kPopupClosed); });
    } else {
      bar_->addAction(MakeAction(bar_, item));
    }
  }
}

void MenuBarView::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->addSeparator();
    } else if (item.IsPopup()) {
      // Parented to the menu above it, so deleting the top menu frees the whole tree.
      auto* submenu = new QMenu(ToQString(item.text), menu);
      AddItems(submenu, item.items);
      QAction* title = menu->addMenu(submenu);
      title->setEnabled((item.flags & (kMenuGrayed | kMenuDisabled)) == 0);
    } else {
      menu->addAction(MakeAction(menu, item));
    }
  }
}

QAction* MenuBarView::MakeAction(QObject* parent, const MenuItem& item) {
  // A tab in the text leads in the key shown at the right, as Qt's menus draw it too.
  auto* action = new QAction(ToQString(item.text), parent);
  action->setData(item.command);
  action->setEnabled((item.flags & (kMenuGrayed | kMenuDisabled)) == 0);
  const bool checked = (item.flags & kMenuChecked) != 0;
  if (checked) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  // Copied so that the handler does not refer to the item, which may be gone after the model
  // changes.
  const uint16_t command = item.command;
  platform::MessageTarget* target = target_;
  QObject::connect(action, &QAction::triggered, [action, checked, command, target] {
    // The model decides the check mark, not the click.
    if (action->isCheckable()) action->setChecked(checked);
    platform::PostMessage(target, platform::kWmCommand, command);
  });
  return action;
}

void MenuBarView::OpenTopMenu(int index, bool fromKeyboard) {
  if (bar_ == nullptr) return;
  // Updating comes first because it may replace the actions; the index is then checked against the
  // new bar, and one past its end is ignored.
  Update();
  const QList<QAction*> actions = bar_->actions();
  if (index < 0 || index >= actions.size()) return;
  QAction* title = actions[index];
  if (title->menu() == nullptr || !title->isEnabled()) return;
  bar_->setActiveAction(title);
  if (!fromKeyboard) return;
  // Opened from the keyboard, the menu starts with its first usable item selected.
  for (QAction* action : title->menu()->actions()) {
    if (!action->isSeparator() && action->isEnabled()) {
      title->menu()->setActiveAction(action);
      break;
    }
  }
}

QMenuBar* MenuBarView::Bar() {
  BuildHeld();
  return bar_;
}

QAction* MenuBarView::ActionOf(uint16_t command) {
  BuildHeld();
  if (bar_ == nullptr) return nullptr;
  // Searches one list at a time, taking the list added last first. If two neighbouring top menus
  // both hold the command, the action in the right one is returned; a plain item on the bar comes
  // before either.
  std::vector<QList<QAction*>> pending{bar_->actions()};
  while (!pending.empty()) {
    QList<QAction*> actions = pending.back();
    pending.pop_back();
    for (QAction* action : actions) {
      if (action->menu() != nullptr) {
        pending.push_back(action->menu()->actions());
      } else if (!action->isSeparator() && action->data().toInt() == command) {
        return action;
      }
    }
  }
  return nullptr;
}

QMenu* MenuBarView::TopMenu(int index) {
  BuildHeld();
  if (bar_ == nullptr) return nullptr;
  const QList<QAction*> actions = bar_->actions();
  return index >= 0 && index < actions.size() ? actions[index]->menu() : nullptr;
}

void MenuBarView::HandleMessage(const platform::Message& message) {
  if (message.code == kModelChanged) {
    // Cleared before updating, so that a later change can post a new message.
    updatePosted_ = false;
    Update();
    return;
  }
  if (message.code != kPopupClosed) return;
  if (!PopupOpen()) {
    Update();
    return;
  }
  // The popup is still on its way out: look again shortly.
  QTimer::singleShot(kRetryAfterMs, filter_, [this] { platform::PostMessage(this, kPopupClosed); });
}

}  // namespace tav
