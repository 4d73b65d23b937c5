#include "graphics/turtle_graphics.h"

#include <cmath>
#include <memory>

#include "core/data/image_words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/graphic_objects.h"
#include "core/heap/roots.h"
#include "core/services/library_host.h"
#include "core/services/turtle_graphics_unit.h"
#include "core/services/turtle_selection.h"
#include "frame/graphics_area_service.h"
#include "graphics/drawing_area_points.h"
#include "graphics/graph_window.h"
#include "graphics/image_files.h"
#include "graphics/logo_colour.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_primitives.h"
#include "graphics/turtle_tell.h"
#include "platform/handle_table.h"

namespace tav {

uint8_t ImageMode = 0;

namespace {

constexpr int kShapePhases = 24;
constexpr int kShapeSize = 25;
constexpr int kHotSpot = 12;
constexpr double kTip = 11.0;
constexpr double kBase = 9.0;
constexpr double kBaseAngle = 140.0;

std::unique_ptr<GraphicsArea> MakeGraphWindow(LogoMainWindow* main, QWidget* client, bool runTimeMode) {
  return std::make_unique<LogoGraphWindow>(main, client, runTimeMode);
}

const TurtleGraphicsUnit kUnit = {InstallTurtlePrimitives, InitTurtleGraphics, EraseAllTurtles};

RasterPoint Corner(double heading, double radius) {
  const double a = heading * M_PI / 180.0;
  return {static_cast<int>(std::lround(kHotSpot + radius * std::sin(a))),
          static_cast<int>(std::lround(kHotSpot - radius * std::cos(a)))};
}

// The outline of phase k on a bitmap: black lines on the mask, black on black colour.
void DrawOutline(Bitmap* bitmap, double heading) {
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen(kPsSolid, 1, Rgb(0, 0, 0)));
  RasterPoint tip = Corner(heading, kTip);
  dc.Polyline({tip, Corner(heading + kBaseAngle, kBase), Corner(heading - kBaseAngle, kBase), tip});
  dc.SelectBitmap(nullptr);
}

}  // namespace

void InstallTurtleGraphics() {
  InitTurtleMotionUnit();
  InstallTurtleGraphicsUnit(&kUnit);
  InstallTurtleSelection();
  InstallGraphicsAreaMaker(MakeGraphWindow);
  InstallImageFileWriter();
  InstallDrawingAreaPoints();
  SetActiveTurtleChain(&ActiveChain);
}

void InitTurtleMotionUnit() {
  BackgroundColour = kBasicColourValue + 15;
  TellMask = 1;
  ActiveChainKey = 1;
  ActiveChain = Value();
  ImageMode = 0;
  BatchOpen = 0;
  // The extents are computed from the window's area before the first turtle is placed.
  AreaStale = 1;
}

Value MakeStandInTurtleShape() {
  HandleTable& table = HandleTable::Instance();
  RootedList phases;
  for (int k = 0; k < kShapePhases; ++k) {
    std::unique_ptr<Bitmap> colour = CreateCompatibleBitmapRetry(kShapeSize, kShapeSize);
    std::unique_ptr<Bitmap> mask = CreateBitmapRetry(kShapeSize, kShapeSize, 1);
    if (!colour || !mask) break;
    const double heading = 360.0 * k / kShapePhases;
    DrawOutline(colour.get(), heading);
    mask->Fill(Rgb(255, 255, 255));
    DrawOutline(mask.get(), heading);
    uint16_t colourHandle = table.Add(std::move(colour));
    uint16_t maskHandle = table.Add(std::move(mask));
    Value phase = NewPhase(colourHandle, maskHandle);
    SetI16(phase, phase::kHotX, kHotSpot);
    SetI16(phase, phase::kHotY, kHotSpot);
    SetI16(phase, phase::kWidth, kShapeSize);
    SetI16(phase, phase::kHeight, kShapeSize);
    phases.push_back(phase);
  }
  return MakeImage(phases);
}

void InitTurtleGraphics() {
  EmptyImageNode = NewWordNode(kWordImage, 0);
  PushRoot(&EmptyImageNode);
  PushRoot(&ActiveChain);
  PushRoot(&LookupPredecessor);
  ResetActiveChain();
  LookupPredecessor = Value();
  BatchOpen = 0;
  RefreshAreaIfStale();
  // FIXME: the program's own turtle picture replaces the stand-in once images can be read.
  Value shape = MakeStandInTurtleShape();
  SetRef(DefaultTurtle, turtle::kShape, shape);
  MakeFirstTurtle();
}

}  // namespace tav
