/*
 * Shows the memory window's item views in a scrollable client area and keeps track of the editors
 * opened from them. Views are child windows placed inside the client; editors are children in the
 * list but not child windows, and the loops tell them apart by IsChildWindow. A widget's geometry
 * is relative to the visible client, and adding scrollX_ and scrollY_ gives its place in the
 * content, in which the box and the scroll ranges are kept. Size messages lead to LayOutBars and
 * UpdatePaneScrollBars, scroll bar messages through Scroll to ScrollPaneTo.
 */
#include "workspace/container_pane.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/metrics.h"
#include "platform/scroll_bar_messages.h"
#include "platform/size_reporting_widget.h"
#include "platform/system_fonts.h"
#include "platform/window_messages.h"
#include "workspace/item_editor.h"
#include "workspace/item_view.h"
#include "workspace/memory_window_host.h"

namespace tav {

using platform::metrics::kHScrollHeight;
using platform::metrics::kVScrollWidth;

namespace {

// The pane's widget: it tells its owner of size changes.
class PaneWidget : public platform::SizeReportingWidget {
 public:
  PaneWidget(QWidget* parent, platform::MessageTarget* owner) : platform::SizeReportingWidget(parent, owner) {
    // The Window colour is painted only with this on; the client widget has no fill of its own, so
    // the colour shows through between the views.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     platform::metrics::SystemQColor(platform::metrics::kColourAppWorkspace));
    setPalette(palette);
  }
};

}  // namespace

LogoContWindow* LogoContWindow::CreateMemoryPane(MemoryWindowHost* memory, QWidget* parentWidget) {
  return new LogoContWindow(memory, parentWidget);
}

LogoContWindow::LogoContWindow(MemoryWindowHost* memory, QWidget* parentWidget) : LogoWindow(memory->Window()), memory_(memory) {
  auto* pane = new PaneWidget(parentWidget, this);
  pane->setObjectName(QStringLiteral("LogoContWindow"));
  // The views' area is a widget of its own beside the bars, so scrolling its contents leaves the
  // bars in place.
  client_ = new QWidget(pane);
  hbar_ = new QScrollBar(Qt::Horizontal, pane);
  vbar_ = new QScrollBar(Qt::Vertical, pane);
  for (QScrollBar* bar : {hbar_, vbar_}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 0);
    // An explicit hide keeps Qt from showing the bars together with the pane.
    bar->hide();
  }
  platform::ConnectScrollBar(hbar_, this, platform::kWmHScroll);
  platform::ConnectScrollBar(vbar_, this, platform::kWmVScroll);
  cellWidth_ = platform::kFixedCellWidth;
  cellHeight_ = platform::kFixedCellHeight;
  SetWidget(pane);
}

void LogoContWindow::MovePane(int x, int y, int width, int height) {
  Widget()->setGeometry(x, y, width, height);
  LayOutBars();
}

void LogoContWindow::LayOutBars() {
  const QWidget* pane = Widget();
  // Asks isHidden and not isVisible, which would be false for both bars as long as the pane itself
  // is not on the screen.
  const bool h = !hbar_->isHidden(), v = !vbar_->isHidden();
  // With only the vertical bar shown and 16 wide, a pane of 300 by 200 leaves a client of 284 by
  // 200. A pane smaller than its bars gives 0, not a negative size.
  const int width = std::max(0, pane->width() - (v ? kVScrollWidth : 0));
  const int height = std::max(0, pane->height() - (h ? kHScrollHeight : 0));
  client_->setGeometry(0, 0, width, height);
  hbar_->setGeometry(0, height, width, kHScrollHeight);
  vbar_->setGeometry(width, 0, kVScrollWidth, height);
  clientWidth_ = width;
  clientHeight_ = height;
}

// ---- Views -------------------------------------------------------------------------------

ItemViewWindow* LogoContWindow::CreateItemView(const ByteString& entryText, uint8_t kind, uint8_t listMode) {
  int y = 0;
  if (listMode == kListModeBelow) {
    for (LogoWindow* child : Children()) {
      if (!child->IsChildWindow()) continue;
      const QRect g = child->Widget()->geometry();
      y = std::max(y, g.y() + g.height());
    }
    if (y > 0) y += 2;
  }
  ItemViewWindow* view = ItemViewWindow::CreateItemViewWindow(this, entryText, kind, 0, y, memory_->NewViewId());
  if (view == nullptr) return nullptr;
  view->Setup();
  // The ranges must take in the new view before ShowPaneWindow scrolls to it, because ScrollPaneTo
  // clamps to them.
  UpdatePaneScrollBars();
  ShowPaneWindow(entryText);
  return view;
}

// Acts on the first view whose entry text matches. If that view has an editor, the editor is
// raised instead, or left alone when it is external, and the pane does not scroll.
void LogoContWindow::ShowPaneWindow(const ByteString& entryText) {
  for (LogoWindow* child : Children()) {
    auto* view = dynamic_cast<ItemViewWindow*>(child);
    if (view == nullptr || view->EntryText() != entryText) continue;
    ItemEditWindow* editor = view->Editor();
    if (editor != nullptr) {
      if (editor->External()) return;
      editor->Frame()->raise();
      return;
    }
    view->BringToTop();
    const QRect g = view->Geometry();
    // Turns the client position into a content position: a view at y -50 while scrollY_ is 120
    // lies at 70.
    ScrollPaneTo(g.x() + scrollX_, g.y() + scrollY_);
    return;
  }
}

void LogoContWindow::ClosePaneWindows() {
  // Editors go first: each asks its close query, and a view keeps its editor otherwise.
  std::vector<LogoWindow*> children = Children();
  for (LogoWindow* child : children) {
    if (child->IsChildWindow() || !Alive(child, child->Serial())) continue;
    child->CloseWindow();
  }
  // Fetched again because the first round may have removed children; whatever is left is asked to
  // close, an editor that refused before included.
  children = Children();
  for (LogoWindow* child : children) {
    // Closing one child can take others with it, so each pointer is looked up in the current list
    // before it is used.
    if (std::find(Children().begin(), Children().end(), child) == Children().end()) continue;
    child->CloseWindow();
  }
  UpdatePaneScrollBars();
}

void LogoContWindow::RepaintPictureViews(bool updateNow) {
  for (LogoWindow* child : Children()) {
    auto* view = dynamic_cast<ItemViewWindow*>(child);
    if (view == nullptr || !view->Picture()) continue;
    if (updateNow) {
      view->RepaintItemView();
    } else {
      view->Refresh();
    }
  }
}

// ---- Scrolling -----------------------------------------------------------------------------

void LogoContWindow::UpdatePaneScrollBars() {
  // Setting the bars below can lead back here; such a nested call returns at once and leaves the
  // work to the outer one.
  if (settingBars_) return;
  settingBars_ = true;
  int left = 0, top = 0, right = -1, bottom = -1;
  bool any = false;
  for (LogoWindow* child : Children()) {
    if (!child->IsChildWindow() || child->Widget()->isHidden()) continue;
    const QRect g = child->Widget()->geometry().translated(scrollX_, scrollY_);
    if (!any) {
      left = g.left();
      top = g.top();
      // The right and bottom edges are exclusive; QRect's own right() would be one pixel less.
      right = g.x() + g.width();
      bottom = g.y() + g.height();
      any = true;
    } else {
      left = std::min(left, g.left());
      top = std::min(top, g.top());
      right = std::max(right, g.x() + g.width());
      bottom = std::max(bottom, g.y() + g.height());
    }
  }
  if (!any) {
    boxLeft_ = boxTop_ = boxRight_ = boxBottom_ = 0;
    scrollX_ = scrollY_ = 0;
  } else {
    boxLeft_ = left;
    boxTop_ = top;
    boxRight_ = right;
    boxBottom_ = bottom;
  }
  // Twice: showing or hiding one bar changes the client, and so the other's range.
  for (int pass = 0; pass < 2; ++pass) {
    // The current position is always kept within the range, so the pane does not jump when views
    // shrink or close. With a client 300 wide and a box from 0 to 500 the range is 0 to 200; at
    // scrollX_ 250 it reaches to 250.
    minX_ = std::min(scrollX_, boxLeft_);
    minY_ = std::min(scrollY_, boxTop_);
    maxX_ = std::max(scrollX_ + clientWidth_, boxRight_) - clientWidth_;
    maxY_ = std::max(scrollY_ + clientHeight_, boxBottom_) - clientHeight_;
    const bool h = minX_ < maxX_, v = minY_ < maxY_;
    hbar_->setRange(h ? minX_ : 0, h ? maxX_ : 0);
    hbar_->setPageStep(std::max(1, clientWidth_));
    hbar_->setValue(scrollX_);
    vbar_->setRange(v ? minY_ : 0, v ? maxY_ : 0);
    vbar_->setPageStep(std::max(1, clientHeight_));
    vbar_->setValue(scrollY_);
    // A bar whose isHidden equals the wanted visibility is in the wrong state. With a client of
    // 300 by 200 and content of 290 by 250, the first pass shows the vertical bar; if that leaves
    // 284, the second finds 290 too wide and shows the horizontal one.
    if (hbar_->isHidden() == h || vbar_->isHidden() == v) {
      hbar_->setVisible(h);
      vbar_->setVisible(v);
      LayOutBars();
      continue;
    }
    break;
  }
  settingBars_ = false;
}

void LogoContWindow::ScrollPaneTo(int x, int y) {
  // An axis without a range keeps its position, whatever was asked for.
  const int newX = minX_ < maxX_ ? std::clamp(x, minX_, maxX_) : scrollX_;
  const int newY = minY_ < maxY_ ? std::clamp(y, minY_, maxY_) : scrollY_;
  if (newX == scrollX_ && newY == scrollY_) return;
  hbar_->setValue(newX);
  vbar_->setValue(newY);
  // Needs the old position, so the fields are set afterwards. QWidget::scroll moves the child
  // widgets too: going from 0 to 40 shifts the views by -40.
  client_->scroll(scrollX_ - newX, scrollY_ - newY);
  scrollX_ = newX;
  scrollY_ = newY;
  client_->update();
}

void LogoContWindow::Scroll(bool vertical, int code, int position) {
  int x = scrollX_, y = scrollY_;
  // Refers to the one coordinate that moves, so the cases serve both directions; a value beyond
  // the range is left to ScrollPaneTo to clamp.
  int& v = vertical ? y : x;
  const int line = vertical ? cellHeight_ : cellWidth_;
  // Sideways a page is half the client's width, downwards its full height.
  const int page = vertical ? clientHeight_ : clientWidth_ / 2;
  switch (code) {
    case platform::kSbLineUp: v -= line; break;
    case platform::kSbLineDown: v += line; break;
    case platform::kSbPageUp: v -= page; break;
    case platform::kSbPageDown: v += page; break;
    case platform::kSbThumbPosition: v = position; break;
    case platform::kSbTop: v = vertical ? minY_ : minX_; break;
    case platform::kSbBottom: v = vertical ? maxY_ : maxX_; break;
    default: return;
  }
  ScrollPaneTo(x, y);
}

// Disables the visible editors except keep and notes each one it disabled, so that only those are
// enabled again. Views are not disabled here, but every child is asked to pass the lock on to its
// own children.
void LogoContWindow::ModalLock(LogoWindow* keep, ModalLockList& list) {
  std::vector<LogoWindow*> children = Children();
  for (LogoWindow* child : children) {
    if (!child->IsChildWindow() && child->IsVisible() && child->IsEnabled() && child != keep) {
      list.Add(child);
      child->Enable(false);
    }
    child->ModalLock(keep, list);
  }
}

void LogoContWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmSize:
      // A hidden pane skips this; MovePane lays out the bars itself, but the ranges wait for a
      // later update.
      if (Widget()->isVisible()) {
        LayOutBars();
        UpdatePaneScrollBars();
      }
      break;
    case platform::kWmHScroll:
    case platform::kWmVScroll:
      Scroll(message.code == platform::kWmVScroll, static_cast<int>(message.wParam), static_cast<int>(message.lParam));
      break;
    default:
      break;
  }
}

}  // namespace tav
