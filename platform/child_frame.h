#pragma once
// ChildFrame: a child window with a sizing frame, drawn by us from the metrics, around a
// client widget. The frame's rectangle is the window rectangle and the client widget sits
// inside it, inset by the frame width and height, so a window placed partly outside its
// parent hides its borders exactly as the program's layouts expect.
//
// Dragging the frame's edges does not resize anything under Qt's handler: each proposed
// rectangle (in the parent's coordinates) is posted to the owner as kWmSizing; the owner
// applies its size limits and moves the window from the interpreter's context.

#include "platform/client_frame.h"

namespace tav::platform {

class ChildFrame : public ClientFrame {
 public:
  ChildFrame(QWidget* parent, MessageTarget* owner, int frameWidth, int frameHeight);

  QRect ClientRect() const override;  // in the frame's coordinates
  int FrameWidth() const { return frameWidth_; }
  int FrameHeight() const { return frameHeight_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int EdgesAt(QPoint p) const;

  int frameWidth_;
  int frameHeight_;
  int dragEdges_ = 0;
  QPoint dragStart_;
  QRect dragGeometry_;
};

}  // namespace tav::platform
