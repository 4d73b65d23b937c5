#pragma once
// The program's open and save dialogs, its folder chooser and the file chooser of
// primitives' inputs: dialogs of our own on the templates FILE31 and SETPATH31, with the
// files and folders of the file system. The file list shows the files of the current
// folder that match the chosen file type, without regard to case; a double click on a
// folder (or Enter while the folder list has the focus) opens it; a typed name with "*"
// or "?" lists by it; a typed folder name opens the folder. Names are the program's own
// form ("\" between folders) in and out; the dialog shows folders as the host has them.
//
// FileDialog adds the project's Options (the parts and options of FileOptions, for the
// first file type) and Info buttons, and Help when it has a help context.

#include <cstdint>

#include "core/heap/value.h"
#include "frame/file_options.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;
namespace platform {
class DialogView;
}

struct FileDialogRequest {
  bool open = true;
  uint16_t captionText = 0;   // a numbered text; 0: `caption`, else the dialog's own
  ByteString caption;
  bool logoFiles = false;     // the project and source types of text 495
  uint16_t helpContext = 0;   // 0: no Help button
  ByteString filter;          // description, 0xFF, patterns, 0xFF, ...; empty: 495 or 496
  FileOptions* options = nullptr;
};

// A dialog for the program's own files (the project and source types), to open or to save.
FileDialogRequest LogoFilesRequest(bool open, uint16_t captionText, uint16_t helpContext, FileOptions* options = nullptr);

// 1 with `path` the chosen file's full name, 2 when cancelled (the path stays). The path
// gives the start folder (up to its last "\") and, for saving, the proposed name.
int FileDialog(LogoWindow* owner, ByteString* path, const FileDialogRequest& request);

// 1 with `path` the chosen folder (in lower case), 2 when cancelled. The path gives the
// start folder, up to its last "\".
int SavePathDialog(LogoWindow* owner, ByteString* path);

// The file chooser of a primitive's file-name input: `input` is none (null), a pattern
// word, or a list [pattern caption description extensions ...]. After OK `text` is the chosen file
// as a quoted word ready to be read; errors of the input set the error state (38 for a
// folder that does not exist) and answer 2.
int ChooseFileInput(LogoWindow* owner, ByteString* text, const Value* input);

}  // namespace tav
