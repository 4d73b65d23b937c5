/*
 * Routes print requests through a single slot, whose object Printing() looks up afresh at each
 * call.
 */
#include "core/services/print_services.h"

#include "core/services/service_slot.h"

namespace tav {
namespace {

ServiceSlot<PrintServices> gServices;

}  // namespace

PrintServices* SetPrintServices(PrintServices* services) { return gServices.Install(services); }

PrintServices& Printing() { return gServices.Current(); }

}  // namespace tav
