#pragma once
// The client widget of an editor window. Its Qt handlers only translate: keys become
// key-down and character messages, mouse events mouse messages, focus and size changes
// their messages, all posted to the window's queue; the wheel scrolls three lines per
// notch as the vertical scroll bar's line arrows do. Its pixels come from the backing
// image the window paints in the interpreter's context. The caret (one line high), its
// blinking and Tab come from platform::CaretWidget. It knows the editor window only as
// the target of its messages and the paint code it was made with.

#include <functional>

#include "platform/caret_widget.h"

namespace tav {

namespace platform {
class MessageTarget;
}

class EditorView : public platform::CaretWidget {
 public:
  // The window's paint code for a client area, run in the interpreter's context.
  using PaintCode = std::function<void(const QRect& area)>;
  // Its messages go to `owner`; `paint` paints its areas.
  EditorView(platform::MessageTarget* owner, PaintCode paint, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  void PaintArea(const QRect& area) override;

 private:
  void PostMouse(uint32_t code, const QMouseEvent& event);

  platform::MessageTarget* owner_;
  PaintCode paint_;
  int wheelRemainder_ = 0;
};

}  // namespace tav
