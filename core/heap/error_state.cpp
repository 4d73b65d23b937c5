/*
 * Resets the error record in place and registers the addresses of its four values as roots, so
 * later changes to those fields need no new registration.
 */
#include "core/heap/error_state.h"

#include "core/heap/roots.h"

namespace tav {

ErrorStateRecord ErrorState;

void ClearErrorState() {
  ClearError();
  ErrorState.ErrorText.clear();
  ErrorState.ErrorPrimitive = 0;
  ErrorState.ErrorProcedure = Value();
  ErrorState.ErrorLine = 0;
  ErrorState.LastErrorCode = 0;
  ErrorState.LastErrorDatum = Value();
  ErrorState.LastErrorText.clear();
  ErrorState.MakeErrorMessage = Value();
}

void InitErrorState() {
  ClearErrorState();
  PushRoot(&ErrorState.ErrorDatum);
  PushRoot(&ErrorState.ErrorProcedure);
  PushRoot(&ErrorState.LastErrorDatum);
  PushRoot(&ErrorState.MakeErrorMessage);
}

void SetErrorText(const ByteString& text) { ErrorState.ErrorText = text.substr(0, kErrorTextLimit); }

// SetError leaves ErrorPrimitive alone, so a primitive named earlier keeps its place while the
// code and datum are replaced.
void SetPrimitiveError(uint16_t code, uint16_t primitive, Value datum) {
  SetError(code, datum);
  NameErrorPrimitive(primitive);
}

}  // namespace tav
