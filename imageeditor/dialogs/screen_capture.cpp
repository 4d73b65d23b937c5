/*
 * Lets the user cut a rectangle out of a picture of the primary screen and puts it on the
 * clipboard as a phase. RunScreenCapture hides the editor's windows, takes the picture, shows it
 * in a GrabWindow and pumps messages until the grab is no longer active. GrabWindow posts its Qt
 * events to itself as messages and hands them to a ScreenGrab, which keeps the corners and the
 * state without needing a window. The windows must be hidden before the picture is taken, and the
 * band is read once the grab has ended.
 */
#include "imageeditor/dialogs/screen_capture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <algorithm>

#include "imageeditor/dialogs/palette_window.h"
#include "imageeditor/dialogs/screenshot_portal.h"
#include "imageeditor/files/paint_clipboard.h"
#include "platform/beep.h"
#include "platform/message_queue.h"
#include "platform/pump.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr int kLargest = 255;

int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

}  // namespace

// The sides are differences, so the end pixel is outside: from (10, 10) to (30, 25) gives 20 x 15,
// columns 10 to 29. Release leaves the corners as they are, so the band can still be read
// afterwards.
QRect ScreenGrab::Band() const {
  if (!started_) return QRect();
  return QRect(QPoint(std::min(start_.x(), end_.x()), std::min(start_.y(), end_.y())),
               QSize(std::abs(start_.x() - end_.x()), std::abs(start_.y() - end_.y())));
}

void ScreenGrab::Press(QPoint at) {
  // A band begun with Enter keeps its first corner when the mouse button goes down later; letting
  // the button go then ends the grab.
  if (!active_ || started_) return;
  started_ = true;
  start_ = end_ = cursor_ = at;
}

void ScreenGrab::Move(QPoint at, bool shift) {
  if (!active_) return;
  if (!started_) {
    cursor_ = at;
    return;
  }
  // With Shift the start moves as far as the end, which shifts the band: corners (10, 10) and (30,
  // 25) and a move to (35, 25) give (15, 10) and (35, 25). At the screen's edge the start stops,
  // so the size can change.
  if (shift) {
    const QPoint delta = at - end_;
    start_ = QPoint(Clamp(start_.x() + delta.x(), 0, screen_.width() - 1),
                    Clamp(start_.y() + delta.y(), 0, screen_.height() - 1));
  }
  // A start at x 100 and a pointer at 400 give an end at 355, so the side stays within 255. The
  // limit to the screen is applied after this one.
  end_ = QPoint(Clamp(at.x(), start_.x() - kLargest, start_.x() + kLargest),
                Clamp(at.y(), start_.y() - kLargest, start_.y() + kLargest));
  end_ = QPoint(Clamp(end_.x(), 0, screen_.width() - 1), Clamp(end_.y(), 0, screen_.height() - 1));
  cursor_ = end_;
}

// Ends the grab in either case; a click without movement has a band of 0 x 0 and yields no
// picture.
bool ScreenGrab::Release() {
  if (!active_) return false;
  active_ = false;
  const QRect band = Band();
  return started_ && band.width() > 0 && band.height() > 0;
}

bool ScreenGrab::KeyPress(Key key, bool control, bool shift) {
  if (!active_) return false;
  const int step = control ? 16 : 1;
  switch (key) {
    case Key::kEnter:
      if (!started_) {
        Press(cursor_);
        return false;
      }
      return Release();
    case Key::kEscape: Cancel(); return false;
    case Key::kLeft: Move(cursor_ - QPoint(step, 0), shift); break;
    case Key::kRight: Move(cursor_ + QPoint(step, 0), shift); break;
    case Key::kUp: Move(cursor_ - QPoint(0, step), shift); break;
    case Key::kDown: Move(cursor_ + QPoint(0, step), shift); break;
  }
  // Before the band is begun Move stores the cursor without limits, so arrow keys could carry it
  // off the screen.
  cursor_ = QPoint(Clamp(cursor_.x(), 0, screen_.width() - 1), Clamp(cursor_.y(), 0, screen_.height() - 1));
  return false;
}

bool CapturedPhase(const QImage& screen, const QRect& band, PhaseRecord* phase) {
  const QRect part = band.intersected(screen.rect());
  if (part.width() <= 0 || part.height() <= 0) return false;
  auto bitmap = Bitmap::FromImage(screen.copy(part).convertToFormat(QImage::Format_RGB32), BitmapKind::Colour);
  if (!bitmap) return false;
  *phase = PhaseRecord();
  phase->width = bitmap->width();
  phase->height = bitmap->height();
  phase->working = std::move(bitmap);
  return true;
}

namespace {

// The frozen screen: the screenshot over the whole screen, with the rubber band drawn in
// inverted colours. Its events go to the grab as messages.
class GrabWindow : public QWidget, public platform::MessageTarget {
 public:
  GrabWindow(const QImage& shot, QRect geometry) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        shot_(shot), grab_(geometry.size()) {
    setGeometry(geometry);
    // Without tracking Qt reports movement only while a button is held, and a band begun with
    // Enter could not follow the mouse.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
  }
  ScreenGrab& Grab() { return grab_; }
  bool Taken() const { return taken_; }

  void HandleMessage(const platform::Message& m) override {
    const QPoint at(platform::LowHalf(m.wParam), platform::HighHalf(m.wParam));
    switch (m.code) {
      case platform::kWmLButtonDown: grab_.Press(at); break;
      case platform::kWmMouseMove: grab_.Move(at, m.lParam != 0); break;
      case platform::kWmLButtonUp: taken_ = grab_.Release(); break;
      case platform::kWmKeyDown: {
        const bool control = (m.lParam & 1) != 0, shift = (m.lParam & 2) != 0;
        const QPoint before = grab_.Cursor();
        // Once taken stays taken: a key message handled after the finish returns false and must
        // not undo it.
        taken_ = grab_.KeyPress(static_cast<ScreenGrab::Key>(m.wParam), control, shift) || taken_;
        // The pointer goes along with the arrow keys; otherwise the next movement of the mouse
        // would pull the band back to where the pointer was.
        if (grab_.Cursor() != before) QCursor::setPos(mapToGlobal(grab_.Cursor()));
        break;
      }
      default: return;
    }
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, shot_);
    if (!grab_.Started()) return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    painter.drawRect(grab_.Band());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Post(platform::kWmLButtonDown, e->position().toPoint(), 0);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    Post(platform::kWmMouseMove, e->position().toPoint(), (e->modifiers() & Qt::ShiftModifier) ? 1 : 0);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Post(platform::kWmLButtonUp, e->position().toPoint(), 0);
  }
  void keyPressEvent(QKeyEvent* e) override {
    int key = -1;
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: key = static_cast<int>(ScreenGrab::Key::kEnter); break;
      case Qt::Key_Escape: key = static_cast<int>(ScreenGrab::Key::kEscape); break;
      case Qt::Key_Left: key = static_cast<int>(ScreenGrab::Key::kLeft); break;
      case Qt::Key_Right: key = static_cast<int>(ScreenGrab::Key::kRight); break;
      case Qt::Key_Up: key = static_cast<int>(ScreenGrab::Key::kUp); break;
      case Qt::Key_Down: key = static_cast<int>(ScreenGrab::Key::kDown); break;
      default: return QWidget::keyPressEvent(e);
    }
    const int mods = ((e->modifiers() & Qt::ControlModifier) ? 1 : 0) | ((e->modifiers() & Qt::ShiftModifier) ? 2 : 0);
    platform::PostMessage(this, platform::kWmKeyDown, key, mods);
  }
  void changeEvent(QEvent* e) override {
    // Another application took over: the grab ends without a picture.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && shown_) grab_.Cancel();
    // Activation changes before the window has first been active, as while it opens, therefore do
    // not cancel.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) shown_ = true;
    QWidget::changeEvent(e);
  }

 private:
  void Post(uint32_t code, QPoint at, intptr_t flags) {
    platform::PostMessage(this, code, platform::PackPair(at.x(), at.y()), flags);
  }
  QImage shot_;
  ScreenGrab grab_;
  bool taken_ = false;
  bool shown_ = false;
};

}  // namespace

ScreenshotRoute RouteForPlatform(const QString& platformName) {
  return platformName.startsWith(QLatin1String("wayland")) ? ScreenshotRoute::kPortal : ScreenshotRoute::kDirect;
}

namespace {

QString& PlatformForTest() {
  static QString name;
  return name;
}

// The one screenshot, in the screen's own (logical) pixels where the portal gave device
// pixels of a scaled screen.
QImage TakeScreenshot(QScreen* screen, ScreenshotRoute route) {
  if (route == ScreenshotRoute::kDirect) return screen->grabWindow(0).toImage();
  QImage shot = TakePortalScreenshot().image;
  const QSize logical = screen->geometry().size();
  // The band is measured in logical pixels and cut from this picture directly, so both must agree.
  // At a factor of 2, 3840 x 2160 is brought down to 1920 x 1080; a picture of another size is
  // left alone.
  if (!shot.isNull() && shot.size() != logical && shot.size() == logical * screen->devicePixelRatio())
    shot = shot.scaled(logical, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return shot;
}

// Other programs repaint what the editor's window uncovers in their own time, not while
// we run our messages: the screenshot waits until the window is off the screen and a
// moment more (at most a second in all).
void LetTheScreenRepaint(QWidget* mainWindow) {
  constexpr int kMoment = 250, kLongest = 1000;
  QElapsedTimer clock;
  clock.start();
  QTimer tick;
  // The timer wakes the waiting pump every 10 ms so that the clock is looked at even when nothing
  // else happens. Both times count from the call: a window gone after 100 ms still means waiting
  // until 250, one gone after 400 ends the wait about then.
  tick.start(10);
  auto shown = [mainWindow] {
    return mainWindow != nullptr && mainWindow->windowHandle() != nullptr && mainWindow->windowHandle()->isExposed();
  };
  while (clock.elapsed() < kLongest && (shown() || clock.elapsed() < kMoment)) platform::pump(platform::PumpWait::kWait);
}

}  // namespace

void SetCapturePlatformForTest(const QString& platformName) { PlatformForTest() = platformName; }

bool RunScreenCapture(ImageDocument& doc, QWidget* mainWindow) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    platform::SystemBeep();
    return false;
  }
  const bool paletteShown = PaletteWindowOpen();
  ShowPaletteWindow(false);
  if (mainWindow != nullptr) mainWindow->hide();
  LetTheScreenRepaint(mainWindow);
  const QString platform = PlatformForTest().isEmpty() ? QGuiApplication::platformName() : PlatformForTest();
  const ScreenshotRoute route = RouteForPlatform(platform);
  const QImage shot = TakeScreenshot(screen, route);
  bool taken = false;
  QRect band;
  if (!shot.isNull()) {
    // Created after the picture was taken, so it is not in it, and destroyed at the end of this
    // block, before the editor's window returns.
    GrabWindow window(shot, screen->geometry());
    // A Wayland client cannot place its window: it asks for the whole screen instead.
    if (route == ScreenshotRoute::kPortal)
      window.showFullScreen();
    else
      window.show();
    window.activateWindow();
    window.grabKeyboard();
    while (window.Grab().Active()) platform::pump(platform::PumpWait::kWait);
    window.releaseKeyboard();
    taken = window.Taken();
    band = window.Grab().Band();
  }
  // Done before the failure checks, so the editor comes back whether or not there is a picture.
  if (mainWindow != nullptr) {
    mainWindow->show();
    mainWindow->activateWindow();
  }
  if (paletteShown) ShowPaletteWindow(true);
  if (shot.isNull()) {
    platform::SystemBeep();
    return false;
  }
  PhaseRecord phase;
  if (!taken || !CapturedPhase(shot, band, &phase)) return false;
  // Reached only with a finished picture: a cancelled grab leaves the phases in doc.clipboard
  // untouched.
  FreePhaseTable(doc.clipboard);
  doc.clipboard[1] = std::move(phase);
  doc.clipboard.count = 1;
  return CopyImageToClipboard(doc);
}

}  // namespace tav::paint
