/*
 * Puts the drawing back to its starting state by calling on the windows, the turtle list, the
 * colour settings and the mouse in turn. Steps that need MainWindow or GraphWindow are skipped
 * while that pointer is null, so turtles, colours and options are still reset without windows.
 */
#include "graphics/graphics_reset.h"

#include <QIcon>

#include "core/heap/roots.h"
#include "core/primitives/logo_options.h"
#include "frame/main_window.h"
#include "graphics/graph_mouse_state.h"
#include "graphics/graph_window.h"
#include "graphics/logo_colour.h"
#include "graphics/mouse_cursors.h"
#include "graphics/redraw_batch.h"
#include "graphics/shape_primitives.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_roots.h"

namespace tav {
namespace {

constexpr uint32_t kBasicWhite = kBasicColourValue + 15;

}  // namespace

void ResetGraphics() {
  if (MainWindow != nullptr) {
    MainWindow->MaximizeMainWindow();
    MainWindow->SetMainBackground(0, false);
  }
  RefreshAreaIfStale();
  BeginRedraw();
  // The remembered predecessor is dropped before the turtles are unlinked, so it does not go on
  // naming one that has left the list.
  TurtleLookup.LookupPredecessor = Value();
  while (gTurtleRoots.turtleList) UnlinkTurtle(gTurtleRoots.turtleList);
  RedrawBatch.BatchOpen = 0;
  MakeFirstTurtle();
  if (GraphWindow != nullptr) {
    int width = 0, height = 0;
    bool centre = true, scrollBars = false;
    GraphWindow->DefaultAreaSize(width, height, centre, scrollBars);
    GraphWindow->ResizePaper(width, height, centre, scrollBars);
  }
  if (MainWindow != nullptr) MainWindow->SplitLayout();
  RedrawBatch.AreaStale = 1;
  // Setting the colour is skipped when the background is white already; ClearScreen below runs in
  // either case.
  if (DrawingSettings.BackgroundColour != kBasicWhite) SetBackgroundColour(kBasicWhite);
  ClearScreen();
  DrawingSettings.ImageMode = 0;
  LogoOptions.showTurtle = 0;
  LogoOptions.polygon = 0;
  if (MainWindow != nullptr) {
    MainWindow->UpdateMainCaption();
    MainWindow->SetMainWindowIcon(QIcon());
  }
  SetMouseCursorNumber(0);
  GraphMouse.recording = false;
}

void ReloadShapeAndResetGraphics() {
  LoadDefaultShape();
  ResetGraphics();
}

}  // namespace tav
