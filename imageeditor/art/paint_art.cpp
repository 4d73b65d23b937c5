#include "imageeditor/art/paint_art.h"

#include <QPainter>
#include <QPainterPath>

namespace tav::paint {
namespace {

constexpr QRgb kGrey = 0xFFC0C0C0;

// The turtle seen from above, heading up and to the right, with a pencil in front of it.
void DrawTurtle(QPainter& p, int s) {
  auto at = [s](double v) { return static_cast<int>(v * s / 32.0 + 0.5); };
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor outline(0, 64, 0), shell(0, 160, 0), pattern(0, 96, 0), skin(96, 200, 64);
  p.setPen(QPen(outline, 1));
  p.setBrush(skin);
  // Head, legs and tail behind the shell.
  p.drawEllipse(QRect(at(11), at(3), at(7), at(7)));
  p.drawEllipse(QRect(at(4), at(9), at(6), at(5)));
  p.drawEllipse(QRect(at(19), at(9), at(6), at(5)));
  p.drawEllipse(QRect(at(4), at(21), at(6), at(5)));
  p.drawEllipse(QRect(at(19), at(21), at(6), at(5)));
  p.drawRect(QRect(at(13), at(26), at(3), at(4)));
  p.setBrush(shell);
  p.drawEllipse(QRect(at(7), at(8), at(15), at(19)));
  p.setPen(QPen(pattern, s >= 32 ? 2 : 1));
  p.setBrush(Qt::NoBrush);
  QPolygon hexagon;
  hexagon << QPoint(at(14.5), at(12)) << QPoint(at(18), at(15)) << QPoint(at(18), at(20)) << QPoint(at(14.5), at(23))
          << QPoint(at(11), at(20)) << QPoint(at(11), at(15));
  p.drawPolygon(hexagon);
  // Eyes.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRect(QRect(at(12.5), at(5), std::max(1, at(1.5)), std::max(1, at(1.5))));
  p.drawRect(QRect(at(15.5), at(5), std::max(1, at(1.5)), std::max(1, at(1.5))));
  // The pencil: yellow body, a pink end, a dark tip, drawn across the top right corner.
  QPolygon body;
  body << QPoint(at(22), at(14)) << QPoint(at(30), at(6)) << QPoint(at(31), at(9)) << QPoint(at(24), at(16));
  p.setPen(QPen(QColor(96, 64, 0), 1));
  p.setBrush(QColor(255, 208, 0));
  p.drawPolygon(body);
  QPolygon tip;
  tip << QPoint(at(22), at(14)) << QPoint(at(24), at(16)) << QPoint(at(20), at(18));
  p.setBrush(QColor(232, 184, 128));
  p.drawPolygon(tip);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRect(QRect(at(20), at(17), std::max(1, at(1.5)), std::max(1, at(1.5))));
}

}  // namespace

QImage EditorIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  DrawTurtle(p, side);
  return image;
}

QImage AboutPicture() {
  QImage image(72, 72, QImage::Format_RGB32);
  image.fill(kGrey);
  QPainter p(&image);
  p.drawImage(4, 4, EditorIcon(64));
  return image;
}

QImage InfoButtonFace(int which, bool pressed) {
  constexpr int kSide = 36;
  QImage image(kSide, kSide, QImage::Format_RGB32);
  image.fill(kGrey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  // A raised button, sunk while pressed, with the face moved one pixel down and right.
  p.setPen(pressed ? QColor(128, 128, 128) : Qt::white);
  p.drawLine(0, 0, kSide - 1, 0);
  p.drawLine(0, 0, 0, kSide - 1);
  p.setPen(pressed ? Qt::white : QColor(128, 128, 128));
  p.drawLine(kSide - 1, 1, kSide - 1, kSide - 1);
  p.drawLine(1, kSide - 1, kSide - 1, kSide - 1);
  const int d = pressed ? 1 : 0;
  if (which == 1) {
    // A turtle: what the editor makes.
    p.translate(2 + d, 2 + d);
    DrawTurtle(p, 32);
  } else {
    // Two mouse buttons in the two colours the mouse draws with.
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(9 + d, 4 + d, 18, 28), 6, 6);
    p.setBrush(QColor(0xBF, 0, 0));
    p.drawRect(QRect(9 + d, 4 + d, 9, 11));
    p.setBrush(QColor(0, 0, 0xBF));
    p.drawRect(QRect(18 + d, 4 + d, 9, 11));
  }
  return image;
}

}  // namespace tav::paint
