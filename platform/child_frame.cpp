/*
 * Paints a sizing border around the client area and turns a left-button drag on it into kWmSizing
 * messages. The press records the edges hit, the mouse position and the geometry; a move offsets
 * that recorded geometry by the whole distance travelled, and the release clears the edges. With
 * no edges recorded, a move only picks the cursor.
 */
#include "platform/child_frame.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/window_messages.h"

namespace tav::platform {
namespace {


constexpr int kLeft = kEdgeLeft, kTop = kEdgeTop, kRight = kEdgeRight, kBottom = kEdgeBottom;

Qt::CursorShape CursorFor(int edges) {
  bool horizontal = edges & (kLeft | kRight);
  bool vertical = edges & (kTop | kBottom);
  if (horizontal && vertical) {
    bool mainDiagonal = (edges & kLeft && edges & kTop) || (edges & kRight && edges & kBottom);
    return mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (horizontal) return Qt::SizeHorCursor;
  if (vertical) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

}  // namespace

ChildFrame::ChildFrame(QWidget* parent, MessageTarget* owner, int frameWidth, int frameHeight)
    : ClientFrame(parent, owner), frameWidth_(frameWidth), frameHeight_(frameHeight) {
  // Without tracking, moves arrive only while a button is held, and the sizing cursors would not
  // show on hover.
  setMouseTracking(true);
}

QRect ChildFrame::ClientRect() const {
  return QRect(frameWidth_, frameHeight_, std::max(0, width() - 2 * frameWidth_),
               std::max(0, height() - 2 * frameHeight_));
}

void ChildFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect outer = rect();
  painter.fillRect(outer, metrics::SystemQColor(metrics::kColourActiveBorder));
  painter.setPen(metrics::SystemQColor(metrics::kColourWindowFrame));
  painter.drawRect(outer.adjusted(0, 0, -1, -1));
  QRect client = ClientRect();
  // drawRect reaches one pixel past the rectangle's right and bottom, so this line lies just
  // outside the client: for a client from 4 to 95 it runs at 3 and 96.
  if (!client.isEmpty()) painter.drawRect(client.adjusted(-1, -1, 0, 0));
}

int ChildFrame::EdgesAt(QPoint p) const {
  int edges = 0;
  // A corner sets two bits, such as left and top; a point inside the borders sets none, so a press
  // there starts no drag.
  if (p.x() < frameWidth_) edges |= kLeft;
  if (p.x() >= width() - frameWidth_) edges |= kRight;
  if (p.y() < frameHeight_) edges |= kTop;
  if (p.y() >= height() - frameHeight_) edges |= kBottom;
  return edges;
}

void ChildFrame::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragEdges_ = EdgesAt(event->position().toPoint());
  dragStart_ = event->globalPosition().toPoint();
  dragGeometry_ = geometry();
}

void ChildFrame::mouseMoveEvent(QMouseEvent* event) {
  if (dragEdges_ == 0) {
    setCursor(CursorFor(EdgesAt(event->position().toPoint())));
    return;
  }
  // Global positions are compared because the frame itself may move during the drag, which would
  // shift local ones.
  QPoint delta = event->globalPosition().toPoint() - dragStart_;
  QRect proposed = dragGeometry_;
  // Only the dragged edge moves and the opposite one stays: a rectangle 100 wide at x 50, its left
  // edge dragged by 10, becomes 90 wide at x 60.
  if (dragEdges_ & kLeft) proposed.setLeft(proposed.left() + delta.x());
  if (dragEdges_ & kRight) proposed.setRight(proposed.right() + delta.x());
  if (dragEdges_ & kTop) proposed.setTop(proposed.top() + delta.y());
  if (dragEdges_ & kBottom) proposed.setBottom(proposed.bottom() + delta.y());
  // Only the newest proposal matters.
  RemoveMessages(Owner(), kWmSizing);
  PostMessage(Owner(), kWmSizing, PackPair(proposed.x(), proposed.y()),
              PackPair(proposed.width(), proposed.height()), ByteString(std::string(1, static_cast<char>(dragEdges_))));
}

void ChildFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragEdges_ = 0;
}

}  // namespace tav::platform
