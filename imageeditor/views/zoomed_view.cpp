/*
 * Shows the phase being edited as a grid of cells and passes mouse and keyboard input to the
 * session's tool engine. Place fixes how many cells are shown and sets the origin, the first shown
 * column and row, to 0; the conversions between view pixels and cells rest on these and on Unit. A
 * mouse event becomes a phase pixel in CursorToPixel, the engine takes the step, and AfterStep
 * repaints the cells it answers and tells the listener. PaintArea then reads the phase, the
 * floating selection and the rubber band afresh from the session, so no drawing state is kept
 * here.
 */
#include "imageeditor/views/zoomed_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "imageeditor/art/tool_cursors.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/views/hint_areas.h"

namespace tav::paint {
namespace {

constexpr int kBarWidth = 16;

// Only red, green and blue are used: the colour is opaque whatever the pixel's top byte holds.
QColor ColourOf(uint32_t pixel) { return QColor::fromRgb(pixel); }

}  // namespace

// The scroll bars are made as children of the parent, which owns them, because they lie beside the
// view and would be clipped inside it. The event filter lets the view notice the pointer on them.
ZoomedView::ZoomedView(QWidget* parent, PaintSession& session)
    : BackedWidget(parent), session_(session), horizontal_(new QScrollBar(Qt::Horizontal, parent)),
      vertical_(new QScrollBar(Qt::Vertical, parent)) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  horizontal_->hide();
  vertical_->hide();
  horizontal_->installEventFilter(this);
  vertical_->installEventFilter(this);
  QObject::connect(horizontal_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v, originY_); });
  QObject::connect(vertical_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(originX_, v); });
}

// Without zoom a cell is one pixel, so the same arithmetic serves both ways of showing the phase.
int ZoomedView::Unit() const { return session_.settings.zoom ? session_.settings.gridSize : 1; }

// Sizes the view to the cells that fit and goes back to the top-left cell. A scroll bar takes room
// from the other direction and can make the second bar necessary, hence the two counts each way.
// With 321 pixels of height and a grid of 10, 32 rows fit without a bar and 30 with one. A phase
// 32 wide and 40 high needs the vertical bar; that leaves 30 columns, so the horizontal bar comes
// too, and 30 x 30 cells show in a view of 301 x 301. The grid size must not be 0.
void ZoomedView::Place(int x, int y, int availableHeight) {
  const WorkingPhase& w = session_.document.work;
  const int g = session_.settings.gridSize;
  const bool zoom = session_.settings.zoom;
  const int columns = kZoomCellsWidth / g, rows = (availableHeight - 1) / g;
  const int columnsWithBar = (322 - kBarWidth) / g, rowsWithBar = (availableHeight - kBarWidth + 1) / g;
  const bool hBar = zoom && (w.width > columns || (w.height > rows && w.width > columnsWithBar));
  const bool vBar = zoom && (w.height > rows || (hBar && w.height > rowsWithBar));
  scrolled_ = hBar || vBar;
  shownColumns_ = hBar ? (vBar ? columnsWithBar : columns) : w.width;
  shownRows_ = vBar ? (hBar ? rowsWithBar : rows) : w.height;
  const int width = zoom ? g * shownColumns_ + 1 : w.width + 1;
  const int height = zoom ? g * shownRows_ + 1 : w.height + 1;
  setGeometry(x, y, width, height);
  horizontal_->setVisible(hBar);
  vertical_->setVisible(vBar);
  originX_ = originY_ = 0;
  {
    // Setting ranges and values would emit valueChanged and run ScrollTo while the bars are only
    // half set up.
    const QSignalBlocker a(horizontal_), b(vertical_);
    horizontal_->setRange(0, std::max(0, w.width - shownColumns_));
    horizontal_->setPageStep(std::max(1, shownColumns_));
    horizontal_->setValue(0);
    vertical_->setRange(0, std::max(0, w.height - shownRows_));
    vertical_->setPageStep(std::max(1, shownRows_));
    vertical_->setValue(0);
  }
  horizontal_->setGeometry(x, y + height, width, kBarWidth);
  vertical_->setGeometry(x + width, y, kBarWidth, height);
  show();
  InvalidateAll();
}

// The one way the origin moves after Place, for the bars, dragging and the hot spot alike. The
// target is held to what can be shown: 32 columns with 30 visible allow 0 to 2. A target equal to
// the present origin ends here, without a repaint or a call to the listener.
void ZoomedView::ScrollTo(int column, int row) {
  const WorkingPhase& w = session_.document.work;
  column = std::clamp(column, 0, std::max(0, w.width - shownColumns_));
  row = std::clamp(row, 0, std::max(0, w.height - shownRows_));
  if (column == originX_ && row == originY_) return;
  originX_ = column;
  originY_ = row;
  {
    // The bars follow the new origin in silence; otherwise setting the first would call ScrollTo
    // again before the second is set.
    const QSignalBlocker a(horizontal_), b(vertical_);
    horizontal_->setValue(column);
    vertical_->setValue(row);
  }
  InvalidateAll();
  if (onOriginChanged) onOriginChanged();
}

// In the view's own coordinates: with a unit of 10 and the origin at column 5, column 7 has its
// centre at x = 25. A cell scrolled out of view gives a point outside the view.
QPoint ZoomedView::CellCentre(int x, int y) const {
  const int u = Unit();
  return QPoint((x - originX_) * u + u / 2, (y - originY_) * u + u / 2);
}

// The square between the ends of the two bars, which exists only when both show. The point is in
// the parent's coordinates, like the bars' positions.
bool ZoomedView::CornerContains(QPoint at) const {
  if (!horizontal_->isVisible() || !vertical_->isVisible()) return false;
  return QRect(vertical_->x(), horizontal_->y(), vertical_->width(), horizontal_->height()).contains(at);
}

// Only watches: the event goes on, so the bars work as usual.
bool ZoomedView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool bar = watched == horizontal_ || watched == vertical_;
  if (bar && (type == QEvent::Enter || type == QEvent::MouseMove || type == QEvent::HoverMove) && onHint)
    onHint(kHintAreaOutsideImage);
  return BackedWidget::eventFilter(watched, event);
}

// Turns phase pixels into view pixels. With a unit of 10 and the origin at 0, damage from left 3
// to right 5 repaints x = 20 to 60: a cell before, a cell after, and the closing grid line.
void ZoomedView::RepaintPixels(const Damage& pixels) {
  if (pixels.Empty()) return;
  const int u = Unit();
  // One cell more on each side: the rubber band and the grid lines reach into it.
  Invalidate(QRect((pixels.left - originX_ - 1) * u, (pixels.top - originY_ - 1) * u,
                   (pixels.right - pixels.left + 2) * u + 1, (pixels.bottom - pixels.top + 2) * u + 1));
}

// Paints the cells first and then inverts the marks and the outline over them. Inverting twice
// would restore the old colours, so this works only because the whole area is painted afresh and
// the clip keeps the inversion off pixels outside it.
void ZoomedView::PaintArea(const QRect& area) {
  QPainter p(&Backing());
  p.setClipRect(area);
  const WorkingPhase& work = session_.document.work;
  const ToolEngine& tools = session_.tools;
  const Bitmap* colour = tools.SourceColour(work);
  const Bitmap* mask = tools.SourceMask(work);
  // This black is also the grid: with the grid on, cells are filled one pixel short of the unit
  // and the background shows between them.
  p.fillRect(area, Qt::black);
  if (!colour) return;
  const int u = Unit();
  const bool zoom = session_.settings.zoom, grid = zoom && session_.settings.grid;
  const int c0 = std::max(0, area.left() / u + originX_), r0 = std::max(0, area.top() / u + originY_);
  const int c1 = std::min({colour->width() - 1, area.right() / u + originX_ + 1, originX_ + shownColumns_ - 1});
  const int r1 = std::min({colour->height() - 1, area.bottom() / u + originY_ + 1, originY_ + shownRows_ - 1});
  const int cell = grid ? u - 1 : u;
  // With a unit of 10 the mark's corners fall at 3 and 5, around the middle of a 9-pixel cell.
  // Below 6 there is no room for four, and one pixel at 1 stands for them.
  const int markAt = u >= 6 ? u / 2 - 2 : 1;
  for (int r = r0; r <= r1; ++r) {
    const uint32_t* row = colour->ColourRow(r);
    for (int c = c0; c <= c1; ++c) {
      const int x = (c - originX_) * u, y = (r - originY_) * u;
      p.fillRect(x, y, cell, cell, ColourOf(row[c]));
      if (zoom && MaskBitAt(mask, c, r)) {
        // The transparent cell's mark: the four corners of a 3 x 3 square inverted.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        if (u >= 6)
          for (int k = 0; k < 4; ++k) p.fillRect(x + markAt + (k & 1) * 2, y + markAt + (k >> 1) * 2, 1, 1, Qt::white);
        else
          p.fillRect(x + markAt, y + markAt, 1, 1, Qt::white);
        // Back to plain painting, or the next cell's colour would be mixed with the black below it
        // by exclusive or.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      }
    }
  }
  // The rubber band or the selection's outline, inverted.
  const RubberBand& band = tools.Band();
  const FloatingSelection& sel = tools.Selection();
  // A shown rubber band goes before the selection's outline, so at most one of them is drawn. The
  // selection's far corner is made inclusive, like the band's; a kind of -1 means there is nothing
  // to outline.
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0, kind = -1;
  if (band.shown) {
    bx0 = band.x0, by0 = band.y0, bx1 = band.x1, by1 = band.y1, kind = band.tool;
  } else if (!sel.Empty()) {
    bx0 = sel.Left(), by0 = sel.Top(), bx1 = sel.Left() + sel.Width() - 1, by1 = sel.Top() + sel.Height() - 1;
    kind = kToolSelection;
  }
  if (kind < 0) return;
  const int h = u / 2;
  // The outline runs through the centres of the cells, measured from the origin as in CellCentre.
  auto at = [&](int pixel, int origin) { return h + u * (pixel - origin); };
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(QPen(Qt::white, zoom ? 2 : 1));
  p.setBrush(Qt::NoBrush);
  if (kind == kToolLine) {
    p.drawLine(at(bx0, originX_), at(by0, originY_), at(bx1, originX_), at(by1, originY_));
    return;
  }
  // A drag can go up or to the left, so the corners are put in order first.
  const QRect box(QPoint(at(std::min(bx0, bx1), originX_), at(std::min(by0, by1), originY_)),
                  QPoint(at(std::max(bx0, bx1), originX_) + 1, at(std::max(by0, by1), originY_) + 1));
  if (kind == kToolEllipse || kind == kToolFilledEllipse) p.drawEllipse(box);
  else p.drawRect(box);
}

// Converts a view position to a phase pixel and reports it. Division rounds toward zero, so the
// extra 1 makes x = -3 fall in the cell before the origin rather than in the origin's own. The
// result is held to the phase, not to the shown part, which is how AutoScroll sees a drag leaving
// the view. With hold the pointer itself is moved back by whole cells: at a unit of 10, x = 345
// over a phase 32 wide is cell 34, so it goes back 3 cells to 315.
QPoint ZoomedView::CursorToPixel(QPoint position, bool hold) {
  const WorkingPhase& w = session_.document.work;
  const int u = Unit();
  const int x = position.x() / u + originX_ - (position.x() < 0 ? 1 : 0);
  const int y = position.y() / u + originY_ - (position.y() < 0 ? 1 : 0);
  const int cx = std::clamp(x, 0, std::max(0, w.width - 1)), cy = std::clamp(y, 0, std::max(0, w.height - 1));
  if (hold && (cx != x || cy != y)) QCursor::setPos(mapToGlobal(position - QPoint((x - cx) * u, (y - cy) * u)));
  if (onHint) onHint(kHintAreaZoom);
  if ((cx != lastPointerX_ || cy != lastPointerY_) && onPointer) onPointer(cx, cy);
  lastPointerX_ = cx;
  lastPointerY_ = cy;
  return QPoint(cx, cy);
}

void ZoomedView::AfterStep(const Damage& damage) {
  RepaintPixels(damage);
  if (!damage.Empty() && onPixelsChanged) onPixelsChanged(damage);
}

// Scrolls by just enough to bring the pixel into view: with 30 columns from 0, pixel 31 moves the
// origin by 2 and becomes the last column. The fill tool does not scroll.
void ZoomedView::AutoScroll(QPoint pixel) {
  if (!scrolled_ || session_.tools.Tool() == kToolFill) return;
  int dx = 0, dy = 0;
  if (horizontal_->isVisible()) {
    if (pixel.x() < originX_) dx = pixel.x() - originX_;
    else if (pixel.x() >= originX_ + shownColumns_) dx = pixel.x() - (originX_ + shownColumns_ - 1);
  }
  if (vertical_->isVisible()) {
    if (pixel.y() < originY_) dy = pixel.y() - originY_;
    else if (pixel.y() >= originY_ + shownRows_) dy = pixel.y() - (originY_ + shownRows_ - 1);
  }
  if (dx != 0 || dy != 0) ScrollTo(originX_ + dx, originY_ + dy);
}

void ZoomedView::mousePressEvent(QMouseEvent* event) {
  const bool right = event->button() == Qt::RightButton;
  if (!right && event->button() != Qt::LeftButton) return;
  // The pointer is not held at a press, only during the drag that follows.
  const QPoint pixel = CursorToPixel(event->position().toPoint(), false);
  const Qt::KeyboardModifiers m = event->modifiers();
  ImageDocument& doc = session_.document;
  AfterStep(session_.tools.Press(doc, pixel.x(), pixel.y(), right, m & Qt::ControlModifier, m & Qt::ShiftModifier));
  // The keys that steer a drag and end the hot-spot tool reach the view only while it has the
  // focus.
  setFocus();
}

void ZoomedView::mouseMoveEvent(QMouseEvent* event) {
  ToolEngine& tools = session_.tools;
  const QPoint pixel = CursorToPixel(event->position().toPoint(), tools.ButtonDown());
  if (!tools.ButtonDown()) {
    // The selection tool's cursor depends on whether the pointer is over the selection, so it is
    // chosen again at each move.
    if (tools.Tool() == kToolSelection) UpdateCursorShape();
    return;
  }
  AfterStep(tools.Move(session_.document, pixel.x(), pixel.y(), event->modifiers() & Qt::ShiftModifier));
  // After the step, so that the drawing is already in the phase when the scrolled view is painted.
  AutoScroll(pixel);
}

void ZoomedView::mouseReleaseEvent(QMouseEvent* event) {
  ToolEngine& tools = session_.tools;
  // The engine knows whether a drag is on; a release without one changes nothing.
  if (!tools.ButtonDown()) return;
  AfterStep(tools.Release(session_.document, event->modifiers() & Qt::ShiftModifier));
  UpdateCursorShape();
}

// Passes Shift on to a dragged shape first, then handles the hot-spot tool's ending keys and the
// arrows. Qt's modifiers already include a Shift that has just gone down, so pressing Shift alone
// is enough to constrain.
void ZoomedView::keyPressEvent(QKeyEvent* event) {
  ToolEngine& tools = session_.tools;
  AfterStep(tools.Constrain(event->modifiers() & Qt::ShiftModifier));
  const bool hotSpot = tools.Tool() == kToolHotSpot;
  if (hotSpot && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)) {
    ImageDocument& doc = session_.document;
    const bool place = event->key() != Qt::Key_Escape;
    // Before the hot spot is placed, so that the undo step holds the old one. Esc places nothing
    // and needs no step.
    if (place) doc.SaveUndo();
    tools.EndHotSpot(doc, place, std::max(0, lastPointerX_), std::max(0, lastPointerY_));
    UpdateCursorShape();
    return;
  }
  if ((tools.ButtonDown() && tools.Tool() != kToolFill) || hotSpot) {
    const bool page = event->modifiers() & Qt::ControlModifier;
    const int u = Unit();
    QPoint step;
    switch (event->key()) {
      case Qt::Key_Left: step = QPoint(-(page ? shownColumns_ : 1), 0); break;
      case Qt::Key_Right: step = QPoint(page ? shownColumns_ : 1, 0); break;
      case Qt::Key_Up: step = QPoint(0, -(page ? shownRows_ : 1)); break;
      case Qt::Key_Down: step = QPoint(0, page ? shownRows_ : 1); break;
      default: break;
    }
    if (!step.isNull()) {
      // The arrows move the real pointer, and the mouse move that follows does the drawing and
      // scrolling like one made by hand. At a unit of 10 a step is 10 pixels; with Ctrl and 30
      // columns shown it is 300.
      QCursor::setPos(QCursor::pos() + step * u);
      return;
    }
  }
  BackedWidget::keyPressEvent(event);
}

void ZoomedView::keyReleaseEvent(QKeyEvent* event) {
  AfterStep(session_.tools.Constrain(event->modifiers() & Qt::ShiftModifier));
  BackedWidget::keyReleaseEvent(event);
}

// The tool can be changed while the pointer is elsewhere, so the shape is chosen anew on entry.
void ZoomedView::enterEvent(QEnterEvent* event) {
  UpdateCursorShape();
  BackedWidget::enterEvent(event);
}

// For the selection tool this goes by the last pixel CursorToPixel stored, so it belongs after
// that call.
void ZoomedView::UpdateCursorShape() {
  const ToolEngine& tools = session_.tools;
  switch (tools.Tool()) {
    case kToolPen: setCursor(CursorOf(ToolCursor::Pen)); break;
    case kToolFill: setCursor(CursorOf(ToolCursor::Fill)); break;
    case kToolHotSpot: setCursor(CursorOf(ToolCursor::HotSpot)); break;
    case kToolSelection: {
      const bool over = tools.Selection().Contains(lastPointerX_, lastPointerY_);
      setCursor(CursorOf(over ? ToolCursor::Hand : ToolCursor::Cross));
      break;
    }
    default: setCursor(CursorOf(ToolCursor::Cross)); break;
  }
}

// Brings the hot spot into view and puts the pointer on it. The hot spot is first held to the
// phase, and that change is written to the working phase itself. If it is out of view its cell
// becomes the first shown, as far as ScrollTo allows: column 50 of 64 with 30 shown gives an
// origin of 34. The scroll must come before CellCentre, which measures from the origin.
void ZoomedView::CursorToHotSpot() {
  WorkingPhase& w = session_.document.work;
  w.hotX = std::clamp(w.hotX, 0, std::max(0, w.width - 1));
  w.hotY = std::clamp(w.hotY, 0, std::max(0, w.height - 1));
  if (scrolled_) {
    int x = originX_, y = originY_;
    if (w.hotX < x || w.hotX >= x + shownColumns_) x = w.hotX;
    if (w.hotY < y || w.hotY >= y + shownRows_) y = w.hotY;
    ScrollTo(x, y);
  }
  QCursor::setPos(mapToGlobal(CellCentre(w.hotX, w.hotY)));
  UpdateCursorShape();
}

}  // namespace tav::paint
