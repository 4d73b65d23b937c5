// Draws the icons that the installation gives the desktop: the two programs' icons and
// those of the system's file types, at every size of the hicolor icon theme, as PNG files
// in the theme's layout:
//
//   icon_file_generator <OUT> <LOGO.xpm> <ICONS>
//
// writes OUT/<N>x<N>/apps/{tavrino,tavpaint}.png and OUT/<N>x<N>/mimetypes/<type>.png.
// tavrino's icon is the main window's own (LOGO, resources/bitmaps/app_logo.xpm, 32 x 32),
// its pixels taken whole at 32 and its multiples and below 32, and at 16 its smaller
// drawing (ICONS/tavrino_16.xpm); tavpaint's is the editor's own window icon, drawn at
// each size by its art code. A file type's icon is a sheet of paper with the program that
// opens it: a project the turtle below a window's title bar, a Logo source file lines of
// text and the turtle, an image file the editor's turtle on a grid of pixels; on the
// smallest sheets the turtle is one of its small drawings (ICONS/turtle_8.xpm,
// turtle_12.xpm). Hard edges only, so every size stays clear at 96 dpi.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "imageeditor/art/paint_art.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage gLogo, gLogo16, gTurtle8, gTurtle12;

int Scaled(double v, int side) { return static_cast<int>(std::lround(v * side / 32.0)); }

// The main window's turtle at `side` pixels: whole pixels of the 32 x 32 logo where the
// side is a multiple of 32 (or a little below it), the small drawings at 8, 12 and 16,
// and between them the logo's pixels at the next larger whole multiple made smaller.
QImage TavrinoIcon(int side) {
  if (side == 16) return gLogo16;
  if (side == 8) return gTurtle8;
  if (side == 12) return gTurtle12;
  if (side % 32 == 0 || (side > 16 && side < 32))
    return gLogo.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const int whole = (side / 32 + 1) * 32;
  return gLogo.scaled(whole, whole, Qt::IgnoreAspectRatio, Qt::FastTransformation)
      .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The side of the turtle on a file type's sheet of `side`: half the sheet, one of the
// small drawings on the small sheets.
int EmblemSide(int side) {
  if (side < 22) return 8;
  if (side < 32) return 12;
  return side / 2;
}

struct Sheet {
  QRect inside;  // the paper below the folded corner's row, inside the outline
  QRect beside;  // the paper beside the folded corner
};

// A sheet of white paper with its top right corner folded down.
Sheet DrawSheet(QPainter& p, int side) {
  const int left = Scaled(5, side), right = side - 1 - Scaled(5, side);
  const int top = Scaled(1, side) > 0 ? Scaled(1, side) - 1 : 0, bottom = side - 1 - Scaled(0.5, side);
  const int fold = std::max(3, Scaled(8, side));
  const QColor outline(64, 64, 64), paper(255, 255, 255), shade(200, 200, 200);
  QPolygon page;
  page << QPoint(left, top) << QPoint(right - fold, top) << QPoint(right, top + fold) << QPoint(right, bottom)
       << QPoint(left, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(paper);
  p.drawPolygon(page);
  QPolygon corner;
  corner << QPoint(right - fold, top) << QPoint(right - fold, top + fold) << QPoint(right, top + fold);
  p.setBrush(shade);
  p.drawPolygon(corner);
  p.setPen(QPen(outline, 1));
  p.drawLine(left, top, right - fold, top);
  p.drawLine(right - fold, top, right, top + fold);
  p.drawLine(right, top + fold, right, bottom);
  p.drawLine(right, bottom, left, bottom);
  p.drawLine(left, bottom, left, top);
  p.drawLine(right - fold, top, right - fold, top + fold);
  p.drawLine(right - fold, top + fold, right, top + fold);
  return Sheet{QRect(QPoint(left + 1, top + fold + 1), QPoint(right - 1, bottom - 1)),
               QRect(QPoint(left + 1, top + 1), QPoint(right - fold - 1, top + fold))};
}

void DrawCentred(QPainter& p, const QImage& image, const QRect& box, int dy = 0) {
  p.drawImage(box.left() + (box.width() - image.width()) / 2, box.top() + (box.height() - image.height()) / 2 + dy,
              image);
}

// A project: a window's blue title bar across the paper, the turtle below it.
QImage ProjectIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const Sheet sheet = DrawSheet(p, side);
  const int bar = std::max(2, Scaled(3, side));
  const int left = sheet.inside.left() + (side >= 32 ? 1 : 0);
  p.fillRect(QRect(left, Scaled(3, side), sheet.inside.right() - left + 1 - Scaled(8, side), bar), QColor(0, 0, 160));
  const int turtle = EmblemSide(side);
  QRect below = sheet.inside.adjusted(0, bar / 2, 0, 0);
  DrawCentred(p, TavrinoIcon(turtle), below);
  return image;
}

// Logo source: lines of text, and the turtle in the corner.
QImage SourceIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const Sheet sheet = DrawSheet(p, side);
  const int gap = std::max(2, Scaled(3, side)), thick = std::max(1, Scaled(1.5, side));
  const int left = sheet.inside.left() + std::max(1, Scaled(1.5, side));
  const int lengths[] = {10, 14, 8, 13, 11, 6, 12, 9};
  int row = 0;
  for (int y = Scaled(3.5, side); y + thick <= sheet.inside.bottom() - 1; y += gap, ++row) {
    const int end = std::min(sheet.inside.right() - 1, left + Scaled(lengths[row % 8], side));
    // The first lines stop short of the folded corner.
    const int stop = y < sheet.inside.top() ? std::min(end, sheet.inside.right() - Scaled(8, side)) : end;
    if (stop > left) p.fillRect(QRect(left, y, stop - left, thick), row % 4 == 0 ? QColor(0, 0, 160) : QColor(96, 96, 96));
  }
  const QImage t = TavrinoIcon(EmblemSide(side));
  p.drawImage(sheet.inside.right() - t.width() + 1 + (side >= 32 ? 0 : 1), sheet.inside.bottom() - t.height() + 1, t);
  return image;
}

// An image file: the editor's turtle with its pencil over a grid of pixels.
QImage PictureIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const Sheet sheet = DrawSheet(p, side);
  const int cell = std::max(2, side / 16);
  const QColor light(224, 232, 255), dark(192, 208, 248);
  const QPoint origin = sheet.beside.topLeft();
  for (int y = origin.y(); y <= sheet.inside.bottom(); y += cell)
    for (int x = origin.x(); x <= sheet.inside.right(); x += cell) {
      const bool odd = ((x - origin.x()) / cell + (y - origin.y()) / cell) % 2 != 0;
      const QRect square(x, y, cell, cell);
      for (const QRect& part : {square.intersected(sheet.inside), square.intersected(sheet.beside)})
        if (!part.isEmpty()) p.fillRect(part, odd ? dark : light);
    }
  // The editor's turtle is drawn for 16 pixels and more; below, the small turtle stands for it.
  const int turtle = side * 5 / 8;
  if (turtle >= 16) DrawCentred(p, tav::paint::EditorIcon(turtle), sheet.inside.adjusted(0, -Scaled(3, side), 0, 0));
  else DrawCentred(p, TavrinoIcon(EmblemSide(side)), sheet.inside);
  return image;
}

bool Write(const QImage& image, const QString& out, int side, const char* context, const char* name) {
  const QString folder = QString("%1/%2x%2/%3").arg(out).arg(side).arg(context);
  if (!QDir().mkpath(folder) || !image.save(folder + "/" + name + ".png", "PNG")) {
    std::fprintf(stderr, "icon_file_generator: cannot write %s/%s.png\n", folder.toUtf8().constData(), name);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_file_generator OUT LOGO.xpm ICONS\n");
    return 2;
  }
  const QString icons = QString::fromLocal8Bit(argv[3]);
  auto read = [](const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); };
  gLogo = read(QString::fromLocal8Bit(argv[2]));
  gLogo16 = read(icons + "/tavrino_16.xpm");
  gTurtle12 = read(icons + "/turtle_12.xpm");
  gTurtle8 = read(icons + "/turtle_8.xpm");
  if (gLogo.size() != QSize(32, 32) || gLogo16.size() != QSize(16, 16) || gTurtle12.size() != QSize(12, 12) ||
      gTurtle8.size() != QSize(8, 8)) {
    std::fprintf(stderr, "icon_file_generator: the drawings must be 32, 16, 12 and 8 pixels square\n");
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  for (int side : kSizes) {
    if (!Write(TavrinoIcon(side), out, side, "apps", "tavrino") ||
        !Write(tav::paint::EditorIcon(side), out, side, "apps", "tavpaint") ||
        !Write(ProjectIcon(side), out, side, "mimetypes", "application-x-tavrino-project") ||
        !Write(SourceIcon(side), out, side, "mimetypes", "text-x-tavrino-logo") ||
        !Write(PictureIcon(side), out, side, "mimetypes", "application-x-tavrino-lgw"))
      return 1;
  }
  return 0;
}
