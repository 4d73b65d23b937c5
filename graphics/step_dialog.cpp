/*
 * Shows one step of a primitive in a dialog and waits there for the user's answer. ShowStep builds
 * the text and runs a StepDialog; the answer travels back through global state, either the stop
 * error or the cleared stepping option. StepDialogState outlives the single dialog and carries its
 * place from one step to the next: CanClose saves it, Place uses it again, and an event filter on
 * the main window makes it invalid. A second filter on the buttons turns keypad keys into commands
 * for the main window.
 */
#include "graphics/step_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>

#include "core/data/number_text.h"
#include "core/data/numbers.h"
#include "core/heap/error_state.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/logo_options.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/logo_dialog.h"
#include "frame/main_window.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

// The step dialog's state: whether it is up, and its place, kept until the main window
// moves or is resized.
struct StepDialogRecord {
  // Set by the dialog's constructor and cleared by its destructor.
  uint8_t StepDialogOpen = 0;
  // Whether the place is computed; cleared when the main window moves or is resized.
  uint8_t StepDialogPlaced = 0;
  // Top left corner in screen points, cut to 16 bits. It is used as it stands when there is no
  // main window to compute a corner from.
  int16_t StepDialogX = 0;
  int16_t StepDialogY = 0;
};
StepDialogRecord StepDialogState;

constexpr size_t kStepTextLength = 255;

// The keypad's plus and minus on a button of the dialog become the main window's show and
// hide commands; the characters they would type go nowhere.
class StepKeys : public QObject {
 public:
  using QObject::QObject;
  // Press and release are both swallowed, so a button gets neither half of the keystroke, but the
  // command goes out on the press alone.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The plus and minus of the main keyboard lack this modifier and pass through to the button.
    if (!(key->modifiers() & Qt::KeypadModifier)) return false;
    const bool plus = key->key() == Qt::Key_Plus, minus = key->key() == Qt::Key_Minus;
    if (!plus && !minus) return false;
    if (event->type() == QEvent::KeyPress && MainWindow != nullptr) {
      const bool all = key->modifiers() & Qt::ShiftModifier;
      const int command = plus ? (all ? kShowAllTurtles : kShowToldTurtles) : (all ? kHideAllTurtles : kHideToldTurtles);
      // Posted, not sent: the main window handles the command after this filter has returned.
      platform::PostMessage(MainWindow, platform::kWmCommand, command);
    }
    return true;
  }
};

// The main window moving or changing its size puts the dialog back at its corner.
class MainWindowMoves : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    // The stored coordinates stay; clearing the flag makes the next Place compute them again.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) StepDialogState.StepDialogPlaced = 0;
    return false;
  }
};

// Installs the filter once per main window widget. The QPointer falls back to null when the widget
// is destroyed, so a later window is watched even if it gets the same address. The filter is a
// child of the widget and goes with it.
void WatchMainWindow() {
  static QPointer<QWidget> watched;
  QWidget* view = MainWindow != nullptr ? MainWindow->Widget() : nullptr;
  if (view == nullptr || watched == view) return;
  watched = view;
  view->installEventFilter(new MainWindowMoves(view));
}

class StepDialog : public LogoDialog {
 public:
  StepDialog(LogoWindow* parent, const ByteString& text)
      : LogoDialog(parent, "STEP"), text_(text.substr(0, kStepTextLength)) {
    StepDialogState.StepDialogOpen = 1;
  }
  ~StepDialog() override { StepDialogState.StepDialogOpen = 0; }

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetItemText(kIdStepText, text_);
    SetCaptionId(kTextStepTitle);
    SetItemTextId(kIdStepStop, kTextStopButton);
    SetItemTextId(kIdStepSteppingOff, kTextSteppingOffButton);
    SetItemTextId(kIdOk, kTextOk);
    for (int id : {kIdOk, kIdStepSteppingOff, kIdStepStop}) {
      // A control that is missing is passed over; each filter belongs to its button and is deleted
      // with it.
      if (QWidget* button = View()->Control(id)) button->installEventFilter(new StepKeys(button));
    }
    Place();
  }

  void OnControl(int id, int notification) override {
    if (notification == platform::kBnClicked && id == kIdStepStop) {
      // The error is set before the dialog closes, so the caller of ShowStep finds it in
      // ErrorCode.
      SetErrorCode(kErrorStop);
      Ok();
      return;
    }
    if (notification == platform::kBnClicked && id == kIdStepSteppingOff) {
      LogoOptions.stepping = 0;
      Ok();
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

  // Used as the hook for saving the place: closing is always allowed. If the main window moved
  // meanwhile, the flag is clear and the next Place computes a new corner instead.
  bool CanClose() override {
    const QRect r = View()->WindowRect();
    StepDialogState.StepDialogX = static_cast<int16_t>(r.left());
    StepDialogState.StepDialogY = static_cast<int16_t>(r.top());
    return true;
  }

 private:
  void Place() {
    QRect window = View()->WindowRect();
    if (!StepDialogState.StepDialogPlaced && MainWindow != nullptr && MainWindow->Widget() != nullptr) {
      const QPoint corner = StepDialogCorner(MainWindow->Widget()->frameGeometry(), window.size(),
                                             platform::metrics::ScreenWidth(), platform::metrics::ScreenHeight(),
                                             MainFrame.SpeedBarHeight);
      StepDialogState.StepDialogX = static_cast<int16_t>(corner.x());
      StepDialogState.StepDialogY = static_cast<int16_t>(corner.y());
      StepDialogState.StepDialogPlaced = 1;
    }
    window.moveTopLeft(QPoint(StepDialogState.StepDialogX, StepDialogState.StepDialogY));
    View()->SetWindowRect(window);
  }

  ByteString text_;
};

}  // namespace

bool StepDialogOpen() { return StepDialogState.StepDialogOpen != 0; }

// With a frame width of 4, a dialog 200 wide and a screen 1024 wide, a main window from 100 to 700
// gives x = 700 - 200 - 4 = 496; one reaching to 1300 gives 1024 - 200 = 824.
QPoint StepDialogCorner(const QRect& main, const QSize& dialog, int screenWidth, int screenHeight,
                        int speedBarHeight) {
  using namespace platform::metrics;
  // Left plus width, because QRect::right() is one less than that.
  const int right = main.left() + main.width();
  int x = right - kFrameWidth < screenWidth ? right - dialog.width() - kFrameWidth : screenWidth - dialog.width();
  int y = main.top() + kCaptionHeight + kFrameHeight + kMenuHeight + speedBarHeight;
  if (y + dialog.height() > screenHeight) y = screenHeight - dialog.height();
  // A dialog larger than the screen would get a negative corner; its top left is kept visible
  // instead.
  return QPoint(std::max(0, x), std::max(0, y));
}

void ShowStep(const NumberRecord& number, uint16_t code) {
  // Comes before the dialog, so that moves of the main window are noticed from the first step on.
  WatchMainWindow();
  ByteString text = PrimitiveNameText(code, 1);
  text.push_back(' ');
  text += NumberToText(number, false, CurrentNumberSettings());
  ExecDialog(new StepDialog(MainWindow, text));
}

}  // namespace tav
