#include "graphics/project_pictures.h"

#include "core/services/project_graphics_services.h"
#include "graphics/bitmap_files.h"
#include "graphics/box_render.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/pictures/picture_mask.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_tell.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr int kIconSide = 32;
constexpr uint32_t kIconImageBytes = 744;
constexpr uint32_t kIconHeaderBytes = 22;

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

bool TakePaper(std::unique_ptr<Bitmap> picture) {
  LogoGraphWindow* window = GraphWindow;
  if (window == nullptr || !picture) return false;
  const int width = picture->width(), height = picture->height();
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

const ProjectGraphicsService kService = {
    AreaSize,     ResizeArea,   GetBackgroundColour, SetBackgroundColour, Paper,            TakePaper,
    WriteBmp,     ReadBmp,      MakeMask,            WriteIconFile,       AddTurtle,        FindTurtle,
    BoxPicture,   RebuildTintCache, Relayout,
};

}  // namespace

void InstallProjectPictures() { InstallProjectGraphicsService(&kService); }

bool WriteIconFile(BinaryFile& file, const Bitmap& colour, const Bitmap* mask) {
  std::unique_ptr<Bitmap> opaque;
  if (mask == nullptr) {
    opaque = Bitmap::MakeMono(kIconSide, kIconSide);
    if (!opaque) return false;
    mask = opaque.get();
  }
  file.WriteU16(0);
  file.WriteU16(1);
  file.WriteU16(1);
  file.WriteU8(kIconSide);
  file.WriteU8(kIconSide);
  file.WriteU8(16);
  file.WriteU8(0);
  file.WriteU16(0);
  file.WriteU16(0);
  file.WriteU32(kIconImageBytes);
  file.WriteU32(kIconHeaderBytes);
  if (WriteProgramBmp(file, colour, BmpForm::kIconImage, 4) == 0) return false;
  if (WriteProgramBmp(file, *mask, BmpForm::kBitsOnly, 1) == 0) return false;
  return !file.Failed();
}

}  // namespace tav
