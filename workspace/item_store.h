#pragma once
// Storing an item editor's text back into the workspace, with the interpreter's own
// reader: the text becomes the command-line source for the time of the store, a
// procedure's text line by line, a variable's or property list's as one line (line breaks
// read as blanks).
//   - A procedure: the first line that is not empty must begin with `to` (error 19);
//     the definition is read from there as `to` reads one, and defines the procedure of
//     the name after `to` (another name makes another procedure; the old one stays). A
//     text that is all blank asks whether to erase the procedure.
//   - A variable: the empty word for an empty text, the only item of a one-item text,
//     else the list of the items.
//   - A property list: the only item when it is a list, else the list of the items.
// Either the store succeeds or the workspace keeps what it had; on failure the error
// state holds the error, its error text the name the message shows, and `errorLine` the
// 0-based line of the text it was found on.

#include <cstdint>
#include <functional>

#include "core/eval/error_report.h"
#include "platform/byte_string.h"

namespace tav {

enum class StoreResult : uint8_t {
  kStored,
  kFailed,     // the error state says why
  kCancelled,  // the user chose to go on editing
};

// The question before an emptied procedure is erased: 6 Yes, 7 No, 2 Cancel.
using EraseQuestion = std::function<int()>;

struct StoreOutcome {
  StoreResult result = StoreResult::kStored;
  // The message kind of the report: kKindDefinitionError for a procedure's definition,
  // kKindCommandError otherwise.
  uint8_t messageKind = kKindCommandError;
  int errorLine = 0;
  // The item is gone from the workspace (an emptied procedure or property list).
  bool itemErased = false;
};

// `kind` is '1' (a procedure), '2' or '3'; `text` the editor's text with CR LF breaks.
// Allocates.
StoreOutcome StoreItemText(uint8_t kind, const ByteString& itemName, const ByteString& text,
                           const EraseQuestion& askErase);

}  // namespace tav
