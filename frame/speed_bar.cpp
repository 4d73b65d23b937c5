/*
 * Builds the row of picture buttons from one table and turns mouse clicks on them into main-window
 * commands. A click makes the button post its command to the SpeedBar; OnCommand later moves the
 * keyboard to the parent window and passes the same number on to it. A release takes a second path
 * through OnMessage, which returns the keyboard when no click follows. What a button looks like is
 * settled while it is painted, and the release message and PressedSpeedButton both rely on that
 * painted state.
 */
#include "frame/speed_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <string>

#include "frame/console_services.h"
#include "frame/main_window_handle.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "frame/resource_bitmaps.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/window_messages.h"

namespace tav {

namespace {

// Shared by all speed buttons and written while they are painted, so it tells what is on the
// screen, not what the mouse has just done.
SpeedButton* gPressedButton = nullptr;

// One row of the button table. Create puts row i into buttons_[i]; bitmap is the base name to
// which MakeSpeedButton adds "_S" and "_D".
struct ButtonPlace {
  int16_t command;
  const char* caption;
  int x;
  const char* bitmap;
};

// x from 1 in steps of 51, with 13 more before "gs" and before "f9".
constexpr std::array<ButtonPlace, SpeedBar::kButtonCount> kButtons = {{
    {kCmdHelpContents, "help", 1, "HELP_ICON"},
    {kCmdSaveProjectAs, "Save", 52, "SAVE_ICON"},
    {kCmdOpenProject, "Load", 103, "LOAD_ICON"},
    {kCmdMemoryWindow, "Proc", 154, "PROC_ICON"},
    {kCmdGraphicsLayout, "gs", 218, "GS_ICON"},
    {kCmdSplitLayout, "ss", 269, "SS_ICON"},
    {kCmdTextLayout, "ts", 320, "TS_ICON"},
    {kCmdLessons, "f8", 371, "PROBL_ICON"},
    {kCmdChooserForWord, "f9", 435, "LCHOOSER_ICON"},
    {kCmdButtons, "f10", 486, "CHOOSER_ICON"},
    {kCmdDemos, "f11", 537, "F11_ICON"},
    {kCmdStop, "Stop", 588, "STOP_ICON"},
}};

// With the border's pixel added, a button starts at row 2 of the strip and covers rows 2 to 38 of
// its 41; row 39 is background and row 40 the bottom border.
constexpr int kButtonTop = 1;
constexpr int kStripHeight = 41;

QColor Rgb(uint32_t rrggbb) { return QColor(QRgb(0xFF000000 | rrggbb)); }

// The strip: the button-shadow colour inside a one-pixel border.
class StripWidget : public QWidget {
 public:
  explicit StripWidget(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The whole strip is filled with the frame colour first; the second fill leaves one pixel of
    // it on each side as the border.
    painter.fillRect(rect(), Rgb(platform::metrics::SystemColour(platform::metrics::kColourWindowFrame)));
    painter.fillRect(rect().adjusted(1, 1, -1, -1),
                     Rgb(platform::metrics::SystemColour(platform::metrics::kColourButtonShadow)));
  }
};

// While an item editor stores its text or waits for the image editor, the keyboard stays
// where that editor's work needs it.
bool EditorBusy() { return EditorFlags.EditorStoringFlag || EditorFlags.EditorQuestionFlag; }

// The window is activated first because Qt gives a widget the focus only inside the active window.
// Callers check that main and its widget exist.
void GiveKeyboardTo(LogoWindow* main) {
  main->Widget()->activateWindow();
  main->Widget()->setFocus(Qt::OtherFocusReason);
}

}  // namespace

SpeedButton* PressedSpeedButton() { return gPressedButton; }

SpeedButton::SpeedButton(QWidget* parent, int16_t commandId, const QString& caption, QImage normal, QImage pressed,
                         QImage disabled)
    : QAbstractButton(parent),
      commandId_(commandId),
      normal_(std::move(normal)),
      pressed_image_(std::move(pressed)),
      disabled_(std::move(disabled)) {
  // The caption is not painted, since paintEvent draws an image only; it serves as the button's
  // text and object name.
  setText(caption);
  setObjectName(caption);
  setFocusPolicy(Qt::NoFocus);
  // A new button shows its disabled bitmap until EnableSpeedButton or EnableSpeedButtons turns it
  // on.
  setEnabled(false);
}

SpeedButton::~SpeedButton() {
  // Without this PressedSpeedButton could return a deleted button.
  if (gPressedButton == this) gPressedButton = nullptr;
}

// pressed_ changes here and not in the mouse handlers, so a press that has not been painted yet
// still counts as not pressed.
void SpeedButton::paintEvent(QPaintEvent*) {
  const QImage* face = &normal_;
  if (!isEnabled()) {
    pressed_ = false;
    face = &disabled_;
  } else {
    pressed_ = isDown();
    if (pressed_) face = &pressed_image_;
  }
  if (pressed_) {
    gPressedButton = this;
  } else if (gPressedButton == this) {
    // Only the button that is recorded may clear the record; another button's repaint must not
    // wipe it.
    gPressedButton = nullptr;
  }
  // The bitmap less its outer one-pixel frame.
  QPainter painter(this);
  // A 52 x 39 bitmap, for example, gives a 50 x 37 picture, which is exactly the button's size.
  painter.drawImage(QPoint(0, 0), *face, QRect(1, 1, face->width() - 2, face->height() - 2));
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
  MainFrame.LastPressedButton = commandId_;
  QAbstractButton::mousePressEvent(event);
}

// The release is posted before the base class runs, because that call emits clicked and may
// repaint the button; pressed_ must be read first.
void SpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (LogoWindow* strip = LogoWindow::FromWidget(parentWidget())) {
      platform::PostMessage(strip, kSpeedButtonUp, commandId_, pressed_ ? 1 : 0);
    }
  }
  QAbstractButton::mouseReleaseEvent(event);
}

SpeedBar::SpeedBar(LogoWindow* parent, bool noCloseSwitch) : LogoWindow(parent), noCloseSwitch_(noCloseSwitch) {}

SpeedBar::~SpeedBar() = default;

SpeedBar* SpeedBar::Create(LogoWindow* parent, QWidget* client, bool hidden, bool noCloseSwitch) {
  auto* bar = new SpeedBar(parent, noCloseSwitch);
  auto* strip = new StripWidget(client);
  strip->setObjectName(QStringLiteral("LogoButtonWindow"));
  strip->setGeometry(-1, -1, platform::metrics::ScreenWidth() + 2, kStripHeight);
  bar->SetWidget(strip);
  for (size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonPlace& place = kButtons[i];
    bar->buttons_[i] = bar->MakeSpeedButton(strip, place.command, place.caption, place.x, kButtonTop, place.bitmap);
    // One missing bitmap gives up the whole strip, so a bar that is returned has every slot of
    // buttons_ filled.
    if (bar->buttons_[i] == nullptr) {
      delete bar;
      return nullptr;
    }
  }
  strip->setVisible(!hidden);
  return bar;
}

SpeedButton* SpeedBar::MakeSpeedButton(QWidget* strip, int16_t commandId, std::string_view caption, int x, int y,
                                       std::string_view bitmapName) {
  std::string name(bitmapName);
  QImage normal = LoadResourceBitmap(name);
  QImage pressed = LoadResourceBitmap(name + "_S");
  QImage disabled = LoadResourceBitmap(name + "_D");
  // All three bitmaps are checked before the button is made, so a failure leaves no half-built
  // button behind.
  if (normal.isNull() || pressed.isNull() || disabled.isNull()) return nullptr;
  auto* button = new SpeedButton(strip, commandId, QString::fromUtf8(caption.data(), static_cast<int>(caption.size())),
                                 std::move(normal), std::move(pressed), std::move(disabled));
  // The strip's border is outside its client area.
  button->setGeometry(x + 1, y + 1, kButtonWidth, kButtonHeight);
  LogoWindow* self = this;
  // QAbstractButton emits clicked only when the release falls on the button; a press dragged off
  // it is left to OnMessage.
  QObject::connect(button, &QAbstractButton::clicked,
                   [self, commandId] { platform::PostMessage(self, platform::kWmCommand, commandId); });
  return button;
}

SpeedButton* SpeedBar::Button(int commandId) const {
  for (SpeedButton* button : buttons_) {
    if (button != nullptr && button->CommandId() == commandId) return button;
  }
  return nullptr;
}

void SpeedBar::EnableSpeedButton(int commandId, bool enable) {
  if (SpeedButton* button = Button(commandId)) button->setEnabled(enable);
}

// Sets each button both ways, so it also disables the excepted ones if they were on. It has no
// null test and needs a bar that Create has finished.
void SpeedBar::EnableSpeedButtons() {
  for (SpeedButton* button : buttons_) {
    int id = button->CommandId();
    button->setEnabled(id != kCmdButtons && id != kCmdStop && !(id == kCmdMemoryWindow && noCloseSwitch_));
  }
}

void SpeedBar::OnCommand(int id) {
  // The keyboard goes back to the main window, then the main window carries out the
  // command of the same number.
  LogoWindow* main = Parent();
  if (main == nullptr || main->Widget() == nullptr) return;
  // The keyboard moves before the command runs; the other way round it would be taken from a
  // window the command had just opened.
  if (!EditorBusy()) GiveKeyboardTo(main);
  platform::SendMessage(main, platform::kWmCommand, id);
}

// lParam 1 means the button was still drawn pressed, so a click is expected and OnCommand sees to
// the keyboard.
void SpeedBar::OnMessage(const platform::Message& message) {
  if (message.code != kSpeedButtonUp) return;
  // A press dragged off the button sends no click; the keyboard still goes back, unless
  // an editor of the memory window holds it.
  if (message.lParam != 0 || !NoEditorOpen() || EditorBusy()) return;
  LogoWindow* main = Parent();
  if (main == nullptr || main->Widget() == nullptr) return;
  GiveKeyboardTo(main);
}

}  // namespace tav
