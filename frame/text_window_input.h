#pragma once
// What the text window's client widget (frame/text_window_view) hands on: its keys,
// typed characters, mouse events, focus, showing, size and the paint of an area. The
// text window (frame/text_window) implements it; the widget knows only this face, so it
// translates Qt's events without knowing the window it serves.

#include <QPoint>
#include <QRect>
#include <cstdint>

#include "platform/key_translation.h"

namespace tav {

class TextWindowInput {
 public:
  virtual void KeyDown(const platform::KeyStroke& key) = 0;
  virtual void Char(uint8_t c, bool shift) = 0;
  virtual void Char(uint8_t c) = 0;  // Shift as the key-down table has it
  virtual void MouseDown(QPoint p, bool shift, bool control) = 0;
  virtual void MouseDoubleClick(QPoint p, bool shift, bool control) = 0;
  virtual void MouseMove(QPoint p, bool leftHeld) = 0;
  virtual void MouseUp() = 0;
  virtual void RightButtonDown() = 0;
  virtual void SetFocus() = 0;
  virtual void KillFocus() = 0;
  virtual void ShowWindow(bool shown) = 0;
  // The widget's client area is now width x height.
  virtual void ViewResized(int width, int height) = 0;
  // The program's paint code for a client area.
  virtual void PaintCells(const QRect& area) = 0;

 protected:
  ~TextWindowInput() = default;
};

}  // namespace tav
