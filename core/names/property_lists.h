#pragma once
// Property lists: the list of property and value pairs of a name. A property list is
// never changed in place: a change builds the cells before the changed pair anew and
// shares the rest, so a list someone still holds keeps its contents.
//
// Every change sets the property-list bits of the change protocol (workspace_names.h)
// and clears the code-area cache of `readkey` (click_input.h). Properties compare as
// words do (case folded while case folding is on).

#include "core/codes/error_numbers.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {


// The value of the first pair with the property, or the empty list.
Value GetProperty(Value plist, Value property);
// The list without the pair of the property (cells before it copied). Allocates.
Value ListWithoutProperty(Value plist, Value property);

// The record, or null with the error set: 1026 for an empty name, 2050 or 1026 for a
// property that is no non-empty word. Allocate.
Value PutProperty(const ByteString& name, Value property, Value value);
// A list of pairs whose properties are non-empty words (263 with the last item's cell
// for an odd number of items); the empty list removes the property list. Allocates.
Value SetPropertyList(const ByteString& name, Value list);
// Leaves the pair of the property out, when the name has a property list. Allocates.
void RemoveProperty(const ByteString& name, Value property);

}  // namespace tav
