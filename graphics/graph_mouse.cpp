/*
 * Turns the window's mouse messages into queued events for the reader, turtle drags, panning and
 * the popup menu. HandleGraphMouse notes the point and buttons, offers messages other than the
 * right button's to the boxes, and passes what is left to a handler for its kind. The handlers
 * share GraphMouse, whose flags say which gesture is under way: picking leads to dragging, and
 * EndDrag finishes a drag from either button's release. InstallGraphMouse starts from a fresh
 * state and sets the callbacks, which RemoveGraphMouse takes out again.
 */
#include "graphics/graph_mouse.h"

#include <cmath>

#include "core/heap/roots.h"
#include "core/names/click_input.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/services/turtle_chooser_services.h"
#include "frame/main_window_neighbours.h"
#include "graphics/box_mouse.h"
#include "graphics/graph_popup_menu.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/mouse_cursors.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_record.h"
#include "platform/window_messages.h"

namespace tav {

GraphMouseState GraphMouse;

namespace {

void SetViewCursor(LogoGraphWindow* window, Qt::CursorShape shape) {
  if (GraphWindowView* view = window->View()) view->setCursor(shape);
}

// Back to the cursor that `setmousecursor` chose.
void ArrowCursor(LogoGraphWindow* window) { ShowMouseCursor(window, GraphMouse.leftDown); }

void Release() { GraphMouse.captured = false; }

// ---- Dragging turtles -------------------------------------------------------------------

void BeginDrag(LogoGraphWindow* window, Value turtle, int x, int y) {
  GraphMouse.dragging = true;
  GraphMouse.picking = false;
  GraphMouse.dragged = TurtleName(turtle);
  // The offset keeps the turtle from jumping to the pointer: with its pixel at (420, 290) and a
  // press at (415, 295) it is (5, -5), so a pointer at (430, 300) later puts the turtle at (435,
  // 295).
  GraphMouse.offsetX = static_cast<int>(Area.AreaCentreX + RoundToEven(TurtleX(turtle))) - x;
  GraphMouse.offsetY = static_cast<int>(Area.AreaCentreY - RoundToEven(TurtleY(turtle))) - y;
  // The place is kept unrounded, so that the line drawn at the drop starts exactly where the
  // turtle stood.
  GraphMouse.startX = TurtleX(turtle);
  GraphMouse.startY = TurtleY(turtle);
  SetViewCursor(window, Qt::CrossCursor);
  GraphMouse.captured = true;
}

// Moves the dragged turtle to follow the pointer at the area point, its pen lifted; a
// drop draws with its pen from where the drag began.
void DragTurtleTo(bool dropping, int x, int y) {
  // Looked up by name at each step; if the turtle is gone, the step does nothing.
  Root turtle(FindTurtle(GraphMouse.dragged));
  if (!turtle.get()) return;
  const long double tx = x + GraphMouse.offsetX - Area.AreaCentreX;
  const long double ty = Area.AreaCentreY - y - GraphMouse.offsetY;
  const uint8_t pen = GetU8(turtle, turtle::kPen);
  if (!dropping) {
    BeginRedraw();
    InvalidateTurtle(turtle);
    // The pen is up for this one move only. Its real state goes back at once, because the drop
    // reads it to decide whether to draw.
    SetU8(turtle, turtle::kPen, kPenUp);
    MoveWithPen(turtle, tx, ty);
    SetU8(turtle, turtle::kPen, pen);
  } else if (pen != kPenUp) {
    // The turtle returns to its start before the move, so one straight line is drawn however
    // crooked the drag was. With the pen up none of this is needed, and the turtle stays where the
    // last move left it.
    BeginRedraw();
    InvalidateTurtle(turtle);
    (void)SetReal48Field(turtle, turtle::kX, GraphMouse.startX);
    (void)SetReal48Field(turtle, turtle::kY, GraphMouse.startY);
    MoveWithPen(turtle, tx, ty);
  }
  // A drop with the pen up has opened no batch here, so there may be nothing to flush.
  if (RedrawBatch.BatchOpen) {
    PlaceTurtle(turtle);
    FlushRedraw();
  }
}

void EndDrag(LogoGraphWindow* window, int x, int y) {
  // RightUp calls this for every release it handles, so a call without a drag must do nothing.
  if (!GraphMouse.dragging) return;
  // The drop comes before the name is cleared, since DragTurtleTo finds the turtle by it.
  DragTurtleTo(true, x, y);
  GraphMouse.dragging = false;
  GraphMouse.dragged = ByteString();
  Release();
  ArrowCursor(window);
}

// ---- Picking the turtle to move ---------------------------------------------------------

// A press while picking picks the turtle under the pointer to drag, or gives up on empty
// paper; answers whether the press was so used up.
bool PickToMove(LogoGraphWindow* window, int x, int y) {
  if (!GraphMouse.picking) return false;
  Value turtle = TurtleAtPoint(x, y);
  GraphMouse.pressed = turtle ? TurtleName(turtle) : ByteString();
  if (turtle) {
    BeginDrag(window, turtle, x, y);
  } else {
    GraphMouse.picking = false;
    Release();
    ArrowCursor(window);
  }
  return true;
}

void OpenPopupMenu(LogoGraphWindow* window, const platform::Message& m, Value turtle) {
  GraphWindowView* view = window->View();
  if (view == nullptr) return;
  // These messages carry the point in wParam, x in the low half and y in the high half, and the
  // held keys and buttons in lParam.
  const QPoint client(platform::LowHalf(m.wParam), platform::HighHalf(m.wParam));
  // Kept apart from x and y, which follow the pointer while the menu is open.
  GraphMouse.menuX = GraphMouse.x;
  GraphMouse.menuY = GraphMouse.y;
  const bool penUp = turtle && GetU8(turtle, turtle::kPen) == kPenUp;
  ShowGraphPopupMenu(window, view->mapToGlobal(client), CurrentGraphMenuMoment(static_cast<bool>(turtle), penUp));
}

// ---- Handlers ---------------------------------------------------------------------------

void LeftDown(LogoGraphWindow* window, int x, int y) {
  if (PickToMove(window, x, y) || GraphMouse.dragging) return;
  ShowMouseCursor(window, true);
  GraphMouse.leftDown = true;
  GraphMouse.recording = true;
  RecordMouseEvent(kMousePressed, static_cast<int16_t>(x), static_cast<int16_t>(y));
  GraphMouse.captured = true;
}

void LeftUp(LogoGraphWindow* window, int x, int y) {
  if (GraphMouse.dragging) {
    EndDrag(window, x, y);
    return;
  }
  ShowMouseCursor(window, false);
  GraphMouse.leftDown = false;
  // ForgetPress may have cleared this during the press while leftDown stayed set; the release is
  // then not queued.
  if (GraphMouse.recording) {
    GraphMouse.recording = false;
    RecordMouseEvent(kMouseReleased, static_cast<int16_t>(x), static_cast<int16_t>(y));
  }
  Release();
}

void RightDown(LogoGraphWindow* window, const platform::Message& m, int x, int y) {
  if (!LogoOptions.rightClicks || BoxPressInProgress()) return;
  if (PickToMove(window, x, y)) return;
  // Tested before the run state, so panning also works while a program runs; dragging with Shift
  // and the menu need an idle interpreter.
  if (m.lParam & platform::kKeyControl) {
    GraphMouse.panning = true;
    GraphMouse.panX = platform::LowHalf(m.wParam);
    GraphMouse.panY = platform::HighHalf(m.wParam);
    SetViewCursor(window, Qt::SizeAllCursor);
    GraphMouse.captured = true;
    return;
  }
  if (GraphMouse.dragging || CurrentRunState() != kRunIdle) return;
  Value turtle = TurtleAtPoint(x, y);
  GraphMouse.pressed = turtle ? TurtleName(turtle) : ByteString();
  if (m.lParam & platform::kKeyShift) {
    if (turtle) BeginDrag(window, turtle, x, y);
    return;
  }
  OpenPopupMenu(window, m, turtle);
}

void RightUp(LogoGraphWindow* window, int x, int y) {
  if (!LogoOptions.rightClicks || BoxPressInProgress()) return;
  if (GraphMouse.panning) {
    GraphMouse.panning = false;
    Release();
    ArrowCursor(window);
  }
  EndDrag(window, x, y);
}

void Move(LogoGraphWindow* window, const platform::Message& m, int x, int y) {
  static bool inMove = false;
  // A call from within another Move is dropped: panX and panY change only after ScrollTo, so a
  // nested call would apply the same distance twice.
  if (inMove) return;
  inMove = true;
  if (GraphMouse.panning) {
    const int px = platform::LowHalf(m.wParam), py = platform::HighHalf(m.wParam);
    int sx = window->ScrollX(), sy = window->ScrollY();
    // The scroll moves against the pointer: going from 200 to 210 lowers it by 10, and the paper
    // follows 10 pixels to the right.
    if (GraphMouse.panX < 0 || px != GraphMouse.panX) sx += GraphMouse.panX - px;
    if (GraphMouse.panY < 0 || py != GraphMouse.panY) sy += GraphMouse.panY - py;
    window->ScrollTo(sx, sy);
    GraphMouse.panX = px;
    GraphMouse.panY = py;
  } else if (GraphMouse.dragging && (m.lParam & (kMouseLeftHeld | kMouseRightHeld))) {
    // Reached only while a button is held, so moves with no button down leave the turtle in place.
    DragTurtleTo(false, x, y);
  } else if (GraphMouse.leftDown && GraphMouse.recording) {
    RecordMouseEvent(kMouseMoved, static_cast<int16_t>(x), static_cast<int16_t>(y));
  }
  inMove = false;
}

bool IsMouseMessage(uint32_t code) {
  switch (code) {
    case platform::kWmLButtonDown:
    case platform::kWmLButtonUp:
    case platform::kWmLButtonDblClk:
    case platform::kWmRButtonDown:
    case platform::kWmRButtonUp:
    case platform::kWmMButtonDown:
    case platform::kWmMouseMove: return true;
    default: return false;
  }
}

void TurtlePoint(int16_t x, int16_t y, long double* tx, long double* ty) {
  *tx = x - Area.AreaCentreX;
  *ty = Area.AreaCentreY - y;
}

// Leaves leftDown set, as the button is still down; only the queueing of its later moves and
// release stops.
void ForgetPress() { GraphMouse.recording = false; }

const ClickAreaService kClickService{TurtlePoint, ForgetPress};

}  // namespace

bool HandleGraphMouse(LogoGraphWindow* window, const platform::Message& m) {
  if (!IsMouseMessage(m.code)) return false;
  const QPoint area =
      window->ClientToArea(QPoint(platform::LowHalf(m.wParam), platform::HighHalf(m.wParam)));
  const int x = area.x(), y = area.y();
  GraphMouse.x = x;
  GraphMouse.y = y;
  // The bits add up: left and middle held together give 1 + 4 = 5.
  GraphMouse.buttons = static_cast<uint8_t>(((m.lParam & kMouseLeftHeld) ? 1 : 0) |
                                            ((m.lParam & kMouseRightHeld) ? 2 : 0) |
                                            ((m.lParam & kMouseMiddleHeld) ? 4 : 0));
  // A press counts its own button as held, whether or not the message's flags include it.
  if (m.code == platform::kWmLButtonDown || m.code == platform::kWmLButtonDblClk) GraphMouse.buttons |= 1;
  if (m.code == platform::kWmRButtonDown) GraphMouse.buttons |= 2;
  // A press while picking or dragging belongs to the move; the boxes see it otherwise
  // first.
  if (m.code == platform::kWmLButtonDown && (GraphMouse.picking || GraphMouse.dragging)) {
    LeftDown(window, x, y);
    return true;
  }
  // Right button messages bypass the boxes here; RightDown and RightUp ask BoxPressInProgress
  // themselves.
  if (m.code != platform::kWmRButtonDown && m.code != platform::kWmRButtonUp && HandleBoxMouse(window, m)) return true;
  switch (m.code) {
    case platform::kWmLButtonDown: LeftDown(window, x, y); break;
    case platform::kWmLButtonUp: LeftUp(window, x, y); break;
    case platform::kWmRButtonDown: RightDown(window, m, x, y); break;
    case platform::kWmRButtonUp: RightUp(window, x, y); break;
    case platform::kWmMouseMove: Move(window, m, x, y); break;
    default: break;
  }
  return true;
}

void InstallGraphMouse(LogoGraphWindow* window) {
  GraphMouse = GraphMouseState{};
  SetMouseCursorNumber(0);
  InstallClickAreaService(&kClickService);
  Neighbours().switchPressedTurtlePen = SwitchPressedTurtlePen;
  Neighbours().beginMoveTurtle = [window] { BeginMoveTurtle(window); };
  Neighbours().editTurtleAtPoint = [] { EditTurtleAtPoint(GraphMouse.menuX, GraphMouse.menuY); };
}

void RemoveGraphMouse() {
  InstallClickAreaService(nullptr);
  // Empty functions take the place of the callbacks, so a menu command that comes late still has
  // something to call and no longer reaches the window.
  Neighbours().switchPressedTurtlePen = [] {};
  Neighbours().beginMoveTurtle = [] {};
  Neighbours().editTurtleAtPoint = [] {};
  GraphMouse = GraphMouseState{};
}

void SwitchPressedTurtlePen() {
  if (GraphMouse.pressed.empty()) return;
  Value turtle = FindTurtle(GraphMouse.pressed);
  // The turtle may have been erased since the menu opened.
  if (!turtle) return;
  SetU8(turtle, turtle::kPen, GetU8(turtle, turtle::kPen) == kPenUp ? kPenDown : kPenUp);
}

void BeginMoveTurtle(LogoGraphWindow* window) {
  GraphMouse.picking = true;
  GraphMouse.pressed = ByteString();
  // Set with no button down: the press that picks the turtle is still to come, and PickToMove
  // releases it if that press hits empty paper.
  GraphMouse.captured = true;
  ShowMouseCursor(window, false);
  CurrentProject.WorkspaceChanged = true;
}

}  // namespace tav
