#pragma once
// The checks every primitive makes of its inputs, so that the same kind of bad input
// gives the same error number everywhere. A check that returns true has found an error:
// it set `ErrorCode` and `ErrorDatum` (the value tested) and the primitive returns. A
// check leaves the error state alone when the value passes.

#include <cstdint>

#include "core/data/number_record.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

bool CheckList(Value v);            // 1538
bool CheckTwoItemList(Value v);     // 4354
bool CheckFourItemList(Value v);    // 4610
bool CheckFiveItemList(Value v);    // 5890
bool CheckSixItemList(Value v);     // 5890
bool CheckWord(Value v);            // 258
bool CheckNonImageWord(Value v);    // 2050
bool CheckNameWord(Value v);        // 2050, or 1026 for an empty word
bool CheckImage(Value v);           // 1794
bool CheckNotEmpty(Value v);        // 770, 1026, 6146 or 2

// Fewer than `minimum`: 7; more than `maximum`: 17. No datum.
bool CheckInputCount(int count, int minimum, int maximum);
// The same check for a primitive that takes its inputs off the operand stack itself: on a
// wrong count the `count` inputs are dropped from it as well.
bool CheckInputCountDropping(int count, int minimum, int maximum);
// Refuses names that cannot be defined: error 42 with a new word of the name as datum.
// Does nothing while an error is set. Allocates on error.
bool CheckNewName(const ByteString& name);
// Whether a call of the procedure is running on `OpStack`, or waits in a run the
// debugger holds suspended.
bool IsProcedureRunning(Value nameRecord);

// Number inputs. False on error (4098 with the value as datum).
bool GetNumberInput(Value v, NumberRecord& out);
bool PopNumberInput(NumberRecord& out);
bool PopTwoNumbers(NumberRecord& first, NumberRecord& second);
// A whole number; with minimum < maximum also a range, whose failures are error 6 with
// the datum [minimum maximum value]. Leaves an earlier error alone and answers 0.
// Allocates on error.
int32_t GetIntegerInput(Value v, int32_t minimum, int32_t maximum);
int32_t PopIntegerInput(int32_t minimum, int32_t maximum);  // Allocates.
// Error 6 with the datum [minimum maximum value]. Allocates.
void SetOutOfRange(Value v, int32_t minimum, int32_t maximum);

}  // namespace tav
