/*
 * Draws a button's picture from its name. ToolPicture works out the size, the background and the
 * base name, then scales a painter so that the drawing functions work in one fixed grid of units
 * at any scale. Draw finds the function for the name; a function that serves several names gets
 * the name too and picks its variant from it. Pen and brush stay set from one call to the next
 * within a picture, so the order of the calls matters. A name that matches nothing leaves the
 * plain background.
 */
#include "imageeditor/art/tool_bar_art.h"

#include <QPainter>
#include <QPainterPath>
#include <cstring>
#include <string>

namespace tav::paint {
namespace {

const QColor kInk(0, 0, 0);
const QColor kBlue(0, 0, 191);
const QColor kRed(191, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kDark(128, 128, 128);
// Also the background of an unpressed picture, so a shape in this colour shows there only by what
// surrounds it, as in DrawButtonFace.
const QColor kGreyColour(192, 192, 192);

// Flat caps end a line exactly at its end points and mitred joins keep corners sharp; Qt's own
// defaults are square caps and bevelled joins. Only the pen changes, a brush set earlier stays in
// force.
void Pen(QPainter& p, const QColor& c, double width = 1) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
}

// The head is built from the unit vector u along the shaft and n across it. From (9, 10) to (19,
// 10), u is (1, 0) and n is (0, 1), so the tip is (21, 10) and the back corners are (16, 13) and
// (16, 7). The tip reaches 2 units past `to`, so callers must leave room for it. Pen and brush are
// both off afterwards.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  Pen(p, c, 2);
  p.drawLine(from, to);
  const QPointF d = to - from;
  // At least 1, so that two equal points do not divide by zero.
  const double len = std::max(1.0, std::hypot(d.x(), d.y()));
  const QPointF u = d / len, n(-u.y(), u.x());
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF({to + u * 2, to - u * 3 + n * 3, to - u * 3 - n * 3}));
  p.setBrush(Qt::NoBrush);
}

// A curved arrow round the centre, turning left or right.
void TurnArrow(QPainter& p, bool left) {
  Pen(p, kBlue, 2);
  const QRectF box(5, 4, 12, 12);
  // Qt counts arcs in sixteenths of a degree from three o'clock, positive being anticlockwise.
  // Left starts at three o'clock, right at nine o'clock, and both sweeps pass the top at (11, 4),
  // where the head points the way of the turn.
  p.drawArc(box, left ? 0 : 180 * 16, left ? 270 * 16 : -270 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  if (left) p.drawPolygon(QPolygonF({QPointF(11, 1), QPointF(11, 8), QPointF(7, 4.5)}));
  else p.drawPolygon(QPolygonF({QPointF(11, 1), QPointF(11, 8), QPointF(15, 4.5)}));
  p.setBrush(Qt::NoBrush);
}

// The half unit puts the one-unit outline on the middle of the pixels, so it stays sharp at scale
// 1. The outline makes the page one pixel larger each way: x 3 and w 10 cover columns 3 to 13. The
// ink pen stays set afterwards, the brush does not.
void Page(QPainter& p, int x, int y, int w, int h) {
  Pen(p, kInk);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(x + 0.5, y + 0.5, w, h));
  p.setBrush(Qt::NoBrush);
}

// Fills without an outline and leaves the pen off, so a caller that draws lines next must set a
// pen first, as DrawFlipVertical does.
void Triangle(QPainter& p, QPolygonF points, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(points);
  p.setBrush(Qt::NoBrush);
}

void DrawHelp(QPainter& p, const std::string&) {
  QFont f("Liberation Serif");
  // A size in pixels does not depend on the screen's dpi; only the painter's scale enlarges the
  // letter.
  f.setPixelSize(18);
  f.setBold(true);
  p.setFont(f);
  Pen(p, kBlue);
  p.drawText(QRect(0, 0, 22, 20), Qt::AlignCenter, "?");
}

// The order matters: the white area lies on the blue body, and the small blue slot on the white.
void DrawSave(QPainter& p, const std::string&) {
  p.fillRect(QRectF(4, 2, 14, 16), kBlue);
  p.fillRect(QRectF(7, 2, 8, 6), Qt::white);
  p.fillRect(QRectF(12, 3, 2, 4), kBlue);
  p.fillRect(QRectF(6, 11, 10, 7), kGreyColour);
}

void DrawOpen(QPainter& p, const std::string&) {
  Pen(p, kInk);
  p.setBrush(QColor(191, 191, 0));
  p.drawPolygon(QPolygonF({QPointF(2.5, 5.5), QPointF(8.5, 5.5), QPointF(10.5, 7.5), QPointF(18.5, 7.5),
                           QPointF(18.5, 16.5), QPointF(2.5, 16.5)}));
  // The front is drawn second, so it covers the lower part of the back.
  p.setBrush(kYellow);
  p.drawPolygon(QPolygonF({QPointF(2.5, 16.5), QPointF(6.5, 10.5), QPointF(21.5, 10.5), QPointF(18.5, 16.5)}));
  p.setBrush(Qt::NoBrush);
}

void DrawSelection(QPainter& p, const std::string&) {
  QPen pen(kInk, 1, Qt::DashLine);
  // Dash lengths count in pen widths, so at width 1 this is two units drawn and two left out.
  pen.setDashPattern({2, 2});
  p.setPen(pen);
  p.drawRect(QRectF(3.5, 4.5, 15, 11));
}

void DrawCut(QPainter& p, const std::string&) {
  Pen(p, kInk, 1.5);
  p.drawLine(QPointF(7, 2), QPointF(14, 13));
  p.drawLine(QPointF(15, 2), QPointF(8, 13));
  Pen(p, kRed, 1.5);
  p.drawEllipse(QRectF(4, 12, 5, 5));
  p.drawEllipse(QRectF(13, 12, 5, 5));
}

// The second page must come last: its white fill hides the corner of the first.
void DrawCopy(QPainter& p, const std::string&) {
  Page(p, 3, 2, 10, 12);
  Page(p, 9, 6, 10, 12);
}

void DrawPaste(QPainter& p, const std::string&) {
  p.fillRect(QRectF(4, 3, 13, 15), QColor(160, 96, 32));
  p.fillRect(QRectF(8, 2, 5, 3), kInk);
  Page(p, 9, 8, 9, 10);
}

void DrawUndo(QPainter& p, const std::string&) {
  Pen(p, kBlue, 2);
  // Starts at the top and runs 200 degrees clockwise, since the sweep is negative, ending just
  // past the bottom. The head sits at the start of the arc and points left.
  p.drawArc(QRectF(5, 5, 12, 11), 90 * 16, -200 * 16);
  Triangle(p, QPolygonF({QPointF(3, 5), QPointF(11, 1), QPointF(11, 10)}), kBlue);
}

// Any name but "left" gives the arrow to the right.
void DrawPhaseStep(QPainter& p, const std::string& name) {
  const bool left = name == "left";
  Triangle(p, left ? QPolygonF({QPointF(5, 10), QPointF(15, 3), QPointF(15, 17)})
                   : QPolygonF({QPointF(17, 10), QPointF(7, 3), QPointF(7, 17)}),
           kGreen);
}

void DrawPhaseList(QPainter& p, const std::string&) {
  // The rows are 6 units apart: the boxes start at y 2, 8 and 14, and the lines at 4.5, 10.5 and
  // 16.5 run level with their middles.
  for (int i = 0; i < 3; ++i) {
    Page(p, 3, 2 + i * 6, 4, 4);
    Pen(p, kInk);
    p.drawLine(QPointF(10, 4.5 + i * 6), QPointF(19, 4.5 + i * 6));
  }
}

// The plus stands on the side where the new page goes. For "insb" it spans x 1 to 9 with the page
// from 10 on; otherwise the page ends at column 11 and the plus spans 13 to 21, so the two do not
// touch.
void DrawInsertPhase(QPainter& p, const std::string& name) {
  const bool before = name == "insb";
  Page(p, before ? 10 : 2, 3, 9, 13);
  Pen(p, kGreen, 2);
  const double cx = before ? 5 : 17;
  p.drawLine(QPointF(cx, 6), QPointF(cx, 14));
  p.drawLine(QPointF(cx - 4, 10), QPointF(cx + 4, 10));
}

void DrawDeletePhase(QPainter& p, const std::string&) {
  Page(p, 5, 2, 11, 15);
  Pen(p, kRed, 2.5);
  p.drawLine(QPointF(4, 4), QPointF(18, 17));
  p.drawLine(QPointF(18, 4), QPointF(4, 17));
}

void DrawQuit(QPainter& p, const std::string&) {
  p.fillRect(QRectF(3, 2, 9, 16), QColor(160, 96, 32));
  Arrow(p, QPointF(9, 10), QPointF(19, 10), kGreen);
}

// Body and tip share the edge from (4.5, 13.5) to (8.5, 17.5), so a change to one of these points
// must be made in both polygons.
void DrawPenTool(QPainter& p, const std::string&) {
  Pen(p, kInk);
  p.setBrush(kYellow);
  p.drawPolygon(QPolygonF({QPointF(15.5, 2.5), QPointF(19.5, 6.5), QPointF(8.5, 17.5), QPointF(4.5, 13.5)}));
  p.setBrush(QColor(255, 200, 150));
  p.drawPolygon(QPolygonF({QPointF(4.5, 13.5), QPointF(8.5, 17.5), QPointF(2.5, 19.5)}));
  p.setBrush(Qt::NoBrush);
}

void DrawFillTool(QPainter& p, const std::string&) {
  Pen(p, kInk);
  p.setBrush(kDark);
  p.drawPolygon(QPolygonF({QPointF(3.5, 9.5), QPointF(10.5, 2.5), QPointF(17.5, 9.5), QPointF(10.5, 16.5)}));
  p.setBrush(Qt::NoBrush);
  Triangle(p, QPolygonF({QPointF(18, 10), QPointF(16, 16), QPointF(20, 16)}), kBlue);
  // Triangle has switched the brush off, so it is set again for the round lower end of the drop.
  p.setBrush(kBlue);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(16, 14, 4, 4));
  p.setBrush(Qt::NoBrush);
}

void DrawTextTool(QPainter& p, const std::string&) {
  QFont f("Liberation Serif");
  f.setPixelSize(17);
  f.setBold(true);
  p.setFont(f);
  Pen(p, kInk);
  p.drawText(QRect(0, 0, 22, 20), Qt::AlignCenter, "A");
}

void DrawLineTool(QPainter& p, const std::string&) {
  Pen(p, kInk, 2);
  p.drawLine(QPointF(4, 16), QPointF(18, 4));
}

void DrawRectangleTool(QPainter& p, const std::string& name) {
  Pen(p, kInk, 2);
  // The first letter tells the filled shape from the outline: "fsquare1" is filled blue, "square1"
  // lets the background show through. The name has matched a table entry by now, so it is not
  // empty.
  if (name[0] == 'f') p.setBrush(kBlue);
  p.drawRect(QRectF(4, 4, 14, 12));
  p.setBrush(Qt::NoBrush);
}

void DrawEllipseTool(QPainter& p, const std::string& name) {
  Pen(p, kInk, 2);
  if (name[0] == 'f') p.setBrush(kBlue);
  p.drawEllipse(QRectF(3, 4, 16, 12));
  p.setBrush(Qt::NoBrush);
}

void DrawAnimation(QPainter& p, const std::string&) {
  p.fillRect(QRectF(2, 4, 18, 12), kInk);
  // The holes start at x 3, 7.5, 12 and 16.5; the last ends at 18.5, inside the strip, which ends
  // at 20.
  for (int i = 0; i < 4; ++i) {
    p.fillRect(QRectF(3 + i * 4.5, 5, 2, 1), Qt::white);
    p.fillRect(QRectF(3 + i * 4.5, 14, 2, 1), Qt::white);
  }
  p.fillRect(QRectF(4, 7, 6, 6), kYellow);
  p.fillRect(QRectF(12, 7, 6, 6), kYellow);
}

void DrawPhoto(QPainter& p, const std::string&) {
  p.fillRect(QRectF(2, 6, 18, 11), kInk);
  p.fillRect(QRectF(7, 4, 7, 2), kInk);
  p.setBrush(Qt::white);
  Pen(p, kGreyColour);
  p.drawEllipse(QRectF(7, 7, 8, 8));
  p.setBrush(Qt::NoBrush);
}

// The arrows lead away from the square for "stretch" and towards it for the other name.
void DrawStretch(QPainter& p, const std::string& name) {
  const bool out = name == "stretch";
  p.fillRect(QRectF(8, 7, 6, 6), kBlue);
  if (out) {
    Arrow(p, QPointF(7, 6), QPointF(3, 2), kInk);
    Arrow(p, QPointF(15, 14), QPointF(19, 18), kInk);
  } else {
    Arrow(p, QPointF(2, 1), QPointF(6, 5), kInk);
    Arrow(p, QPointF(20, 19), QPointF(16, 15), kInk);
  }
}

// The two triangles mirror each other about the line at x 11: their corners lie 2 and 9 units from
// it on either side.
void DrawFlipVertical(QPainter& p, const std::string&) {
  Triangle(p, QPolygonF({QPointF(9, 4), QPointF(9, 16), QPointF(2, 16)}), kBlue);
  Triangle(p, QPolygonF({QPointF(13, 4), QPointF(13, 16), QPointF(20, 16)}), kDark);
  Pen(p, kInk);
  p.drawLine(QPointF(11, 2), QPointF(11, 18));
}

void DrawFlipHorizontal(QPainter& p, const std::string&) {
  Triangle(p, QPolygonF({QPointF(3, 8), QPointF(19, 8), QPointF(3, 2)}), kBlue);
  Triangle(p, QPolygonF({QPointF(3, 12), QPointF(19, 12), QPointF(3, 18)}), kDark);
  Pen(p, kInk);
  p.drawLine(QPointF(1, 10), QPointF(21, 10));
}

void DrawRightAngleTurn(QPainter& p, const std::string& name) {
  TurnArrow(p, name == "rotl");
  QFont f("Liberation Sans");
  f.setPixelSize(8);
  p.setFont(f);
  // Text is drawn with the pen, which TurnArrow has left switched off.
  Pen(p, kInk);
  p.drawText(QRect(5, 6, 12, 10), Qt::AlignCenter, "90");
}

void DrawTurnByAngle(QPainter& p, const std::string&) {
  TurnArrow(p, false);
  Pen(p, kRed, 1.5);
  p.drawLine(QPointF(11, 10), QPointF(11, 4));
  p.drawLine(QPointF(11, 10), QPointF(16, 13));
}

void DrawShear(QPainter& p, const std::string&) {
  Pen(p, kInk);
  p.setBrush(kBlue);
  p.drawPolygon(QPolygonF({QPointF(8.5, 4.5), QPointF(19.5, 4.5), QPointF(13.5, 15.5), QPointF(2.5, 15.5)}));
  p.setBrush(Qt::NoBrush);
}

// Light above and to the left with dark below and to the right looks raised; swapping the two
// looks sunk. The dark strips come last and so take the two corners where they meet the light
// ones.
void DrawButtonFace(QPainter& p, const std::string& name) {
  const bool up = name == "buttonu";
  p.fillRect(QRectF(3, 3, 16, 14), kGreyColour);
  const QColor light = up ? Qt::white : kInk, dark = up ? kInk : Qt::white;
  p.fillRect(QRectF(3, 3, 16, 2), light);
  p.fillRect(QRectF(3, 3, 2, 14), light);
  p.fillRect(QRectF(3, 15, 16, 2), dark);
  p.fillRect(QRectF(17, 3, 2, 14), dark);
}

void DrawReplaceColour(QPainter& p, const std::string&) {
  Arrow(p, QPointF(3, 7), QPointF(18, 7), kInk);
  Arrow(p, QPointF(19, 14), QPointF(4, 14), kInk);
}

void DrawPalette(QPainter& p, const std::string&) {
  Pen(p, kInk);
  p.setBrush(QColor(230, 200, 140));
  p.drawEllipse(QRectF(1.5, 2.5, 19, 15));
  p.setPen(Qt::NoPen);
  const QColor dots[4] = {kRed, kBlue, kGreen, kYellow};
  const QPointF at[4] = {QPointF(6, 6), QPointF(11, 5), QPointF(15, 8), QPointF(7, 12)};
  for (int i = 0; i < 4; ++i) {
    p.setBrush(dots[i]);
    p.drawEllipse(QRectF(at[i].x() - 1.5, at[i].y() - 1.5, 3.5, 3.5));
  }
  // In the colour of the bar, this ellipse looks like a hole through the palette.
  p.setBrush(kGreyColour);
  p.drawEllipse(QRectF(13, 12, 4, 3));
  p.setBrush(Qt::NoBrush);
}

// The points stay within the 16 x 13 units of the page buttons, not the larger grid of the other
// pictures.
void DrawPalettePage(QPainter& p, const std::string& name) {
  Triangle(p, name == "palup" ? QPolygonF({QPointF(8, 2), QPointF(2, 11), QPointF(14, 11)})
                              : QPolygonF({QPointF(8, 11), QPointF(2, 2), QPointF(14, 2)}),
           kInk);
}

// "pixel1" to "pixel9": a square of the pen width n, 2n + 1 pixels a side.
void DrawPixel(QPainter& p, const std::string& name) {
  // Reads the character after "pixel", so the name needs at least six characters, which Draw
  // checks. For "pixel3", n is 3 and the side 7, and the square starts at (7.5, 6.5) to be centred
  // on (11, 10).
  const int n = name[5] - '0';
  const double side = 2.0 * n + 1;
  p.fillRect(QRectF(11 - side / 2, 10 - side / 2, side, side), kInk);
}

using DrawFn = void (*)(QPainter&, const std::string&);
// The function receives the matched name as well, so one function can serve a group of related
// names.
struct NamedPicture {
  const char* name;
  DrawFn draw;
};

// Each button's picture by its name; toggles have both names ("pen1", "pen2").
constexpr NamedPicture kPictures[] = {
    {"help", DrawHelp},
    {"save", DrawSave},
    {"open", DrawOpen},
    {"rect1", DrawSelection},
    {"rect2", DrawSelection},
    {"cut", DrawCut},
    {"copy", DrawCopy},
    {"paste", DrawPaste},
    {"undo", DrawUndo},
    {"left", DrawPhaseStep},
    {"right", DrawPhaseStep},
    {"cont", DrawPhaseList},
    {"insb", DrawInsertPhase},
    {"insa", DrawInsertPhase},
    {"delete", DrawDeletePhase},
    {"quit", DrawQuit},
    {"pen1", DrawPenTool},
    {"pen2", DrawPenTool},
    {"fill1", DrawFillTool},
    {"fill2", DrawFillTool},
    {"text", DrawTextTool},
    {"line1", DrawLineTool},
    {"line2", DrawLineTool},
    {"square1", DrawRectangleTool},
    {"square2", DrawRectangleTool},
    {"fsquare1", DrawRectangleTool},
    {"fsquare2", DrawRectangleTool},
    {"ellipse1", DrawEllipseTool},
    {"ellipse2", DrawEllipseTool},
    {"fellipse1", DrawEllipseTool},
    {"fellipse2", DrawEllipseTool},
    {"anim", DrawAnimation},
    {"photo", DrawPhoto},
    {"stretch", DrawStretch},
    {"minsize", DrawStretch},
    {"flipv", DrawFlipVertical},
    {"fliph", DrawFlipHorizontal},
    {"rotl", DrawRightAngleTurn},
    {"rotr", DrawRightAngleTurn},
    {"rot", DrawTurnByAngle},
    {"sink", DrawShear},
    {"buttonu", DrawButtonFace},
    {"buttond", DrawButtonFace},
    {"change", DrawReplaceColour},
    {"palette", DrawPalette},
    {"palup", DrawPalettePage},
    {"paldn", DrawPalettePage},
};

void Draw(QPainter& p, const std::string& name) {
  // Pen widths carry their number in the name and so bypass the table. A bare "pixel" has no digit
  // to read; it goes on to the table, matches nothing and draws nothing.
  if (name.rfind("pixel", 0) == 0 && name.size() >= 6) return DrawPixel(p, name);
  for (const NamedPicture& picture : kPictures) {
    if (name == picture.name) return picture.draw(p, name);
  }
}

}  // namespace

// The name must not be null, because a std::string is built from it. A scale below 1 counts as 1.
QImage ToolPicture(const char* name, int scale) {
  scale = std::max(1, scale);
  std::string n(name);
  // The page buttons sit in the rows of the small colour cells.
  const bool page = n == "palup" || n == "paldn";
  // The size is in real pixels: "palup" at scale 2 gives an image of 32 x 26.
  QImage image((page ? 16 : kToolPictureWidth) * scale, (page ? 13 : kToolPictureHeight) * scale,
               QImage::Format_RGB32);
  // A toggle's pressed picture: its own picture on white.
  const bool pressed = (n.size() > 1 && n.back() == '2' && n.rfind("pixel", 0) != 0) ||
                       (n.rfind("pixel", 0) == 0 && n.back() == 'p');
  // Reduces a pressed name to the one that is drawn: "pen2" becomes "pen1" and "pixel3p" becomes
  // "pixel3". "pixel2" is the width 2, not a pressed toggle, so the test above leaves names
  // beginning with "pixel" out of the rule for a final 2.
  if (pressed && n.back() == '2') n.back() = '1';
  if (pressed && n.back() == 'p') n.pop_back();
  image.fill(pressed ? Qt::white : kGreyColour);
  QPainter p(&image);
  // From here on the drawing functions count in unscaled units.
  p.scale(scale, scale);
  // One pixel lines stay sharp at 96 dpi; at higher densities shapes are smoothed.
  p.setRenderHint(QPainter::Antialiasing, scale > 1);
  p.setRenderHint(QPainter::TextAntialiasing, scale > 1);
  Draw(p, n);
  p.end();
  // Set only after painting: a painter begun on an image with a ratio of 2 applies that factor
  // itself, and together with the scale above everything would come out twice too large.
  image.setDevicePixelRatio(scale);
  return image;
}

}  // namespace tav::paint
