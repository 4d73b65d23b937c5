#include "core/services/image_edit_services.h"

#include "core/codes/error_numbers.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/image_file_services.h"
#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/temp_files.h"

namespace tav {
namespace {

bool WriteWithCompanionWriter(Value imageValue, std::string* path) {
  // Rooted because the list built below allocates while the image is still needed.
  Root image(imageValue);
  ByteString bytes;
  // An image without phases skips the writer, so it yields a 0-byte file even when no writer is
  // installed.
  if (!IsEmptyImage(image)) {
    if (!CanWriteImageFiles()) {
      SetError(kErrorCannotSavePicture);
      return false;
    }
    // The writer takes a list, so the image is pushed as the single operand `MakeList(1)`
    // collects.
    PushOperand(image);
    Root images(MakeList(1));
    if (!AppendImagesToFile(&bytes, images)) return false;
  }
  std::optional<std::string> temp = MakeTempFile("LGW");
  if (!temp) {
    SetError(kErrorCannotMakeTempFile);
    return false;
  }
  if (!OverwriteFileBytes(*temp, bytes)) {
    // The temporary file is removed on failure, since the caller gets no path by which to delete
    // it.
    DeleteTempFile(*temp);
    SetError(kErrorCannotCreateFile, MakeWord(DosName(*temp)));
    return false;
  }
  *path = *temp;
  return true;
}

Value NoReader(const std::string& path) {
  SetError(kErrorCannotOpenFile, MakeWord(DosName(path)));
  return Value();
}

const ImageEditService kStandIn = {WriteWithCompanionWriter, NoReader};
const ImageEditService* gService = &kStandIn;

}  // namespace

void InstallImageEditService(const ImageEditService* service) { gService = service ? service : &kStandIn; }

bool WriteImageForEditor(Value image, std::string* path) { return gService->writeTemporary(image, path); }

Value ReadImageFromEditor(const std::string& path) { return gService->readFile(path); }

}  // namespace tav
