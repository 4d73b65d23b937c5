#pragma once
// The error state. A primitive that fails sets the error number (0 = none) and the value
// it is about, and returns; the evaluator tests the number after each step and takes
// its error path, which records the error for `error` and the report. The number's low
// byte is the kind (it chooses the message), the high byte a detail.

#include <cstdint>

#include "core/codes/error_numbers.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// The error state, one record. Its owners are the error state functions below; a
// primitive that fails sets the error through them, and the evaluator's error path
// (error_recovery.h, error_report.h) moves the error into the last error's fields and
// clears it. Every other unit reads the fields and changes them only through these
// functions. The four values are permanent roots, registered by
// address once at start-up, so a test sets the record back whole with ClearErrorState()
// or `ErrorState = ErrorStateRecord{}`: the fields stay where the roots point.
struct ErrorStateRecord {
  uint16_t ErrorCode = 0;
  Value ErrorDatum;              // null for none
  ByteString ErrorText;          // a name the message may show, at most 80 characters
  uint16_t ErrorPrimitive = 0;   // the primitive that failed, 0 none
  Value ErrorProcedure;          // name word of the procedure, EmptyList at the top level
  uint16_t ErrorLine = 0;        // 0 at the top level, 65535 when it cannot be found

  // The last error the error path handled, for the `error` primitive.
  uint16_t LastErrorCode = 0;
  Value LastErrorDatum;
  ByteString LastErrorText;
  Value MakeErrorMessage;  // the message list given to `makeerror`
};
extern ErrorStateRecord ErrorState;

constexpr size_t kErrorTextLimit = 80;

// Clears the state and registers its references as permanent roots.
void InitErrorState();
// Every field of the state cleared, the last error's too; registers nothing.
void ClearErrorState();

// The error and the value it is about.
inline void SetError(uint16_t code, Value datum = Value()) {
  ErrorState.ErrorCode = code;
  ErrorState.ErrorDatum = datum;
}
inline void ClearError() { SetError(0); }
// The error number alone, or the datum alone: the other stays as it is.
inline void SetErrorCode(uint16_t code) { ErrorState.ErrorCode = code; }
inline void ClearErrorCode() { SetErrorCode(0); }
inline void SetErrorDatum(Value datum) { ErrorState.ErrorDatum = datum; }
void SetErrorText(const ByteString& text);
// The line of the failing procedure that the report names.
inline void SetErrorLine(uint16_t line) { ErrorState.ErrorLine = line; }

// The primitive that failed: named outright (0 names none), named unless one is named
// already, or named only when an error is set and none is named yet (a primitive's
// own name after the unit it called failed).
inline void SetErrorPrimitive(uint16_t primitive) { ErrorState.ErrorPrimitive = primitive; }
inline void NameErrorPrimitive(uint16_t primitive) {
  if (!ErrorState.ErrorPrimitive) ErrorState.ErrorPrimitive = primitive;
}
inline void NameFailingPrimitive(uint16_t primitive) {
  if (ErrorState.ErrorCode) NameErrorPrimitive(primitive);
}
// Sets the error and names the primitive that failed, unless one is named already.
void SetPrimitiveError(uint16_t code, uint16_t primitive, Value datum = Value());

// The last error is forgotten for `error`; its datum and text stay until the next.
inline void ClearLastErrorCode() { ErrorState.LastErrorCode = 0; }

}  // namespace tav
