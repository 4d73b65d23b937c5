#include "media/printout.h"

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

bool Printout::QueryPrintInfo(int* pageCount, PrintJobInfo* info) {
  (void)info;
  *pageCount = 0;
  return false;
}

}  // namespace tav
