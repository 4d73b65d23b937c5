#pragma once
// Starting other programs. A program is always started with an argument vector handed
// to the system as it stands, never through a shell, so no character of a file name or
// a user's text can become a command of its own. Started programs run on their own:
// this program neither waits for them nor leaves them as zombies.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

// Splits a command line into arguments: blanks and tabs separate, double quotes group
// (and are removed; "" gives an empty argument), every other byte, "\" included, is
// taken as it stands.
std::vector<ByteString> SplitCommandLine(const ByteString& line);

struct StartOptions {
  // Added to (or replacing in) the environment the program inherits.
  std::vector<std::pair<std::string, std::string>> environment;
  // The folder the program starts in; empty: this process's working folder.
  std::string folder;
  // When set, receives a descriptor that becomes readable once the program has ended
  // (the caller closes it), or -1 where the system offers none.
  int* endNotice = nullptr;
};

// Starts argv[0] with `argv` (host strings). A name without "/" is looked for along
// PATH. True when the program started; `pid` receives its process id.
bool StartProgram(const std::vector<std::string>& argv, const StartOptions& options = {}, pid_t* pid = nullptr);

}  // namespace tav
