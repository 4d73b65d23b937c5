/*
 * Opens a library from the "modules" folder; release() gives up ownership, so the library stays
 * open, and a failure is printed and answered with null.
 */
#include "media/program_module.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/program_folders.h"
#include "platform/shared_library.h"

namespace tav {

SharedLibrary* LoadProgramModule(const char* file, const char* what) {
  std::string error;
  std::unique_ptr<SharedLibrary> module = SharedLibrary::Open(ProgramFolderPath() + "/modules", file, &error);
  if (!module) std::fprintf(stderr, "tavrino: the %s module cannot be loaded: %s\n", what, error.c_str());
  return module.release();
}

}  // namespace tav
