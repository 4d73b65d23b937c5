#include "core/services/image_file_services.h"

namespace tav {

ByteString LgwFileName;

namespace {

const ImageFileService* gService = nullptr;

}  // namespace

void InstallImageFileService(const ImageFileService* service) { gService = service; }

bool CanWriteImageFiles() { return gService != nullptr && gService->appendImages != nullptr; }

bool AppendImagesToFile(ByteString* file, Value images) {
  return CanWriteImageFiles() && gService->appendImages(file, images);
}

}  // namespace tav
