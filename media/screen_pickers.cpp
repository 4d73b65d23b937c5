#include "media/screen_pickers.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <string>

#include "core/codes/primitive_codes.h"
#include "core/services/message_poll.h"
#include "core/services/run_state.h"
#include "core/services/window_place_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_resources.h"
#include "frame/frame_options.h"
#include "frame/main_window.h"
#include "media/picker_loop.h"
#include "platform/caption_frame.h"
#include "platform/pump.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr int kPickerHeight = 40;
// For `getimage` the second corner stays right of and below the first, at most this far.
constexpr int kLargestImage = 254;

ByteString Number(int n) { return ByteString::Ascii(std::to_string(n)); }

// The program's thin cross with an open middle, its hot spot on the pixel picked; the
// host's cross when the program lacks the picture.
QCursor CrossCursor() {
  const QImage picture = ProgramBitmap("cross_c");
  if (picture.isNull()) return QCursor(Qt::CrossCursor);
  return QCursor(QPixmap::fromImage(picture), 15, 15);
}

// The base of the three pickers: the window, the graphics window it points into, the
// pointer it moves and the flags the picker loop waits on.
class ScreenPicker : public QWidget {
 public:
  ScreenPicker(GraphicsArea* graph, ByteString* text, uint16_t caption, int width)
      : QWidget(MainWindow != nullptr ? MainWindow->Widget() : nullptr, Qt::Tool | Qt::FramelessWindowHint),
        graph_(graph),
        text_(text) {
    setObjectName(QStringLiteral("ScreenPicker"));
    // The pointer is followed with no button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(ToQString(ProgramTexts().Text(caption)));
    setFixedSize(width, kPickerHeight);
    QWidget* outer = graph_->Widget();
    const QPoint corner = outer->mapToGlobal(QPoint(outer->width(), 0));
    move(corner.x() - width, std::max(0, corner.y() - kPickerHeight));
    pointer_ = QCursor::pos();
    // The picker draws its own frame, its caption always in the active colours: the user
    // works in the graphics window, and the caption says the picker is still listening.
    // Every press and move goes to the picker itself.
    frame_ = new platform::CaptionFrame(this, nullptr);
    frame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame_->setGeometry(rect());
    frame_->SetCaption(windowTitle());
    frame_->SetActive(true);
    label_ = new QLabel(frame_);
    label_->setObjectName(QStringLiteral("PickerText"));
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label_->setAutoFillBackground(true);
    frame_->SetClient(label_);
  }

  // Set-up: the mouse, the keys and the focus come here; then keys and mouse count.
  void Start() {
    // Where the desktop lets no program put the pointer (Wayland), a cross stands for it.
    pointerMoves_ = DrawingAreaPoints().movePointer(pointer_.x(), pointer_.y());
    show();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    grabMouse(CrossCursor());
    grabKeyboard();
    SetUp();
    active_ = true;
    Refresh();
  }

  bool Closed() const { return closed_; }
  // After the loop, outside every Qt handler: what the picker showed goes away.
  void Finish() { Closing(); }

  // The turtle point under a screen point, whether it lies over the graphics window.
  bool TurtlePointAt(QPoint screen, QPoint* turtle) const {
    QWidget* client = Client();
    const QPoint local = client->mapFromGlobal(screen);
    if (!client->rect().contains(local)) return false;
    // Another of the program's top-level windows over the point hides the graphics there.
    if (QWidget* at = QApplication::widgetAt(screen); at != nullptr && at->window() != client->window()) return false;
    const QPoint area = local + graph_->ScrollPosition();
    const QPoint centre = graph_->AreaCentre();
    *turtle = QPoint(area.x() - centre.x(), centre.y() - area.y());
    return true;
  }

  // The screen point of a turtle point.
  QPoint ScreenPointOf(QPoint turtle) const {
    const QPoint centre = graph_->AreaCentre();
    const QPoint area(centre.x() + turtle.x(), centre.y() - turtle.y());
    return Client()->mapToGlobal(area - graph_->ScrollPosition());
  }

 protected:
  virtual void SetUp() {}
  // The point the mouse is at; whether it may be accepted there.
  virtual bool Follow(QPoint screen) = 0;
  virtual ByteString Shown() const = 0;
  virtual void WriteResult() = 0;
  virtual void Enter() { Close(false); }
  virtual void Escape() { Close(true); }
  virtual bool Tab() { return false; }
  virtual void ButtonUp(QPoint) {}
  virtual void Closing() {}

  QWidget* Client() const {
    QWidget* client = graph_->ChildHostWidget();
    return client != nullptr ? client : graph_->Widget();
  }

  // Moves the pointer (or, where it cannot be moved, the drawn cross) and follows it.
  void MovePointer(QPoint to) {
    pointer_ = to;
    if (pointerMoves_) DrawingAreaPoints().movePointer(to.x(), to.y());
    else ShowCross();
    Follow(pointer_);
    Refresh();
  }

  void ShowCross() {
    overlay_.cross = !pointerMoves_ && !closed_;
    if (overlay_.cross) {
      const QPoint local = Client()->mapFromGlobal(pointer_);
      overlay_.crossAt = local + graph_->ScrollPosition();
    }
    graph_->SetPickerOverlay(overlay_);
  }

  void PostEnter() {
    QPointer<ScreenPicker> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self && !self->closed_) self->Enter();
    });
  }

  void Close(bool cancelled) {
    if (closed_) return;
    closed_ = true;
    if (cancelled) PickerLoop.PickerCancelled = true;
    else WriteResult();
    releaseMouse();
    releaseKeyboard();
    overlay_ = PickerOverlay();
    graph_->SetPickerOverlay(overlay_);
    hide();
    PickerLoop.ModalLoopDone = true;
  }

  // The shown text, centred at the top of the window.
  void Refresh() { label_->setText(ToQString(Shown())); }

  void keyPressEvent(QKeyEvent* event) override {
    if (!active_ || closed_) return;
    const int step = event->modifiers() & Qt::ControlModifier ? 10 : 1;
    switch (event->key()) {
      case Qt::Key_Up: MovePointer(pointer_ + QPoint(0, -step)); return;
      case Qt::Key_Down: MovePointer(pointer_ + QPoint(0, step)); return;
      case Qt::Key_Left: MovePointer(pointer_ + QPoint(-step, 0)); return;
      case Qt::Key_Right: MovePointer(pointer_ + QPoint(step, 0)); return;
      case Qt::Key_Tab:
        if (Tab()) Refresh();
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter: Enter(); return;
      case Qt::Key_Escape: Escape(); return;
      // The picker holds the keys: the STOP keys stop here, cancelling the pick.
      case Qt::Key_F12:
      case Qt::Key_Cancel:
      case Qt::Key_Pause:
        if (event->key() == Qt::Key_F12 && event->modifiers() != Qt::NoModifier) return;
        if (CurrentRunState() >= kRunRunning) RequestStop();
        Close(true);
        return;
      default: return;
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!active_ || closed_) return;
    pointer_ = event->globalPosition().toPoint();
    if (!pointerMoves_) ShowCross();
    Follow(pointer_);
    Refresh();
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (!active_ || closed_ || event->button() != Qt::LeftButton) return;
    pointer_ = event->globalPosition().toPoint();
    if (Follow(pointer_)) PostEnter();
    else Beep();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!active_ || closed_ || event->button() != Qt::LeftButton) return;
    ButtonUp(event->globalPosition().toPoint());
  }

  // The activation gone elsewhere than the graphics window or the main window: the user
  // clicked into another program, which cancels the pick.
  bool event(QEvent* event) override {
    // Tab belongs to the rectangle picker, not to the focus chain.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    }
    if (event->type() == QEvent::WindowDeactivate && active_ && !closed_) {
      const QPoint at = QCursor::pos();
      QPoint ignored;
      const bool inMain = MainWindow != nullptr && MainWindow->Widget()->frameGeometry().contains(at);
      if (!TurtlePointAt(at, &ignored) && !inMain) Close(true);
    }
    return QWidget::event(event);
  }

  GraphicsArea* graph_;
  ByteString* text_;
  QPoint pointer_;
  PickerOverlay overlay_;
  platform::CaptionFrame* frame_ = nullptr;
  QLabel* label_ = nullptr;
  bool active_ = false;
  bool pointerMoves_ = false;
  bool closed_ = false;
};

class DistancePicker : public ScreenPicker {
 public:
  DistancePicker(GraphicsArea* graph, ByteString* text, int direction)
      : ScreenPicker(graph, text, kTextDistancePicker, 120), direction_(direction) {}

 private:
  void SetUp() override {
    text_->clear();
    ruler_ = graph_->ShowRuler(direction_);
  }
  bool Follow(QPoint screen) override {
    QPoint ignored;
    if (!TurtlePointAt(screen, &ignored)) return false;
    int32_t distance = distance_;
    if (!graph_->RulerDistanceAt(screen, &distance)) return false;
    distance_ = distance;
    return true;
  }
  ByteString Shown() const override { return Number(distance_); }
  void WriteResult() override { *text_ = Number(distance_); }
  void Closing() override {
    if (ruler_) graph_->HideRuler();
  }

  int direction_;
  int32_t distance_ = 0;
  bool ruler_ = false;
};

class CoordinatePicker : public ScreenPicker {
 public:
  CoordinatePicker(GraphicsArea* graph, ByteString* text) : ScreenPicker(graph, text, kTextPointPicker, 110) {}

 private:
  bool Follow(QPoint screen) override {
    QPoint turtle;
    if (!TurtlePointAt(screen, &turtle)) return false;
    point_ = turtle;
    return true;
  }
  ByteString Shown() const override { return PointText(point_.x(), point_.y()); }
  void WriteResult() override { *text_ = Shown(); }

  QPoint point_;
};

class RectanglePicker : public ScreenPicker {
 public:
  RectanglePicker(GraphicsArea* graph, ByteString* text, uint16_t code)
      : ScreenPicker(graph, text, kTextRectanglePicker, 190) {
    if (code == kCodeGetImage) {
      mode_ = kRectangleMargins;
      turtle_ = graph_->TurtlePosition();
      point_ = first_ = turtle_;
      // The pick starts with the pointer on the turtle (set-up puts it there).
      pointer_ = ScreenPointOf(turtle_);
    }
  }

 private:
  void SetUp() override {
    if (!pointerMoves_) ShowCross();
  }
  bool Follow(QPoint screen) override {
    QPoint turtle;
    if (!TurtlePointAt(screen, &turtle)) return false;
    if (mode_ == kRectangleMargins && !pending_) {
      // Right of and below the first corner, at most the largest image; the pointer is
      // pulled back by as much as the corner was.
      const QPoint limited(std::clamp(turtle.x(), first_.x(), first_.x() + kLargestImage),
                           std::clamp(turtle.y(), first_.y() - kLargestImage, first_.y()));
      if (limited != turtle) {
        pointer_ = screen + QPoint(limited.x() - turtle.x(), turtle.y() - limited.y());
        if (pointerMoves_) DrawingAreaPoints().movePointer(pointer_.x(), pointer_.y());
        turtle = limited;
      }
    }
    point_ = turtle;
    if (pending_) first_ = point_;
    ShowBand();
    return true;
  }
  ByteString Shown() const override {
    return RectangleText(mode_, first_.x(), first_.y(), point_.x(), point_.y(), turtle_.x(), turtle_.y(), !pending_);
  }
  void WriteResult() override {
    *text_ = ByteString::Ascii("[");
    *text_ += Shown();
    text_->push_back(']');
  }
  bool Tab() override {
    if (mode_ != kRectangleMargins) {
      mode_ = mode_ == kRectangleCornerAndSize ? kRectangleTwoCorners : kRectangleCornerAndSize;
      return true;
    }
    if (pending_) return false;
    pending_ = true;
    first_ = point_;
    ShowBand();
    return true;
  }
  void Enter() override {
    if (pending_) {
      first_ = point_;
      pending_ = false;
      ShowBand();
      Refresh();
      return;
    }
    if (mode_ == kRectangleCornerAndSize && (point_.x() == first_.x() || point_.y() == first_.y())) {
      Beep();
      return;
    }
    Close(false);
  }
  void ButtonUp(QPoint screen) override {
    QPoint ignored;
    if (!TurtlePointAt(screen, &ignored)) {
      Beep();
      return;
    }
    if (mode_ != kRectangleMargins) {
      pointer_ = screen;
      Follow(screen);
    }
    PostEnter();
  }

  // The band between the corners while the first is fixed, in area pixels.
  void ShowBand() {
    overlay_.band = !pending_;
    if (overlay_.band) {
      const QPoint centre = graph_->AreaCentre();
      const int left = centre.x() + std::min(first_.x(), point_.x());
      const int right = centre.x() + std::max(first_.x(), point_.x()) + 1;
      const int top = centre.y() - std::max(first_.y(), point_.y());
      const int bottom = centre.y() - std::min(first_.y(), point_.y()) + 1;
      overlay_.bandRect = QRect(left, top, right - left, bottom - top);
    }
    graph_->SetPickerOverlay(overlay_);
  }

  RectangleMode mode_ = kRectangleCornerAndSize;
  bool pending_ = true;
  QPoint first_, point_, turtle_;
};

// The picker loop: one picker at a time, messages let through until it closes.
bool RunPicker(ScreenPicker* picker) {
  PickerLoop.ModalLoopDone = false;
  PickerLoop.PickerCancelled = false;
  picker->Start();
  while (!PickerLoop.ModalLoopDone) {
    if (StopRequested()) {
      PickerLoop.PickerCancelled = true;
      break;
    }
    platform::pump(platform::PumpWait::kWait);
  }
  const bool accepted = !PickerLoop.PickerCancelled && picker->Closed();
  if (!picker->Closed()) {
    // Ended from outside (STOP): the picker closes as cancelled.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(picker, &escape);
  }
  picker->Finish();
  delete picker;
  PickerLoop.ModalLoopDone = true;
  // A pick ended by STOP stops the program at once, as every wait does: nothing after
  // the chooser runs.
  if (StopRequested()) TakeStopRequest();
  return accepted;
}

GraphicsArea* PickingArea() { return MainWindow != nullptr ? MainWindow->GraphWindow() : nullptr; }

}  // namespace

ByteString PointText(int x, int y) {
  ByteString text = Number(x);
  text.push_back(' ');
  text += Number(y);
  return text;
}

ByteString RectangleText(RectangleMode mode, int x1, int y1, int x2, int y2, int tx, int ty, bool known) {
  ByteString text;
  if (mode == kRectangleMargins)
    text = PointText(tx - x1, y1 - ty);
  else text = PointText(x1, y1);
  if (!known) {
    text += ByteString::Ascii(mode == kRectangleTwoCorners ? " [? ?]" : " ? ?");
  } else if (mode == kRectangleCornerAndSize) {
    text.push_back(' ');
    text += PointText(x2 - x1, y1 - y2);
  } else if (mode == kRectangleTwoCorners) {
    text += ByteString::Ascii(" [");
    text += PointText(x2, y2);
    text.push_back(']');
  } else {
    text.push_back(' ');
    text += PointText(x2 - tx, ty - y2);
  }
  return text;
}

bool RunDistancePicker(LogoWindow*, int direction, ByteString* text) {
  GraphicsArea* graph = PickingArea();
  if (graph == nullptr) return false;
  return RunPicker(new DistancePicker(graph, text, direction));
}

bool RunCoordinatePicker(LogoWindow*, ByteString* text) {
  GraphicsArea* graph = PickingArea();
  if (graph == nullptr) return false;
  return RunPicker(new CoordinatePicker(graph, text));
}

bool RunRectanglePicker(LogoWindow*, uint16_t code, ByteString* text) {
  GraphicsArea* graph = PickingArea();
  if (graph == nullptr) return false;
  return RunPicker(new RectanglePicker(graph, text, code));
}

}  // namespace tav
