/*
 * Keeps thirty user buttons in a floating window and turns mouse actions on them into typed text,
 * the button editor or a drag. The Qt handlers of the widgets post messages, which OnCommand and
 * OnMessage take up and pass to Click, RightButtonDown, DragTo and EndDrag. A button's content and
 * place live in its ChooserButton; ReadButton and ApplyButton convert between that and a
 * ButtonEditRecord, and FitWidth then chooses one or two columns. Fonts, sizes and places are
 * valid only after Measure, and SetOuterRect notes each place it sets so that the user's moves can
 * be told apart.
 */
#include "frame/buttons_window.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "core/data/image_phases.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/program_fonts.h"
#include "frame/button_editor.h"
#include "frame/button_pictures.h"
#include "frame/logo_application.h"
#include "frame/main_window_handle.h"
#include "frame/text_window.h"
#include "platform/font_table.h"
#include "platform/metrics.h"
#include "platform/system_fonts.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

using namespace platform::metrics;

constexpr int kRowsPerColumn = 15;
constexpr int kMinimumButtonWidth = 121;
constexpr int kDefaultTop = 40;
constexpr uint32_t kWmRButtonUp = 0x0205;
constexpr uint32_t kMoved = platform::kWmUser + 0x7F50;
// Added to the button number in wParam. It lies above the low byte that OnMessage masks off for
// the number, so numbers must stay below 256.
constexpr intptr_t kShiftFlag = 0x100;

// Set at the end of Build and cleared by the destructor, so it does not outlive the window it
// points to.
LogoChooserWindow* gWindow = nullptr;

// The window's client inside its outer rectangle: a caption band or a thin border.
struct Insets {
  int left, top, right, bottom;
};
// These are nominal sizes from the metrics, not the window manager's real frame. OuterRect and
// SetOuterRect must use the same ones to stay inverses of each other.
Insets InsetsFor(bool caption) {
  if (caption) return {kBorderWidth, kCaptionHeight, kBorderWidth, kBorderHeight};
  return {kBorderWidth, kBorderHeight, kBorderWidth, kBorderHeight};
}

}  // namespace

// One user button. Its Qt handlers only post to the window.
class ChooserButton : public QPushButton {
 public:
  // Taking no focus leaves the keyboard with the window the user is typing in. The posted id runs
  // from 101 for button 1 to 130 for button 30, and OnCommand undoes the sum.
  ChooserButton(LogoChooserWindow* owner, int n, QWidget* parent) : QPushButton(parent), owner_(owner), n_(n) {
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] {
      platform::PostMessage(owner_, platform::kWmCommand, kFirstButtonId - 1 + n_, 0);
    });
  }

  int Number() const { return n_; }
  QPoint DefaultPlace() const { return defaultPlace_; }
  void SetDefaultPlace(QPoint p) { defaultPlace_ = p; }
  bool Hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }
  const ByteString& Caption() const { return caption_; }
  // The bytes are kept beside the Qt text, so that ReadButton gives back exactly what was set and
  // not a conversion of the label.
  void SetCaption(const ByteString& caption) {
    caption_ = caption;
    setText(ToQString(caption));
  }
  const ByteString& Instructions() const { return instructions_; }
  void SetInstructions(const ByteString& text) { instructions_ = text; }
  const Bitmap* Face() const { return face_.get(); }
  const Bitmap* PressedFace() const { return pressed_ ? pressed_.get() : nullptr; }
  // Takes ownership of both faces. A null face returns the button to drawing its caption, since
  // paintEvent and HasFace test only face_.
  void SetFaces(std::unique_ptr<Bitmap> face, std::unique_ptr<Bitmap> pressed) {
    face_ = std::move(face);
    pressed_ = std::move(pressed);
    update();
  }
  bool HasFace() const { return face_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!face_) {
      QPushButton::paintEvent(event);
      return;
    }
    QPainter painter(this);
    const Bitmap* shown = isDown() && pressed_ ? pressed_.get() : face_.get();
    painter.drawImage(QPoint(0, 0), shown->image());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::RightButton) {
      QPushButton::mousePressEvent(event);
      return;
    }
    event->accept();
    // The point is sent in the client's coordinates, the ones b->pos() uses. A point relative to
    // the button would shift under the pointer as the drag moves the button.
    const QPoint p = mapToParent(event->position().toPoint());
    const intptr_t shift = event->modifiers().testFlag(Qt::ShiftModifier) ? kShiftFlag : 0;
    platform::PostMessage(owner_, platform::kWmRButtonDown, n_ | shift, platform::PackPair(p.x(), p.y()));
  }
  // Qt keeps sending moves to the widget where the mouse button went down, so a drag goes on when
  // the pointer leaves the button.
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!event->buttons().testFlag(Qt::RightButton)) {
      QPushButton::mouseMoveEvent(event);
      return;
    }
    const QPoint p = mapToParent(event->position().toPoint());
    platform::PostMessage(owner_, platform::kWmMouseMove, n_, platform::PackPair(p.x(), p.y()));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::RightButton) {
      QPushButton::mouseReleaseEvent(event);
      return;
    }
    platform::PostMessage(owner_, kWmRButtonUp, n_);
  }

 private:
  LogoChooserWindow* owner_;
  int n_;
  QPoint defaultPlace_;
  bool hidden_ = false;
  ByteString caption_;
  ByteString instructions_;
  std::unique_ptr<Bitmap> face_, pressed_;  // no pressed face: the face serves both
};

namespace {

// The top-level widget: the button-shadow grey behind the buttons, a thin black border
// of its own when the window has no caption, and its moves reported.
class ChooserFrame : public QWidget {
 public:
  explicit ChooserFrame(LogoChooserWindow* owner, QWidget* parent) : QWidget(parent, Qt::Window), owner_(owner) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, SystemQColor(kColourButtonShadow));
    setPalette(p);
  }
  bool border = false;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (!border) return;
    QPainter painter(this);
    painter.setPen(SystemQColor(kColourWindowFrame));
    // A one-pixel pen draws the right and bottom lines at x + width and y + height, so the
    // rectangle is made one smaller to keep them inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  // Reports moves made by the code as well as by the user; OnMessage separates them by comparing
  // with recordedPlace_.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    platform::PostMessage(owner_, kMoved, event->pos().x(), event->pos().y());
  }

 private:
  LogoChooserWindow* owner_;
};

}  // namespace

LogoChooserWindow::LogoChooserWindow(LogoWindow* parent) : LogoToolWindow(parent) {}

LogoChooserWindow::~LogoChooserWindow() {
  if (gWindow == this) gWindow = nullptr;
}

LogoChooserWindow* LogoChooserWindow::Create(LogoWindow* parent, int top) {
  auto* window = new LogoChooserWindow(parent);
  if (!window->Build(top)) {
    delete window;
    return nullptr;
  }
  return window;
}

bool LogoChooserWindow::Build(int top) {
  title_ = ProgramTexts().Text(kButtonsTitleText);
  QWidget* parentWidget = Parent() != nullptr ? Parent()->Widget() : nullptr;
  auto* frame = new ChooserFrame(this, parentWidget);
  frame_ = frame;
  frame_->setObjectName(QStringLiteral("LogoChooserWindow"));
  frame_->setWindowTitle(ToQString(title_));
  client_ = new QWidget(frame_);
  // Buttons are numbered from 1 and the array from 0. Each is a child of client_, so its geometry
  // is in that widget's coordinates.
  for (int n = 1; n <= kButtonCount; ++n) {
    auto* button = new ChooserButton(this, n, client_);
    button->setObjectName(QStringLiteral("button%1").arg(n));
    buttons_[static_cast<size_t>(n - 1)] = button;
  }
  SetToolWidget(frame_);
  // Only stored here, because the default rectangle also needs the button size, which MeasureNow
  // finds later.
  defaultTop_ = top;
  frame_->hide();
  gWindow = this;
  return true;
}

void LogoChooserWindow::Measure() const {
  // The window is only ever made by Create, never const itself.
  if (!measured_) const_cast<LogoChooserWindow*>(this)->MeasureNow();
}

void LogoChooserWindow::MeasureNow() {
  // Set before the work, so that a Measure reached from within it returns at once instead of
  // starting again.
  measured_ = true;
  const QFont font = ButtonCaptionFont();
  const TextMetrics metrics = RasterFont::MetricsOf(font);
  const QFontMetrics measure(font);
  const int cell = std::max(1, metrics.aveCharWidth);
  // The caption shows the title whole: beside it the window manager draws an icon and
  // three buttons where the system-menu box alone stood.
  buttonWidth_ = std::max({kMinimumButtonWidth,
                           measure.horizontalAdvance(ToQString(title_)) + 2 * cell + kSizeBoxWidth + 4 * kBorderWidth,
                           platform::CaptionWidthFor(ToQString(title_)) + 4 * kBorderWidth});
  buttonHeight_ = metrics.height + metrics.externalLeading + 4;
  for (ChooserButton* button : buttons_) {
    button->setFont(font);
    const QRect place = DefaultRect(button->Number());
    // The default place and the geometry are set together. ReadButton and LastUsedButton call a
    // button placed when the two differ, so a fresh button must have them equal.
    button->SetDefaultPlace(place.topLeft());
    button->setGeometry(place);
  }
  const QRect outer = DefaultOuterRect();
  savedPlace_ = outer.topLeft();
  SetOuterRect(outer);
}

// One column at the screen's right edge, below the main window's caption and menu.
QRect LogoChooserWindow::DefaultOuterRect() const {
  const int width = buttonWidth_;
  // By DefaultRect the last row ends at -1 + 14 * (h + 2) + h = 15h + 27 for a button height h,
  // which is this sum without the caption.
  const int height = kRowsPerColumn * buttonHeight_ + kCaptionHeight + 27;
  return QRect(ScreenWidth() - width - kFrameWidth, defaultTop_ + kMenuHeight + kCaptionHeight + kFrameHeight, width,
               height);
}

void LogoChooserWindow::ResetPlace() {
  Measure();
  // Must be cleared before FitWidth below, which does nothing while a program's size is in force.
  // The window goes back to one column first and is widened again if a button of the second is in
  // use.
  sizeSet_ = false;
  moved_ = false;
  const QRect outer = DefaultOuterRect();
  savedPlace_ = outer.topLeft();
  SetOuterRect(outer);
  FitWidth();
}

// Steps are two pixels more than the button's size, and the first button starts one pixel outside
// the client. With buttons of 121 by 20, button 17 is column 1, row 1, at left -1 + 123 = 122 and
// top -1 + 22 = 21.
QRect LogoChooserWindow::DefaultRect(int n) const {
  const int column = (n - 1) / kRowsPerColumn, row = (n - 1) % kRowsPerColumn;
  return QRect(-1 + column * (buttonWidth_ + 2), -1 + row * (buttonHeight_ + 2), buttonWidth_, buttonHeight_);
}

int LogoChooserWindow::DefaultButtonWidth() const {
  Measure();
  return buttonWidth_;
}

int LogoChooserWindow::DefaultButtonHeight() const {
  Measure();
  return buttonHeight_;
}

QWidget* LogoChooserWindow::ButtonWidget(int n) const {
  Measure();
  return Button(n);
}

// Gives null for a number outside 1 to 30, which callers taking a number from outside rely on
// instead of checking the range themselves.
ChooserButton* LogoChooserWindow::Button(int n) const {
  return n >= 1 && n <= kButtonCount ? buttons_[static_cast<size_t>(n - 1)] : nullptr;
}

QRect LogoChooserWindow::OuterRect() const {
  Measure();
  const Insets in = InsetsFor(hasCaption_);
  const QRect g = frame_->geometry();
  if (!hasCaption_) return g;
  return g.adjusted(-in.left, -in.top, in.right, in.bottom);
}

void LogoChooserWindow::SetOuterRect(const QRect& outer) {
  const Insets in = InsetsFor(hasCaption_);
  // Noted before the widget moves, so that the move report this causes finds the same place and is
  // not counted as the user's.
  recordedPlace_ = outer.topLeft();
  // With a caption the window manager's frame lies around the widget; without one the
  // widget draws its own border around the client.
  frame_->setGeometry(hasCaption_ ? outer.adjusted(in.left, in.top, -in.right, -in.bottom) : outer);
  const QRect all(QPoint(0, 0), frame_->geometry().size());
  client_->setGeometry(hasCaption_ ? all : all.adjusted(in.left, in.top, -in.right, -in.bottom));
}

void LogoChooserWindow::ShowButtons(Showing mode) {
  const bool show = mode == Showing::kToggle ? !shown_ : mode != Showing::kHide;
  // The first test drops calls that change nothing but lets kShowAgain through; the second stops
  // kShowAgain from opening a hidden window.
  if (show == shown_ && mode != Showing::kShowAgain) return;
  if (mode == Showing::kShowAgain && !shown_) return;
  shown_ = show;
  if (!show) {
    frame_->hide();
    return;
  }
  Measure();
  frame_->show();
  frame_->raise();
  // Showing and raising may activate this window, so activation is handed back to the window that
  // receives the typing.
  LogoApplication* app = Application();
  LogoWindow* back = app != nullptr ? app->AcceleratorWindow() : nullptr;
  if (back != nullptr && back->Widget() != nullptr) back->Widget()->activateWindow();
}

// ---- Buttons and records -------------------------------------------------------------

ButtonEditRecord LogoChooserWindow::ReadButton(int n) const {
  Measure();
  ButtonEditRecord record;
  ChooserButton* b = Button(n);
  if (b == nullptr) return record;
  // A button has either faces or a caption, as ApplyButton clears the one when it sets the other.
  if (b->HasFace()) {
    record.picture = PictureOfFaces(*b->Face(), b->PressedFace());
  } else {
    record.caption = b->Caption();
  }
  record.instructions = b->Instructions();
  if (b->Hidden()) {
    record.placed = true;
    // The zeros are what ButtonEditRecord::Hidden looks for. The widget still has a real geometry
    // while hidden, and it is not reported.
    record.left = record.top = record.width = record.height = 0;
    return record;
  }
  const QRect g = b->geometry();
  // Placed is set only when something differs from the default, so an untouched button reads as a
  // default record. The four numbers are filled in either way.
  record.placed = g.topLeft() != b->DefaultPlace() || g.width() != buttonWidth_ || g.height() != buttonHeight_;
  record.left = static_cast<int16_t>(g.left());
  record.top = static_cast<int16_t>(g.top());
  record.width = static_cast<int16_t>(g.width());
  record.height = static_cast<int16_t>(g.height());
  return record;
}

// Replaces content and instructions outright, while the geometry changes only when the record is
// placed. Callers that apply one button call FitWidth themselves, as a change can bring the second
// column into use or free it.
void LogoChooserWindow::ApplyButton(int n, const ButtonEditRecord& record) {
  Measure();
  ChooserButton* b = Button(n);
  if (b == nullptr) return;
  b->SetHidden(false);
  if (record.picture) {
    std::unique_ptr<Bitmap> face, pressed;
    // The button holds bitmaps of its own and no Logo value, so nothing in it has to be rooted
    // between calls.
    CopyPictureFaces(record.picture, &face, &pressed);
    b->SetCaption(ByteString());
    b->SetFaces(std::move(face), std::move(pressed));
  } else {
    b->SetFaces(nullptr, nullptr);
    b->SetCaption(record.caption);
  }
  b->SetInstructions(record.instructions);
  if (record.placed) {
    // Only width and height both zero hide the button.
    if (record.width != 0 || record.height != 0) {
      QPoint place = b->DefaultPlace();
      // Left and top fall back separately: a record with the default left and a top of 50 stays in
      // its own column at height 50.
      if (record.left != kDefaultButtonPlace) place.setX(record.left);
      if (record.top != kDefaultButtonPlace) place.setY(record.top);
      b->setGeometry(QRect(place, QSize(record.width, record.height)));
      b->show();
    } else {
      b->hide();
      b->SetHidden(true);
    }
  }
  b->update();
  CurrentProject.WorkspaceChanged = true;
}

void LogoChooserWindow::ApplyButtons(const std::array<ButtonEditRecord, kButtonCount>& records) {
  for (int n = 1; n <= kButtonCount; ++n) ApplyButton(n, records[static_cast<size_t>(n - 1)]);
  // Fitted once, after the last button, so that the window does not change width while the records
  // are half applied.
  FitWidth();
}

int LogoChooserWindow::LastUsedButton() const {
  Measure();
  // Counts down so that the first button in use is the answer. It looks at the widgets directly,
  // since ReadButton would allocate a picture for each face.
  for (int n = kButtonCount; n >= 1; --n) {
    const ChooserButton* b = Button(n);
    const QRect g = b->geometry();
    const bool placed = b->Hidden() || g.topLeft() != b->DefaultPlace() || g.width() != buttonWidth_ ||
                        g.height() != buttonHeight_;
    if (!b->Caption().empty() || !b->Instructions().empty() || b->HasFace() || placed) return n;
  }
  return 0;
}

bool LogoChooserWindow::AllDefault() const { return LastUsedButton() == 0; }

void LogoChooserWindow::FitWidth() {
  if (sizeSet_) return;
  Measure();
  const int k = std::max(1, LastUsedButton());
  // Turns the highest button in use into columns. With a width of 121, button 15 gives 14 / 15 + 1
  // = 1 column and 123 - 2 = 121 pixels; button 16 gives 2 columns and 246 - 2 = 244.
  const int width = ((k - 1) / kRowsPerColumn + 1) * (buttonWidth_ + 2) - 2;
  QRect outer = OuterRect();
  if (width == outer.width()) return;
  if (width > outer.width()) {
    // Widening remembers where the narrow window stood, because the next line may push it left to
    // keep the second column on the screen. Narrowing goes back to that place.
    savedPlace_ = outer.topLeft();
    if (outer.left() + width > ScreenWidth()) outer.moveLeft(ScreenWidth() - width - kFrameWidth);
  } else {
    outer.moveTopLeft(savedPlace_);
  }
  outer.setWidth(width);
  SetOuterRect(outer);
}

// ---- Place, size and title -------------------------------------------------------------

void LogoChooserWindow::SetCaptionShown(bool shown) {
  if (shown == hasCaption_) return;
  // Read before hasCaption_ changes, since OuterRect depends on it. Setting the same rectangle
  // afterwards keeps the outside of the window in place while the client takes up the difference.
  const QRect outer = OuterRect();
  const bool visible = frame_->isVisible();
  if (visible) frame_->hide();
  hasCaption_ = shown;
  // Qt hides a window whose flags change, so a visible one has to be shown again below.
  frame_->setWindowFlag(Qt::FramelessWindowHint, !shown);
  static_cast<ChooserFrame*>(frame_)->border = !shown;
  SetOuterRect(outer);
  if (visible) {
    frame_->show();
    frame_->raise();
  }
}

void LogoChooserWindow::SetPlace(const WindowPlace& place) {
  Measure();
  // From here FitWidth leaves the width alone, until ResetPlace.
  sizeSet_ = true;
  if (place.hasTitle) {
    titleGiven_ = true;
    if (!place.title.empty()) {
      title_ = place.title;
      frame_->setWindowTitle(ToQString(title_));
    }
    // An empty title removes the caption but leaves title_ as it was. This must come before the
    // height is worked out, which depends on hasCaption_.
    SetCaptionShown(!place.title.empty());
  }
  int width = place.width, height = place.height;
  // The given height leaves out the caption; Place takes off the same amount, so a place read and
  // set again gives the same window.
  if (hasCaption_) height += kCaptionHeight - 1;
  int left = place.left, top = place.top;
  // Only a window wholly off the screen is brought back; one partly outside stays. On a screen
  // 1024 wide, a window 244 wide at left 2000 goes to 780.
  if (left > ScreenWidth()) left = ScreenWidth() - width;
  if (left + width < 0) left = 0;
  if (top > ScreenHeight()) top = ScreenHeight() - height;
  if (top + height < 0) top = 0;
  SetOuterRect(QRect(left, top, std::max(1, width), std::max(1, height)));
}

WindowPlace LogoChooserWindow::Place() const {
  Measure();
  WindowPlace place;
  const QRect outer = OuterRect();
  place.left = outer.left();
  place.top = outer.top();
  place.width = outer.width();
  place.height = outer.height() - (hasCaption_ ? kCaptionHeight - 1 : 0);
  place.hasTitle = true;
  place.title = hasCaption_ ? title_ : ByteString();
  return place;
}

void LogoChooserWindow::MoveUnder(LogoWindow* parent) {
  // The last test keeps the window from becoming its own parent.
  if (parent == nullptr || parent == Parent() || parent->Widget() == nullptr || parent->Widget() == frame_) return;
  // A window given a new parent is hidden and keeps no place of its own on every
  // platform: both are given back, so that no move of the user's is seen. A window not
  // measured yet has no place to keep: it is laid out when it is measured.
  const QRect geometry = frame_->geometry();
  SetParent(parent);
  // The flags are passed on because setParent without them would turn the window into a plain
  // child inside the parent.
  frame_->setParent(parent->Widget(), frame_->windowFlags());
  if (measured_) frame_->setGeometry(geometry);
  if (shown_) {
    frame_->show();
    frame_->raise();
  }
}

// ---- Messages ------------------------------------------------------------------------

void LogoChooserWindow::Click(int n) {
  ChooserButton* b = Button(n);
  if (b == nullptr) return;
  ByteString text = b->Instructions();
  // Instructions "#print 1" with their CR are sent as "print 1". A caption used in place of
  // instructions does not pass through here, so its "#" is kept.
  if (!text.empty() && text[0] == '#') {
    text = text.substr(1);
    if (!text.empty() && text.back() == '\r') text.pop_back();
  } else if (text.empty() && !b->Caption().empty()) {
    text = b->Caption();
    text.push_back('\r');
  }
  LogoApplication* app = Application();
  LogoWindow* target = app != nullptr ? app->AcceleratorWindow() : nullptr;
  if (target == nullptr || text.empty()) return;
  platform::SendMessage(target, kTypingMessage, 0, 0, text);
  if (LogoWindow::Alive(target, target->Serial()) && target->Widget() != nullptr) {
    target->Widget()->activateWindow();
  }
}

void LogoChooserWindow::OnCommand(int id) {
  const int n = id - kFirstButtonId + 1;
  if (n >= 1 && n <= kButtonCount) Click(n);
}

void LogoChooserWindow::OnSysCommand(int command) {
  // Close hides the buttons; the window stays for the program.
  if ((command & 0xFFF0) == platform::kScClose) {
    ShowButtons(Showing::kToggle);
    return;
  }
  LogoToolWindow::OnSysCommand(command);
}

void LogoChooserWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmRButtonDown:
      // Splits what mousePressEvent packed: 0x107 is button 7 with Shift held.
      RightButtonDown(static_cast<int>(message.wParam & 0xFF),
                      QPoint(platform::LowHalf(message.lParam), platform::HighHalf(message.lParam)),
                      (message.wParam & kShiftFlag) != 0);
      break;
    case platform::kWmMouseMove:
      if (dragged_ != 0) DragTo(QPoint(platform::LowHalf(message.lParam), platform::HighHalf(message.lParam)));
      break;
    case kWmRButtonUp:
      if (dragged_ != 0) EndDrag();
      break;
    case kMoved: {
      // The place is read now and not taken from the message, so reports that waited in the queue
      // all compare the latest place.
      const QPoint now = OuterRect().topLeft();
      // The first report after creation is not counted as a move by the user, wherever the window
      // is.
      if (ignoreFirstMove_) {
        ignoreFirstMove_ = false;
      } else if (now != recordedPlace_) {
        moved_ = true;
      }
      recordedPlace_ = now;
      break;
    }
    default: LogoToolWindow::OnMessage(message); break;
  }
}

void LogoChooserWindow::RightButtonDown(int n, QPoint windowPoint, bool shift) {
  LogoApplication* app = Application();
  LogoWindow* back = app != nullptr ? app->AcceleratorWindow() : nullptr;
  if (LogoOptions.rightClicks == 0 || CurrentRunState() != kRunIdle) {
    if (back != nullptr && back->Widget() != nullptr) back->Widget()->activateWindow();
    return;
  }
  ChooserButton* b = Button(n);
  if (b == nullptr) return;
  if (shift) {
    // A number other than 0 also means that a drag is under way; OnMessage passes on moves and the
    // release only then.
    dragged_ = n;
    // The pointer's offset inside the button, taken off again in DragTo so that the button does
    // not jump to the pointer.
    grab_ = windowPoint - b->pos();
    frame_->setCursor(Qt::CrossCursor);
    b->raise();
    return;
  }
  EditButton(n);
}

void LogoChooserWindow::DragTo(QPoint windowPoint) {
  ChooserButton* b = Button(dragged_);
  if (b == nullptr) return;
  // The pointer is held inside the client, not the whole button. With a client 121 wide and the
  // button grabbed 10 pixels in, a pointer at 500 counts as 121 and the button stops at 111, still
  // within reach.
  const QPoint p(std::clamp(windowPoint.x(), 0, client_->width()), std::clamp(windowPoint.y(), 0, client_->height()));
  b->move(p - grab_);
  CurrentProject.WorkspaceChanged = true;
}

void LogoChooserWindow::EndDrag() {
  dragged_ = 0;
  frame_->unsetCursor();
  LogoApplication* app = Application();
  LogoWindow* back = app != nullptr ? app->AcceleratorWindow() : nullptr;
  if (back != nullptr && back->Widget() != nullptr) back->Widget()->activateWindow();
}

void LogoChooserWindow::EditButton(int n) {
  LogoApplication* app = Application();
  LogoWindow* over = app != nullptr ? app->AcceleratorWindow() : nullptr;
  ButtonEditRecord record = ReadButton(n);
  // The editor may allocate, so the picture is held by a root while it runs and copied back into
  // the record before it is applied.
  Root picture(record.picture);
  // Taken before the editor opens, so that a window closed meanwhile is recognised and not written
  // to.
  const uint64_t serial = Serial();
  const bool ok = RunButtonEditor(over, &record, &picture, n);
  if (ok && LogoWindow::Alive(this, serial)) {
    record.picture = picture;
    ApplyButton(n, record);
    FitWidth();
  }
  ClearError();
}

// ---- The one window ------------------------------------------------------------------

LogoChooserWindow* ChooserWindow() { return gWindow; }

bool CreateChooserWindow(LogoWindow* parent) {
  // The old window goes first: Build overwrites gWindow, and the old one could then no longer be
  // reached.
  DestroyChooserWindow();
  return LogoChooserWindow::Create(parent, kDefaultTop) != nullptr;
}

void ReparentChooserWindow(LogoWindow* parent) {
  if (gWindow == nullptr || MainFrame.MainClosingFlag) return;
  gWindow->MoveUnder(parent);
}

void DestroyChooserWindow() {
  if (gWindow == nullptr) return;
  // A local copy, because the destructor clears gWindow during the delete.
  LogoChooserWindow* window = gWindow;
  if (window->Widget() != nullptr) window->Widget()->hide();
  delete window;
}

}  // namespace tav
