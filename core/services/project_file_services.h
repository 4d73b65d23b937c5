#pragma once
// What the interpreter and the main window ask of the project-file unit: reading a
// project file (.lgp) into the workspace and writing one, the screens a project file
// carries, and the current project. Libraries (`loadlibrary`, `savelibrary`) and the
// transport of projects through the clipboard are such files too. The project-file unit
// installs its service; until then no project can be read or written: reading fails
// with error 1050 and writing with error 282, each with the file's name, no screen is
// read or added, and no project has an icon.
//
// The current project (its file, the parts its last load or save used, its three
// texts) is kept here, so that the main window's captions and dialogs read and edit it
// without knowing the unit.

#include <cstdint>
#include <memory>

#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

// Reading. Bit 0: every procedure, variable and property list comes buried; bit 1
// merges into the workspace and keeps the current project (its name, texts, mask) and
// leaves out its texts, icon and buttons; bit 2 applies the settings the file keeps
// (and refuses a project of another primitive language); bit 3 forgets faults of the
// file's format section by section (an unreadable file still fails).
inline constexpr uint16_t kProjectLoadBuried = 1;
inline constexpr uint16_t kProjectMerge = 2;
inline constexpr uint16_t kProjectApplySettings = 4;
inline constexpr uint16_t kProjectIgnoreFaults = 8;

// Writing. Bit 0 also writes the project's icon file; bit 1 offers the installation
// afterwards; bit 2 writes no buried marks (the memory window's selection, for the
// clipboard).
inline constexpr uint16_t kProjectWriteIconFile = 1;
inline constexpr uint16_t kProjectOfferInstall = 2;
inline constexpr uint16_t kProjectSelection = 4;

// Modes of writing: the project's parts by the mask, the whole workspace, or (any n > 0)
// the items named by the top n operands.
inline constexpr int kSaveProject = -1;
inline constexpr int kSaveWorkspace = 0;

// The current project, one record: project files and the main window's save commands
// keep it, the reset of the whole system forgets it (ForgetCurrentProject), and a test
// sets it back whole (`CurrentProject = CurrentProjectState{}`).
struct CurrentProjectState {
  // The name of the current project as captions, the plain save and the installation
  // use it; a library or a selection saved keeps it (the caller puts it back).
  ByteString ProjectName;
  // The project file the main window's plain save writes, and the parts it writes.
  ByteString CurrentProjectFile;
  uint16_t CurrentProjectMask = 0;
  // The texts a project keeps: title (at most 255 characters), short name (10),
  // description (255).
  ByteString ProjectTitle;
  ByteString ProjectShortName;
  ByteString ProjectDescription;
  // Set by the main window's save commands while they save: buried items are written.
  bool SaveBuriedItems = false;
  // The workspace changed since the last load or save: the project must be saved again
  // before it is left. Every command that changes the workspace sets it; loading and
  // saving the whole workspace, and the reset of the whole system, clear it.
  bool WorkspaceChanged = false;
};
extern CurrentProjectState CurrentProject;

// Forgets the current project: its names and its texts (the reset of the whole system).
void ForgetCurrentProject();

struct ProjectFileService {
  // Reads the file (a full name in the program's form; empty: the current project). A
  // section mask of 0 reads what the file says it holds, else bit t reads sections of
  // type t. Errors in the error state.
  void (*load)(const ByteString& name, uint16_t flags, uint16_t sectionMask);
  // Writes the file in the mode; with n > 0 the n name inputs on the operand stack are
  // taken. `direct` writes the named file in place (the clipboard's temporary file: put
  // aside by another file it would no longer be the program's own, and would not be
  // deleted); otherwise the old file stays until the new one is complete. Errors in the
  // error state.
  void (*save)(const ByteString& name, int mode, uint16_t sectionMask, uint16_t flags, bool direct);
  // The screens of a project file (`loadscreen` and `savescreen`): the name is "#", the
  // screen's number (0 or none: the main screen, n > 0 the n-th appended one) and the
  // project file (the current project when none is named). readScreen answers 0 when no
  // such screen can be read (no project, a missing screen, a picture that cannot be
  // read), else 1 with the screen's picture; with `applySettings` a project without a
  // screen of its own applies its page size and background colour instead (1, no
  // picture). appendScreen adds the picture as a new screen at the file's end; false
  // when the file cannot be opened or is no project.
  uint16_t (*readScreen)(const ByteString& name, bool applySettings, std::unique_ptr<Bitmap>* picture);
  bool (*appendScreen)(const ByteString& name, const Bitmap& picture);
  // Whether the project's icon image has phase n (1-based), 32 x 32 when asked.
  bool (*hasIcon)(int phase, bool need32x32);
  // The project named on the command line: remembered as the current project and, unless
  // `dontRead`, its drawing-area size noted for the main window. Silent.
  void (*noteStartupProject)(const ByteString& name, bool dontRead);
  // The demo list's picture of a project (its name without ".lgp"): phase 1 of its icon,
  // or phase 2 when `which` is 2 and it has one, the transparent part in `colour`; its
  // short name when it has one. Null without an icon.
  std::unique_ptr<Bitmap> (*readPreview)(const ByteString& name, ByteString* shortName, uint32_t colour, int which);
};

// Null puts the stand-in back.
void InstallProjectFileService(const ProjectFileService* service);
const ProjectFileService& ProjectFiles();

}  // namespace tav
