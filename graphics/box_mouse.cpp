/*
 * Follows a mouse press on a box from button down to button up, with its state in gPress.
 * HandleBoxMouse receives the messages: a button down starts a knob or a track press, moves drag
 * the knob or update the point that the track's timer steps with, and the button up ends the
 * press. CancelBoxPress ends it from outside. A false result leaves the message to the window.
 */
#include "graphics/box_mouse.h"

#include "core/heap/roots.h"
#include "core/names/click_input.h"
#include "core/services/editor_services.h"
#include "graphics/box_primitives.h"
#include "graphics/box_render.h"
#include "graphics/graph_window.h"
#include "graphics/slider_boxes.h"
#include "graphics/turtle_boxes.h"
#include "graphics/turtle_list.h"
#include "platform/timers.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr int kFirstRepeatMs = 700;
constexpr int kRepeatMs = 100;

enum BoxPress { kNoPress = 0, kKnobPress = 1, kTrackPress = 2 };
enum PressTimer { kTimerOff = 0, kTimerFirst = 1, kTimerRepeating = 2 };

// The press in progress. The pressed turtle is kept by name: a collection may move or
// free it while the button is down, and a turtle of another name is another slider.
struct PressState {
  int press = kNoPress;
  // kTimerFirst while the 700 ms wait runs, kTimerRepeating once the 100 ms period is set.
  int timer = kTimerOff;
  ByteString turtle;
  int x = 0, y = 0;  // the pointer's last area point
} gPress;

Value PressedTurtle() {
  // Looked up afresh at each use. The result is empty when the turtle is gone or is no longer a
  // box, and callers must handle that.
  Value t = gPress.turtle.empty() ? Value() : FindTurtle(gPress.turtle);
  return t && IsBox(t) ? t : Value();
}

void EndPress(LogoGraphWindow* window) {
  platform::KillTimer(window, kSliderTimer);
  // Everything is cleared but the pointer's last point.
  gPress = PressState{0, kTimerOff, ByteString(), gPress.x, gPress.y};
}

QPoint AreaPoint(LogoGraphWindow* window, const platform::Message& m) {
  // The client point travels in wParam, x in the low half and y in the high half.
  return window->ClientToArea(QPoint(platform::LowHalf(m.wParam), platform::HighHalf(m.wParam)));
}

bool PressStart(LogoGraphWindow* window) {
  gPress.press = kNoPress;
  int part = kPartNone;
  Value t = BoxHitTest(gPress.x, gPress.y, &part);
  // A press beside the boxes or on a title is not taken, and press stays kNoPress.
  if (!t || part == kPartTitle) return false;
  gPress.turtle = TurtleName(t);
  if (part == kPartKnob) {
    gPress.press = kKnobPress;
    return true;
  }
  // A timer left from before is stopped, then the first step comes at once. A held button
  // therefore steps at about 0, 700, 800 and 900 ms.
  platform::KillTimer(window, kSliderTimer);
  SliderStep(t, gPress.x, gPress.y);
  gPress.press = kTrackPress;
  platform::SetTimer(window, kSliderTimer, kFirstRepeatMs);
  gPress.timer = kTimerFirst;
  return true;
}

void DoubleClick(LogoGraphWindow* window, const platform::Message& m) {
  Root turtle(TurtleAtPoint(gPress.x, gPress.y));
  Root record(BoxEditTarget(turtle, window, m.code, m.wParam, m.lParam));
  if (!record.get()) return;
  // On a slider only the knob and the title open the editor; a double click on the track ends here
  // without a step.
  if (BoxKind(turtle) == kSliderKind) {
    int part = kPartNone;
    BoxHitTest(gPress.x, gPress.y, &part);
    if (part != kPartKnob && part != kPartTitle) return;
  }
  const AreaRect r = ScreenRect(turtle);
  gPress.x = r.left;
  gPress.y = r.top;
  if (EditTextBox(record, turtle)) RecordMouseEvent(kMouseBoxChanged, r.left, r.top);
}

}  // namespace

bool HandleBoxMouse(LogoGraphWindow* window, const platform::Message& m) {
  // Done before any message is looked at, so hit tests and drags meet boxes that show their
  // current values. That is also all the render message asks for.
  RenderChangedBoxes();
  switch (m.code) {
    case kRenderBoxesMessage: return true;
    case platform::kWmLButtonDown: {
      const QPoint p = AreaPoint(window, m);
      gPress.x = p.x();
      gPress.y = p.y();
      NoteBoxMousePoint(p.x(), p.y());
      return PressStart(window);
    }
    case platform::kWmMouseMove: {
      const QPoint p = AreaPoint(window, m);
      NoteBoxMousePoint(p.x(), p.y());
      if (gPress.press == kNoPress) return false;
      gPress.x = p.x();
      gPress.y = p.y();
      if (gPress.press == kKnobPress) {
        Value t = PressedTurtle();
        // A result of 0, also used for a vanished turtle, ends the press; 2 queues a box event;
        // with any other the drag just goes on.
        const int drag = t ? SliderDrag(t, p.x(), p.y()) : 0;
        if (drag == 0) EndPress(window);
        if (drag == 2) RecordMouseEvent(kMouseBoxChanged, static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y()));
      }
      return true;
    }
    case platform::kWmLButtonUp: {
      const QPoint p = AreaPoint(window, m);
      NoteBoxMousePoint(p.x(), p.y());
      if (gPress.press == kNoPress) return false;
      EndPress(window);
      return true;
    }
    case platform::kWmLButtonDblClk: {
      const QPoint p = AreaPoint(window, m);
      gPress.x = p.x();
      gPress.y = p.y();
      NoteBoxMousePoint(p.x(), p.y());
      DoubleClick(window, m);
      return true;
    }
    case platform::kWmTimer: {
      // Other timers belong to the window.
      if (m.wParam != kSliderTimer) return false;
      Value t = PressedTurtle();
      if (gPress.press == kTrackPress && t) {
        SliderStep(t, gPress.x, gPress.y);
        if (gPress.timer == kTimerFirst) {
          platform::SetTimer(window, kSliderTimer, kRepeatMs);
          gPress.timer = kTimerRepeating;
        }
      } else {
        // With no track press or no turtle the ticking stops, but a press still in gPress lasts
        // until the button goes up.
        platform::KillTimer(window, kSliderTimer);
        gPress.timer = kTimerOff;
      }
      return true;
    }
    default: return false;
  }
}

void CancelBoxPress(LogoGraphWindow* window) { EndPress(window); }

bool BoxPressInProgress() { return gPress.press != kNoPress; }

}  // namespace tav
