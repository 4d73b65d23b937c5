#pragma once
// File names as Logo programs give them, and the few tests on files that the file
// primitives need. A name keeps the program's own form everywhere the user or a Logo
// program sees it: "\" between folders, an optional drive ("C:"), any case; the one
// mapping of platform/host_path.h turns it into a host path only when a file is opened.
//
// Completion (`CompletePath`) turns what the user typed into a full name against a
// folder: "%" at the start means the program folder, each leading "..\" goes up one
// folder of the folder (by the text alone, never above its root), a default extension is
// added to a last component without ".", and a name that has no drive and does not start
// at the root is put under the folder. Trailing "\" go and doubled "\" become one. "/"
// separates as "\" does, as it does for the host mapping. Names are never cut.
//
// The clipboard has a pseudo file name ("CLIPBOARD", or its local name, in any case):
// `ResolveFileName` turns it into a temporary file of this program's own that holds, or
// is to receive, the clipboard's data.
//
// A name that holds a NUL byte names no file: it is never opened, made or deleted, since
// the host would read it only up to the NUL.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/codes/error_numbers.h"
#include "core/primitives/folder_state.h"
#include "core/services/clipboard_data.h"
#include "platform/byte_string.h"

namespace tav {

// The program folder and the project folder are fields of `Folders` (folder_state.h).
// The folder of BMP files: the screen folder when it exists, else `Folders.CurrentFolder` (the
// folders unit chooses; the reference follows the folder it names when that changes).
const ByteString& ImageFolder();
void SetImageFolderReference(const ByteString* folder);

inline constexpr int kClipboardNameText = 130;  // message text: the clipboard's local name

void CompletePath(ByteString& name, const ByteString& folder, std::string_view defaultExtension);
// Against `Folders.CurrentFolder`.
void CompleteFileName(ByteString& name, std::string_view defaultExtension);
// "#n" followed by a project file names an image in a project (the "#" and at most four
// digits kept in front, the rest completed against `Folders.CurrentFolder` with ".lgp"); any
// other name is completed against `ImageFolder` with ".bmp".
void CompleteImageFileName(ByteString& name);

// True for the clipboard's pseudo-name: `name` then becomes a new temporary file with the
// stem `tempPrefix` (error 2309, with the clipboard's local name as error text, when none
// can be made); with `readFormat` the clipboard's data in that format is copied into it
// (error 1050 with a word of the clipboard's local name as datum when that fails). Any
// other name is completed with `CompletePath` and the result is false. Allocates.
bool ResolveFileName(ByteString& name, const ByteString& folder, std::string_view defaultExtension,
                     std::string_view tempPrefix, std::optional<ClipboardFormat> readFormat = std::nullopt);
// The clipboard's local name (message text 130), for the errors that name it.
ByteString ClipboardLocalName();

// The host path of a name in the program's form; empty for a name with a NUL.
std::string HostFileName(const ByteString& name);
// The same for a folder: a drive alone ("C:") is the root.
std::string HostFolderName(const ByteString& folder);

// Whether the file opens for reading; folders and other things that are not plain files
// do not count, and nothing ever waits on one. An empty name is false.
bool FileExists(const ByteString& name);
// 0 the file opened (and was closed again), 2 no such file, 1 any other failure.
int FileOpenStatus(const ByteString& name);
// Deletes the file: 0 on success, 2 when there is none, 5 when it may not be deleted or
// is no plain file, else the system's error number.
int RemoveFile(const ByteString& name);
// The name's part from its last "." or "\" (at most five characters, upper-cased) equals
// `extension`; callers give upper-case extensions such as ".LGP".
bool HasExtension(const ByteString& name, std::string_view extension);

// The folder part of a name, up to its last "\" (empty when it has none).
ByteString FolderOfName(const ByteString& name);
// The name with its last character replaced by "w": the companion image file of a
// Logo source file (x.lgo gives x.lgw).
ByteString CompanionName(const ByteString& name);

}  // namespace tav
