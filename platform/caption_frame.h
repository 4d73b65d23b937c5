#pragma once
// CaptionFrame: a child window with a thin border and a caption, drawn by us from the
// metrics, around a client widget: the frame of the memory window's item views. Its
// rectangle is the window rectangle; the client sits one border in, below the caption
// and the line under it. The caption shows the window's title in the caption colours
// of an active or an inactive window, as the owner says, and may carry the system-menu
// box at its left.
//
// The frame never acts under Qt's handler: a press on the caption or the border is
// posted to the owner as the non-client press of its button (kWmNcLButtonDown, ...), a
// press on the system-menu box as kWmContextMenu, and dragging the caption posts each
// proposed position as kWmMoving; the owner moves the window from the interpreter's
// context.

#include <QString>

#include "platform/client_frame.h"

namespace tav::platform {

class CaptionFrame : public ClientFrame {
 public:
  CaptionFrame(QWidget* parent, MessageTarget* owner);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }
  void SetActive(bool active);
  bool Active() const { return active_; }
  void SetSystemMenuBox(bool shown);
  // In the frame's coordinates.
  QRect ClientRect() const override;
  QRect CaptionRect() const;
  // The outer size around a client of the given size.
  static QSize FrameSizeFor(QSize client);
  // The width of the caption's text in the caption font.
  static int CaptionTextWidth(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect MenuBoxRect() const;

  QString caption_;
  bool active_ = false;
  bool menuBox_ = false;
  bool dragging_ = false;
  QPoint dragStart_;
  QPoint frameStart_;
};

}  // namespace tav::platform
