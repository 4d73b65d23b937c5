#pragma once
// The zoomed view: the phase being edited, every pixel a cell of GridSize x GridSize
// screen pixels (with Zoom on; at real size with it off), with grid lines and a mark in
// every transparent cell. It scrolls when the phase does not fit, with its scroll bars
// beside it, and turns the mouse and the keys into phase pixels for the tools.
//
// While a button is held the pointer cannot leave the phase: it is put back on the edge
// pixel, and a drag beyond the shown cells scrolls the view. The arrow keys move the
// pointer by a cell then (by a page with Ctrl).
//
// The status line follows the pointer: over the cells it says how to draw; over the
// scroll bars and the corner between them, which belong to the view but hold no cells,
// it says that drawing happens only in the cells.

#include <QScrollBar>
#include <functional>

#include "imageeditor/session/paint_session.h"
#include "imageeditor/tools/drawing_tools.h"
#include "platform/backed_widget.h"

namespace tav::paint {

class ZoomedView : public platform::BackedWidget {
 public:
  // The view of the session's working phase, drawn with its tools by its settings.
  ZoomedView(QWidget* parent, PaintSession& session);

  // Sizes and places the view (and its scroll bars) at (x, y) of the parent for the
  // current phase; `availableHeight` is the height the window's layout leaves it.
  void Place(int x, int y, int availableHeight);
  // Repaints the cells of the phase pixels.
  void RepaintPixels(const Damage& pixels);
  void ScrollTo(int column, int row);
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  int ShownColumns() const { return shownColumns_; }
  int ShownRows() const { return shownRows_; }
  bool Scrolled() const { return scrolled_; }
  // The pointer onto the hot spot's cell, scrolling to it first when it is hidden.
  void CursorToHotSpot();
  // The cursor of the current tool.
  void UpdateCursorShape();
  // The view's pixel of the centre of a phase pixel (for tests and the hot spot).
  QPoint CellCentre(int x, int y) const;
  // Whether a point of the parent lies in the square between the two scroll bars.
  bool CornerContains(QPoint at) const;

  // What the window learns: pixels changed (the real-size view repaints them), the
  // pointer's pixel (the position text), the origin moved (the real-size view's frame).
  std::function<void(const Damage&)> onPixelsChanged;
  std::function<void(int x, int y)> onPointer;
  std::function<void()> onOriginChanged;
  // The hint the pointer's place asks for (kHintAreaZoom or kHintAreaOutsideImage),
  // on every move over the view or its bars.
  std::function<void(int area)> onHint;

 protected:
  void PaintArea(const QRect& area) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Unit() const;
  // The phase pixel under a view position, clamped into the phase; with `hold` the
  // pointer is moved back by what lay outside.
  QPoint CursorToPixel(QPoint position, bool hold);
  void AfterStep(const Damage& damage);
  void AutoScroll(QPoint pixel);

  PaintSession& session_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  int originX_ = 0, originY_ = 0;
  int shownColumns_ = 0, shownRows_ = 0;
  bool scrolled_ = false;
  int lastPointerX_ = -1, lastPointerY_ = -1;
};

}  // namespace tav::paint
