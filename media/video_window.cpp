/*
 * Shows a video on the screen and turns window events into media commands. Create builds the
 * widgets the style asks for, registers the window to get its handle and puts it at the front of
 * the list that FindVideoWindow searches. To paint, the view calls its owner, which sends an
 * update command with that handle, and the picture goes into the view's backing image. A resize is
 * posted as a message and becomes a put command in OnMessage. Deleting the window closes its
 * device and takes it off the list.
 */
#include "media/video_window.h"

#include <QResizeEvent>
#include <algorithm>

#include "frame/main_window.h"
#include "platform/beep.h"
#include "platform/caption_frame.h"
#include "platform/backed_widget.h"
#include "platform/child_frame.h"
#include "platform/letter_case.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {

namespace {
// The open video windows, the newest first.
std::vector<LogoMCIWindow*> VideoWindowList;

// Letters are folded one byte at a time, so aliases of different length cannot match.
bool SameAlias(const ByteString& a, const ByteString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerLetter1257(a[i]) != LowerLetter1257(b[i])) return false;
  }
  return true;
}

}  // namespace

// The client: the device draws the pictures into its backing image; its Qt handlers
// only post the new size to the window.
class VideoView : public platform::BackedWidget {
 public:
  VideoView(LogoMCIWindow* owner, QWidget* parent) : platform::BackedWidget(parent), owner_(owner) {
    // PaintArea fills the whole image, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void PaintArea(const QRect& area) override {
    // Black stays wherever the device draws nothing, and over the whole view when the update
    // command fails.
    Backing().fill(Qt::black);
    owner_->VideoWindowPaint();
  }
  QRgb FillColour() const override { return 0xFF000000; }
  void resizeEvent(QResizeEvent* event) override {
    platform::BackedWidget::resizeEvent(event);
    platform::PostMessage(owner_, platform::kWmSize, event->size().width(), event->size().height());
  }

 private:
  LogoMCIWindow* owner_;
};

// The object is unfinished until Create has set the view and the handle, which is why the
// constructor is private.
LogoMCIWindow::LogoMCIWindow(LogoWindow* parent, const ByteString& alias, uint32_t style)
    : LogoTopWindow(parent), alias_(alias), style_(style) {}

LogoMCIWindow* LogoMCIWindow::Create(LogoWindow* parent, QWidget* parentWidget, const ByteString& title,
                                     const ByteString& alias, uint32_t style, const QRect& rect) {
  if (parent == nullptr || parentWidget == nullptr) return nullptr;
  auto* window = new LogoMCIWindow(parent, alias, style);
  const QString caption = ToQString(title);
  const bool child = (style & kWsChild) != 0;
  // The caption is the border bit and the dialog frame bit together (0x00800000 + 0x00400000), so
  // both are compared; testing for either would give a plain border a caption.
  const bool hasCaption = (style & kWsCaption) == kWsCaption;
  if (child) {
    QWidget* outer = nullptr;
    if (hasCaption) {
      auto* frame = new platform::CaptionFrame(parentWidget, window);
      frame->SetCaption(caption);
      // A child keeps its caption active.
      frame->SetActive(true);
      frame->SetSystemMenuBox((style & kWsSysMenu) != 0);
      window->view_ = new VideoView(window, frame);
      frame->SetClient(window->view_);
      outer = frame;
    } else if (style & (kWsThickFrame | kWsBorder | kWsDlgFrame)) {
      using namespace platform::metrics;
      // Sizing frame, then border, then dialog frame: the same order as in GrowVideoSize. The two
      // must agree, or the client would not come out at the size the rectangle was computed for.
      const int w = (style & kWsThickFrame) ? kFrameWidth : (style & kWsBorder) ? kBorderWidth : kDialogFrameWidth;
      const int h = (style & kWsThickFrame) ? kFrameHeight : (style & kWsBorder) ? kBorderHeight : kDialogFrameHeight;
      auto* frame = new platform::ChildFrame(parentWidget, window, w, h);
      window->view_ = new VideoView(window, frame);
      frame->SetClient(window->view_);
      outer = frame;
    } else {
      window->view_ = new VideoView(window, parentWidget);
      outer = window->view_;
    }
    window->SetWidget(outer);
    outer->setGeometry(rect);
  } else {
    auto* top = new QWidget(parentWidget, Qt::Window | (hasCaption ? Qt::WindowFlags() : Qt::FramelessWindowHint));
    top->setWindowTitle(caption);
    // A video only shows: the keyboard stays with the window the child types in.
    top->setAttribute(Qt::WA_ShowWithoutActivating);
    window->view_ = new VideoView(window, top);
    window->SetTopWidget(top);
    // The window system draws the frame of a top-level window: the client keeps the
    // size the style's frame leaves of the window rectangle.
    const QSize grown = GrowVideoSize(style, QSize(0, 0));
    // A rectangle smaller than its frame still leaves a client of one pixel.
    const QSize client(std::max(1, rect.width() - grown.width()), std::max(1, rect.height() - grown.height()));
    top->resize(client);
    window->view_->setGeometry(QRect(QPoint(0, 0), client));
    // (-1, -1): no place was given, and the window system places the window itself.
    if (rect.isValid() && rect.topLeft() != QPoint(-1, -1)) top->move(rect.topLeft());
  }
  if (style & kWsSysMenu) BuildFrameSysMenu(window->systemMenu_);
  // The handle must exist before the window is shown, because showing leads to a paint and the
  // paint command names the handle.
  window->handle_ = RegisterMediaWindow(window);
  // Inserted at the front, so that a search by alias meets the newest window first.
  VideoWindowList.insert(VideoWindowList.begin(), window);
  window->Widget()->show();
  window->Widget()->raise();
  return window;
}

LogoMCIWindow::~LogoMCIWindow() {
  std::string reply;
  // Sent while the handle is still registered, so the device is told to close before its window
  // becomes unknown. The result is ignored, as the alias may be closed already.
  SendMediaCommand("close " + alias_.bytes(), reply, nullptr);
  UnregisterMediaWindow(handle_);
  std::erase(VideoWindowList, this);
}

QWidget* LogoMCIWindow::Client() const { return view_; }

void LogoMCIWindow::PictureChanged() {
  if (view_ != nullptr) view_->InvalidateAll();
}
// Valid only once Create has made the view; unlike PictureChanged, this does not test for null.
QImage& LogoMCIWindow::PaintTarget() { return view_->Backing(); }
int LogoMCIWindow::PaintScale() const { return view_->Scale(); }
QSize LogoMCIWindow::ClientSize() const { return view_->size(); }

void LogoMCIWindow::SendOwnCommand(const std::string& text) {
  std::string reply;
  if (SendMediaCommand(text, reply, nullptr) != kMediaOk) platform::SystemBeep();
}

void LogoMCIWindow::VideoWindowPaint() {
  SendOwnCommand("update " + alias_.bytes() + " paint hdc " + std::to_string(handle_));
}

void LogoMCIWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmSize:
      // The message carries the width in wParam and the height in lParam: 640 and 480 give "put A
      // destination at 0 0 640 480".
      SendOwnCommand("put " + alias_.bytes() + " destination at 0 0 " + std::to_string(message.wParam) + " " +
                     std::to_string(message.lParam));
      break;
    case platform::kWmContextMenu:
      PopupSystemMenu(systemMenu_, Widget(), QPoint(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam)),
                      this);
      break;
    case platform::kWmMoving:
      // One parameter packs two numbers, x in the low half and y in the high half.
      Widget()->move(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam));
      break;
    case platform::kWmSizing:
      // Only a style with a sizing frame follows the request; wParam packs the position and lParam
      // the size.
      if (style_ & kWsThickFrame) {
        Widget()->setGeometry(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam),
                              platform::LowHalf(message.lParam), platform::HighHalf(message.lParam));
      }
      break;
    default:
      break;
  }
}

void LogoMCIWindow::CloseWindow() {
  // Hidden at once but destroyed later, since the call may come from inside the window's own event
  // handling, which still needs the object.
  if (Widget() != nullptr) Widget()->hide();
  DestroyWindowLater(this);
}

LogoMCIWindow* FindVideoWindow(const ByteString& alias) {
  for (LogoMCIWindow* window : VideoWindowList) {
    if (SameAlias(window->Alias(), alias)) return window;
  }
  return nullptr;
}

QSize GrowVideoSize(uint32_t style, QSize size) {
  using namespace platform::metrics;
  int w = size.width(), h = size.height();
  if (style & kWsThickFrame) {
    w += 2 * kFrameWidth;
    h += 2 * kFrameHeight;
  } else if (style & kWsBorder) {
    // A caption style contains the border bit, so without a sizing frame it is measured here and
    // not as a dialog frame.
    w += 2 * kBorderWidth;
    h += 2 * kBorderHeight;
  } else if (style & kWsDlgFrame) {
    w += 2 * kDialogFrameWidth;
    h += 2 * kDialogFrameHeight;
  }
  // The title bar shares one border line with the frame, which has been counted above.
  if ((style & kWsCaption) == kWsCaption) h += kCaptionHeight - kBorderHeight;
  if (style & kWsHScroll) h += kHScrollHeight;
  if (style & kWsVScroll) w += kVScrollWidth;
  return QSize(w, h);
}

// Each destructor erases its window from the list, so the loop takes the front afresh every time;
// an iterator would be invalidated.
void DeleteAllVideoWindows() {
  while (!VideoWindowList.empty()) delete VideoWindowList.front();
}

}  // namespace tav
