#pragma once
// The client widget of the text window. Its Qt handlers only translate: keys become the
// window's key-down and character codes, mouse events its mouse codes, a resize a size
// message; its pixels come from the backing image the window paints in the interpreter's
// context. The caret, its blinking and Tab come from platform::CaretWidget. It hands
// everything to the window through frame/text_window_input.h.

#include "frame/text_window_input.h"
#include "platform/caret_widget.h"

class QKeyEvent;

namespace tav {

class TextWindowView : public platform::CaretWidget {
 public:
  TextWindowView(TextWindowInput* owner, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  void PaintArea(const QRect& area) override;
  QRgb FillColour() const override { return 0xFFFFFFFF; }

 private:
  void Press(const QMouseEvent& event, void (TextWindowInput::*left)(QPoint, bool, bool));

  TextWindowInput* owner_;
};

// A key event for the text window, wherever it arrived (the main window forwards its keys).
void DeliverKeyEvent(TextWindowInput* window, const QKeyEvent& event);

}  // namespace tav
