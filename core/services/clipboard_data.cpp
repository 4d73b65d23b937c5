#include "core/services/clipboard_data.h"

namespace tav {
namespace {

bool NoRead(ClipboardFormat, ByteString*) { return false; }
bool NoWrite(ClipboardFormat, const ByteString&, bool) { return false; }

const ClipboardDataService kStandIn = {NoRead, NoWrite};
const ClipboardDataService* gService = &kStandIn;

}  // namespace

void InstallClipboardDataService(const ClipboardDataService* service) { gService = service ? service : &kStandIn; }

bool ReadClipboardData(ClipboardFormat format, ByteString* bytes) {
  // Cleared before the call so that old contents do not pass for data when the read fails.
  bytes->clear();
  return gService->read(format, bytes);
}

bool WriteClipboardData(ClipboardFormat format, const ByteString& bytes, bool emptyFirst) {
  return gService->write(format, bytes, emptyFirst);
}

}  // namespace tav
