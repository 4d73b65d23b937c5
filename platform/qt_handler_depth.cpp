/*
 * Keeps one process-wide count that scope objects raise and lower, so nested handlers add up and
 * the check passes again once all have unwound.
 */
#include "platform/qt_handler_depth.h"

#include <cstdio>
#include <cstdlib>

namespace tav::platform {
namespace {
int gDepth = 0;
}

int QtHandlerDepth() { return gDepth; }

void CheckOutsideQtHandlers(const char* where) {
  if (gDepth == 0) return;
  std::fprintf(stderr, "tavrino: %s called inside a Qt event handler (depth %d)\n", where, gDepth);
  std::fflush(nullptr);
  std::abort();
}

QtHandlerScope::QtHandlerScope() { ++gDepth; }
QtHandlerScope::~QtHandlerScope() { --gDepth; }

}  // namespace tav::platform
