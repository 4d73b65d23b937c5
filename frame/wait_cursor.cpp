#include "frame/wait_cursor.h"

#include <QApplication>
#include <QCursor>

#include "core/heap/cell_layout.h"
#include "core/heap/stacks.h"

namespace tav {
namespace {

constexpr uint16_t kBoundaryFrame = 292;

int gDepth = 0;
int gShown = 0;  // hourglasses of ours on Qt's override stack

// Whether the nearest procedure or boundary frame is a procedure call.
bool InsideProcedure() {
  for (Value f = gHeap.stacks.opStack; f; f = GetRef(f, frame::kNext)) {
    uint16_t code = GetU16(f, frame::kCode);
    if (code == kFrameProcedure) return true;
    if (code == kBoundaryFrame) return false;
  }
  return false;
}

}  // namespace

void PushWaitCursor(bool force) {
  if (!force && InsideProcedure()) return;
  ++gDepth;
  if (gDepth <= kWaitCursorSlots) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++gShown;
  }
}

void PopWaitCursor(bool force) {
  if (!force && InsideProcedure()) return;
  // A reset between a push and its pop has already taken the hourglass down and emptied
  // the stack (New, Open and the demonstrations reset under their hourglass): the pop
  // that follows has nothing left to put back.
  if (gDepth == 0) return;
  if (gDepth <= kWaitCursorSlots && gShown > 0) {
    QApplication::restoreOverrideCursor();
    --gShown;
  }
  --gDepth;
}

void ResetWaitCursor() {
  gDepth = 0;
  for (; gShown > 0; --gShown) QApplication::restoreOverrideCursor();
}

int WaitCursorDepth() { return gDepth; }

}  // namespace tav
