/*
 * Keeps the chosen mouse cursor in gCursor and puts it on the view of the graphics window. The
 * setters build the new cursors, store them with their number and call ShowNow, which passes the
 * state of the left button to ShowMouseCursor. SetMouseCursorCommand sorts its input by kind and
 * picks the setter.
 */
#include "graphics/mouse_cursors.h"

#include <QCursor>
#include <QPixmap>
#include <array>
#include <optional>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "frame/dialog_resources.h"
#include "graphics/graph_mouse_state.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/image_cursor.h"
#include "graphics/shape_primitives.h"
#include "platform/raster/cursor_image.h"

namespace tav {

namespace {

constexpr int kCursorCount = 16;
constexpr int kEmptyCursor = 11;

// The numbered cursors: the host's cursors of the system's roles, and the program's own
// pictures (resources/bitmaps) for 12 to 15, with their hot spots. The system has no
// picture of an empty icon frame, so 11 shows nothing.
constexpr std::array<Qt::CursorShape, kCursorCount> kShapes = {
    Qt::ArrowCursor,     Qt::WaitCursor,      Qt::CrossCursor,     Qt::IBeamCursor,
    Qt::ArrowCursor,     Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
    Qt::SizeFDiagCursor, Qt::SizeHorCursor,   Qt::UpArrowCursor,   Qt::BlankCursor,
    Qt::ArrowCursor,     Qt::WhatsThisCursor, Qt::WhatsThisCursor, Qt::CrossCursor};

struct OwnCursor {
  int number;
  const char* picture;
  int hotX, hotY;
};
constexpr OwnCursor kOwnCursors[] = {
    {12, "arrow2_c", 0, 0}, {13, "quest_c", 0, 0}, {14, "help_c", 15, 15}, {15, "pen_c", 1, 30}};

// A cursor of the program's own picture; the host's cursor of its role when the program
// lacks the picture.
QCursor PictureCursor(const char* name, int hotX, int hotY, Qt::CursorShape role) {
  const QImage picture = ProgramBitmap(name);
  if (picture.isNull()) return QCursor(role);
  return QCursor(QPixmap::fromImage(picture), hotX, hotY);
}

// The number indexes kShapes, so it must lie in 0..15. For 12 to 15 the shape there is only the
// fallback for a missing picture.
QCursor NumberedCursor(int number) {
  for (const OwnCursor& own : kOwnCursors) {
    if (own.number == number) return PictureCursor(own.picture, own.hotX, own.hotY, kShapes[number]);
  }
  return QCursor(kShapes[number]);
}

// The three fields change together. Number -1 marks cursors made from an image, which no numbered
// cursor can equal.
struct CursorState {
  int number = 0;
  std::optional<QCursor> normal;  // none: the window's own
  std::optional<QCursor> down;
} gCursor;

// Gives none when the phase has no colour bitmap or the planes cannot be made, and leaves it to
// the caller whether that is an error.
std::optional<QCursor> PhaseCursor(Value phase) {
  const Bitmap* colour = PhaseColourBitmap(phase);
  if (colour == nullptr) return std::nullopt;
  const PhaseFields f = ReadPhaseFields(phase);
  CursorPlanes planes = MakeCursorFromBitmaps(f.hotX, f.hotY, *colour, PhaseMaskBitmap(phase));
  if (!planes) return std::nullopt;
  return CursorFromPlanes(*planes.andPlane, *planes.xorPlane, planes.hotX, planes.hotY);
}

// Picking a turtle to move: four arrows around a turtle's shell.
const QCursor& MoveCursor() {
  // Made on first use and kept, since the view asks for it again each time the cursor is shown
  // during picking.
  static const QCursor cursor = PictureCursor("move_c", 15, 15, Qt::SizeAllCursor);
  return cursor;
}

void ShowNow() {
  // Without a graphics window the choice is only stored.
  if (GraphWindow != nullptr) ShowMouseCursor(GraphWindow, GraphMouse.leftDown);
}

}  // namespace

std::optional<QCursor> CursorOfPhase(Value phase) { return PhaseCursor(phase); }

void SetMouseCursorNumber(int number) {
  if (number < 0 || number >= kCursorCount) number = 0;
  // After an image's cursor the number in force is -1, so every number, 0 included, gets past this
  // test and replaces it.
  if (number == gCursor.number) return;
  gCursor.number = number;
  if (number == 0) {
    gCursor.normal.reset();
  } else {
    gCursor.normal = NumberedCursor(number);
  }
  // Numbered cursors look the same with the button down; for number 0 both are none, which gives
  // the view its own cursor back.
  gCursor.down = gCursor.normal;
  ShowNow();
}

bool SetImageCursor(Value image) {
  const int n = ImagePhaseCount(image);
  if (n == 0) return false;
  // Both cursors are made before gCursor is touched, so a failure here leaves the cursor in force
  // as it was.
  std::optional<QCursor> normal = PhaseCursor(ImagePhase(image, 0));
  if (!normal) return false;
  std::optional<QCursor> down = n > 1 ? PhaseCursor(ImagePhase(image, 1)) : normal;
  gCursor.normal = normal;
  // A second phase that gives no cursor is no failure; the first one then serves for the pressed
  // button too.
  gCursor.down = down ? down : normal;
  gCursor.number = -1;
  ShowNow();
  return true;
}

void ShowMouseCursor(LogoGraphWindow* window, bool leftDown) {
  GraphWindowView* view = window->View();
  if (view == nullptr) return;
  // Picking only covers the chosen cursor, which stays in gCursor and returns with the next call
  // after picking ends.
  if (GraphMouse.picking) {
    view->setCursor(MoveCursor());
    return;
  }
  const std::optional<QCursor>& c = leftDown ? gCursor.down : gCursor.normal;
  if (c) {
    view->setCursor(*c);
  } else {
    view->unsetCursor();
  }
}

int MouseCursorNumber() { return gCursor.number; }

void SetMouseCursorCommand(Value input) {
  Root value(input);
  if (IsEmptyList(value)) {
    SetMouseCursorNumber(0);
    return;
  }
  // Tested ahead of the general image case, where an image without phases would make
  // SetImageCursor fail and end as an error.
  if (IsEmptyImage(value)) {
    SetMouseCursorNumber(kEmptyCursor);
    return;
  }
  if (IsNumber(value)) {
    const int32_t n = GetIntegerInput(value, 0, kCursorCount - 1);
    if (!ErrorState.ErrorCode) SetMouseCursorNumber(n);
    return;
  }
  // What is neither an image nor one of the kinds above must be a word, which is then read as the
  // name of an image.
  if (!IsImage(value) && CheckWord(value)) return;
  Root image(IsImage(value) ? value.get() : ReadNamedImage(value, 2));
  if (ErrorState.ErrorCode) return;
  // The datum is the input as given, so for a named image the error shows the name and not the
  // picture.
  if (!SetImageCursor(image)) SetError(kErrorBadInput, value);
}

}  // namespace tav
