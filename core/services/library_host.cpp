#include "core/services/library_host.h"

#include <utility>

namespace tav {
namespace {

LibraryHost& Defaults() {
  static LibraryHost host;
  return host;
}

LibraryHost* gHost = nullptr;
Value* gActiveChain = nullptr;

}  // namespace

LibraryHost* SetLibraryHost(LibraryHost* host) {
  LibraryHost* old = std::exchange(gHost, host);
  return old == &Defaults() ? nullptr : old;
}

LibraryHost& CurrentLibraryHost() { return gHost != nullptr ? *gHost : Defaults(); }

void SetActiveTurtleChain(Value* chain) { gActiveChain = chain; }
Value* ActiveTurtleChain() { return gActiveChain; }

}  // namespace tav
