/*
 * Keeps one slot for the memory window's services, through which MemoryWindow() reaches the object
 * in force at each call.
 */
#include "core/services/memory_window_services.h"

#include "core/services/service_slot.h"

namespace tav {
namespace {

ServiceSlot<MemoryWindowServices> gServices;

}  // namespace

MemoryWindowServices* SetMemoryWindowServices(MemoryWindowServices* services) { return gServices.Install(services); }

MemoryWindowServices& MemoryWindow() { return gServices.Current(); }

}  // namespace tav
