/*
 * Swaps the save-file sink for a scope; output reaches it only while the caller's `PrintFlags`
 * select destination 2.
 */
#include "core/syntax/print_capture.h"

#include <utility>

#include "core/heap/error_state.h"

namespace tav {

PrintCaptureScope::PrintCaptureScope(CharSink sink)
    : flags_(PrintOutput.PrintFlags), width_(PrintOutput.LineWidth), column_(PrintOutput.Column), separator_(PrintOutput.Separator), error_(ErrorState.ErrorCode) {
  previous_ = SetSaveFileSink(std::move(sink));
}

PrintCaptureScope::~PrintCaptureScope() {
  SetSaveFileSink(std::move(previous_));
  PrintOutput.PrintFlags = flags_;
  PrintOutput.LineWidth = width_;
  PrintOutput.Column = column_;
  PrintOutput.Separator = separator_;
  // Clears only an error that arose inside the scope; one present on entry stays.
  if (error_ == 0 && ErrorState.ErrorCode != 0) ClearError();
}

}  // namespace tav
