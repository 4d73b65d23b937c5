#pragma once
// What the item editor needs of the image files to hand a variable's image to the image
// editor and take it back: the image written to a new private temporary image file, and
// an image file read back. The turtle graphics' image-file unit installs its service;
// until then the writer of companion image files (image_file_services.h) writes the
// temporary file, and no file can be read back (error 1050 with the file's name).

#include <string>

#include "core/heap/value.h"

namespace tav {

struct ImageEditService {
  // A new temporary image file of the image (0 bytes for the image without phases); its
  // host path. False, with the error state set, when it cannot be written.
  bool (*writeTemporary)(Value image, std::string* path);
  // The image of every phase of the file; null with the error state set.
  Value (*readFile)(const std::string& path);
};

// Null puts the stand-in back.
void InstallImageEditService(const ImageEditService* service);

bool WriteImageForEditor(Value image, std::string* path);
Value ReadImageFromEditor(const std::string& path);

}  // namespace tav
