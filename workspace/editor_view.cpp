/*
 * Turns Qt events into window messages posted to the owner, so the editing itself happens later,
 * when the owner takes them from its queue. Painting is the exception: PaintArea calls the paint
 * code directly. The order of posting is the order in which the owner sees the input.
 */
#include "workspace/editor_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>

#include "platform/key_translation.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav {

EditorView::EditorView(platform::MessageTarget* owner, PaintCode paint, QWidget* parent)
    : platform::CaretWidget(parent), owner_(owner), paint_(std::move(paint)) {
  // Without tracking, Qt reports moves only while a button is down.
  setMouseTracking(true);
}

// An auto-repeated key that Qt has folded into one event is unfolded here, and within each round
// the key-down goes before its characters. With Alt held no key-down is posted, but the characters
// still are.
void EditorView::keyPressEvent(QKeyEvent* event) {
  platform::KeyStroke key = platform::TranslateKey(*event);
  const intptr_t mods = platform::KeyFlags(key);
  for (int i = 0; i < key.repeat; ++i) {
    if (key.virtualKey != 0 && !key.alt) platform::PostMessage(owner_, platform::kWmKeyDown, key.virtualKey, mods);
    for (size_t k = 0; k < key.characters.size(); ++k) {
      platform::PostMessage(owner_, platform::kWmChar, key.characters[k], mods);
    }
  }
}

// Posts committed text alone, one message per translated byte; text still being composed is not
// passed on.
void EditorView::inputMethodEvent(QInputMethodEvent* event) {
  ByteString text = platform::TranslateText(event->commitString());
  for (size_t i = 0; i < text.size(); ++i) platform::PostMessage(owner_, platform::kWmChar, text[i], 0);
  event->accept();
}

void EditorView::PostMouse(uint32_t code, const QMouseEvent& event) { platform::PostMouseAt(owner_, code, event); }

void EditorView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    PostMouse(platform::kWmLButtonDown, *event);
  } else if (event->button() == Qt::RightButton) {
    PostMouse(platform::kWmRButtonDown, *event);
  }
}

void EditorView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends this event in place of the second press, so a quick second right click has to be
  // posted as an ordinary press or it would be lost.
  if (event->button() == Qt::LeftButton) {
    PostMouse(platform::kWmLButtonDblClk, *event);
  } else if (event->button() == Qt::RightButton) {
    PostMouse(platform::kWmRButtonDown, *event);
  }
}

void EditorView::mouseMoveEvent(QMouseEvent* event) { PostMouse(platform::kWmMouseMove, *event); }

void EditorView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PostMouse(platform::kWmLButtonUp, *event);
}

// The remainder is kept between events so that small wheel movements can add up to whole lines.
void EditorView::wheelEvent(QWheelEvent* event) { platform::PostWheelLines(owner_, event, wheelRemainder_); }

void EditorView::focusInEvent(QFocusEvent* event) {
  platform::CaretWidget::focusInEvent(event);
  platform::PostMessage(owner_, platform::kWmSetFocus);
}

void EditorView::focusOutEvent(QFocusEvent* event) {
  platform::CaretWidget::focusOutEvent(event);
  platform::PostMessage(owner_, platform::kWmKillFocus);
}

void EditorView::resizeEvent(QResizeEvent* event) {
  platform::CaretWidget::resizeEvent(event);
  platform::PostMessage(owner_, platform::kWmSize, width(), height());
}

void EditorView::PaintArea(const QRect& area) { paint_(area); }

}  // namespace tav
