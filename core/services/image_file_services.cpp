/*
 * Keeps the current image file's name and forwards appends to the installed writer, if there is
 * one.
 */
#include "core/services/image_file_services.h"

namespace tav {

namespace {

const ImageFileService* gService = nullptr;
ByteString gLgwFileName;

}  // namespace

const ByteString& LgwFileName() { return gLgwFileName; }
void SetLgwFileName(const ByteString& name) { gLgwFileName = name; }

void InstallImageFileService(const ImageFileService* service) { gService = service; }

bool CanWriteImageFiles() { return gService != nullptr && gService->appendImages != nullptr; }

// Without a writer this answers false and sets no error, so a caller that must report one checks
// `CanWriteImageFiles` first.
bool AppendImagesToFile(ByteString* file, Value images) {
  return CanWriteImageFiles() && gService->appendImages(file, images);
}

}  // namespace tav
