#pragma once
// What the system primitives ask of the windows' places on the screen: the main
// window's place, size, show state and caption (`setlogosize`, `logosize`), and where a
// point of the drawing area lies on the screen (`.windowspos`, `setmousepos`). The main
// window and the graphics window install their services; until then there is no window:
// the main window's place reads as all zeros and changes nothing, the drawing area's
// centre lies at the screen's top-left corner, and the pointer does not move.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

// Show commands, as `runprogram` and `setlogosize` number them 0 to 4.
enum ShowCommand : uint8_t {
  kShowNormal = 1,
  kShowMinimized = 2,
  kShowMaximized = 3,
  kShowNoActivate = 4,
  kShowMinNoActivate = 7,
};
inline constexpr uint8_t kShowCommands[5] = {kShowNormal, kShowMinimized, kShowMaximized, kShowNoActivate,
                                             kShowMinNoActivate};

struct WindowPlace {
  int left = 0, top = 0, width = 0, height = 0;
  uint8_t showCommand = kShowNormal;
  bool hasTitle = false;  // the caption is to be set, or the window has one
  ByteString title;
};

struct MainWindowPlaceService {
  WindowPlace (*place)();
  void (*setPlace)(const WindowPlace& place);
  void (*maximize)();
};

struct DrawingAreaPointService {
  // The screen point of the turtle point (x, y): the drawing area's centre, the scroll
  // position and the window's place on the screen applied.
  void (*turtleToScreen)(int x, int y, int* screenX, int* screenY);
  // The turtle point of the drawing area's top-left corner.
  void (*topLeftTurtlePoint)(int* x, int* y);
  // Moves the mouse pointer to the screen point; false where the desktop does not let a
  // program move it.
  bool (*movePointer)(int screenX, int screenY);
};

// Null puts the stand-ins back.
void InstallMainWindowPlaceService(const MainWindowPlaceService* service);
void InstallDrawingAreaPointService(const DrawingAreaPointService* service);
const MainWindowPlaceService& MainWindowPlace();
const DrawingAreaPointService& DrawingAreaPoints();

}  // namespace tav
