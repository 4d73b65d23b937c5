#pragma once
// What Logo source files need of the image files (.lgw) that carry their images: the
// name of the image file in use, and the writer that adds images to one. The image-file
// unit of the turtle graphics installs the writer; until then no image can be written,
// so a saved variable that holds an image is left out, as one that holds an image
// inside a list always is.
//
// `LgwFileName()` is the name, in the program's form, that `loadimage "*` reads: loading
// a Logo source file sets it to the file's companion, saving one to the companion it
// writes, and the image primitives to the image file they read or write. This unit keeps
// it.

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

const ByteString& LgwFileName();
void SetLgwFileName(const ByteString& name);

struct ImageFileService {
  // Appends the phases of every image of the list, in order, to the bytes of an image
  // file (empty bytes: a new file), so that the file's phase count grows by their
  // phases. False, with the error state set, when an image cannot be written or the
  // bytes are no image file.
  bool (*appendImages)(ByteString* file, Value images);
};

// Null takes the writer away again.
void InstallImageFileService(const ImageFileService* service);
bool CanWriteImageFiles();
bool AppendImagesToFile(ByteString* file, Value images);

}  // namespace tav
