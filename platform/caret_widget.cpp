/*
 * Keeps a caret as a rectangle and two flags: caretOn_ says there is one, blinkPhase_ whether it
 * shows at the moment. The timer, SetCaret and RemoveCaret only change this state and mark the
 * rectangle for repainting; PaintOverlay does the drawing. The wheel helper uses none of this and
 * keeps its state in the caller's remainder.
 */
#include "platform/caret_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/window_messages.h"

namespace tav::platform {
namespace {

constexpr int kWheelLines = 3;
constexpr int kWheelNotch = 120;

}  // namespace

CaretWidget::CaretWidget(QWidget* parent) : BackedWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  setAttribute(Qt::WA_InputMethodEnabled);
  blink_.setInterval(metrics::kCaretBlinkMs);
  QObject::connect(&blink_, &QTimer::timeout, [this] {
    blinkPhase_ = !blinkPhase_;
    if (caretOn_) update(caret_);
  });
}

void CaretWidget::SetCaret(const QRect& rect) {
  // The old rectangle is marked before caret_ is overwritten, or a moved caret would leave its
  // image behind.
  if (caretOn_) update(caret_);
  caret_ = rect;
  caretOn_ = true;
  // Each call starts a full interval in the shown phase, so a caret that keeps moving stays
  // visible.
  blinkPhase_ = true;
  blink_.start();
  update(caret_);
}

void CaretWidget::RemoveCaret() {
  if (!caretOn_) return;
  caretOn_ = false;
  blink_.stop();
  update(caret_);
}

bool CaretWidget::event(QEvent* event) {
  // Tab is a key of the text, not a move between widgets.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return BackedWidget::event(event);
}

QVariant CaretWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) return caret_;
  if (query == Qt::ImEnabled) return true;
  return BackedWidget::inputMethodQuery(query);
}

void CaretWidget::PaintOverlay(QPainter& painter) {
  if (!caretOn_ || !blinkPhase_) return;
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(caret_, Qt::white);
}

void PostWheelLines(MessageTarget* target, QWheelEvent* event, int& remainder) {
  remainder += event->angleDelta().y();
  // Division truncates toward zero: 100 kept plus a turn of 50 is one notch, three messages and 30
  // kept, while -150 is one notch down and -30 kept.
  const int notches = remainder / kWheelNotch;
  remainder -= notches * kWheelNotch;
  const int code = notches > 0 ? kSbLineUp : kSbLineDown;
  for (int i = 0; i < kWheelLines * std::abs(notches); ++i) PostMessage(target, kWmVScroll, code);
  event->accept();
}

}  // namespace tav::platform
