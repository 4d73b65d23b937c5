#include "workspace/editor_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/key_translation.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/window_messages.h"
#include "workspace/logo_proc_window.h"

namespace tav {
namespace {

constexpr int kWheelLines = 3;

intptr_t Modifiers(Qt::KeyboardModifiers mods) {
  return (mods.testFlag(Qt::ShiftModifier) ? platform::kKeyShift : 0) |
         (mods.testFlag(Qt::ControlModifier) ? platform::kKeyControl : 0);
}

}  // namespace

EditorView::EditorView(LogoProcWindow* owner, QWidget* parent) : platform::BackedWidget(parent), owner_(owner) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  setMouseTracking(true);
  setAttribute(Qt::WA_InputMethodEnabled);
  blink_.setInterval(platform::metrics::kCaretBlinkMs);
  QObject::connect(&blink_, &QTimer::timeout, [this] {
    blinkPhase_ = !blinkPhase_;
    if (caretOn_) update(caret_);
  });
}

void EditorView::SetCaret(const QRect& rect) {
  if (caretOn_) update(caret_);
  caret_ = rect;
  caretOn_ = true;
  blinkPhase_ = true;
  blink_.start();
  update(caret_);
}

void EditorView::RemoveCaret() {
  if (!caretOn_) return;
  caretOn_ = false;
  blink_.stop();
  update(caret_);
}

bool EditorView::event(QEvent* event) {
  // Tab is a key of the text, not a move between widgets.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return platform::BackedWidget::event(event);
}

void EditorView::keyPressEvent(QKeyEvent* event) {
  platform::KeyStroke key = platform::TranslateKey(*event);
  const intptr_t mods = (key.shift ? platform::kKeyShift : 0) | (key.control ? platform::kKeyControl : 0);
  for (int i = 0; i < key.repeat; ++i) {
    if (key.virtualKey != 0 && !key.alt) platform::PostMessage(owner_, platform::kWmKeyDown, key.virtualKey, mods);
    for (size_t k = 0; k < key.characters.size(); ++k) {
      platform::PostMessage(owner_, platform::kWmChar, key.characters[k], mods);
    }
  }
}

void EditorView::inputMethodEvent(QInputMethodEvent* event) {
  ByteString text = platform::TranslateText(event->commitString());
  for (size_t i = 0; i < text.size(); ++i) platform::PostMessage(owner_, platform::kWmChar, text[i], 0);
  event->accept();
}

QVariant EditorView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) return caret_;
  if (query == Qt::ImEnabled) return true;
  return platform::BackedWidget::inputMethodQuery(query);
}

void EditorView::PostMouse(uint32_t code, const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  platform::PostMessage(owner_, code, platform::PackPair(p.x(), p.y()), Modifiers(event.modifiers()));
}

void EditorView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    PostMouse(platform::kWmLButtonDown, *event);
  } else if (event->button() == Qt::RightButton) {
    PostMouse(platform::kWmRButtonDown, *event);
  }
}

void EditorView::mouseDoubleClickEvent(QMouseEvent* event) {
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

void EditorView::wheelEvent(QWheelEvent* event) {
  wheelRemainder_ += event->angleDelta().y();
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  const int code = notches > 0 ? platform::kSbLineUp : platform::kSbLineDown;
  for (int i = 0; i < kWheelLines * std::abs(notches); ++i) platform::PostMessage(owner_, platform::kWmVScroll, code);
  event->accept();
}

void EditorView::focusInEvent(QFocusEvent* event) {
  platform::BackedWidget::focusInEvent(event);
  platform::PostMessage(owner_, platform::kWmSetFocus);
}

void EditorView::focusOutEvent(QFocusEvent* event) {
  platform::BackedWidget::focusOutEvent(event);
  platform::PostMessage(owner_, platform::kWmKillFocus);
}

void EditorView::resizeEvent(QResizeEvent* event) {
  platform::BackedWidget::resizeEvent(event);
  platform::PostMessage(owner_, platform::kWmSize, width(), height());
}

void EditorView::PaintArea(const QRect& area) { owner_->Paint(area); }

void EditorView::PaintOverlay(QPainter& painter) {
  if (!caretOn_ || !blinkPhase_) return;
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(caret_, Qt::white);
}

}  // namespace tav
