#pragma once
// Logo source files (.lgo): `save` and `append` write the workspace, or named parts of
// it, as the Logo text that makes it again; `load` runs such a text as if it were typed;
// the start-up file is run the same way. Lines end with CR LF and are broken before a
// list item that would start beyond column 78 (" ~", a line break, a blank). Procedures
// come first in name order, then variables, then property lists; named items in the
// order given. Image values go to the companion image file, the file's name with its
// last character replaced by "w" (x.lgo gives x.lgw), and the text loads them from
// there with `loadimage "*`.
//
// Invariants:
// - A save either writes all it was asked to or changes nothing: the text and the
//   images are made in memory first; a plain save then puts a new file in the old
//   one's place only when every byte reached the disk, and `append` cuts the file back
//   when its write fails. So a failed save leaves the old file byte for byte.
// - The clipboard's name saves into and loads from the clipboard's text; the images of
//   a clipboard text travel as the clipboard's "lgw" data beside it.
// - While a file is loaded its lines are the command-line source's (text_io.h); an
//   error stops the loading at that line, with the lines before it run and their
//   definitions kept, and the file is closed whatever happens.

#include <cstdint>

#include "core/codes/error_numbers.h"

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

enum SavePartBits : uint8_t {
  kSaveProcedures = 2,
  kSaveVariables = 4,
  kSavePropertyLists = 8,
  kSaveAppend = 128,
};

// The body of `save` and `append`: `count` name inputs lie on the operand stack (they
// are taken); `parts` chooses what a save without names writes (0: everything).
// Allocates.
void SaveLgoFile(const ByteString& name, int count, uint8_t parts);
// The body of `load`: the lines of the file are run or define procedures; errors 784
// (a file is being loaded) and 1050 (it cannot be opened), or the first error of its
// lines, stay in the error state. While the program starts, an error is reported and
// cleared. Allocates.
void RunSourceFile(const ByteString& name);
// The start-up file of the command line (a full name; empty for none), run at start and
// by each reset of the whole system when it exists. The start-up sets it once; this unit
// keeps it.
void SetStartupFileName(const ByteString& name);
void RunStartupSourceFile(const ByteString& name);
void RunStartupSourceFile();

// How each line of a loaded file runs: as the top-level loop runs a typed one, which
// installs its own (RunSourceLine, core/interpreter.h) at start-up. Until then a file's
// lines are read and left unrun. Null takes it away again.
using SourceLineRunner = void (*)(Value line);
void InstallSourceLineRunner(SourceLineRunner run);

// The primitives, with their inputs on the operand stack. Allocate.
Value PrimitiveSave(int inputCount);
Value PrimitiveAppend(int inputCount);
Value PrimitiveLoad(int inputCount);

// What the definitions ask of the loader (syntax/procedure_definition.h): whether their
// lines come from a file, how the rest of the file is given up after a failed
// definition, and where the images of a variable go while a file is saved.
bool SourceFileInput();
void StopSourceFileInput();
bool AppendImageToSavedFile(Value image, uint32_t* firstPhase, uint32_t* phases);

}  // namespace tav
