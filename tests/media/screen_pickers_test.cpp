// The screen pickers over a graphics window that stands in for the turtles' (a drawing
// area of 600 x 400 with its centre in the middle, a ruler that reads the distance along
// x in a band 30 pixels high), driven with mouse and key events as a user would: the
// texts they write, the end codes for each caller, the arrow keys, the clicks refused with
// a beep, the rubber band, the limits of `getimage` and the cancelling.

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/heap/error_state.h"
#include "core/services/chooser_services.h"
#include "core/services/desk_window_services.h"
#include "core/services/message_poll.h"
#include "core/services/run_state.h"
#include "core/services/window_place_services.h"
#include "frame/dialog_resources.h"
#include "frame/graphics_area_service.h"
#include "media/chooser_dispatch.h"
#include "media/screen_pickers.h"
#include "platform/beep.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

constexpr int kWidth = 600, kHeight = 400;

class PickingGraphics : public GraphicsArea {
 public:
  explicit PickingGraphics(QWidget* parent) : widget_(new QWidget(parent)) {}
  ~PickingGraphics() override { delete widget_; }
  QWidget* Widget() override { return widget_; }
  void PlaceGraphWindow(int, int, bool, bool) override {
    widget_->setGeometry(0, 0, kWidth, kHeight);
    widget_->show();
  }
  QPoint AreaCentre() const override { return QPoint(kWidth / 2, kHeight / 2); }
  bool ShowRuler(int direction) override {
    ruler = told ? direction : 0;
    return told;
  }
  void HideRuler() override { ruler = 0; }
  bool RulerDistanceAt(QPoint screen, int32_t* distance) override {
    const QPoint local = widget_->mapFromGlobal(screen) - AreaCentre();
    if (ruler == 0 || local.y() < 0 || local.y() > 30) return false;
    *distance = ruler * local.x();
    return true;
  }
  QPoint TurtlePosition() const override { return turtle; }
  void SetPickerOverlay(const PickerOverlay& o) override { overlay = o; }

  static inline bool told = true;
  static inline int ruler = 0;
  static inline QPoint turtle;
  static inline PickerOverlay overlay;

 private:
  QWidget* widget_;
};

ChooserFlags TextWindowFlags() { return {true, true, true, true, false}; }
ChooserFlags PrimitiveFlags() { return {false, false, true, false, false}; }

class ScreenPickersTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InstallGraphicsAreaMaker([](LogoMainWindow*, QWidget* client, bool) -> std::unique_ptr<GraphicsArea> {
      return std::make_unique<PickingGraphics>(client);
    });
    PickingGraphics::told = true;
    PickingGraphics::turtle = QPoint();
    PickingGraphics::overlay = PickerOverlay();
    InterpreterFrameTest::SetUp();
    InstallChoosers();
  }
  void TearDown() override {
    InstallChooserEntry(nullptr);
    InstallChooserService(nullptr);
    InterpreterFrameTest::TearDown();
    InstallGraphicsAreaMaker(nullptr);
  }

  QWidget* Picker() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("ScreenPicker") && w->isVisible()) return w;
    }
    return nullptr;
  }
  std::string Shown() { return Picker()->findChild<QLabel*>("PickerText")->text().toStdString(); }
  QPoint Screen(int x, int y) {
    return main_->GraphWindow()->Widget()->mapToGlobal(QPoint(kWidth / 2 + x, kHeight / 2 - y));
  }
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButtons buttons = Qt::NoButton) {
    const QPoint global = Screen(x, y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(Picker()->mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(Picker(), &event);
  }
  void Move(int x, int y) { Mouse(QEvent::MouseMove, x, y); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(Picker(), &event);
  }

  struct Outcome {
    bool chosen = false;
    int end = 0;
    std::string text;
  };
  // Runs the chooser of `code`; `steps` drive its picker once it is open.
  Outcome Pick(uint16_t code, const ChooserFlags& flags, const std::function<void()>& steps) {
    QTimer::singleShot(0, [&] {
      if (Picker() == nullptr) {
        ADD_FAILURE() << "no picker opened";
        return;
      }
      steps();
    });
    Outcome out;
    ByteString text;
    out.chosen = RunChooser(main_, code, &text, flags, nullptr, &out.end);
    out.text = ToUtf8(text);
    return out;
  }
};

TEST(PickerTexts, PointsAndRectanglesInEveryMode) {
  EXPECT_EQ(ToUtf8(PointText(-12, 0)), "-12 0");
  const struct {
    RectangleMode mode;
    int x1, y1, x2, y2, tx, ty;
    bool known;
    const char* text;
  } rows[] = {
      {kRectangleCornerAndSize, -10, 20, 30, -5, 0, 0, true, "-10 20 40 25"},
      {kRectangleCornerAndSize, -10, 20, 0, 0, 0, 0, false, "-10 20 ? ?"},
      {kRectangleTwoCorners, -10, 20, 30, -5, 0, 0, true, "-10 20 [30 -5]"},
      {kRectangleTwoCorners, -10, 20, 0, 0, 0, 0, false, "-10 20 [? ?]"},
      {kRectangleMargins, -10, 20, 30, -5, 5, 3, true, "15 17 25 8"},
      {kRectangleMargins, -10, 20, 0, 0, 5, 3, false, "15 17 ? ?"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(ToUtf8(RectangleText(r.mode, r.x1, r.y1, r.x2, r.y2, r.tx, r.ty, r.known)), r.text);
  }
}

TEST_F(ScreenPickersTest, CoordinatesFollowTheMouseAndTheArrowKeys) {
  std::string caption, afterMove, afterKeys;
  QPoint cross;
  Outcome out = Pick(kCodeSetPos, TextWindowFlags(), [&] {
    caption = ToUtf8(FromQString(Picker()->windowTitle()));
    Move(-30, 40);
    afterMove = Shown();
    Key(Qt::Key_Right, Qt::ControlModifier);  // ten pixels
    Key(Qt::Key_Up);
    afterKeys = Shown();
    cross = PickingGraphics::overlay.cross ? PickingGraphics::overlay.crossAt : QPoint(-1, -1);
    Key(Qt::Key_Return);
  });
  // No desktop service moves the pointer here: a cross drawn at the point stands for it.
  EXPECT_EQ(cross, QPoint(kWidth / 2 - 20, kHeight / 2 - 41));
  EXPECT_FALSE(PickingGraphics::overlay.cross);
  EXPECT_EQ(afterMove, "-30 40");
  EXPECT_EQ(afterKeys, "-20 41");
  EXPECT_EQ(out.end, kChooserInsert);
  EXPECT_EQ(out.text, "[-20 41]");  // setpos: in brackets
  EXPECT_FALSE(caption.empty());
  // The pointer is the program's own cross while it picks.
  EXPECT_EQ(ProgramBitmap("cross_c").size(), QSize(32, 32));
  // setxy from the chooser primitive (no Insert): the numbers alone, ended by Do it.
  out = Pick(kCodeSetXY, PrimitiveFlags(), [&] {
    Move(7, -3);
    Mouse(QEvent::MouseButtonPress, 7, -3, Qt::LeftButton);
  });
  EXPECT_EQ(out.end, kChooserDoIt);
  EXPECT_EQ(out.text, "7 -3");
  // Outside the graphics window a click beeps and the picker stays; Escape cancels.
  int beeps = 0;
  out = Pick(kCodeSetXY, TextWindowFlags(), [&] {
    const int before = platform::SystemBeepCount();
    Mouse(QEvent::MouseButtonPress, 0, kHeight, Qt::LeftButton);
    beeps = platform::SystemBeepCount() - before;
    Key(Qt::Key_Escape);
  });
  EXPECT_EQ(beeps, 1);
  EXPECT_FALSE(out.chosen);
  EXPECT_EQ(out.end, kChooserCancel);
  EXPECT_EQ(out.text, "");
}

// The picker draws its own frame, 40 pixels high over the graphics window's top right
// corner, with the caption in the active colours even while the graphics window has
// the focus.
TEST_F(ScreenPickersTest, ThePickersCaptionStaysActive) {
  QImage pixels;
  QRect placed;
  Pick(kCodeSetPos, TextWindowFlags(), [&] {
    QWidget* graph = main_->GraphWindow()->Widget();
    graph->activateWindow();
    QApplication::sendPostedEvents();
    placed = Picker()->frameGeometry();
    pixels = Picker()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Key(Qt::Key_Escape);
  });
  ASSERT_FALSE(pixels.isNull());
  const QPoint corner = main_->GraphWindow()->Widget()->mapToGlobal(QPoint(main_->GraphWindow()->Widget()->width(), 0));
  EXPECT_EQ(placed.height(), 40);
  EXPECT_EQ(placed.right() + 1, corner.x());
  const QRgb active = 0xFF000000 | platform::metrics::SystemColour(platform::metrics::kColourActiveCaption);
  EXPECT_EQ(pixels.pixel(3, 3), active);
  EXPECT_EQ(pixels.pixel(pixels.width() - 4, 3), active);
}

// Where the desktop lets the program move the pointer, the arrow keys move it.
bool MoveTo(int x, int y) {
  QCursor::setPos(x, y);
  return true;
}
void NoTurtlePoint(int, int, int*, int*) {}
void NoCorner(int*, int*) {}
const DrawingAreaPointService kMovingPointer = {NoTurtlePoint, NoCorner, MoveTo};

TEST_F(ScreenPickersTest, WhereThePointerMovesTheArrowKeysMoveIt) {
  InstallDrawingAreaPointService(&kMovingPointer);
  QPoint moved;
  bool cross = true;
  const Outcome out = Pick(kCodeSetXY, TextWindowFlags(), [&] {
    Move(0, 0);
    Key(Qt::Key_Left, Qt::ControlModifier);
    moved = QCursor::pos();
    cross = PickingGraphics::overlay.cross;
    Key(Qt::Key_Return);
  });
  InstallDrawingAreaPointService(nullptr);
  EXPECT_EQ(moved, Screen(-10, 0));
  EXPECT_FALSE(cross);
  EXPECT_EQ(out.text, "-10 0");
}

TEST_F(ScreenPickersTest, DistancesAlongTheRulerBothWays) {
  int beeps = 0;
  std::string shown;
  Outcome out = Pick(kCodeForward, TextWindowFlags(), [&] {
    const int before = platform::SystemBeepCount();
    Mouse(QEvent::MouseButtonPress, 50, 100, Qt::LeftButton);  // off the ruler
    beeps = platform::SystemBeepCount() - before;
    Move(-42, -10);
    shown = Shown();
    Key(Qt::Key_Enter);
  });
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(shown, "-42");
  EXPECT_EQ(out.text, "-42");
  EXPECT_EQ(out.end, kChooserInsert);
  EXPECT_EQ(PickingGraphics::ruler, 0);  // hidden again
  int ruler = 0;
  out = Pick(kCodeBack, PrimitiveFlags(), [&] {
    ruler = PickingGraphics::ruler;
    Move(25, -5);
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(ruler, -1);
  EXPECT_EQ(out.text, "-25");
  EXPECT_EQ(out.end, kChooserDoIt);
  // Nobody told: no ruler, and Enter gives 0.
  PickingGraphics::told = false;
  out = Pick(kCodeForward, PrimitiveFlags(), [&] {
    Move(25, -5);
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(out.text, "0");
  // A caller that allows no pickers gets the universal chooser.
  std::string opened;
  ByteString text;
  ChooserFlags flags = TextWindowFlags();
  flags.noPickers = true;
  WithDialogSteps({[&](LogoDialog& d) {
                    opened = d.TemplateName();
                    PressKey(d, Qt::Key_Escape);
                  }},
                  [&] { RunChooser(main_, kCodeForward, &text, flags, nullptr); });
  EXPECT_EQ(opened, "CH_UNIVERSAL");
  // `window` takes the rectangle picker only where Insert is allowed; else the universal
  // chooser, which passes its input without label on to the command chooser.
  flags.noPickers = false;
  flags.insertAllowed = false;
  opened.clear();
  WithDialogSteps({[&](LogoDialog& d) {
                    opened = d.TemplateName();
                    PressKey(d, Qt::Key_Escape);
                  }},
                  [&] { RunChooser(main_, kCodeWindow, &text, flags, nullptr); });
  EXPECT_EQ(opened, "CHCOMMAND");
}

TEST_F(ScreenPickersTest, RectanglesByCornersWithTheRubberBand) {
  int beeps = 0;
  std::string pending, fixed, twoCorners;
  QRect band;
  Outcome out = Pick(kCodeInsideP, PrimitiveFlags(), [&] {
    Move(-10, 20);
    pending = Shown();
    Key(Qt::Key_Return);
    const int before = platform::SystemBeepCount();
    Key(Qt::Key_Return);  // no width, no height: refused
    beeps = platform::SystemBeepCount() - before;
    Move(30, -5);
    fixed = Shown();
    band = PickingGraphics::overlay.band ? PickingGraphics::overlay.bandRect : QRect();
    Key(Qt::Key_Tab);
    twoCorners = Shown();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(pending, "-10 20 ? ?");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(fixed, "-10 20 40 25");
  EXPECT_EQ(twoCorners, "-10 20 [30 -5]");
  EXPECT_EQ(band, QRect(290, 180, 41, 26));
  EXPECT_FALSE(PickingGraphics::overlay.band);  // taken off at the end
  EXPECT_EQ(out.end, kChooserInsert);            // always Insert for a rectangle
  EXPECT_EQ(out.text, "[-10 20 40 25]");
  // Two corners by pressing, dragging and releasing; equal corners are accepted there.
  out = Pick(kCodeWrap, TextWindowFlags(), [&] {
    Key(Qt::Key_Tab);
    Move(5, 5);
    Mouse(QEvent::MouseButtonPress, 5, 5, Qt::LeftButton);
    QCoreApplication::processEvents();
    Mouse(QEvent::MouseButtonRelease, 5, 5);
    QCoreApplication::processEvents();
  });
  EXPECT_EQ(out.text, "[5 5 [5 5]]");
  EXPECT_EQ(out.end, kChooserInsert);
}

TEST_F(ScreenPickersTest, GetimageMeasuresFromTheTurtleWithinTheLargestImage) {
  PickingGraphics::turtle = QPoint(10, 10);
  std::string start, limited;
  const Outcome out = Pick(kCodeGetImage, TextWindowFlags(), [&] {
    start = Shown();
    Move(-100, 150);
    Key(Qt::Key_Return);
    Move(200, -150);  // too far right and down: pinned at 254 pixels
    limited = Shown();
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(start, "0 0 ? ?");
  EXPECT_EQ(limited, "110 140 144 114");
  EXPECT_EQ(out.text, "[110 140 144 114]");
}

TEST_F(ScreenPickersTest, StopEndsThePickCancelled) {
  // STOP from elsewhere (the speed bar's button) ends the wait.
  // The request becomes the stop error at once, so nothing after the chooser runs.
  Outcome out = Pick(kCodeSetXY, TextWindowFlags(), [&] {
    Move(1, 1);
    RequestStop();
  });
  EXPECT_FALSE(out.chosen);
  EXPECT_EQ(out.text, "");
  EXPECT_EQ(Picker(), nullptr);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStop);
  EXPECT_FALSE(StopRequested());
  ClearError();
  // F12 reaches the picker, which holds the keys: a running program is stopped too.
  const uint8_t state = CurrentRunState();
  NoteRunState(kRunRunning);
  out = Pick(kCodeForward, TextWindowFlags(), [&] { Key(Qt::Key_F12); });
  EXPECT_FALSE(out.chosen);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStop);
  ClearError();
  ClearStopRequest();
  NoteRunState(state);
}

TEST_F(ScreenPickersTest, TheActivationGoingToAnotherProgramCancels) {
  const Outcome out = Pick(kCodeSetXY, TextWindowFlags(), [&] {
    Move(1, 1);
    QCursor::setPos(main_->Widget()->frameGeometry().bottomRight() + QPoint(50, 50));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(Picker(), &deactivate);
  });
  EXPECT_FALSE(out.chosen);
  EXPECT_EQ(out.text, "");
}

}  // namespace
}  // namespace tav::testing
