#pragma once
// The editor's four file dialogs: the image open dialog, in which every .lgw file of the
// folder shows as a picture of its first phase with its shape name under it (and, on
// demand, a strip of all the phases of the chosen file); the open dialog for pictures,
// icons, programs and images (also used for pictures alone); the save dialog with the
// turtle-shape name; and the dialog for palette files.
//
// The dialogs are our own, on the editor's dialog base: a current folder with its folders
// (a double click or Enter in the folder list opens one), its files by the chosen file
// type, and the file-name field, which takes a name, a pattern ("*" or "?": the files are
// listed by it) or a folder (which opens). Names go in and out in the program's own form
// ("\" between folders). A chosen file becomes the current folder's.
//
// The files of the image list are read through the editor's image reader, which checks
// everything it reads: a file that cannot be read shows no picture, and the name that
// its file name gives.

#include "imageeditor/session/paint_session.h"
#include "platform/byte_string.h"

namespace tav::paint {

// Each dialog works in the session: the box that opens an image's phase list shows and
// sets its setting, and the image's shape name is the one the save dialog shows and sets.
//
// The .lgw open dialog: true and the file's full name after OK; false and an empty name.
bool RunLgwOpenDialog(PaintSession& session, ByteString* name);
// The open dialog for other kinds (all kinds, or .bmp files only). The all-kinds dialog
// starts with the type last chosen in it (the session's `openFilterIndex`, 1 the first
// time).
bool RunOpenImageDialog(PaintSession& session, ByteString* name, bool allKinds);
// The save dialog: `name` holds the current name (may be empty) and, after OK, the
// chosen one with the extension of the chosen type (".LGW", ".BMP", ".ICO"). A cancel
// leaves it as it was. The shape-name field sets the shape name.
bool RunSaveImageDialog(PaintSession& session, ByteString* name);
// The palette-file dialog: kind 0 load, 1 append, 2 save (only a saved file may be new).
bool RunPaletteFileDialog(PaintSession& session, ByteString* name, int kind);

// The save dialog's start: the file type (1 .lgw, 2 .bmp, 3 .ico) from the current
// name's extension, and the name's folder and file parts.
struct SaveDialogStart {
  int typeIndex = 1;
  ByteString folder;  // up to the last "\"; empty for a name without one
  ByteString file;
};
SaveDialogStart SaveDialogStartOf(const ByteString& current);
// The chosen name with its extension (from its last ".") replaced by the type's.
ByteString SaveDialogResultName(const ByteString& chosen, int typeIndex);

}  // namespace tav::paint
