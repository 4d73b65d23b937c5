/*
 * Keeps a printout's shortened title and page target, and puts back a mapping that drawing
 * changed.
 */
#include "media/printout.h"

#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr size_t kTitleLimit = 32;

}  // namespace

Printout::Printout(const ByteString& title) : title_(title.substr(0, kTitleLimit)) {}

void Printout::SetPrintTarget(DeviceContext* dc, int pageWidth, int pageHeight) {
  dc_ = dc;
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
}

// Extents are restored only in the two scaled modes, since the other modes fix the scale
// themselves.
void RestoreMapping(DeviceContext& dc, const Mapping& saved, int mode) {
  dc.SetMapMode(mode);
  dc.SetWindowOrg(saved.windowOrg().x, saved.windowOrg().y);
  dc.SetViewportOrg(saved.viewportOrg().x, saved.viewportOrg().y);
  if (mode == kMmIsotropic || mode == kMmAnisotropic) {
    dc.SetWindowExt(saved.windowExt().x, saved.windowExt().y);
    dc.SetViewportExt(saved.viewportExt().x, saved.viewportExt().y);
  }
}

bool Printout::QueryPrintInfo(int* pageCount, PrintJobInfo* info) {
  (void)info;
  *pageCount = 0;
  // The count of 0 leaves lastPage at 32767, so HasPage decides where the document ends.
  return false;
}

}  // namespace tav
