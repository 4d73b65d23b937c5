/*
 * Makes the mouse cursors from a table of lines and keeps each one for later calls. CursorOf looks
 * in its cache; on a miss Make joins the strokes of the table entry into one path, draws it on a
 * transparent 32 x 32 pixmap and attaches the hot spot. Pixmaps need a running QGuiApplication, so
 * the first call must come after it is constructed.
 */
#include "imageeditor/art/tool_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <map>
#include <vector>

namespace tav::paint {
namespace {

// Strokes the path twice: a white rim, then the black line.
void Outlined(QPainter& p, const QPainterPath& path) {
  p.setBrush(Qt::NoBrush);
  // The wide pen goes first: the black line then covers its middle and leaves a pixel of white on
  // either side.
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(path);
  p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(path);
}

// One cursor's drawing: polylines (each closed back to its start where asked), an
// optional circle, the one-pixel dot at the centre of the cross, and the hot spot.
struct Stroke {
  std::vector<QPointF> points;
  bool closed = false;
};
struct CursorDrawing {
  ToolCursor kind;
  std::vector<Stroke> strokes;
  QRectF circle;  // none when empty
  bool centreDot = false;
  // In whole pixels, while the points lie on pixel middles: the pen's hot spot (1, 30) is the
  // pixel of its first point (1.5, 30.5).
  QPoint hot{15, 15};
};

const std::vector<CursorDrawing>& Drawings() {
  static const std::vector<CursorDrawing> drawings = {
      {ToolCursor::Cross,
       {{{{15.5, 4.5}, {15.5, 12.5}}}, {{{15.5, 18.5}, {15.5, 26.5}}},
        {{{4.5, 15.5}, {12.5, 15.5}}}, {{{18.5, 15.5}, {26.5, 15.5}}}},
       {}, true, {15, 15}},
      // Four arrows: the selection moves whichever way it is dragged.
      {ToolCursor::Hand,
       {{{{15.5, 3.5}, {15.5, 27.5}}}, {{{3.5, 15.5}, {27.5, 15.5}}},
        {{{12.5, 6.5}, {15.5, 3.5}, {18.5, 6.5}}}, {{{12.5, 24.5}, {15.5, 27.5}, {18.5, 24.5}}},
        {{{6.5, 12.5}, {3.5, 15.5}, {6.5, 18.5}}}, {{{24.5, 12.5}, {27.5, 15.5}, {24.5, 18.5}}}},
       {}, false, {15, 15}},
      {ToolCursor::Pen,
       {{{{1.5, 30.5}, {4.5, 22.5}, {22.5, 4.5}, {27.5, 9.5}, {9.5, 27.5}}, true},
        {{{4.5, 22.5}, {9.5, 27.5}}}},
       {}, false, {1, 30}},
      {ToolCursor::Fill,
       {{{{4.5, 16.5}, {14.5, 6.5}, {24.5, 16.5}, {14.5, 26.5}}, true}, {{{24.5, 16.5}, {27.5, 26.5}}}},
       {}, false, {27, 27}},
      {ToolCursor::Corner,
       {{{{4.5, 20.5}, {4.5, 4.5}, {20.5, 4.5}}}, {{{4.5, 4.5}, {16.5, 16.5}}}},
       {}, false, {4, 4}},
      {ToolCursor::HotSpot,
       {{{{15.5, 2.5}, {15.5, 28.5}}}, {{{2.5, 15.5}, {28.5, 15.5}}}},
       QRectF(7.5, 7.5, 16, 16), false, {15, 15}},
  };
  return drawings;
}

// Each ToolCursor value needs an entry in Drawings, because the search result is used without a
// test. A new value must be added in both places.
QCursor Make(ToolCursor kind) {
  const auto& drawings = Drawings();
  const CursorDrawing& d =
      *std::find_if(drawings.begin(), drawings.end(), [kind](const CursorDrawing& c) { return c.kind == kind; });
  QPainterPath path;
  if (!d.circle.isEmpty()) path.addEllipse(d.circle);
  for (const Stroke& stroke : d.strokes) {
    // Each stroke needs at least one point.
    path.moveTo(stroke.points.front());
    for (size_t i = 1; i < stroke.points.size(); ++i) path.lineTo(stroke.points[i]);
    if (stroke.closed) path.closeSubpath();
  }
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  Outlined(p, path);
  // Painted after the outline and without a rim, in the gap that the arms of the cross leave.
  if (d.centreDot) p.fillRect(15, 15, 1, 1, Qt::black);
  p.end();
  return QCursor(pixmap, d.hot.x(), d.hot.y());
}

}  // namespace

// A std::map does not move its elements, so a returned reference stays valid when other cursors
// are added.
const QCursor& CursorOf(ToolCursor cursor) {
  static std::map<ToolCursor, QCursor> made;
  auto it = made.find(cursor);
  if (it == made.end()) it = made.emplace(cursor, Make(cursor)).first;
  return it->second;
}

}  // namespace tav::paint
