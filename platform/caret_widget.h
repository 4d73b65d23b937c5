#pragma once
// CaretWidget: a backed widget that takes text, as the text window and the editors do.
// It draws the caret (two pixels wide, inverted, blinking at the system's rate) over the
// copied pixels, answers the input method where the caret is, and keeps Tab and Shift+Tab
// as keys of the text (keyPressEvent gets them) rather than moves between widgets. It
// takes the focus on a click or Tab and shows the text cursor.
//
// PostWheelLines turns the wheel into line scrolls of the vertical scroll bar, three
// lines a notch, keeping what is left of a notch for the next turn.

#include <QTimer>

#include "platform/backed_widget.h"

class QWheelEvent;

namespace tav::platform {

class MessageTarget;

class CaretWidget : public BackedWidget {
 public:
  explicit CaretWidget(QWidget* parent);

  // The caret at `rect` (client coordinates), or none.
  void SetCaret(const QRect& rect);
  void RemoveCaret();
  bool CaretVisible() const { return caretOn_; }
  QRect CaretRect() const { return caret_; }

 protected:
  bool event(QEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void PaintOverlay(QPainter& painter) override;

 private:
  QRect caret_;
  bool caretOn_ = false;
  bool blinkPhase_ = true;
  QTimer blink_;
};

// Posts kWmVScroll line steps to `target` for the wheel's turn; `remainder` carries the
// part of a notch between events.
void PostWheelLines(MessageTarget* target, QWheelEvent* event, int& remainder);

}  // namespace tav::platform
