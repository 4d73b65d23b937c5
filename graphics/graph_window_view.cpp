/*
 * Puts the client area of the graphics window on screen and turns Qt input into queued messages
 * for its owner. Painting runs in two steps: PaintArea has the source draw into the window
 * surface, and the paint event later copies that surface to the widget. Mouse, resize and scroll
 * events are only posted, so the owner acts on them when it takes them from its queue. The frame
 * lays out the view and both scroll bars, and each change of a bar's visibility or of the frame's
 * size goes through Arrange. A view resized there posts the size message itself.
 */
#include "graphics/graph_window_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/key_translation.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/raster/raster_bitmap.h"
#include "platform/scroll_bar_messages.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

using platform::metrics::kBorderWidth;
using platform::metrics::kHScrollHeight;
using platform::metrics::kVScrollWidth;


}  // namespace

GraphWindowView::GraphWindowView(platform::MessageTarget* owner, GraphViewSource* source, QWidget* parent)
    : BackedWidget(parent, Pixels::kOwnSurface), owner_(owner), source_(source) {
  setObjectName(QStringLiteral("LogoGraphWindow2"));
  setFocusPolicy(Qt::NoFocus);
  // Without tracking, Qt reports moves only while a button is held.
  setMouseTracking(true);
}

void GraphWindowView::PaintArea(const QRect& area) { source_->Paint(area); }

void GraphWindowView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const Bitmap* surface = source_->WindowSurface();
  for (const QRect& r : event->region()) {
    if (surface == nullptr) {
      painter.fillRect(r, Qt::white);
      continue;
    }
    // The surface can be smaller than the widget, as when the window has just grown. With a
    // surface 300 wide and an invalid strip 400 wide, 300 columns are copied and the other 100 are
    // filled white.
    QRect inside = r & QRect(0, 0, surface->width(), surface->height());
    if (!inside.isEmpty()) painter.drawImage(inside, surface->image(), inside);
    for (const QRect& rest : QRegion(r) - QRegion(inside)) painter.fillRect(rest, Qt::white);
  }
}

void GraphWindowView::PostMouse(uint32_t code, const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  // Qt's button state already includes the button being pressed and no longer the one being
  // released. Left and right held together add 4 + 8 = 12 to the key flags.
  const Qt::MouseButtons held = event.buttons();
  const intptr_t keys = platform::KeyFlags(event.modifiers()) | (held.testFlag(Qt::LeftButton) ? kMouseLeftHeld : 0) |
                        (held.testFlag(Qt::RightButton) ? kMouseRightHeld : 0) |
                        (held.testFlag(Qt::MiddleButton) ? kMouseMiddleHeld : 0);
  platform::PostMessage(owner_, code, platform::PackPair(p.x(), p.y()), keys);
}

void GraphWindowView::mousePressEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton: PostMouse(platform::kWmLButtonDown, *event); break;
    case Qt::RightButton: PostMouse(platform::kWmRButtonDown, *event); break;
    case Qt::MiddleButton: PostMouse(platform::kWmMButtonDown, *event); break;
    default: break;
  }
}

void GraphWindowView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PostMouse(platform::kWmLButtonUp, *event);
  if (event->button() == Qt::RightButton) PostMouse(platform::kWmRButtonUp, *event);
}

void GraphWindowView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PostMouse(platform::kWmLButtonDblClk, *event);
  // Qt sends a double click in place of the second press, so a fast second right click is posted
  // as an ordinary press.
  if (event->button() == Qt::RightButton) PostMouse(platform::kWmRButtonDown, *event);
}

void GraphWindowView::mouseMoveEvent(QMouseEvent* event) {
  // Only the newest position matters.
  platform::RemoveMessages(owner_, platform::kWmMouseMove);
  // Posted after the removal, which would otherwise take this move out as well.
  PostMouse(platform::kWmMouseMove, *event);
}

void GraphWindowView::resizeEvent(QResizeEvent* event) {
  BackedWidget::resizeEvent(event);
  // The message carries no size, so the receiver has to ask for the current one.
  platform::PostMessage(owner_, platform::kWmSize);
}

GraphWindowFrame::GraphWindowFrame(platform::MessageTarget* owner, GraphViewSource* source, QWidget* parent)
    : QWidget(parent),
      owner_(owner),
      view_(new GraphWindowView(owner, source, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)) {
  setObjectName(QStringLiteral("LogoGraphWindow"));
  // Qt no longer clears the background, so paintEvent must cover what the children leave free: the
  // border and the corner between the bars.
  setAttribute(Qt::WA_OpaquePaintEvent);
  horizontal_->setFocusPolicy(Qt::NoFocus);
  vertical_->setFocusPolicy(Qt::NoFocus);
  horizontal_->hide();
  vertical_->hide();
  Connect(horizontal_, false);
  Connect(vertical_, true);
  Arrange();
}

void GraphWindowFrame::Connect(QScrollBar* bar, bool vertical) {
  const uint32_t message = vertical ? platform::kWmVScroll : platform::kWmHScroll;
  // Qt emits this signal for user actions and not for setValue, so SetBar does not send a scroll
  // message back to the owner. A negative code means the action has no message.
  QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this, message](int action) {
    const int code = platform::ScrollCodeOf(action);
    if (code >= 0) platform::PostMessage(owner_, message, code);
  });
  QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this, bar, message] {
    platform::PostMessage(owner_, message, platform::kSbThumbPosition, bar->sliderPosition());
  });
}

void GraphWindowFrame::SetHorizontalBar(int range, int position, int page) { SetBar(horizontal_, range, position, page); }

void GraphWindowFrame::SetVerticalBar(int range, int position, int page) { SetBar(vertical_, range, position, page); }

void GraphWindowFrame::SetBar(QScrollBar* bar, int range, int position, int page) {
  bar->setRange(0, range);
  bar->setPageStep(std::max(1, page));
  // Set after the range, because Qt clamps the value to it: position 150 set while the range is
  // still 0 would end as 0.
  bar->setValue(position);
  bar->setVisible(range > 0);
  Arrange();
}

void GraphWindowFrame::Arrange() {
  // isHidden gives the bar's own state, while isVisible would be false until the frame itself is
  // shown.
  const bool h = !horizontal_->isHidden();
  const bool v = !vertical_->isHidden();
  // A bar lies over the frame's border, so it takes its width less one border. With a frame of
  // 200, a border of 1 and a bar of 17, the view gets 200 - 2 - 16 = 182 pixels, columns 1 to 182,
  // and the bar starts at 183.
  const int width = std::max(0, this->width() - 2 * kBorderWidth - (v ? kVScrollWidth - kBorderWidth : 0));
  const int height = std::max(0, this->height() - 2 * kBorderWidth - (h ? kHScrollHeight - kBorderWidth : 0));
  view_->setGeometry(kBorderWidth, kBorderWidth, width, height);
  horizontal_->setGeometry(0, this->height() - kHScrollHeight, this->width() - (v ? kVScrollWidth - kBorderWidth : 0),
                           kHScrollHeight);
  vertical_->setGeometry(this->width() - kVScrollWidth, 0, kVScrollWidth,
                         this->height() - (h ? kHScrollHeight - kBorderWidth : 0));
}

void GraphWindowFrame::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setPen(platform::metrics::SystemQColor(platform::metrics::kColourWindowFrame));
  painter.setBrush(Qt::NoBrush);
  // The outline pen reaches one pixel past the given width and height, hence the - 1.
  painter.drawRect(0, 0, width() - 1, height() - 1);
  if (!horizontal_->isHidden() && !vertical_->isHidden()) {
    painter.fillRect(QRect(width() - kVScrollWidth, height() - kHScrollHeight, kVScrollWidth, kHScrollHeight),
                     platform::metrics::SystemQColor(platform::metrics::kColourButtonFace));
  }
}

void GraphWindowFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

}  // namespace tav
