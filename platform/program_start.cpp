#include "platform/program_start.h"

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace tav {
namespace {

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }

// The started program is waited for on a thread of its own, so its exit status is
// collected whenever it ends and nothing else here has to poll for it.
void ReapWhenDone(pid_t pid) {
  try {
    std::thread([pid] {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread the child stays a zombie until this program ends; it ran all
    // the same.
  }
}

int OpenEndNotice(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

std::vector<ByteString> SplitCommandLine(const ByteString& line) {
  std::vector<ByteString> args;
  ByteString current;
  bool inArgument = false;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    uint8_t c = line[i];
    if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if (IsBlank(c) && !quoted) {
      if (inArgument) args.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current.push_back(c);
      inArgument = true;
    }
  }
  if (inArgument) args.push_back(current);
  return args;
}

bool StartProgram(const std::vector<std::string>& argv, const StartOptions& options, pid_t* pid) {
  if (argv.empty() || argv[0].empty()) return false;
  for (const std::string& arg : argv) {
    if (arg.find('\0') != std::string::npos) return false;
  }

  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : options.environment) {
      if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=') {
        replaced = true;
      }
    }
    if (!replaced) environment.emplace_back(entry);
  }
  for (const auto& [name, value] : options.environment) {
    if (name.empty() || name.find('=') != std::string::npos) return false;
    environment.push_back(name + "=" + value);
  }

  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
  pid_t child = 0;
  bool searchPath = argv[0].find('/') == std::string::npos;
  int error = searchPath ? posix_spawnp(&child, args[0], &actions, nullptr, args.data(), envp.data())
                         : posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  // Opened before the reaper can collect the child, so the number cannot name another
  // process by then.
  if (options.endNotice != nullptr) *options.endNotice = OpenEndNotice(child);
  ReapWhenDone(child);
  if (pid != nullptr) *pid = child;
  return true;
}

}  // namespace tav
