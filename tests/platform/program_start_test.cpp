/*
 * Checks how a command line is split into arguments and how a program is started with them. The
 * start tests run small system programs and judge them by the files they leave in a scratch
 * folder. Since the started program runs on its own, WaitFor polls for its file before the test
 * looks at the result.
 */
#include "platform/program_start.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace tav {
namespace {

using testing::Exists;
using testing::ReadWhole;
using testing::ScratchFolder;

// Polls up to 500 times, 10 ms apart, so about five seconds at most; the last look decides the
// result.
bool WaitFor(const std::string& path) {
  for (int i = 0; i < 500 && !Exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Exists(path);
}

std::vector<std::string> Strings(const std::vector<ByteString>& args) {
  std::vector<std::string> out;
  for (const ByteString& a : args) out.push_back(a.bytes());
  return out;
}

TEST(ProgramStart, SplitsCommandLines) {
  struct Row { const char* line; std::vector<std::string> args; };
  // Quotes group but don't end an argument, so a"b c"d is the one argument "ab cd", and an empty
  // pair gives an empty argument. Backslashes and shell signs stay as they are.
  const Row rows[] = {
      {"notepad readme.txt", {"notepad", "readme.txt"}},
      {"  a \t b  ", {"a", "b"}},
      {"\"c:\\program files\\x.exe\" -x", {"c:\\program files\\x.exe", "-x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"unclosed quote", {"unclosed quote"}},
      {"x;rm -rf $HOME `id`", {"x;rm", "-rf", "$HOME", "`id`"}},
      {"", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(Strings(SplitCommandLine(ByteString::Ascii(row.line))), row.args) << row.line;
}

TEST(ProgramStart, ReportsWhetherTheProgramStarted) {
  struct Row { std::vector<std::string> argv; bool started; };
  const Row rows[] = {
      {{"/bin/true"}, true},
      {{"true"}, true},  // found along PATH
      {{"/nonexistent/program"}, false},
      {{"no-such-program-anywhere"}, false},
      {{"/etc"}, false},
      {{}, false},
      {{""}, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StartProgram(row.argv), row.started) << (row.argv.empty() ? "(none)" : row.argv[0]);
  }
}

TEST(ProgramStart, ArgumentsReachTheProgramUntouched) {
  ScratchFolder scratch;
  // Through a shell, these would make other files or none.
  std::string name = scratch / "a b;touch oops$(echo x) `echo y` *";
  ASSERT_TRUE(StartProgram({"/usr/bin/touch", name}));
  ASSERT_TRUE(WaitFor(name));
  // The whole listing is compared, so a stray "oops" would fail the test; a set, because readdir
  // promises no order.
  std::set<std::string> entries;
  DIR* dir = opendir(scratch.path().c_str());
  while (dirent* e = readdir(dir)) entries.insert(e->d_name);
  closedir(dir);
  EXPECT_EQ(entries, (std::set<std::string>{".", "..", "a b;touch oops$(echo x) `echo y` *"}));
}

TEST(ProgramStart, EnvironmentAndFolderAreHandedOn) {
  ScratchFolder scratch;
  scratch.MakeFolder("work");
  StartOptions options;
  options.environment = {{"TAV_TOKEN", "s3cret"}, {"HOME", "/nowhere"}};
  options.folder = scratch / "work";
  pid_t pid = 0;
  // The text goes to out.tmp first and is then renamed, so "out" never appears half written to
  // WaitFor.
  ASSERT_TRUE(StartProgram({"/bin/sh", "-c", "printf '%s %s' \"$TAV_TOKEN\" \"$HOME\" > out.tmp && mv out.tmp out"},
                           options, &pid));
  EXPECT_GT(pid, 0);
  ASSERT_TRUE(WaitFor(scratch / "work/out"));
  EXPECT_EQ(ReadWhole(scratch / "work/out"), "s3cret /nowhere");

  options.folder = scratch / "missing";
  EXPECT_FALSE(StartProgram({"/bin/true"}, options));
  // Cleared so that the next failure can come only from the variable's name, where '=' would end
  // the name early.
  options.folder.clear();
  options.environment = {{"BAD=NAME", "x"}};
  EXPECT_FALSE(StartProgram({"/bin/true"}, options));
}

}  // namespace
}  // namespace tav
