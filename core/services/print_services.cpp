#include "core/services/print_services.h"

namespace tav {
namespace {

PrintServices& StandIn() {
  static PrintServices standIn;
  return standIn;
}

PrintServices* gServices = nullptr;

}  // namespace

PrintServices* SetPrintServices(PrintServices* services) {
  PrintServices* previous = gServices;
  gServices = services;
  return previous;
}

PrintServices& Printing() { return gServices != nullptr ? *gServices : StandIn(); }

}  // namespace tav
