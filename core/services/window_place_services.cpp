#include "core/services/window_place_services.h"

namespace tav {
namespace {

WindowPlace NoPlace() { return WindowPlace{}; }
void KeepNoPlace(const WindowPlace&) {}
void NoMaximize() {}
const MainWindowPlaceService kNoMainWindow = {NoPlace, KeepNoPlace, NoMaximize};

// Turtle y grows upwards and screen y downwards, so (10, 20) gives (10, -20).
void PlainPoint(int x, int y, int* screenX, int* screenY) {
  *screenX = x;
  *screenY = -y;
}
// Agrees with PlainPoint, which maps turtle point 0, 0 to screen point 0, 0.
void CentreCorner(int* x, int* y) { *x = *y = 0; }
bool NoPointer(int, int) { return false; }
const DrawingAreaPointService kNoDrawingArea = {PlainPoint, CentreCorner, NoPointer};

const MainWindowPlaceService* gMainWindow = &kNoMainWindow;
const DrawingAreaPointService* gDrawingArea = &kNoDrawingArea;

}  // namespace

void InstallMainWindowPlaceService(const MainWindowPlaceService* service) {
  gMainWindow = service ? service : &kNoMainWindow;
}
void InstallDrawingAreaPointService(const DrawingAreaPointService* service) {
  gDrawingArea = service ? service : &kNoDrawingArea;
}
const MainWindowPlaceService& MainWindowPlace() { return *gMainWindow; }
const DrawingAreaPointService& DrawingAreaPoints() { return *gDrawingArea; }

}  // namespace tav
