#include "media/print_module.h"

#include <cstdio>
#include <memory>
#include <string>

#include "media/print_queues.h"
#include "platform/program_folders.h"
#include "platform/shared_library.h"

namespace tav {
namespace {

// The module, loaded at the first call and never unloaded: its code runs in the queues
// and in Qt's own objects until the end.
SharedLibrary* gPrintModule = nullptr;

}  // namespace

const PrintQueues* DesktopPrintQueues() {
  static const PrintQueues* queues = [] {
    std::string error;
    std::unique_ptr<SharedLibrary> module =
        SharedLibrary::Open(ProgramFolderPath() + "/modules", "print.so", &error);
    if (!module) {
      std::fprintf(stderr, "tavrino: the print module cannot be loaded: %s\n", error.c_str());
      return static_cast<const PrintQueues*>(nullptr);
    }
    gPrintModule = module.release();
    auto maker = reinterpret_cast<PrintQueuesMaker>(gPrintModule->Symbol(kPrintQueuesSymbol));
    return maker != nullptr ? static_cast<const PrintQueues*>(maker()) : nullptr;
  }();
  return queues;
}

}  // namespace tav
