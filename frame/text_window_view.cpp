#include "frame/text_window_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "frame/text_window.h"
#include "platform/key_translation.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav {

void DeliverKeyEvent(LogoTextWindow* window, const QKeyEvent& event) {
  platform::KeyStroke key = platform::TranslateKey(event);
  for (int i = 0; i < key.repeat; ++i) {
    window->KeyDown(key);
    for (size_t k = 0; k < key.characters.size(); ++k) window->Char(key.characters[k], key.shift);
  }
}

TextWindowView::TextWindowView(LogoTextWindow* owner, QWidget* parent)
    : platform::BackedWidget(parent), owner_(owner) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  setAttribute(Qt::WA_InputMethodEnabled);
  blink_.setInterval(platform::metrics::kCaretBlinkMs);
  QObject::connect(&blink_, &QTimer::timeout, [this] {
    blinkPhase_ = !blinkPhase_;
    if (caretOn_) update(caret_);
  });
}

void TextWindowView::SetCaret(const QRect& rect) {
  if (caretOn_) update(caret_);
  caret_ = rect;
  caretOn_ = true;
  blinkPhase_ = true;
  blink_.start();
  update(caret_);
}

void TextWindowView::RemoveCaret() {
  if (!caretOn_) return;
  caretOn_ = false;
  blink_.stop();
  update(caret_);
}

bool TextWindowView::event(QEvent* event) {
  // Tab is a key of the line, not a move between widgets.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return platform::BackedWidget::event(event);
}

void TextWindowView::keyPressEvent(QKeyEvent* event) { DeliverKeyEvent(owner_, *event); }

void TextWindowView::inputMethodEvent(QInputMethodEvent* event) {
  ByteString text = platform::TranslateText(event->commitString());
  for (size_t i = 0; i < text.size(); ++i) owner_->Char(text[i]);
  event->accept();
}

QVariant TextWindowView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) return caret_;
  if (query == Qt::ImEnabled) return true;
  return platform::BackedWidget::inputMethodQuery(query);
}

void TextWindowView::mousePressEvent(QMouseEvent* event) {
  Qt::KeyboardModifiers mods = event->modifiers();
  if (event->button() == Qt::LeftButton) {
    owner_->MouseDown(event->position().toPoint(), mods.testFlag(Qt::ShiftModifier),
                      mods.testFlag(Qt::ControlModifier));
  } else if (event->button() == Qt::RightButton) {
    owner_->RightButtonDown();
  }
}

void TextWindowView::mouseDoubleClickEvent(QMouseEvent* event) {
  Qt::KeyboardModifiers mods = event->modifiers();
  if (event->button() == Qt::LeftButton) {
    owner_->MouseDoubleClick(event->position().toPoint(), mods.testFlag(Qt::ShiftModifier),
                             mods.testFlag(Qt::ControlModifier));
  } else if (event->button() == Qt::RightButton) {
    owner_->RightButtonDown();
  }
}

void TextWindowView::mouseMoveEvent(QMouseEvent* event) {
  owner_->MouseMove(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton));
}

void TextWindowView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) owner_->MouseUp();
}

void TextWindowView::focusInEvent(QFocusEvent* event) {
  platform::BackedWidget::focusInEvent(event);
  owner_->SetFocus();
}

void TextWindowView::focusOutEvent(QFocusEvent* event) {
  platform::BackedWidget::focusOutEvent(event);
  owner_->KillFocus();
}

void TextWindowView::showEvent(QShowEvent* event) {
  platform::BackedWidget::showEvent(event);
  owner_->ShowWindow(true);
}

void TextWindowView::hideEvent(QHideEvent* event) {
  platform::BackedWidget::hideEvent(event);
  owner_->ShowWindow(false);
}

void TextWindowView::resizeEvent(QResizeEvent* event) {
  platform::BackedWidget::resizeEvent(event);
  platform::PostMessage(owner_, platform::kWmSize, width(), height());
}

void TextWindowView::PaintArea(const QRect& area) { owner_->PaintCells(area); }

void TextWindowView::PaintOverlay(QPainter& painter) {
  if (!caretOn_ || !blinkPhase_) return;
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(caret_, Qt::white);
}

}  // namespace tav
