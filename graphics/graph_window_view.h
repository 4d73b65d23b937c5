#pragma once
// The widgets of the graphics window. Their Qt handlers only translate: a resize becomes
// a size message, a scroll bar's action a scroll message; the view's pixels are copied
// from the window surface that the graphics window draws in the interpreter's context.
//
//   GraphWindowFrame: the window rectangle, a one-pixel border around the client area
//     and the two scroll bars, each shown only while it has a range.
//   GraphWindowView: the client area.
//
// Both post their messages to the graphics window that made them and ask it only what
// graphics/graph_view_source.h holds, so they include nothing of graphics/graph_window.

#include <QScrollBar>
#include <cstdint>
#include <QWidget>

#include "graphics/graph_view_source.h"
#include "platform/backed_widget.h"

namespace tav {

// The buttons held, as the view adds them to the lParam of its mouse messages next to
// the keys (platform/window_messages.h).
inline constexpr intptr_t kMouseLeftHeld = 4;
inline constexpr intptr_t kMouseRightHeld = 8;
inline constexpr intptr_t kMouseMiddleHeld = 16;

namespace platform {
class MessageTarget;
}

class GraphWindowView : public platform::BackedWidget {
 public:
  // Its messages go to `owner`, which `source` paints for.
  GraphWindowView(platform::MessageTarget* owner, GraphViewSource* source, QWidget* parent);

 protected:
  void PaintArea(const QRect& area) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The buttons and the pointer become mouse messages of the graphics window, each with
  // the client point, the keys and the buttons held (graphics/graph_mouse.h).
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void PostMouse(uint32_t code, const QMouseEvent& event);

  platform::MessageTarget* owner_;
  GraphViewSource* source_;
};

class GraphWindowFrame : public QWidget {
 public:
  GraphWindowFrame(platform::MessageTarget* owner, GraphViewSource* source, QWidget* parent);

  GraphWindowView* View() const { return view_; }
  // A range of 0 hides the bar.
  void SetHorizontalBar(int range, int position, int page);
  void SetVerticalBar(int range, int position, int page);
  bool HorizontalBarShown() const { return !horizontal_->isHidden(); }
  bool VerticalBarShown() const { return !vertical_->isHidden(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  void Connect(QScrollBar* bar, bool vertical);
  void SetBar(QScrollBar* bar, int range, int position, int page);

  platform::MessageTarget* owner_;
  GraphWindowView* view_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
};

}  // namespace tav
