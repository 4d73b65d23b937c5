#include "core/syntax/print_capture.h"

#include <utility>

#include "core/heap/error_state.h"

namespace tav {

PrintCaptureScope::PrintCaptureScope(CharSink sink)
    : flags_(PrintFlags), width_(LineWidth), column_(Column), separator_(Separator), error_(ErrorCode) {
  previous_ = SetSaveFileSink(std::move(sink));
}

PrintCaptureScope::~PrintCaptureScope() {
  SetSaveFileSink(std::move(previous_));
  PrintFlags = flags_;
  LineWidth = width_;
  Column = column_;
  Separator = separator_;
  if (error_ == 0 && ErrorCode != 0) ClearError();
}

}  // namespace tav
