/*
 * Answers every help request with the same error report; the context is not used.
 */
#include "frame/dialog_help.h"

#include "core/error_report.h"

namespace tav {
namespace {

constexpr uint16_t kHelpFailed = 9;
constexpr uint8_t kCommandErrorKind = 6;

}  // namespace

void ShowDialogHelp(uint16_t) { ReportErrorToMainWindow(kHelpFailed, kCommandErrorKind, 0); }

}  // namespace tav
