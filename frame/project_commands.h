#pragma once
// The main window's side of project files: which project a start-up loads and how it is
// started, the start procedure, and the caption that follows the current project. The
// files themselves are read and written by the project-file service
// (core/services/project_file_services.h).
//
// A project named on the command line is loaded at the loop's first turn. In run-time
// mode it then runs its start procedure as the next command line, silently; when it
// cannot be loaded, or has no start procedure and the switch N was not given, the error
// is shown over the main window and the program ends (exit code 0).

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// The start procedure's name: the Lithuanian one while the Lithuanian names are on and a
// procedure of that name exists, otherwise "startup".
ByteString StartProcedureName();
// Whether the name record names a start procedure (either name, compared as procedure
// names are).
bool IsStartProcedureRecord(Value record);

// Loads the command line's project with its settings (run-time mode: and starts it).
void LoadCommandLineProject(bool runTime);
// With `run` and a start procedure: it becomes the next command line, run silently.
// Otherwise the prompt comes back; a run-time start that finds no start procedure ends
// the program instead (unless the switch N was given).
void RunStartProcedure(bool run, bool runTimeStart = false);

// The caption follows the current project's file and title.
void UpdateProjectCaption();

// The main window's project commands: New (210), Open (211), Merge (2110), Save (212,
// 2120), Save as (213), run the start procedure (503), the memory window's load of
// chosen parts of a project (24330), the demonstrations (998) and the drawing commands
// (200, 201, 214, 215, drawing_file_commands.h). Installed into the main window's
// neighbours (main_window_neighbours.h).
void InstallProjectCommands();
void ProjectCommand(int command);
// Whether the current project lies in the demonstrations' folder.
bool IsDemoProject();
// Before unsaved work is given up: true when it may be (nothing to lose, `bye "false`
// closing, No, or Yes and the save succeeded), false for Cancel.
bool AskSaveChanges();
// Save as: true when the file dialog ended with OK and the file was written.
bool SaveProjectAs();

}  // namespace tav
