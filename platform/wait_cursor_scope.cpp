/*
 * Pushes and pops the wait cursor on Qt's override stack, so calls must pair.
 */
#include "platform/wait_cursor_scope.h"

#include <QCursor>
#include <QGuiApplication>

namespace tav::platform {

void OverrideHourglass::Show() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
void OverrideHourglass::Hide() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace tav::platform
