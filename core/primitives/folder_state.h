#pragma once
// The program's folders as one record, apart from the units that work on them, so that
// the file names (file_names.h) and the standard folders (folders.h) can both reach it
// without including each other. Every folder is a name in the program's form without a
// trailing "\".

#include "platform/byte_string.h"

namespace tav {

// The folders, one record. Its owners: the start-up sets `ProgramFolder` once, the
// folders unit (folders.h: InitFolders, SetProjectFolder, the folder primitives) every
// other field; the project commands move the project folder to the load folder. A test
// sets the record back whole (`Folders = FolderState{}`).
struct FolderState {
  // The program's own folder, where "%" at the start of a file name leads.
  ByteString ProgramFolder;
  // The project folder: the default folder of Logo source, project and library files.
  ByteString CurrentFolder;
  // The folder every standard folder is made from: the program's folder, or the folder
  // of the start-up file named on the command line.
  ByteString WorkFolder;
  ByteString DemoFolder;
  ByteString ProblemFolder;
  ByteString LgwFolder;  // the .lgw image files (the BMP folder is `ImageFolder`)
  ByteString WaveFolder;
  ByteString ScreenFolder;
  ByteString LoadFolder;
};
extern FolderState Folders;

}  // namespace tav
