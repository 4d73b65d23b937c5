/*
 * Draws the tool cursors in code and keeps each one after its first use. CursorOf looks the cursor
 * up and calls Make when it is not there yet; Make builds a path on a transparent 32 x 32 pixmap,
 * strokes it through Outlined and sets the hot spot. Pixmaps need the application object, so
 * CursorOf must not be called before it exists.
 */
#include "imageeditor/tool_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace tav::paint {
namespace {

// Strokes the path twice: a white rim, then the black line.
void Outlined(QPainter& p, const QPainterPath& path, bool fill = false) {
  p.setBrush(Qt::NoBrush);
  // The black line drawn over this wider stroke leaves about one white pixel on either side, which
  // keeps the shape visible on dark and light pictures alike.
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(path);
  p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  if (fill) p.setBrush(Qt::black);
  p.drawPath(path);
}

QCursor Make(ToolCursor kind) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  // Pixel 15 has its centre at 15.5, the middle of the symmetric shapes below. Shapes that point
  // with a tip or corner replace this value.
  QPoint hot(15, 15);
  switch (kind) {
    case ToolCursor::Cross:
      path.moveTo(15.5, 4.5);
      path.lineTo(15.5, 12.5);
      path.moveTo(15.5, 18.5);
      path.lineTo(15.5, 26.5);
      path.moveTo(4.5, 15.5);
      path.lineTo(12.5, 15.5);
      path.moveTo(18.5, 15.5);
      path.lineTo(26.5, 15.5);
      Outlined(p, path);
      p.fillRect(15, 15, 1, 1, Qt::black);
      break;
    case ToolCursor::Hand:
      // Four arrows: the selection moves whichever way it is dragged.
      path.moveTo(15.5, 3.5);
      path.lineTo(15.5, 27.5);
      path.moveTo(3.5, 15.5);
      path.lineTo(27.5, 15.5);
      for (auto [x, y, dx, dy] : {std::tuple{15.5, 3.5, 1, 1}, {15.5, 27.5, 1, -1}, {3.5, 15.5, 1, 1}, {27.5, 15.5, -1, 1}}) {
        // The comparison is exact because 15.5 has an exact binary form. For the tip at 15.5, 3.5
        // the head runs from 12.5, 6.5 to the tip and on to 18.5, 6.5.
        const bool vertical = x == 15.5;
        path.moveTo(x + (vertical ? -3 : 3 * dx), y + (vertical ? 3 * dy : -3));
        path.lineTo(x, y);
        path.lineTo(x + (vertical ? 3 : 3 * dx), y + (vertical ? 3 * dy : 3));
      }
      Outlined(p, path);
      break;
    case ToolCursor::Pen:
      path.moveTo(1.5, 30.5);
      path.lineTo(4.5, 22.5);
      path.lineTo(22.5, 4.5);
      path.lineTo(27.5, 9.5);
      path.lineTo(9.5, 27.5);
      path.closeSubpath();
      path.moveTo(4.5, 22.5);
      path.lineTo(9.5, 27.5);
      Outlined(p, path);
      // The pixel that holds the pen's tip, where the path starts at 1.5, 30.5.
      hot = QPoint(1, 30);
      break;
    case ToolCursor::Fill:
      path.moveTo(4.5, 16.5);
      path.lineTo(14.5, 6.5);
      path.lineTo(24.5, 16.5);
      path.lineTo(14.5, 26.5);
      path.closeSubpath();
      path.moveTo(24.5, 16.5);
      path.lineTo(27.5, 26.5);
      Outlined(p, path);
      hot = QPoint(27, 27);
      break;
    case ToolCursor::Corner:
      path.moveTo(4.5, 20.5);
      path.lineTo(4.5, 4.5);
      path.lineTo(20.5, 4.5);
      path.moveTo(4.5, 4.5);
      path.lineTo(16.5, 16.5);
      Outlined(p, path);
      hot = QPoint(4, 4);
      break;
    case ToolCursor::HotSpot:
      path.addEllipse(QRectF(7.5, 7.5, 16, 16));
      path.moveTo(15.5, 2.5);
      path.lineTo(15.5, 28.5);
      path.moveTo(2.5, 15.5);
      path.lineTo(28.5, 15.5);
      Outlined(p, path);
      break;
  }
  // Drawing must be finished before the cursor takes the pixmap.
  p.end();
  return QCursor(pixmap, hot.x(), hot.y());
}

}  // namespace

const QCursor& CursorOf(ToolCursor cursor) {
  // A std::map keeps its elements in place when others are added, so references handed out earlier
  // stay valid.
  static std::map<ToolCursor, QCursor> made;
  auto it = made.find(cursor);
  if (it == made.end()) it = made.emplace(cursor, Make(cursor)).first;
  return it->second;
}

}  // namespace tav::paint
