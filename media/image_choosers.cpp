/*
 * Registers a constant table of two functions; it has static storage, so the address handed over
 * stays valid.
 */
#include "media/image_choosers.h"

#include "core/services/image_chooser_services.h"
#include "media/image_file_dialog.h"
#include "media/intern_shape.h"

namespace tav {
namespace {

const ImageChooserService kService = {RunImageFileDialog, MoveImageToInternShape};

}  // namespace

void InstallImageChoosers() { InstallImageChooserService(&kService); }

}  // namespace tav
