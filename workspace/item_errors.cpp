/*
 * Decides who gets an error: the running program or the memory window.
 */
#include "workspace/item_errors.h"

#include "core/eval/error_report.h"
#include "core/eval/eval_context.h"
#include "core/heap/error_state.h"
#include "frame/memory_window_link.h"

namespace tav {

void ReportOrDeferError(uint8_t messageKind) {
  if (Evaluator.EditRunning) {
    SetErrorPrimitive(0);
    return;
  }
  const bool reporting = EditorFlags.ErrorReportFlag;
  // Forced on for this one report; the caller's setting returns right after.
  EditorFlags.ErrorReportFlag = true;
  ReportErrorToMemoryWindow(0, messageKind, 0);
  EditorFlags.ErrorReportFlag = reporting;
}

}  // namespace tav
