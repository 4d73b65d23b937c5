/*
 * Moves pictures between the paper and BMP files, the clipboard or the screens of project files.
 * Names beginning with "#" go to the project-file service and others to the bitmap file functions.
 * Saving hands over the paper itself or a copy of part of it; loading reads a complete picture
 * first and then draws it or makes it the new paper. Whole-paper loads from a BMP retry after
 * BigClean, since a first failure may come from a lack of memory.
 */
#include "graphics/screen_files.h"

#include <algorithm>

#include "core/codes/error_numbers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/graphic_objects.h"
#include "core/primitives/logo_options.h"
#include "core/services/project_file_services.h"
#include "graphics/bitmap_files.h"
#include "graphics/graph_window.h"
#include "graphics/pictures/picture_mask.h"

namespace tav {
namespace {

bool IsProjectScreenName(const ByteString& name) { return !name.empty() && name[0] == '#'; }

int ScreenBits() { return LogoOptions.bmpColourBits; }

}  // namespace

bool WriteScreenBmp(BinaryFile& file, const Bitmap* bitmap) {
  if (!bitmap) bitmap = GraphWindow ? GraphWindow->paper().PaperBitmap() : nullptr;
  return bitmap && WriteProgramBmp(file, *bitmap, BmpForm::kFileImage, ScreenBits()) > 0;
}

bool ReadScreenBmp(BinaryFile& file) {
  const uint64_t start = file.Position();
  std::unique_ptr<Bitmap> picture = ReadProgramBmp(file);
  if (!picture) {
    BigClean();
    // The failed read may have moved the position, so the retry goes back to the picture's start.
    file.Seek(start);
    picture = ReadProgramBmp(file);
  }
  if (!picture || !GraphWindow) return false;
  return GraphWindow->ReplacePaper(std::move(picture));
}

bool SaveWholeScreen(const ByteString& name) {
  const Bitmap* paper = GraphWindow ? GraphWindow->paper().PaperBitmap() : nullptr;
  if (!paper) return false;
  if (IsProjectScreenName(name)) return ProjectFiles().appendScreen(name, *paper);
  return SaveImagePhaseBmp(name, *paper, nullptr);
}

bool SaveScreenArea(int left, int top, int right, int bottom, const ByteString& name) {
  Bitmap* paper = GraphWindow ? GraphWindow->paper().PaperBitmap() : nullptr;
  if (!paper) return false;
  // The edges are inclusive, so 10..19 is 10 pixels wide.
  std::unique_ptr<Bitmap> part = CreateCompatibleBitmapRetry(right - left + 1, bottom - top + 1);
  if (!part) {
    SetError(kErrorOutOfMemory);
    return false;
  }
  {
    // The inner block ends the device context's use of the bitmap before the bitmap is written
    // out.
    DeviceContext to(part.get());
    to.BitBlt(0, 0, part->width(), part->height(), GraphWindow->paper().PaperDC(), left, top, kSrcCopy);
  }
  if (IsProjectScreenName(name)) return ProjectFiles().appendScreen(name, *part);
  return SaveBitmapTo(name, *part, true, ScreenBits()) > 0;
}

bool LoadScreenBmp(int x, int y, int width, int height, const ByteString& name, uint32_t colour, bool atPoint) {
  if (!GraphWindow) return false;
  std::unique_ptr<Bitmap> picture;
  if (atPoint) {
    if (IsProjectScreenName(name)) ProjectFiles().readScreen(name, false, &picture);
    else picture = LoadBitmapFrom(name);
    if (!picture) return false;
    // A point left of or above the paper skips that much of the picture. With x = -10, width 100
    // and a picture 80 wide, w starts at 80, then sourceX is 10, w is 70 and x is 0. A picture
    // wholly outside leaves w or h at 0 or less and nothing is drawn.
    int w = std::min(width, picture->width()), h = std::min(height, picture->height());
    int sourceX = 0, sourceY = 0;
    if (x < 0) sourceX = -x, w += x, x = 0;
    if (y < 0) sourceY = -y, h += y, y = 0;
    if (w > 0 && h > 0) GraphWindow->DrawPicture(x, y, sourceX, sourceY, w, h, *picture, colour);
    return true;
  }
  if (IsProjectScreenName(name)) {
    if (ProjectFiles().readScreen(name, true, &picture) == 0) return false;
    // A project without this screen has applied its page: the paper is blank.
    if (!picture) {
      GraphWindow->ClearPaper();
      return true;
    }
  } else {
    picture = LoadBitmapFrom(name);
    if (!picture) {
      BigClean();
      picture = LoadBitmapFrom(name);
    }
    if (!picture) return false;
  }
  return GraphWindow->ReplacePaper(std::move(picture));
}

std::unique_ptr<Bitmap> LoadBitmapPair(const ByteString& name) { return LoadBitmapFrom(name); }

bool SaveImagePhaseBmp(const ByteString& name, const Bitmap& colour, const Bitmap* mask) {
  std::unique_ptr<Bitmap> plain;
  if (mask) {
    // The composed copy lives until the save below is done; without a mask the colour bitmap is
    // written directly.
    plain = CreateWithRetry([&] { return ComposeOnWhite(colour, *mask); });
    if (!plain) return false;
  }
  return SaveBitmapTo(name, plain ? *plain : colour, true, ScreenBits()) > 0;
}

}  // namespace tav
