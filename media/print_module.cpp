#include "media/print_module.h"

#include "media/print_queues.h"
#include "media/program_module.h"

namespace tav {

const PrintQueues* DesktopPrintQueues() {
  static const PrintQueues* queues = [] {
    auto maker = reinterpret_cast<PrintQueuesMaker>(ProgramModuleSymbol("print.so", "print", kPrintQueuesSymbol));
    return maker != nullptr ? static_cast<const PrintQueues*>(maker()) : nullptr;
  }();
  return queues;
}

}  // namespace tav
