#pragma once
// What the graphics window's mouse knows of the pointer and the press, kept by
// graphics/graph_mouse (where it lives) and read by the mouse cursors, which show the
// picking cross and the pressed arrow without the mouse's own unit.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

struct GraphMouseState {
  int x = 0, y = 0;      // the area point of the last mouse message
  uint8_t buttons = 0;   // of the last message: bit 0 left, bit 1 right, bit 2 middle
  bool leftDown = false;
  bool recording = false;
  bool captured = false;
  bool dragging = false;
  bool panning = false;
  bool picking = false;          // the next press picks the turtle to move
  ByteString dragged;            // the dragged turtle's name
  ByteString pressed;            // the turtle under the popup menu; empty for none
  int menuX = 0, menuY = 0;      // the area point where the popup menu opened
  int offsetX = 0, offsetY = 0;  // from the pointer to the dragged turtle's pixel
  long double startX = 0, startY = 0;
  int panX = -1, panY = -1;      // the pointer's last client point while panning
};
extern GraphMouseState GraphMouse;

}  // namespace tav
