#include "media/print_module.h"

#include "media/print_queues.h"
#include "media/program_module.h"
#include "platform/shared_library.h"

namespace tav {

const PrintQueues* DesktopPrintQueues() {
  // The module is kept for the run: its code runs in the queues and in Qt's own objects.
  static SharedLibrary* const module = LoadProgramModule("print.so", "print");
  static const PrintQueues* queues = [] {
    auto maker = module != nullptr ? reinterpret_cast<PrintQueuesMaker>(module->Symbol(kPrintQueuesSymbol)) : nullptr;
    return maker != nullptr ? static_cast<const PrintQueues*>(maker()) : nullptr;
  }();
  return queues;
}

}  // namespace tav
