#pragma once
// Where the main window gets its graphics window. The graphics sit above the frame, so
// they hand in their maker before the program starts; without one (the frame's own
// tests) the layouts place a blank stand-in of the same size.

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace tav {

class DeviceContext;
class LogoMainWindow;
class LogoWindow;

// What a screen picker draws over the graphics window, in area pixels (right and bottom
// excluded): the dotted rubber band, inverting what lies under it, and a cross standing
// for the pointer where the desktop lets no program move the real one.
struct PickerOverlay {
  bool band = false;
  QRect bandRect;
  bool cross = false;
  QPoint crossAt;
};

// The graphics window as the layouts see it: a child of the client area that places
// itself in the space it is given.
class GraphicsArea {
 public:
  virtual ~GraphicsArea() = default;
  virtual QWidget* Widget() = 0;
  // The space is (available width, available height) below the speed bar's strip.
  virtual void PlaceGraphWindow(int availableWidth, int availableHeight, bool centre, bool scrollBars) = 0;
  // What the main window's commands ask of the graphics; a blank stand-in does nothing.
  virtual void ClearScreen() {}
  // The told turtles, or all of them, shown or hidden.
  virtual void SetTurtlesVisible(bool show, bool all) {}
  // Whether the distance ruler is shown (the turtle keys then leave the turtles alone).
  virtual bool ShowsRuler() const { return false; }
  virtual void GetAreaSize(int& width, int& height, bool& centre, bool& scrollBars) const {
    width = height = 0;
    centre = true;
    scrollBars = false;
  }
  // False when no drawing area of that size can be made.
  virtual bool SetAreaSize(int width, int height, bool centre, bool scrollBars) { return true; }
  // The size a new drawing area has; the stand-in's is its current one.
  virtual void DefaultAreaSize(int& width, int& height, bool& centre, bool& scrollBars) const {
    GetAreaSize(width, height, centre, scrollBars);
  }
  // Printing: the drawing area in its pixels from (0, 0); the part of it (area pixels,
  // right and bottom excluded) painted into the device context with its top left at the
  // context's origin, the turtles over it when asked; whether any turtle is shown. The
  // stand-in has nothing to print.
  virtual QRect GetExtent() const { return QRect(); }
  virtual void PaintTo(DeviceContext& dc, const QRect& part, bool turtles) { (void)dc, (void)part, (void)turtles; }
  virtual bool AnyTurtleShown() const { return false; }
  // The child windows of the graphics window (the video windows): the window object
  // that owns them and the widget they sit in, the area pixel of turtle point 0, 0 and
  // the scroll position (area point = client point + scroll position). The stand-in has
  // no place for them.
  virtual LogoWindow* ChildHost() { return nullptr; }
  virtual QWidget* ChildHostWidget() { return nullptr; }
  virtual QPoint AreaCentre() const { return QPoint(); }
  virtual QPoint ScrollPosition() const { return QPoint(); }
  // What the screen pickers ask of the graphics: the distance ruler along (direction > 0)
  // or against the first told turtle's heading, false when nobody is told; the distance
  // at a screen point, false outside the band; the first told turtle's position in turtle
  // pixels (0 0 when nobody is told); and the picker's overlay, drawn over the window
  // until it is replaced. The stand-in has no turtles and draws nothing.
  virtual bool ShowRuler(int direction) { return false; }
  virtual void HideRuler() {}
  virtual bool RulerDistanceAt(QPoint screen, int32_t* distance) { return false; }
  virtual QPoint TurtlePosition() const { return QPoint(); }
  virtual void SetPickerOverlay(const PickerOverlay& overlay) {}
};


// A graphics window, a child of `main` inside the client widget.
using GraphicsAreaMaker = std::unique_ptr<GraphicsArea> (*)(LogoMainWindow* main, QWidget* client, bool runTimeMode);

void InstallGraphicsAreaMaker(GraphicsAreaMaker maker);
GraphicsAreaMaker TheGraphicsAreaMaker();

}  // namespace tav
