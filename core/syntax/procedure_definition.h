#pragma once
// Defining procedures. A procedure is the procedure text of a name record: a list whose
// first item is the input list and whose other items are the lines, each a list as the
// reader made it, layout bytes included. The input list holds the input names without
// their colons, or, for a procedure with a variable number of inputs, one name and a
// list [n] (or the empty list, n = 0) of its default input count.
//
// Invariants:
// - A definition either succeeds completely or changes nothing: the record's procedure
//   text, input count and flags are written only after every check has passed, so a
//   failed definition leaves the old procedure as it was. (Only the name record itself
//   may have been made, as every lookup that interns a name does.)
// - Every definition sets the procedure change bits of the record and
//   `MemoryWindowDirty`, so the memory window learns of it.
// - Names that may not be defined (`IsReservedName`) are refused by every way of
//   defining: `to`, `define`, the editors.

#include <cstdint>

#include "core/codes/error_numbers.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// Error numbers of definitions.

inline constexpr int kMaxProcedureInputs = 255;

// The state of definitions, one record: this unit, the top-level loop, the loading of
// files and the editors set it, and a test sets it back whole
// (`Definitions = DefinitionState{}`).
struct DefinitionState {
  // Set while `to` reads the lines of a definition. The command-line source reads it: it
  // prompts with "> " instead of the prompt, and at the end of a file being loaded it
  // supplies the name of `end` so that an open definition completes.
  bool DefiningProcedure = false;
  // Set by the top-level loop for typed definitions (and by the file editor), cleared
  // while a file is loaded: a definition then prints that the procedure is defined.
  bool DefinitionsAnnounced = false;
  // Set while an editor's text is read back as Logo source (through a line source of its
  // own): definitions take it as they take a file's lines, so an existing procedure may be
  // defined again.
  bool DefinitionFromEditor = false;
  // The option primitives, kept inverted: 0 (the default) protects the names of
  // primitives from being defined as procedures, 1 allows it.
  uint8_t PrimitivesRedefinable = 0;
};
extern DefinitionState Definitions;

// What definitions need of their neighbours. Each missing operation has a default that
// suits a program without that neighbour (no file loading, no memory window).
struct DefinitionServices {
  // Whether the command-line source reads a file (or an editor's text) rather than the
  // keyboard. Default: false.
  bool (*inputFromFile)();
  // Clears that flag, so that the rest of a file being loaded is not read. Default: none.
  void (*stopFileInput)();
  // Reports the error of the error state as the top-level loop does, and clears it.
  // Default: the error is only cleared.
  void (*reportError)();
  // Brings the memory window up to date. Default: none.
  void (*refreshMemoryWindow)();
  // Forgets the cached code areas of `readkey` after a property list changed.
  void (*clearCodeAreaCache)();
  // The turtle of the variable's name when it is visible and shows a box; null when
  // there is none. Default: null.
  Value (*boxTurtleShowing)(Value record);
  // Activates the main window and gives it the focus (after a failed `edit`).
  void (*activateMainWindow)();
  // Appends the image to the companion image file of the file being saved; gives the
  // 1-based number of its first phase there and the number of phases written. False
  // (with the error set) when it cannot. Default: false, nothing written.
  bool (*appendCompanionImage)(Value image, uint32_t* firstPhase, uint32_t* phases);
};

// Null puts back the defaults.
void InstallDefinitionServices(const DefinitionServices* services);
// The services as the definition units call them.
bool DefinitionInputFromFile();
void StopDefinitionFileInput();
void ReportDefinitionError();
void RefreshMemoryWindowForDefinition();
void ClearCodeAreaCacheForDefinition();
Value BoxTurtleShowing(Value record);
void ActivateMainWindowAfterEdit();
bool AppendCompanionImage(Value image, uint32_t* firstPhase, uint32_t* phases);

// True when the name may not be defined: a primitive's name without a procedure text
// while primitive names are protected, `to`, `end`, `.primitives`, or a secret name. A
// null record is not reserved.
bool IsReservedName(Value record);

// Defines the procedure `name` with `text`. Answers the name record, or null with the
// error set (the old procedure, if any, unchanged). Allocates.
Value DefineProcedure(const ByteString& name, Value text);

// The body of `to`: `titleRest` is what follows `to` on its line (null or a list). Reads
// the following lines through the command-line source up to the line that begins with
// `end` and defines the procedure. With `report` (the top-level loop and the loader) a
// line with a stray close bracket is reported and dropped, and a failed definition is
// reported and ends the reading of a file; without it (the item editor) the first error
// ends the reading and stays in the error state, with `ErrorLine` the line it was found
// on (the title being line 0). Allocates.
void ReadToDefinition(Value titleRest, bool report);

// The procedure text of a new, empty procedure for the record's name: a primitive's name
// gets the primitive's inputs ([x], [x1 x2 ...] or [x [n]]), any other name none.
// Allocates.
Value NewProcedureTitle(Value record);

}  // namespace tav
