#include "core/heap/error_state.h"

#include "core/heap/roots.h"

namespace tav {

uint16_t ErrorCode = 0;
Value ErrorDatum;
ByteString ErrorText;
uint16_t ErrorPrimitive = 0;
Value ErrorProcedure;
uint16_t ErrorLine = 0;
uint16_t LastErrorCode = 0;
Value LastErrorDatum;
ByteString LastErrorText;
Value MakeErrorMessage;

void ClearErrorState() {
  ClearError();
  ErrorText.clear();
  ErrorPrimitive = 0;
  ErrorProcedure = Value();
  ErrorLine = 0;
  LastErrorCode = 0;
  LastErrorDatum = Value();
  LastErrorText.clear();
  MakeErrorMessage = Value();
}

void InitErrorState() {
  ClearErrorState();
  PushRoot(&ErrorDatum);
  PushRoot(&ErrorProcedure);
  PushRoot(&LastErrorDatum);
  PushRoot(&MakeErrorMessage);
}

void SetErrorText(const ByteString& text) { ErrorText = text.substr(0, kErrorTextLimit); }

void SetPrimitiveError(uint16_t code, uint16_t primitive, Value datum) {
  SetError(code, datum);
  if (!ErrorPrimitive) ErrorPrimitive = primitive;
}

}  // namespace tav
