#pragma once
// The client widget of an editor window. Its Qt handlers only translate: keys become
// key-down and character messages, mouse events mouse messages, focus and size changes
// their messages, all posted to the window's queue; the wheel scrolls three lines per
// notch as the vertical scroll bar's line arrows do. Its pixels come from the backing
// image the window paints in the interpreter's context. The caret (one line high), its
// blinking and Tab come from platform::CaretWidget.

#include "platform/caret_widget.h"

namespace tav {

class LogoProcWindow;

class EditorView : public platform::CaretWidget {
 public:
  EditorView(LogoProcWindow* owner, QWidget* parent);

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

  LogoProcWindow* owner_;
  int wheelRemainder_ = 0;
};

}  // namespace tav
