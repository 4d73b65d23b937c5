#pragma once
// The photo tool: a picture of up to 255 x 255 pixels taken from anything on the screen.
// The editor gets out of the way (and waits a moment, for the other programs to repaint
// what its window covered), one screenshot of the whole screen is taken and shown
// frozen over the screen, and the user drags a rectangle on it with the mouse, or with
// the keyboard alone (Enter starts and ends, the arrows move by 1 pixel, with Ctrl by
// 16; Shift while dragging moves the whole rectangle; Escape gives up). The picture goes
// to the clipboard as a one-phase image, for the drawing tools to paste as a selection.
//
// The screenshot is taken directly under X11. Under Wayland a program may not read the
// screen: the desktop's screenshot portal takes it (imageeditor/dialogs/screenshot_portal), and
// where there is no portal, or it refuses, the tool only beeps.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "imageeditor/document/image_document.h"

namespace tav::paint {

// The rubber band's rules, in screen pixels.
class ScreenGrab {
 public:
  explicit ScreenGrab(QSize screen) : screen_(screen) {}

  bool Active() const { return active_; }
  bool Started() const { return started_; }
  QPoint Cursor() const { return cursor_; }
  // The rectangle between the corners (its size 0 before a start).
  QRect Band() const;

  void Press(QPoint at);
  // The end corner follows the cursor, at most 255 pixels from the start along each axis;
  // with `shift` the start corner moves along (the rectangle keeps its size, on screen).
  void Move(QPoint at, bool shift);
  // Ends the grab: true when a rectangle of some size was taken.
  bool Release();
  void Cancel() { active_ = false; }
  // Keys: Enter, Escape and the arrows (Ctrl: 16 pixels).
  enum class Key { kEnter, kEscape, kLeft, kRight, kUp, kDown };
  // True when the key ended the grab with a rectangle taken.
  bool KeyPress(Key key, bool control, bool shift);

 private:
  QSize screen_;
  QPoint start_, end_, cursor_;
  bool active_ = true;
  bool started_ = false;
};

// The phase the rectangle of the screenshot gives (no mask).
bool CapturedPhase(const QImage& screen, const QRect& band, PhaseRecord* phase);

// How the screenshot is taken on the window system Qt runs on (its platform name).
enum class ScreenshotRoute { kDirect, kPortal };
ScreenshotRoute RouteForPlatform(const QString& platformName);
// The platform name the route is chosen by, for tests on the offscreen platform; empty
// (as in the program) for Qt's own.
void SetCapturePlatformForTest(const QString& platformName);

// The command: true when a picture was put on the clipboard.
bool RunScreenCapture(ImageDocument& doc, QWidget* mainWindow);

}  // namespace tav::paint
