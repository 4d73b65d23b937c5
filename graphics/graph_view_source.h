#pragma once
// What the graphics window's client widget (graphics/graph_window_view) asks of the window
// it shows: the program's paint code for an area of the client, and the surface the window
// paints into, from which the widget copies its pixels (null while there is none). The
// graphics window (graphics/graph_window) implements it.

#include <QRect>

namespace tav {

class Bitmap;

class GraphViewSource {
 public:
  // In the interpreter's context: paints the client rectangle.
  virtual void Paint(const QRect& client) = 0;
  virtual const Bitmap* WindowSurface() const = 0;

 protected:
  ~GraphViewSource() = default;
};

}  // namespace tav
