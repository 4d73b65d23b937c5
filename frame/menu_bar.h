#pragma once
// MenuBarView: a window's QMenuBar, built from its menu model (frame/menu_model.h).
//
// The bar never runs the program's code: a chosen item posts the command (kWmCommand with
// the item's number) to the window, and opening a menu from the bar first posts
// kWmInitMenu, so the window brings the items up to date in the interpreter's context
// before they are shown; the window then calls OpenTopMenu. A press on a menu title or a
// menu's access key (Alt and the underlined letter) is held back for that; once a menu is
// open, moving to the next one goes on without asking again, as menus always did.
//
// The actions are rebuilt from the model whenever its revision or the model itself
// changed, but never while a popup is open: a change made meanwhile is shown when the
// popup closes. While its window is not shown the bar is not built: it is built once, as
// it shows (or is hidden for good), from what the model holds then. The bar keeps one
// height whatever it holds, so swapping a menu never moves the client area.

#include <QMenuBar>
#include <QPointer>
#include <cstdint>
#include <vector>

#include "frame/menu_model.h"
#include "platform/message_queue.h"

class QAction;
class QMenu;

class QObject;

namespace tav {

// wParam: the index of the top-level item to open; lParam: 1 when opened from the keyboard.
inline constexpr uint32_t kWmInitMenu = 0x0116;

class MenuBarView : public platform::MessageTarget {
 public:
  // `target` receives the commands and kWmInitMenu.
  MenuBarView(QMenuBar* bar, platform::MessageTarget* target);
  ~MenuBarView() override;

  // Shows `model` (null: an empty bar); the model must outlive its showing. A change of
  // the model is shown at the next drain of the queue.
  void Show(MenuModel* model);
  const MenuModel* Shown() const { return model_; }
  // Rebuilds the actions when the model changed since the last build and no popup is open.
  void Update();
  // Opens top-level item `index` when it is a menu; from the keyboard its first enabled
  // item is selected too.
  void OpenTopMenu(int index, bool fromKeyboard);
  // Whether the bar shows what the model holds now.
  bool UpToDate() const;

  // These three first build a bar held back until its window shows.
  QMenuBar* Bar();
  // The action of a command item (the first with that number), or null; for tests.
  QAction* ActionOf(uint16_t command);
  QMenu* TopMenu(int index);

  void HandleMessage(const platform::Message& message) override;

 private:
  class BarFilter;
  void Rebuild();
  void BuildHeld();
  void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
  QAction* MakeAction(QObject* parent, const MenuItem& item);
  static bool PopupOpen();

  QPointer<QMenuBar> bar_;
  platform::MessageTarget* target_;
  MenuModel* model_ = nullptr;
  bool updatePosted_ = false;
  const MenuModel* builtModel_ = nullptr;
  uint64_t builtRevision_ = 0;
  bool built_ = false;
  bool held_ = false;  // a build waits for the bar's first showing
  std::vector<QMenu*> menus_;  // every menu made by the last build, owned here
  BarFilter* filter_ = nullptr;
};

}  // namespace tav
