/*
 * Paints a border, a caption and an optional menu box from the shared metrics, and turns mouse
 * events on them into messages posted to Owner(). Painting and hit tests take their places from
 * CaptionRect and MenuBoxRect, which must stay in step with ClientRect and FrameSizeFor when the
 * layout changes. A left press on the caption outside the menu box starts a drag, which lasts
 * until the left button is released.
 */
#include "platform/caption_frame.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/key_translation.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/system_fonts.h"
#include "platform/window_messages.h"

namespace tav::platform {
namespace {

using metrics::kBorderHeight;
using metrics::kBorderWidth;
using metrics::kCaptionHeight;


QFont CaptionFont() {
  QFont font = InterfaceFont();
  font.setBold(true);
  return font;
}

}  // namespace

CaptionFrame::CaptionFrame(QWidget* parent, MessageTarget* owner) : ClientFrame(parent, owner) {}

void CaptionFrame::SetCaption(const QString& caption) {
  caption_ = caption;
  update(CaptionRect());
}

void CaptionFrame::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  update(CaptionRect());
}

void CaptionFrame::SetSystemMenuBox(bool shown) {
  menuBox_ = shown;
  update(CaptionRect());
}

QRect CaptionFrame::CaptionRect() const {
  // The caption's own height holds the line under it.
  return QRect(kBorderWidth, kBorderHeight, std::max(0, width() - 2 * kBorderWidth), kCaptionHeight - kBorderHeight);
}

QRect CaptionFrame::ClientRect() const {
  // With a border of 1 and a caption height of 20, the caption fills rows 1 to 19, the line is row
  // 20 and the client starts at row 21.
  return QRect(kBorderWidth, kBorderHeight + kCaptionHeight, std::max(0, width() - 2 * kBorderWidth),
               std::max(0, height() - 2 * kBorderHeight - kCaptionHeight));
}

QRect CaptionFrame::MenuBoxRect() const {
  const QRect caption = CaptionRect();
  return QRect(caption.left(), caption.top(), caption.height(), caption.height());
}

QSize CaptionFrame::FrameSizeFor(QSize client) {
  // The inverse of ClientRect: with a border of 1 and a caption height of 20, a 100x50 client
  // gives a 102x72 frame, and 72 - 2 - 20 is 50 again.
  return QSize(client.width() + 2 * kBorderWidth, client.height() + 2 * kBorderHeight + kCaptionHeight);
}

int CaptionFrame::CaptionTextWidth(const QString& caption) {
  return QFontMetrics(CaptionFont()).horizontalAdvance(caption);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // This pen also serves the line under the caption, the divider beside the menu box and the
  // outline of its bar.
  painter.setPen(metrics::SystemQColor(metrics::kColourWindowFrame));
  // drawRect reaches one pixel beyond the given width and height, so without the shrink the right
  // and bottom edges would fall outside.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect caption = CaptionRect();
  painter.fillRect(caption, metrics::SystemQColor(active_ ? metrics::kColourActiveCaption : metrics::kColourInactiveCaption));
  // The line under the caption.
  painter.drawLine(caption.left(), caption.bottom() + 1, caption.right(), caption.bottom() + 1);
  QRect text = caption;
  if (menuBox_) {
    const QRect box = MenuBoxRect();
    painter.fillRect(box, metrics::SystemQColor(metrics::kColourButtonFace));
    painter.drawLine(box.right() + 1, box.top(), box.right() + 1, box.bottom());
    const QRect bar(box.left() + 4, box.center().y() - 1, box.width() - 8, 3);
    painter.fillRect(bar.translated(1, 1), metrics::SystemQColor(metrics::kColourButtonShadow));
    painter.fillRect(bar, metrics::SystemQColor(metrics::kColourButtonHighlight));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    text.setLeft(box.right() + 2);
  }
  painter.setFont(CaptionFont());
  painter.setPen(metrics::SystemQColor(active_ ? metrics::kColourCaptionText : metrics::kColourInactiveCaptionText));
  painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

void CaptionFrame::mousePressEvent(QMouseEvent* event) {
  const QPoint screen = event->globalPosition().toPoint();
  const intptr_t where = PackPair(screen.x(), screen.y());
  const intptr_t mods = KeyFlags(event->modifiers());
  if (event->button() == Qt::LeftButton) {
    if (menuBox_ && MenuBoxRect().contains(event->position().toPoint())) {
      PostMessage(Owner(), kWmNcLButtonDown, where, mods);
      // The menu's place is the screen point just under the box; the return below keeps this press
      // from starting a drag.
      const QPoint below = mapToGlobal(MenuBoxRect().bottomLeft() + QPoint(0, 1));
      PostMessage(Owner(), kWmContextMenu, PackPair(below.x(), below.y()));
      return;
    }
    PostMessage(Owner(), kWmNcLButtonDown, where, mods);
    if (CaptionRect().contains(event->position().toPoint())) {
      dragging_ = true;
      // Kept in screen coordinates, because the frame may move under the pointer during the drag
      // and positions within it would shift.
      dragStart_ = screen;
      frameStart_ = pos();
    }
  } else if (event->button() == Qt::RightButton) {
    PostMessage(Owner(), kWmNcRButtonDown, where, mods);
  } else if (event->button() == Qt::MiddleButton) {
    PostMessage(Owner(), kWmNcMButtonDown, where, mods);
  }
}

void CaptionFrame::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // Reckoned from the start of the drag, so no error adds up over many moves: a frame at 40,30
  // pressed at 500,300 with the pointer now at 510,295 gives 50,25, in the parent's coordinates.
  const QPoint to = frameStart_ + (event->globalPosition().toPoint() - dragStart_);
  PostMessage(Owner(), kWmMoving, PackPair(to.x(), to.y()));
}

void CaptionFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  if (event->button() == Qt::RightButton) {
    const QPoint screen = event->globalPosition().toPoint();
    PostMessage(Owner(), kWmNcRButtonUp, PackPair(screen.x(), screen.y()), KeyFlags(event->modifiers()));
  }
}

}  // namespace tav::platform
