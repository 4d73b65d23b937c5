/*
 * Keeps two independent hooks, the host object and the table of turtle variables, each with a
 * fallback of its own.
 */
#include "core/services/library_host.h"

#include <utility>

namespace tav {
namespace {

LibraryHost& Defaults() {
  static LibraryHost host;
  return host;
}

LibraryHost* gHost = nullptr;

Value NoTurtle() { return Value(); }
// The three variable addresses are null themselves and must be tested before use, while the copy
// function can be called at once.
const LibraryTurtles kNoTurtles = {nullptr, nullptr, nullptr, NoTurtle};
const LibraryTurtles* gTurtles = &kNoTurtles;

}  // namespace

LibraryHost* SetLibraryHost(LibraryHost* host) {
  LibraryHost* old = std::exchange(gHost, host);
  // A caller may have passed in the default host it got from CurrentLibraryHost; it is still
  // reported as null.
  return old == &Defaults() ? nullptr : old;
}

LibraryHost& CurrentLibraryHost() { return gHost != nullptr ? *gHost : Defaults(); }

void InstallLibraryTurtles(const LibraryTurtles* turtles) { gTurtles = turtles ? turtles : &kNoTurtles; }
const LibraryTurtles& CurrentLibraryTurtles() { return *gTurtles; }

}  // namespace tav
