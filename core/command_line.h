#pragma once
// The program's command line: switches, a project to load or present, a start-up file.
//
// Arguments are the host's, switches begin with "-" (a leading "/" begins a host path).
// Names are turned into the program's own form (backslash separators) before the rules
// below apply, and back into host paths by the one mapping of platform/host_path.h when a
// file is opened.

#include <vector>

#include "platform/byte_string.h"

namespace tav {

struct StartupSettings {
  ByteString programName;    // the program file's name, lower-cased, without extension
  ByteString programFolder;  // without the trailing backslash
  ByteString workFolder;
  ByteString projectName;  // the project to load or present, empty for none
  ByteString startFile;    // Logo source to run before the first prompt, empty for none
  bool runTimeMode = false;
  bool loadOnly = false;
  bool presentation = false;
  bool noClose = false;
  bool saveAllowed = true;
  bool singleInstance = true;
  bool printOptionOff = false;  // switch P
  bool speedBarHidden = false;  // run-time mode without load-only
};

// Steps of the main block that need no window: the program's own name and folders, the
// switches and their consistency, the start-up file's completion and the project's
// extension. `programPath` and `workFolder` are in the program's form.
StartupSettings ParseCommandLine(const ByteString& programPath, const ByteString& workFolder,
                                 const std::vector<ByteString>& arguments);

}  // namespace tav
