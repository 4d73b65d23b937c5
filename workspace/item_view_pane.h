#pragma once
// What an item view (workspace/item_view) asks of the pane that holds it
// (workspace/container_pane), without the pane's class: the pane makes its views and
// hands itself on as this face, so a view includes nothing of the pane.

namespace tav {

class LogoWindow;

class ItemViewPane {
 public:
  // The pane's window: the parent of its views and of their editors.
  virtual LogoWindow* PaneWindow() = 0;
  // The scroll ranges follow a view that was shown, hidden or moved.
  virtual void UpdatePaneScrollBars() = 0;

 protected:
  ~ItemViewPane() = default;
};

}  // namespace tav
