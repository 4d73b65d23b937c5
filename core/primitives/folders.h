#pragma once
// The program's folders: where files are looked for when a name gives no folder of its
// own. Each is a name in the program's form without a trailing "\":
//   - the project folder, `Folders.CurrentFolder`: Logo source, project and
//     library files, and every other name without a folder of its own;
//   - the demo, problem (lesson), image (.lgw files), wave and screen folders;
//   - the load folder: the folder of the last file loaded;
//   - `ImageFolder` (file_names.h), the folder of BMP files: it refers to the screen
//     folder when that exists at the last `InitFolders` or is set, else to the project
//     folder, following whichever it refers to.
// Each starts as the work folder followed by its local name (message texts 123 to 128,
// each beginning with "\"); `setpath` and `path` name a folder by that local name or its
// English one ("demo", "image", "problem", "project", "wave", "screen").
//
// Invariant: the host's remembered current folder (platform/host_path.h) is always the
// project folder, so names that other units map without completing them land there too.

#include <cstdint>

#include "core/codes/error_numbers.h"

#include "core/heap/value.h"
#include "core/primitives/folder_state.h"
#include "platform/byte_string.h"

namespace tav {

enum class FolderKind : uint8_t { kDemo, kImage, kProblem, kProject, kWave, kScreen };

// The standard folders are the record `Folders` (folder_state.h), which this unit keeps.

// Every folder from `WorkFolder` again (at start and at each reset).
void InitFolders();
ByteString& FolderOfKind(FolderKind kind);
// Makes the folder the project folder (and the host's current folder).
void SetProjectFolder(const ByteString& folder);

// A path with "*" loses the part from the last "\" before it (written back when `cut`);
// then, unless it is a drive alone or "\.", it must name an existing folder. Trailing
// "\." are removed. False when the folder does not exist.
bool CheckFolderPath(ByteString& path, bool cut);
// The word, completed against the folder's value ("%" and "..\" as for file names, no
// extension), becomes the folder when it names one; error 38 with the word when not. An
// empty word changes nothing; a value that is no word is error 2050.
void SetFolderFromWord(Value word, FolderKind kind);
// The problem folder (which = 1) or the demo folder (which = 0).
ByteString ProblemOrDemoFolder(int which);

// The primitives, with their inputs on the operand stack. Allocate.
Value PrimitiveSetPath(int inputCount);
Value PrimitivePath(int inputCount);
Value PrimitiveLoadPath(int inputCount);
// Codes 47 to 50 and 68: one word sets the folder.
Value PrimitiveSetFolder(FolderKind kind);

}  // namespace tav
