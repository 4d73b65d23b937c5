#include "core/services/memory_window_services.h"

namespace tav {
namespace {

MemoryWindowServices& NoWindow() {
  static MemoryWindowServices none;
  return none;
}

MemoryWindowServices* gServices = nullptr;

}  // namespace

MemoryWindowServices* SetMemoryWindowServices(MemoryWindowServices* services) {
  MemoryWindowServices* old = gServices;
  gServices = services;
  return old;
}

MemoryWindowServices& MemoryWindow() { return gServices != nullptr ? *gServices : NoWindow(); }

}  // namespace tav
