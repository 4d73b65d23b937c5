/*
 * Shows one lesson file in a top-level window: it sizes the window from the file's header or a
 * given layout, and lays out and paints the body. Input reaches it as messages: the view and the
 * frame widget post keys, wheel, size, activation and minimising to the window, and OnMessage
 * turns them into scrolling or closing. Paint reads the file again, lets the layout load the
 * pictures through a callback, and fits the scroll bar before drawing anything. The scroll state
 * (vpos_, vmax_, clientLines_) counts in lines and is shared by Paint, the size message and
 * Scroll. Create must finish before any other method has widgets to work on, and CloseWindow only
 * marks and hides the window, leaving its destruction for later.
 */
#include "frame/lesson_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include <cerrno>
#include <unistd.h>

#include "core/data/char_case.h"
#include "core/data/image_phases.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "frame/cascade_positions.h"
#include "frame/logo_application.h"
#include "frame/main_window_handle.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "frame/picture_service.h"
#include "frame/text_window.h"
#include "platform/backed_widget.h"
#include "platform/caret_widget.h"
#include "platform/file_bytes.h"
#include "platform/glyph_cells.h"
#include "platform/key_translation.h"
#include "platform/metrics.h"
#include "platform/raster/raster_device.h"
#include "platform/scroll_bar_messages.h"
#include "platform/text_codec.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

using namespace platform::metrics;

// Private to this window: LessonFrame posts it and OnMessage receives it. It must differ from the
// other codes in that switch, kTypingMessage included.
constexpr uint32_t kActivationMessage = platform::kWmUser + 0x7F40;

// Compares the names as written, without resolving folders: "LESSON1.TXT" matches "lesson1.txt",
// but the same file named once with its folder and once without counts as two. The size test comes
// first so that b[i] stays in range.
bool SameFileName(const ByteString& a, const ByteString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  return true;
}

// Gathers the screen, frame and font measures that both the header's reading and Create's own
// clamping work with, so the two agree on what fits.
LessonLimits Limits(FontCell cell) {
  LessonLimits limits;
  limits.screenWidth = ScreenWidth();
  limits.screenHeight = ScreenHeight();
  limits.frameWidth = kFrameWidth;
  limits.frameHeight = kFrameHeight;
  limits.borderWidth = kBorderWidth;
  limits.borderHeight = kBorderHeight;
  limits.captionHeight = kCaptionHeight;
  limits.cellWidth = cell.width;
  limits.lineHeight = cell.height;
  return limits;
}

// The top of the client inside the outer rectangle: the frame and the caption, whose
// lower border is the frame's inner line.
int ClientTop(int frameHeight) { return frameHeight + kCaptionHeight - kBorderHeight; }

// What a paint read: the pictures of the lines that show one, in line order.
struct PaintPictures {
  // Both lists grow together, one entry each per line that could be shown, so one index finds a
  // line's picture in either.
  std::vector<std::unique_ptr<Bitmap>> bitmaps;  // null for an image line's entry
  RootedList images;                              // an image line's image, else null
};

// Loads the picture or image of a lesson line into `pictures`; its height, -1 when it
// cannot be shown.
int LoadLessonPicture(const LessonLine& line, PaintPictures& pictures) {
  ByteString name = line.name;
  if (line.kind == LessonLineKind::kPicture) {
    CompletePath(name, Folders.ProblemFolder, ".bmp");
    std::unique_ptr<Bitmap> bitmap = Pictures().loadBitmap(name);
    if (!bitmap) return -1;
    const int height = bitmap->height();
    // Each success adds to both lists, and each failure returns before touching them. A line that
    // fails becomes text in the layout and takes no index, which keeps Paint's counter in step.
    pictures.bitmaps.push_back(std::move(bitmap));
    pictures.images.push_back(Value());
    return height;
  }
  CompletePath(name, Folders.ProblemFolder, ".lgw");
  // The line counts phases from 1 and the reader gets the number less one, so a line without
  // numbers passes 0 and a count of 250.
  Value read = Pictures().readImageFile(name, line.first - 1, line.count);
  if (read.IsNull() || ErrorState.ErrorCode != 0 || ImagePhaseCount(read) == 0) {
    // A picture that cannot be read only turns its line into text; the error must not stay behind
    // in ErrorState after the paint.
    ClearError();
    return -1;
  }
  int width = 0, height = 0;
  MeasureImagePhases(read, line.gap, &width, &height);
  if (width <= 0 || height <= 0) return -1;
  pictures.bitmaps.push_back(nullptr);
  pictures.images.push_back(read);
  return height;
}

// An image line's phases side by side on the window's colour.
void DrawLessonImage(QPainter& painter, QPoint at, const LessonLine& line, Value shown, uint32_t back) {
  int width = 0, height = 0;
  MeasureImagePhases(shown, line.gap, &width, &height);
  // The phases are put together in a bitmap of their own, filled with the window's colour, and
  // then drawn in one step. If the bitmap cannot be made, the line's space stays empty.
  std::unique_ptr<Bitmap> strip = Bitmap::MakeColour(width, height);
  if (!strip) return;
  strip->Fill(Rgb((back >> 16) & 0xFF, (back >> 8) & 0xFF, back & 0xFF));
  {
    // The inner block ends the device context before the strip's image is read below.
    DeviceContext dc(strip.get());
    DrawImagePhases(dc, 0, 0, line.gap, shown, 1, ImagePhaseCount(shown));
  }
  painter.drawImage(at, strip->image());
}

}  // namespace

// The client: its Qt handlers only post messages to the window.
class LessonView : public platform::BackedWidget {
 public:
  LessonView(ProblemWindow* owner, QWidget* parent) : platform::BackedWidget(parent), owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  // Keys without a virtual key are dropped. A stroke that stands for several repeats is posted
  // once per repeat, so a repeat of 3 on the Down arrow scrolls three lines.
  void keyPressEvent(QKeyEvent* event) override {
    platform::KeyStroke key = platform::TranslateKey(*event);
    if (key.virtualKey == 0) return;
    const intptr_t mods = platform::KeyFlags(key) | (key.alt ? kAltFlag : 0);
    for (int i = 0; i < key.repeat; ++i) platform::PostMessage(owner_, platform::kWmKeyDown, key.virtualKey, mods);
  }
  void wheelEvent(QWheelEvent* event) override { platform::PostWheelLines(owner_, event, wheelRemainder_); }
  // The message carries the size, but OnMessage reads the view's current size instead, so several
  // queued resizes all work with the latest one.
  void resizeEvent(QResizeEvent* event) override {
    platform::BackedWidget::resizeEvent(event);
    platform::PostMessage(owner_, platform::kWmSize, width(), height());
  }
  void PaintArea(const QRect& area) override { owner_->Paint(area); }
  QRgb FillColour() const override { return 0xFF000000 | SystemColour(kColourWindow); }

 public:
  // Travels in the same word as the flags of KeyFlags, so its bit must stay apart from kKeyShift
  // and kKeyControl, which OnMessage tests there.
  static constexpr intptr_t kAltFlag = 4;

 private:
  ProblemWindow* owner_;
  int wheelRemainder_ = 0;
};

namespace {

// The top-level widget: it reports activation and minimising.
class LessonFrame : public QWidget {
 public:
  LessonFrame(ProblemWindow* owner, QWidget* parent) : QWidget(parent, Qt::Window), owner_(owner) {}

 protected:
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    // Posted when the window gains the activation and also when it loses it; Activated tells the
    // two apart by asking the frame.
    if (event->type() == QEvent::ActivationChange) platform::PostMessage(owner_, kActivationMessage);
    // Minimising a lesson closes it.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
      platform::PostMessage(owner_, platform::kWmSysCommand, platform::kScMinimize);
  }

 private:
  ProblemWindow* owner_;
};

}  // namespace

// Leaves frame_, view_ and bar_ null and the frame measures 0; Create fills them in. Several
// methods check frame_ for that reason.
ProblemWindow::ProblemWindow(LogoWindow* parent, const ByteString& fileName)
    : LogoFrameWindow(parent), fileName_(fileName), cell_(FixedFontCell()) {}

ProblemWindow::~ProblemWindow() = default;

// The file is read before the window exists, so a failure leaves nothing to destroy. The border
// flags must be settled before the frame measures, and those before the clamping and the outer
// size, because each step uses the one before.
ProblemWindow* ProblemWindow::Create(LogoWindow* parent, const ByteString& fileName, const LessonGeometry* given) {
  std::string bytes;
  if (!ReadLessonBytes(fileName, kLessonByteLimit, &bytes)) return nullptr;
  auto* window = new ProblemWindow(parent, fileName);
  const LessonHeader header = ReadLessonHeader(bytes, Limits(window->cell_));
  window->noSizing_ = header.noSizing;
  window->fixed_ = header.fixed;
  int left = header.left, top = header.top, columns = header.columns, rows = header.rows;
  // A layout replaces the header's geometry and both flags as a whole; only the caption still
  // comes from the file.
  if (given != nullptr) {
    left = given->left;
    top = given->top;
    columns = given->columns;
    rows = given->rows;
    window->fixed_ = (given->flags & 1) != 0;
    window->noSizing_ = (given->flags & 2) != 0;
  }
  window->frameWidth_ = window->noSizing_ ? kBorderWidth : kFrameWidth;
  window->frameHeight_ = window->noSizing_ ? kBorderHeight : kFrameHeight;
  if (columns == 0) columns = kDefaultLessonColumns;
  if (rows == 0) rows = kDefaultLessonRows;
  // A layout's numbers come unchecked; a window larger than the screen could not get
  // its pixels, so they stop at what the screen holds.
  const LessonLimits limits = Limits(window->cell_);
  const int room = limits.screenWidth - 2 * window->frameWidth_ - LessonTextMargin(window->cell_.width);
  // With a room of 1010 pixels and cells 8 wide, at most 126 columns remain. The inner max keeps
  // the upper bound at 1 or more, as std::clamp needs, and a negative number from a layout becomes
  // 1.
  columns = std::clamp(columns, 1, std::max(1, room / window->cell_.width));
  rows = std::clamp(rows, 1,
                    std::max(1, (limits.screenHeight - 2 * window->frameHeight_ - kCaptionHeight) / window->cell_.height));
  if (left == kCascadePlace || top == kCascadePlace) {
    // Asked for once even when both left and top are missing, so one window uses up one cascade
    // position; a side that was given keeps its number.
    QPoint next = NextCascadePosition();
    if (left == kCascadePlace) left = next.x();
    if (top == kCascadePlace) top = next.y();
  }
  QSize size = WindowSizeForCells(window->cell_, false, false, columns, rows, window->frameWidth_, window->frameHeight_);
  // Room for the margin at the right too: the last character of a full line shows whole.
  size.rwidth() += LessonTextMargin(window->cell_.width) + 1;
  // A window that would pass the right or bottom edge is pushed back, but not beyond 0: on a
  // screen 1024 wide, left 800 with a width of 420 becomes 604.
  if (left + size.width() > limits.screenWidth) left = std::max(0, limits.screenWidth - size.width());
  if (top + size.height() > limits.screenHeight) top = std::max(0, limits.screenHeight - size.height());
  window->outer_ = QRect(QPoint(left, top), size);
  window->BuildWidgets(header.caption.empty() ? DefaultLessonCaption(fileName) : header.caption, window->outer_);
  BuildFrameSysMenu(window->systemMenu_);
  // Takes Move out of the menu; OnSysCommand refuses the command as well, for when it comes by
  // another way.
  if (window->fixed_) window->systemMenu_.Remove(platform::kScMove);
  EnableMainMenuItem(kCmdNextWindow, true);
  return window;
}

void ProblemWindow::BuildWidgets(const ByteString& caption, QRect outer) {
  QWidget* parentWidget = Parent() != nullptr ? Parent()->Widget() : nullptr;
  frame_ = new LessonFrame(this, parentWidget);
  frame_->setObjectName(QStringLiteral("TUwindow"));
  frame_->setWindowTitle(ToQString(caption));
  auto* row = new QHBoxLayout(frame_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  view_ = new LessonView(this, frame_);
  bar_ = new QScrollBar(Qt::Vertical, frame_);
  bar_->setFixedWidth(kVScrollWidth);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setRange(0, 0);
  bar_->hide();
  row->addWidget(view_, 1);
  row->addWidget(bar_);
  // Qt sends actionTriggered with the slider position already adjusted but the value not yet
  // changed, hence sliderPosition(). Setting the value from code does not send this signal, so
  // ScrollTo and FitScrollBar can move the bar without starting another scroll. Actions without a
  // scroll code are negative and are dropped.
  QObject::connect(bar_, &QAbstractSlider::actionTriggered, bar_, [this](int action) {
    const int code =
        action == QAbstractSlider::SliderMove ? platform::kSbThumbPosition : platform::ScrollCodeOf(action);
    if (code >= 0) platform::PostMessage(this, platform::kWmVScroll, code, bar_->sliderPosition());
  });
  // Qt's geometry of a top-level widget leaves out the window's frame, so the frame and caption
  // are taken off the outer rectangle. With a frame of 4, a caption of 20 and a border of 1, the
  // client starts 23 below the outer top, and an outer height of 300 leaves 273.
  const QRect client(outer.left() + frameWidth_, outer.top() + ClientTop(frameHeight_),
                     std::max(1, outer.width() - 2 * frameWidth_),
                     std::max(1, outer.height() - frameHeight_ - ClientTop(frameHeight_)));
  frame_->setGeometry(client);
  if (noSizing_) frame_->setFixedSize(client.size());
  // The view handles the keys, so focus given to the frame has to pass on to it.
  frame_->setFocusProxy(view_);
  SetTopWidget(frame_);
}

ByteString ProblemWindow::Caption() const {
  return frame_ != nullptr ? FromQString(frame_->windowTitle()) : ByteString();
}

// Undoes the subtraction made in BuildWidgets, from where the frame is now; outer_ serves only
// until the frame exists. The offsets here, in BuildWidgets and in MoveTo must change together.
QRect ProblemWindow::OuterRect() const {
  if (frame_ == nullptr) return outer_;
  const QRect g = frame_->geometry();
  return QRect(g.left() - frameWidth_, g.top() - ClientTop(frameHeight_), g.width() + 2 * frameWidth_,
               g.height() + frameHeight_ + ClientTop(frameHeight_));
}

void ProblemWindow::MoveTo(QPoint outerTopLeft) {
  if (frame_ == nullptr) return;
  frame_->setGeometry(QRect(outerTopLeft + QPoint(frameWidth_, ClientTop(frameHeight_)), frame_->size()));
}

void ProblemWindow::Show(bool activate) {
  if (frame_ == nullptr) return;
  if (frame_->isMinimized()) frame_->showNormal();
  // Qt looks at this attribute while showing, so it is set before show() and cleared at the end,
  // or later shows would not activate either.
  frame_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  frame_->show();
  frame_->raise();
  if (activate) {
    frame_->activateWindow();
    view_->setFocus(Qt::ActiveWindowFocusReason);
  }
  frame_->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

// ---- Painting ----------------------------------------------------------------------

bool ProblemWindow::FitScrollBar(int documentLines) {
  // With 40 lines in a client of 15, vmax_ is 25, and a position of 30 left from a longer text
  // drops to 25. Paint calls this each time, since the file may have changed since the last one.
  documentLines_ = documentLines;
  vmax_ = std::max(0, documentLines_ - clientLines_);
  vpos_ = std::min(vpos_, vmax_);
  const bool wantBar = vmax_ > 0;
  bar_->setRange(0, vmax_);
  bar_->setPageStep(std::max(1, clientLines_));
  bar_->setValue(vpos_);
  if (wantBar == barShown_) return true;
  // The client changes its width: the size change paints it again.
  barShown_ = wantBar;
  bar_->setVisible(wantBar);
  // Lays the row out at once so that the view already has its new width when it paints again.
  if (QLayout* row = frame_->layout()) row->activate();
  view_->InvalidateAll();
  return false;
}

// The area is in the view's own units, while the backing image is filled and its text drawn in
// device pixels, hence the factor scale there and not in the QPainter calls.
void ProblemWindow::Paint(const QRect& area) {
  QImage& image = view_->Backing();
  const int scale = view_->Scale();
  const uint32_t back = SystemColour(kColourWindow), text = SystemColour(kColourWindowText);
  platform::FillDeviceRect(image, QRect(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale),
                           back);
  std::string bytes;
  // The background is already filled here, so a file that cannot be read leaves an empty client.
  if (!ReadLessonBytes(fileName_, kLessonByteLimit, &bytes)) return;
  const int lineHeight = cell_.height;
  PaintPictures pictures;
  const LessonPage layout = LayOutLesson(LessonBody(bytes), LessonLineWidth(view_->width(), cell_.width), lineHeight,
                                         [&](const LessonLine& line) { return LoadLessonPicture(line, pictures); });
  // When the bar came or went, this layout was wrapped for the old width. It is given up, and the
  // repaint asked for by FitScrollBar lays the text out anew.
  if (!FitScrollBar(layout.lineCount)) return;
  const int x = LessonTextMargin(cell_.width);
  const int top = vpos_ * lineHeight;
  size_t picture = 0;
  QPainter painter(&image);
  painter.setClipRect(area);
  for (const LessonLine& line : layout.lines) {
    const int y = line.y - top;
    // area.bottom() is the last row inside the area, hence "<=" there and a strict ">" at the top:
    // a line at 15 with height 15 covers 15 to 29 and is skipped for an area starting at 30.
    const bool visible = y + line.height > area.top() && y <= area.bottom();
    if (line.kind == LessonLineKind::kText) {
      if (visible && !line.text.empty()) {
        platform::DrawFixedCells(image, x * scale, y * scale, line.text.data(), static_cast<int>(line.text.size()),
                                 text, back, scale);
      }
      continue;
    }
    // Counted before the visibility test, since pictures scrolled out of view have entries in the
    // lists too; skipping them would draw later lines with the wrong picture.
    const size_t index = picture++;
    if (!visible || index >= pictures.bitmaps.size()) continue;
    if (pictures.bitmaps[index]) {
      painter.drawImage(QPoint(x, y), pictures.bitmaps[index]->image());
    } else {
      DrawLessonImage(painter, QPoint(x, y), line, pictures.images[index], back);
    }
  }
}

// ---- Messages ----------------------------------------------------------------------

void ProblemWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmSize:
      // Whole cells only: 230 pixels at 15 a line give 15 lines. The partly visible line at the
      // bottom is not counted, so the last line of the text can be scrolled fully into view. The
      // max keeps a zero cell size from dividing.
      clientColumns_ = view_->width() / std::max(1, cell_.width);
      clientLines_ = view_->height() / std::max(1, cell_.height);
      view_->InvalidateAll();
      break;
    case platform::kWmVScroll: Scroll(static_cast<int>(message.wParam), static_cast<int>(message.lParam)); break;
    case platform::kWmKeyDown:
      KeyDown(static_cast<uint8_t>(message.wParam), (message.lParam & platform::kKeyShift) != 0,
              (message.lParam & platform::kKeyControl) != 0, (message.lParam & LessonView::kAltFlag) != 0);
      break;
    case kActivationMessage: Activated(); break;
    case kTypingMessage:
      // A lesson shows text and takes none: what a user button types while the lesson
      // is active goes on to the command line, through its owner.
      if (Parent() != nullptr) platform::SendMessage(Parent(), kTypingMessage, 0, 0, message.text);
      break;
    default: break;
  }
}

void ProblemWindow::Activated() {
  LogoApplication* app = Application();
  // The message was queued, so the activation may have moved on meanwhile; only a window that is
  // still active installs its keys.
  if (app == nullptr || frame_ == nullptr || !frame_->isActiveWindow()) return;
  // Static because its address is handed to the application and must outlive this call. kVkF1 + 5
  // is F6 and kVkF1 + 3 is F4; OnCommand acts on the same command numbers.
  static const AcceleratorTable table = {
      {platform::kVkF1 + 5, false, true, false, kCmdNextWindow, 0},
      {platform::kVkF1 + 5, false, false, true, kCmdNextWindow, 0},
      {platform::kVkF1 + 3, false, true, false, kCmdClose, 0},
  };
  app->SetActiveAccelerators(this, &table);
}

void ProblemWindow::Scroll(int code, int thumb) {
  int position = vpos_;
  switch (code) {
    case platform::kSbLineUp: --position; break;
    case platform::kSbLineDown: ++position; break;
    case platform::kSbPageUp: position -= std::max(1, clientLines_); break;
    case platform::kSbPageDown: position += std::max(1, clientLines_); break;
    case platform::kSbTop: position = 0; break;
    case platform::kSbBottom: position = vmax_; break;
    case platform::kSbThumbPosition:
    case platform::kSbThumbTrack: position = thumb; break;
    default: return;
  }
  ScrollTo(position);
}

void ProblemWindow::ScrollTo(int position) {
  position = std::clamp(position, 0, vmax_);
  // A scroll past either end stops here and causes no repaint, which would read and lay out the
  // whole file again.
  if (position == vpos_) return;
  vpos_ = position;
  bar_->setValue(vpos_);
  view_->InvalidateAll();
  view_->UpdateNow();
}

void ProblemWindow::KeyDown(uint8_t virtualKey, bool shift, bool control, bool alt) {
  // Alt+Space and Shift+F10 open the system menu. They must be tested before the line that drops
  // keys with Ctrl or Alt, or Alt+Space would be lost. Shift does not keep the other keys from
  // scrolling.
  if ((alt && virtualKey == platform::kVkSpace) || (shift && virtualKey == platform::kVkF1 + 9)) {
    PopupSystemMenu(systemMenu_, frame_, frame_->mapToGlobal(QPoint(0, 0)), this);
    return;
  }
  if (control || alt) return;
  switch (virtualKey) {
    case platform::kVkPrior: Scroll(platform::kSbPageUp, 0); break;
    case platform::kVkNext: Scroll(platform::kSbPageDown, 0); break;
    case platform::kVkEnd: Scroll(platform::kSbBottom, 0); break;
    case platform::kVkHome: Scroll(platform::kSbTop, 0); break;
    case platform::kVkUp: Scroll(platform::kSbLineUp, 0); break;
    case platform::kVkDown: Scroll(platform::kSbLineDown, 0); break;
    default: break;
  }
}

void ProblemWindow::OnCommand(int id) {
  if (id == kCmdNextWindow) NextWindow();
  if (id == kCmdClose) CloseWindow();
}

void ProblemWindow::OnSysCommand(int command) {
  // As with WM_SYSCOMMAND in Windows, the low four bits are not part of the command, so 0xF012
  // compares as 0xF010.
  switch (command & 0xFFF0) {
    case platform::kScMinimize: CloseWindow(); break;
    case platform::kScMove:
      if (!fixed_) LogoFrameWindow::OnSysCommand(command);
      break;
    default: LogoFrameWindow::OnSysCommand(command); break;
  }
}

namespace {

// False for a window whose widget is not a QMainWindow, and for a menu bar that is hidden at the
// moment.
bool HasMenuBar(const LogoWindow* window) {
  auto* frame = qobject_cast<QMainWindow*>(window->Widget());
  return frame != nullptr && frame->menuWidget() != nullptr && frame->menuWidget()->isVisible();
}

// The window that takes the activation back: the memory window while one of its item
// editors is open, else the owner.
LogoWindow* WindowToReturnTo(LogoWindow* owner) {
  MemoryWindowFace* memory = TheMemoryWindow();
  if (memory != nullptr && memory->HasActiveEditor() && memory->Window() != nullptr) return memory->Window();
  return owner;
}

}  // namespace

void ProblemWindow::NextWindow() {
  if (frame_->isMinimized() || frame_->isMaximized()) frame_->showNormal();
  LogoWindow* owner = Parent();
  if (owner == nullptr) return;
  // While an item editor is open, windows with a menu bar of their own are passed over.
  MemoryWindowFace* memory = TheMemoryWindow();
  const bool editing = memory != nullptr && memory->HasActiveEditor();
  const std::vector<LogoWindow*>& children = owner->Children();
  auto self = std::find(children.begin(), children.end(), this);
  LogoWindow* next = nullptr;
  // Searches only behind this window in the owner's list and does not wrap around. After the last
  // suitable window the turn goes to the owner or the memory window, as chosen by
  // WindowToReturnTo. If this window is not in the list, nothing is searched.
  for (auto it = self == children.end() ? children.end() : self + 1; it != children.end(); ++it) {
    if (IsVisibleFrameWindow(*it) && !(editing && HasMenuBar(*it))) {
      next = *it;
      break;
    }
  }
  if (next == nullptr) next = WindowToReturnTo(owner);
  if (next->Widget() == nullptr) return;
  next->Widget()->activateWindow();
  next->Widget()->raise();
}

void ProblemWindow::CloseWindow() {
  // Closing can be asked for more than once before the window is destroyed, for instance by
  // minimising and then Ctrl+F4; only the first request acts. From then on FindProblemWindow
  // passes the window over, so the same file can be opened anew.
  if (closing_ || frame_ == nullptr) return;
  closing_ = true;
  LogoWindow* owner = Parent();
  // Counted before this window is hidden, so fewer than two means that no other is left for the
  // menu command to go to.
  if (owner != nullptr && CountFrameWindows(owner) < 2) EnableMainMenuItem(kCmdNextWindow, false);
  frame_->hide();
  LogoWindow* back = owner != nullptr ? WindowToReturnTo(owner) : nullptr;
  if (back != nullptr && back->Widget() != nullptr) back->Widget()->activateWindow();
  // The window may be inside its own message handler here, so the object has to last until that
  // returns.
  DestroyWindowLater(this);
}

// A file longer than the limit is cut there and still counts as read. If it cannot be opened,
// *bytes stays as it was; if reading fails midway, it holds the part read so far and the result is
// false.
bool ReadLessonBytes(const ByteString& fileName, size_t limit, std::string* bytes) {
  std::string host = HostFileName(fileName);
  if (host.empty()) return false;
  int fd = OpenPlainFileForReading(host);
  if (fd < 0) return false;
  bytes->clear();
  char buffer[16 * 1024];
  bool ok = true;
  while (bytes->size() < limit) {
    // Asks for no more than is left up to the limit. read() may return less than asked, so the
    // loop goes on until it gives 0; an interrupted call is simply repeated.
    ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - bytes->size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}

// ---- Finding the windows -----------------------------------------------------------

ProblemWindow* FindProblemWindow(LogoWindow* owner, const ByteString& fileName) {
  if (owner == nullptr) return nullptr;
  for (LogoWindow* child : owner->Children()) {
    auto* lesson = dynamic_cast<ProblemWindow*>(child);
    if (lesson != nullptr && !lesson->Closing() && SameFileName(lesson->FileName(), fileName)) return lesson;
  }
  return nullptr;
}

void CloseProblemWindows(LogoWindow* owner) {
  if (owner == nullptr) return;
  // A copy, because Children() returns the owner's own list and closing windows may change it
  // during the loop.
  std::vector<LogoWindow*> children = owner->Children();
  for (LogoWindow* child : children) {
    if (auto* lesson = dynamic_cast<ProblemWindow*>(child)) lesson->CloseWindow();
  }
}

}  // namespace tav
