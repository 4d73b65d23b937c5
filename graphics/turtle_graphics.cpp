/*
 * Connects the turtle units with the interpreter, the frame and the graphics window, and gives
 * their shared state its start values. The connections are tables of functions and addresses
 * handed to installers, so the other side calls back without naming these units. Work falls into
 * two stages: InstallTurtleGraphics needs no heap and only sets plain values and pointers, while
 * InitTurtleGraphics allocates and must run after the heap exists.
 */
#include "graphics/turtle_graphics.h"

#include <memory>

#include "core/data/image_words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/services/library_host.h"
#include "core/services/turtle_graphics_unit.h"
#include "core/services/turtle_selection.h"
#include "frame/graphics_area_service.h"
#include "graphics/box_mouse.h"
#include "graphics/box_render.h"
#include "graphics/chooser_turtle_facts.h"
#include "graphics/distance_ruler.h"
#include "graphics/drawing_area_points.h"
#include "graphics/frame_pictures.h"
#include "graphics/graph_mouse.h"
#include "graphics/graph_window.h"
#include "graphics/graphics_reset.h"
#include "graphics/image_command.h"
#include "graphics/image_files.h"
#include "graphics/logo_colour.h"
#include "graphics/picker_overlay.h"
#include "graphics/project_pictures.h"
#include "graphics/redraw_batch.h"
#include "graphics/shape_primitives.h"
#include "graphics/turtle_boxes.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_making.h"
#include "graphics/turtle_primitives.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_selection.h"
#include "graphics/turtle_tell.h"

namespace tav {
namespace {

std::unique_ptr<GraphicsArea> MakeGraphWindow(LogoMainWindow* main, QWidget* client, bool runTimeMode) {
  return std::make_unique<LogoGraphWindow>(main, client, runTimeMode);
}

// The members are filled by position; InitTurtleGraphics is the entry through which the second
// stage is started.
const TurtleGraphicsUnit kUnit = {InstallTurtlePrimitives, InitTurtleGraphics, EraseAllTurtles,
                                  ReloadShapeAndResetGraphics};

// Holds the addresses of the references, not their values, so a reader sees the present list even
// after it changed or a collection moved it.
const LibraryTurtles kLibraryTurtles = {&gTurtleRoots.turtleList, &TellChain.ActiveChain, &gTurtleRoots.defaultTurtle,
                                        CloneDefaultTurtle};

// Also filled by position. The last entry only marks the area as stale; the extents are computed
// later, when RefreshAreaIfStale or ClearScreen finds the mark.
const GraphWindowParts kWindowParts = {
    InstallGraphMouse,   RemoveGraphMouse,  CancelBoxPress,     HandleBoxMouse,    HandleGraphMouse,
    DistanceRulerShown,  ShowDistanceRuler, HideDistanceRuler,  RulerDistanceAt,   DrawDistanceRuler,
    SetPickerOverlay,    DrawPickerOverlay, CurrentPosition,    ClearScreen,       SetTurtlesVisible,
    AnyTurtleShown,      RelayoutTurtles,   MarkTurtlesIn,      [] { RedrawBatch.AreaStale = 1; },
};

}  // namespace

// Calls the overload that takes a table, not itself; InstallTurtleGraphicsUnit below does the
// same.
void InstallGraphWindowParts() { InstallGraphWindowParts(&kWindowParts); }

void InstallTurtleGraphicsUnit() { InstallTurtleGraphicsUnit(&kUnit); }

void InstallTurtleGraphics() {
  RegisterTurtleRoots();
  InitTurtleMotionUnit();
  InstallGraphWindowParts();
  InstallTurtleGraphicsUnit();
  InstallTurtleSelection();
  InstallGraphicsAreaMaker(MakeGraphWindow);
  InstallImageFileWriter();
  InstallFramePictures();
  InstallImageCommand();
  InstallDrawingAreaPoints();
  InstallProjectPictures();
  InstallTurtleBoxes();
  InstallTurtleChooserTurtles();
  InstallTurtleFactsForChoosers();
  InstallLibraryTurtles(&kLibraryTurtles);
}

void InitTurtleMotionUnit() {
  DrawingSettings.BackgroundColour = kBasicColourValue + 15;
  // The tell mask and the key of the active chain start out equal, with an empty chain until
  // MakeFirstTurtle sets one.
  SetTellMask(1);
  TellChain.ActiveChainKey = 1;
  TellChain.ActiveChain = Value();
  DrawingSettings.ImageMode = 0;
  RedrawBatch.BatchOpen = 0;
  // The extents are computed from the window's area before the first turtle is placed.
  RedrawBatch.AreaStale = 1;
}

void InitTurtleGraphics() {
  InitEmptyImage();
  // These two references live outside the heap; as roots they are followed and updated by a
  // collection.
  PushRoot(&TellChain.ActiveChain);
  PushRoot(&TurtleLookup.LookupPredecessor);
  ResetActiveChain();
  TurtleLookup.LookupPredecessor = Value();
  RedrawBatch.BatchOpen = 0;
  // Acts on the mark set by InitTurtleMotionUnit, so the first turtle is placed with valid
  // extents.
  RefreshAreaIfStale();
  // Must precede MakeFirstTurtle, which clones the default turtle and so takes over its shape.
  LoadDefaultShape();
  MakeFirstTurtle();
}

}  // namespace tav
