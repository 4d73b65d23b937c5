#include "media/program_module.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/program_folders.h"
#include "platform/shared_library.h"

namespace tav {

void* ProgramModuleSymbol(const char* file, const char* what, const char* symbol) {
  std::string error;
  std::unique_ptr<SharedLibrary> module = SharedLibrary::Open(ProgramFolderPath() + "/modules", file, &error);
  if (!module) {
    std::fprintf(stderr, "tavrino: the %s module cannot be loaded: %s\n", what, error.c_str());
    return nullptr;
  }
  return module.release()->Symbol(symbol);
}

}  // namespace tav
