/*
 * Turns Qt events on the text window's widget into calls on the TextWindowInput it was given; that
 * pointer is the only state the view itself holds. Typed text arrives by two routes that both end
 * in Char: key presses through DeliverKeyEvent, and committed input-method text through
 * inputMethodEvent. Focus, visibility and size changes go to the CaretWidget base first and to the
 * owner second.
 */
#include "frame/text_window_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/key_translation.h"
#include "platform/virtual_keys.h"

namespace tav {

void DeliverKeyEvent(TextWindowInput* window, const QKeyEvent& event) {
  platform::KeyStroke key = platform::TranslateKey(event);
  // Each repeat replays the whole stroke, so with repeat 2 and one character the window gets
  // KeyDown, Char, KeyDown, Char. A stroke without characters still gives its KeyDown.
  for (int i = 0; i < key.repeat; ++i) {
    window->KeyDown(key);
    for (size_t k = 0; k < key.characters.size(); ++k) window->Char(key.characters[k], key.shift);
  }
}

TextWindowView::TextWindowView(TextWindowInput* owner, QWidget* parent)
    : platform::CaretWidget(parent), owner_(owner) {}

void TextWindowView::keyPressEvent(QKeyEvent* event) { DeliverKeyEvent(owner_, *event); }

void TextWindowView::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text is passed on; text still being composed is not. An event with an empty
  // commit string sends no characters but is accepted all the same.
  ByteString text = platform::TranslateText(event->commitString());
  for (size_t i = 0; i < text.size(); ++i) owner_->Char(text[i]);
  event->accept();
}

// A press or double click: the left button to the window's `left` handler with the point
// and the Shift and Control keys, the right one as a right-button press either way.
void TextWindowView::Press(const QMouseEvent& event, void (TextWindowInput::*left)(QPoint, bool, bool)) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (event.button() == Qt::LeftButton) {
    (owner_->*left)(event.position().toPoint(), mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier));
  } else if (event.button() == Qt::RightButton) {
    owner_->RightButtonDown();
  }
}

void TextWindowView::mousePressEvent(QMouseEvent* event) { Press(*event, &TextWindowInput::MouseDown); }

void TextWindowView::mouseDoubleClickEvent(QMouseEvent* event) { Press(*event, &TextWindowInput::MouseDoubleClick); }

void TextWindowView::mouseMoveEvent(QMouseEvent* event) {
  // On a move Qt's button() names no button, so the held ones are read from buttons().
  owner_->MouseMove(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton));
}

void TextWindowView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) owner_->MouseUp();
}

void TextWindowView::focusInEvent(QFocusEvent* event) {
  platform::CaretWidget::focusInEvent(event);
  owner_->SetFocus();
}

void TextWindowView::focusOutEvent(QFocusEvent* event) {
  platform::CaretWidget::focusOutEvent(event);
  owner_->KillFocus();
}

void TextWindowView::showEvent(QShowEvent* event) {
  platform::CaretWidget::showEvent(event);
  owner_->ShowWindow(true);
}

void TextWindowView::hideEvent(QHideEvent* event) {
  platform::CaretWidget::hideEvent(event);
  owner_->ShowWindow(false);
}

void TextWindowView::resizeEvent(QResizeEvent* event) {
  platform::CaretWidget::resizeEvent(event);
  // Qt has already applied the new size when this handler runs, so width() and height() are the
  // new ones.
  owner_->ViewResized(width(), height());
}

void TextWindowView::PaintArea(const QRect& area) { owner_->PaintCells(area); }

}  // namespace tav
