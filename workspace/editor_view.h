#pragma once
// The client widget of an editor window. Its Qt handlers only translate: keys become
// key-down and character messages, mouse events mouse messages, focus and size changes
// their messages, all posted to the window's queue; the wheel scrolls three lines per
// notch as the vertical scroll bar's line arrows do. Its pixels come from the backing
// image the window paints in the interpreter's context. It draws the caret (two pixels
// wide, one line high, inverted, blinking) over the copy.

#include <QTimer>

#include "platform/backed_widget.h"

namespace tav {

class LogoProcWindow;

class EditorView : public platform::BackedWidget {
 public:
  EditorView(LogoProcWindow* owner, QWidget* parent);

  // The caret at `rect` (client coordinates), or none.
  void SetCaret(const QRect& rect);
  void RemoveCaret();
  bool CaretVisible() const { return caretOn_; }
  QRect CaretRect() const { return caret_; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  void PaintArea(const QRect& area) override;
  void PaintOverlay(QPainter& painter) override;

 private:
  void PostMouse(uint32_t code, const QMouseEvent& event);

  LogoProcWindow* owner_;
  QRect caret_;
  bool caretOn_ = false;
  bool blinkPhase_ = true;
  QTimer blink_;
  int wheelRemainder_ = 0;
};

}  // namespace tav
