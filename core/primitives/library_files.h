#pragma once
// Libraries and the transport of projects and images through the clipboard. A library
// is a project file (.lgp) used as a unit of Logo code: `loadlibrary` merges one into the
// workspace, `savelibrary` writes named parts of the workspace as one, both through the
// project-file unit (project_file_services.h). A project travels through the clipboard
// as the exact bytes of its file ("LOGOPROJECT"), an image file as "lgw".
//
// Temporary files are this program's own (platform/temp_files.h): made unguessable in
// the private runtime folder, and only those are ever deleted.

#include <cstdint>
#include <string_view>

#include "core/services/clipboard_data.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// The primitives, with their inputs on the operand stack. Allocate.
Value PrimitiveLoadLibrary(int inputCount);
Value PrimitiveSaveLibrary(int inputCount);

// The memory window's paste and copy: a project from the clipboard merged into the
// workspace (error 2309 without a temporary file, 1050 without project data), and the
// selected entries put on the clipboard as a project. Allocate.
void PasteProject();
void CopyProject(int selectionCount, bool emptyFirst);

// A new temporary file with the stem, its name in the program's form; false when none
// can be made.
bool MakeTempFileName(ByteString& name, std::string_view prefix);
// The clipboard's data in the format written as the whole of the file (one of ours).
bool CopyClipboardToFile(ClipboardFormat format, const ByteString& name);
// The file's bytes put on the clipboard in the format (emptied first when asked); the
// file, one of ours, is deleted in every case.
bool PutFileOnClipboard(const ByteString& name, ClipboardFormat format, bool emptyFirst);

}  // namespace tav
