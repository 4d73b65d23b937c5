/*
 * Gathers the graph window, turtle and picture functions into one constant table, which
 * InstallProjectPictures hands to the project graphics service. The wrappers look up the window
 * and the turtle roots at each call, so neither has to exist yet when the table is installed.
 */
#include "graphics/project_pictures.h"

#include "core/heap/cell_layout.h"
#include "core/services/project_graphics_services.h"
#include "graphics/bitmap_files.h"
#include "graphics/box_render.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/pictures/icon_file.h"
#include "graphics/pictures/picture_mask.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

ProjectAreaSize AreaSize() {
  ProjectAreaSize size;
  if (GraphWindow != nullptr) GraphWindow->GetAreaSize(size.width, size.height, size.centre, size.scrollBars);
  return size;
}

int ResizeArea(const ProjectAreaSize& size) {
  if (GraphWindow == nullptr) return 0;
  const int result = GraphWindow->ResizePaper(size.width, size.height, size.centre, size.scrollBars);
  if (result == 1) RelayoutTurtles();
  return result;
}

const Bitmap* Paper() { return GraphWindow != nullptr ? GraphWindow->paper().PaperBitmap() : nullptr; }

// Takes ownership of the picture but keeps only its pixels: they are copied onto the paper and the
// bitmap is freed on return. False without a window or a picture, or when the resize answers 0.
bool TakePaper(std::unique_ptr<Bitmap> picture) {
  LogoGraphWindow* window = GraphWindow;
  if (window == nullptr || !picture) return false;
  const int width = picture->width(), height = picture->height();
  // The paper is brought to the picture's size before the copy, so a 300 x 200 picture covers it
  // exactly; centring and scroll bars keep their settings.
  if (width != window->AreaWidth() || height != window->AreaHeight()) {
    const ProjectAreaSize area = AreaSize();
    if (window->ResizePaper(width, height, area.centre, area.scrollBars) == 0) return false;
    RelayoutTurtles();
  }
  DeviceContext source(picture.get());
  window->paper().PaperDC().BitBlt(0, 0, width, height, source, 0, 0, kSrcCopy);
  window->View()->InvalidateAll();
  window->View()->UpdateNow();
  return true;
}

uint64_t WriteBmp(BinaryFile& file, const Bitmap& bitmap, int bits) {
  return WriteProgramBmp(file, bitmap, BmpForm::kFileImage, bits);
}

std::unique_ptr<Bitmap> ReadBmp(BinaryFile& file) { return ReadProgramBmp(file); }

Value BoxPicture(Value turtle, Value record) { return RenderBoxImage(false, turtle, record); }

void Relayout() {
  ResetActiveChain();
  RelayoutTurtles();
}

Value FirstTurtle() { return gTurtleRoots.turtleList; }

Value DefaultShape() {
  // Without a default turtle there is no cell to read, so a default-made Value is answered.
  return gTurtleRoots.defaultTurtle ? GetRef(gTurtleRoots.defaultTurtle, turtle::kShape) : Value();
}

// The project's icon file, written with the program's BMP options.
bool WriteProjectIconFile(BinaryFile& file, const Bitmap& colour, const Bitmap* mask) {
  return WriteIconFile(file, colour, mask, ProgramBmpWriteOptions());
}

// The entries are matched by position, so their order must follow the members of
// ProjectGraphicsService; two functions of the same type swapped would still compile.
const ProjectGraphicsService kService = {
    AreaSize,     ResizeArea,   GetBackgroundColour, SetBackgroundColour, Paper,            TakePaper,
    WriteBmp,     ReadBmp,      MakeMask,            WriteProjectIconFile, AddTurtle,        FindTurtle,
    BoxPicture,   RebuildTintCache, Relayout,            FirstTurtle,         DefaultShape,     CloneDefaultTurtle,
};

}  // namespace

void InstallProjectPictures() { InstallProjectGraphicsService(&kService); }

}  // namespace tav
