/*
 * Carries drawn areas to the screen through two regions: invalid_, still to be drawn, and
 * changed_, drawn but not yet shown. Invalidating, scrolling, resizing or marking adds to them and
 * queues the widget in one registry shared by all widgets. RunPendingPaints empties that queue;
 * for each widget still alive, PaintInvalid calls PaintArea and moves the area from invalid_ to
 * changed_, and repaint then leads to paintEvent. UpdateNow takes the same path at once, but
 * leaves the area in changed_ when the last showing was too recent.
 */
#include "platform/backed_widget.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "platform/qt_handler_depth.h"

namespace tav::platform {
namespace {

constexpr qint64 kShowInterval = 15;

struct Registry {
  std::set<BackedWidget*> alive;
  std::vector<BackedWidget*> pending;
  QElapsedTimer clock;
  Registry() { clock.start(); }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

int ScaleOf(const QWidget* widget) {
  double ratio = widget->devicePixelRatioF();
  // Rounds down, with a tiny allowance so that 1.9999999 still counts as 2; 1.5 gives 1 and 2.75
  // gives 2.
  return std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
}

}  // namespace

BackedWidget::BackedWidget(QWidget* parent, Pixels pixels)
    : QWidget(parent), keepsImage_(pixels == Pixels::kBackingImage) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  TheRegistry().alive.insert(this);
}

BackedWidget::~BackedWidget() {
  Registry& registry = TheRegistry();
  registry.alive.erase(this);
  std::erase(registry.pending, this);
}

void BackedWidget::Register() {
  auto& pending = TheRegistry().pending;
  if (std::find(pending.begin(), pending.end(), this) == pending.end()) pending.push_back(this);
}

void BackedWidget::EnsureBacking() {
  int scale = ScaleOf(this);
  QSize device = size() * scale;
  if (scale == scale_ && backed_ == device && !backed_.isEmpty()) return;
  const QSize made = device.expandedTo(QSize(1, 1));
  QRegion exposed(rect());
  // At an unchanged scale only what the old backing did not cover is exposed: growing from 100x50
  // to 120x50 at scale 1 notes a 20x50 strip. After a change of scale the whole widget must be
  // painted again.
  if (scale == scale_ && !backed_.isEmpty()) exposed -= QRect(QPoint(0, 0), backed_ / scale_);
  if (keepsImage_) {
    QImage fresh(made, QImage::Format_RGB32);
    fresh.fill(FillColour());
    if (scale == scale_ && !backing_.isNull()) {
      QPainter copier(&fresh);
      copier.setCompositionMode(QPainter::CompositionMode_Source);
      copier.drawImage(0, 0, backing_);
    }
    backing_ = fresh;
    backing_.setDevicePixelRatio(scale);
  }
  backed_ = made;
  scale_ = scale;
  NoteExposed(exposed);
}

void BackedWidget::FollowSize() {
  if (!backed_.isEmpty()) {
    EnsureBacking();
    return;
  }
  // What EnsureBacking would note of a first image; the image itself waits.
  NoteExposed(QRegion(rect()));
}

void BackedWidget::NoteExposed(const QRegion& exposed) {
  invalid_ += exposed;
  invalid_ &= QRegion(rect());
  if (!invalid_.isEmpty()) Register();
}

void BackedWidget::Invalidate(const QRect& area) {
  QRect clipped = area & rect();
  if (clipped.isEmpty()) return;
  invalid_ += clipped;
  Register();
}

// Draws the invalid area into the backing; it counts as changed from then on.
void BackedWidget::PaintInvalid() {
  // Must come first, because a new backing adds its exposed area to invalid_.
  EnsureBacking();
  if (invalid_.isEmpty()) return;
  QRegion region = invalid_;
  // Emptied before painting, so an area that PaintArea itself invalidates stays noted for the next
  // pump.
  invalid_ = QRegion();
  for (const QRect& r : region) PaintArea(r);
  changed_ += region;
}

void BackedWidget::UpdateNow() {
  CheckOutsideQtHandlers("UpdateNow");
  PaintInvalid();
  ShowChanges();
}

void BackedWidget::MarkChanged(const QRect& area) {
  QRect clipped = area & rect();
  if (clipped.isEmpty()) return;
  changed_ += clipped;
  Register();
}

void BackedWidget::ShowChanges() {
  CheckOutsideQtHandlers("ShowChanges");
  if (changed_.isEmpty()) return;
  if (!isVisible()) return;  // shown in full when the widget becomes visible
  qint64 now = TheRegistry().clock.elapsed();
  if (now - lastShown_ < kShowInterval) return;
  lastShown_ = now;
  QRegion region = changed_;
  changed_ = QRegion();
  repaint(region);
}

void BackedWidget::ScrollBacking(int dx, int dy, const QRect& clip) {
  QRect area = clip & rect();
  if (area.isEmpty() || (dx == 0 && dy == 0)) return;
  EnsureBacking();
  // With a clip 100 wide at x 0 and dx 10, the source is x 0 to 89, it lands on 10 to 99, and 0 to
  // 9 is left to be invalidated below.
  QRect source = area.translated(-dx, -dy) & area;  // pixels that stay inside the clip
  // An image that could not be had (no memory left for it) is null: there is nothing to move.
  if (keepsImage_ && !backing_.isNull() && !source.isEmpty()) {
    const int s = scale_;
    const int bytesPerPixel = 4;
    QRect src(source.x() * s, source.y() * s, source.width() * s, source.height() * s);
    int ddx = dx * s, ddy = dy * s;
    int rowBytes = src.width() * bytesPerPixel;
    auto copyRow = [&](int y) {
      const uchar* from = backing_.constScanLine(y) + src.x() * bytesPerPixel;
      uchar* to = backing_.scanLine(y + ddy) + (src.x() + ddx) * bytesPerPixel;
      std::memmove(to, from, rowBytes);
    };
    // Source and target rows may overlap: moving down must copy the bottom row first, or rows
    // would be overwritten before they are read. memmove covers the overlap inside a row.
    if (ddy > 0) {
      for (int y = src.bottom(); y >= src.top(); --y) copyRow(y);
    } else {
      for (int y = src.top(); y <= src.bottom(); ++y) copyRow(y);
    }
  }
  // Areas still waiting for paint move along with the stale pixels under them; what leaves the
  // clip is dropped.
  QRegion inside = invalid_ & QRegion(area);
  invalid_ -= QRegion(area);
  invalid_ += inside.translated(dx, dy) & QRegion(area);
  invalid_ += QRegion(area) - QRegion(source.translated(dx, dy));
  changed_ += area;
  Register();
}

void BackedWidget::RunPaint() {
  CheckOutsideQtHandlers("paint");
  PaintInvalid();
  if (changed_.isEmpty()) return;
  if (!isVisible()) {
    // Nothing needs keeping for a hidden widget, since showEvent invalidates all of it.
    changed_ = QRegion();
    return;
  }
  lastShown_ = TheRegistry().clock.elapsed();
  QRegion region = changed_;
  changed_ = QRegion();
  repaint(region);
}

void BackedWidget::paintEvent(QPaintEvent* event) {
  if (backed_.isEmpty()) EnsureBacking();
  QPainter painter(this);
  for (const QRect& r : event->region()) {
    QRectF source(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_);
    painter.drawImage(QRectF(r), backing_, source);
  }
  PaintOverlay(painter);
}

void BackedWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowSize();
}

void BackedWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FollowSize();
  changed_ = QRegion();
  InvalidateAll();
}

bool PaintsPending() { return !TheRegistry().pending.empty(); }

void RunPendingPaints() {
  Registry& registry = TheRegistry();
  std::vector<BackedWidget*> work;
  // Swapped out first, so widgets queued while painting wait for the next call instead of changing
  // the vector under the loop.
  work.swap(registry.pending);
  for (BackedWidget* widget : work) {
    // Painting one widget may destroy another, whose destructor clears it from the registry but
    // not from work.
    if (registry.alive.contains(widget)) widget->RunPaint();
  }
}

}  // namespace tav::platform
