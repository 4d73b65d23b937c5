// Fuzz target of the image editor's reading of image files: the input is taken as an
// image file (or the clipboard's block of one) and read for editing, for the open
// dialog's phase list or preview, or for the shape name alone, as its first byte chooses
// (so each input runs one read: a picture may take a few million pixels to decode). What a read accepts must
// keep the editor's limits: no more phases than asked for, each with its picture; the
// phase list's and the preview's pictures are thumbnails of at most 64 x 64 without masks;
// a shape name of at most 8 characters behind the records. A refused read leaves the table
// empty. Refusals are fine; the sanitizers catch the rest.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/files/paint_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav::paint;
  constexpr int kThumbnailSide = 64, kLongestShapeName = 8;
  const std::vector<uint8_t> bytes(data, data + size);
  const int limit = size > 0 ? 1 + data[0] / 4 % 8 : 1;
  constexpr LgwOpenKind kKinds[] = {LgwOpenKind::kEdit, LgwOpenKind::kPhaseList, LgwOpenKind::kPreview,
                                    LgwOpenKind::kNameOnly};
  {
    const LgwOpenKind kind = kKinds[size > 0 ? data[0] % 4 : 0];
    PhaseTable table;
    ShapeNameState shape;
    const bool read = ReadLgwBytes(bytes, table, kind, limit, &shape);
    const int greatest = kind == LgwOpenKind::kPreview ? 1 : kind == LgwOpenKind::kNameOnly ? 0 : limit;
    if (!read && table.count != 0) std::abort();
    if (table.count > greatest) std::abort();
    if (shape.name.size() > static_cast<size_t>(kLongestShapeName)) std::abort();
    const bool thumbnails = kind == LgwOpenKind::kPhaseList || kind == LgwOpenKind::kPreview;
    for (int i = 1; i <= table.count; ++i) {
      const PhaseRecord& r = table[i];
      if (!r.stored || r.width < 0 || r.height < 0) std::abort();
      if (r.mask && !r.mask->IsMono()) std::abort();
      if (thumbnails && (r.mask || r.width > kThumbnailSide || r.height > kThumbnailSide)) std::abort();
      if (thumbnails && (r.stored->width() < r.width || r.stored->height() < r.height)) std::abort();
    }
  }
  return 0;
}
