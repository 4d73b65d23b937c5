/*
 * Counts each beep, and sounds it only when the application instance is a QApplication.
 */
#include "platform/beep.h"

#include <QApplication>

namespace tav::platform {
namespace {
int gBeeps = 0;
}

void SystemBeep() {
  ++gBeeps;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
}

int SystemBeepCount() { return gBeeps; }

}  // namespace tav::platform
