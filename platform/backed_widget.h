#pragma once
// BackedWidget: a widget whose pixels live in a backing image of ours.
//
// The program's paint code draws into the backing image, always in the interpreter's
// context: either at once (output that must show now) or when the pump runs the pending
// paints for the areas that were invalidated (by the program, a resize or showing the
// window). `paintEvent` only copies from the backing image, so a Qt handler never runs
// the program's paint code.
//
// Where a change must show at once, ShowChanges repaints the changed union, at most every
// 15 ms; a change held back is shown by the next pump.
//
// Coordinates are logical pixels. The backing image has an integer scale factor (the
// device pixel ratio rounded down) and is blitted without smoothing.
//
// The first backing image is made when it is first needed (a paint, a draw through
// Backing() or Scale(), a scroll), at the widget's size then: a window resized while it
// is laid out at start fills one image, at its last size. The areas to paint are noted
// at each resize all the same. Once made, the image follows every resize at once.
//
// A widget made with Pixels::kOwnSurface keeps its pixels in a surface of its own, which
// its paintEvent shows and its PaintArea draws into: it has no backing image (Backing()
// is a null image), and only the areas to paint and the scale are kept, as for one.

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace tav::platform {

class BackedWidget : public QWidget {
 public:
  enum class Pixels { kBackingImage, kOwnSurface };
  explicit BackedWidget(QWidget* parent = nullptr, Pixels pixels = Pixels::kBackingImage);
  ~BackedWidget() override;

  QImage& Backing() {
    EnsureBacking();
    return backing_;
  }
  int Scale() {
    EnsureBacking();
    return scale_;
  }

  // The area will be drawn by PaintArea at the next pump (or UpdateNow).
  void Invalidate(const QRect& area);
  void InvalidateAll() { Invalidate(rect()); }
  const QRegion& InvalidArea() const { return invalid_; }
  // Runs PaintArea on the invalid area now and shows the result as ShowChanges does.
  void UpdateNow();
  // The caller drew into the backing image inside `area`.
  void MarkChanged(const QRect& area);
  // Shows the changed pixels: a repaint now when 15 ms have passed since the last one,
  // else at the next pump.
  void ShowChanges();
  // Moves the pixels inside `clip` by (dx, dy), as the window system scrolls a window:
  // the part of `clip` left uncovered is invalidated, and so is the moved invalid area.
  void ScrollBacking(int dx, int dy, const QRect& clip);

  // For the pump.
  void RunPaint();

 protected:
  // The program's paint code for `area` (interpreter context).
  virtual void PaintArea(const QRect& area) = 0;
  // The colour new backing pixels get before the paint code reaches them.
  virtual QRgb FillColour() const { return 0xFFFFFFFF; }
  // Drawn over the copied pixels in paintEvent (a caret); must not touch program state.
  virtual void PaintOverlay(QPainter& painter) {}

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void EnsureBacking();
  // A resize or a show: the backing follows, or, before the first one is made, the whole
  // area is noted to paint.
  void FollowSize();
  void PaintInvalid();
  // Notes the exposed area, within the widget, to paint at the next pump.
  void NoteExposed(const QRegion& exposed);
  void Register();

  const bool keepsImage_;
  QImage backing_;
  // The device size the backing covers (the image's size, for a widget that keeps one);
  // empty until the first backing is made.
  QSize backed_;
  QRegion invalid_;
  QRegion changed_;
  int scale_ = 1;
  qint64 lastShown_ = -1000;
};

bool PaintsPending();
// Paints and shows every widget with pending work; the pump's third step.
void RunPendingPaints();

}  // namespace tav::platform
