/*
 * Gives the interpreter a table of three functions that place turtle points on the screen and move
 * the pointer. Without a graphics window, the area pixel itself is the answer.
 */
#include "graphics/drawing_area_points.h"

#include <QCursor>
#include <QGuiApplication>

#include "core/services/window_place_services.h"
#include "graphics/graph_window.h"
#include "graphics/turtle_motion.h"

namespace tav {
namespace {

void TurtleToScreen(int x, int y, int* screenX, int* screenY) {
  // Area pixels count y downwards and turtle points upwards: with the centre at (400, 300), turtle
  // point (10, 20) is pixel (410, 280).
  QPoint area(Area.AreaCentreX + x, Area.AreaCentreY - y);
  QPoint screen = GraphWindow != nullptr ? GraphWindow->AreaToScreen(area) : area;
  *screenX = screen.x();
  *screenY = screen.y();
}

void TopLeftTurtlePoint(int* x, int* y) {
  *x = -Area.AreaCentreX;
  *y = Area.AreaCentreY;
}

bool MovePointer(int screenX, int screenY) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
  QCursor::setPos(screenX, screenY);
  return true;
}

const DrawingAreaPointService kService = {TurtleToScreen, TopLeftTurtlePoint, MovePointer};

}  // namespace

void InstallDrawingAreaPoints() { InstallDrawingAreaPointService(&kService); }

}  // namespace tav
