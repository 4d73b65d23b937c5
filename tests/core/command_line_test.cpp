/*
 * Checks how ParseCommandLine turns a program path and its arguments into StartupSettings. Parse
 * wraps C strings as ByteStrings and leaves the middle parameter empty, so a test states just its
 * arguments and, for the presentation case, another program path. Expected paths build on the
 * program's folder and its lower-cased base name.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

ByteString B(const char* s) { return ByteString::Ascii(s); }

StartupSettings Parse(std::vector<const char*> args, const char* program = "C:\\LOGO\\TAVRINO.EXE") {
  std::vector<ByteString> a;
  for (const char* s : args) a.push_back(B(s));
  return ParseCommandLine(B(program), ByteString(), a);
}

TEST(CommandLine, ProgramNameAndDefaultStartFile) {
  StartupSettings s = Parse({});
  EXPECT_EQ(s.programName, B("tavrino"));
  EXPECT_EQ(s.programFolder, B("C:\\LOGO"));
  EXPECT_EQ(s.startFile, B("C:\\LOGO\\tavrino.ini"));
  EXPECT_FALSE(s.runTimeMode);
  EXPECT_TRUE(s.singleInstance);
}

TEST(CommandLine, SwitchesAreCaseInsensitive) {
  StartupSettings s = Parse({"-m", "-S", "proj.lgp", "-n", "-l"});
  EXPECT_FALSE(s.singleInstance);
  EXPECT_FALSE(s.saveAllowed);
  EXPECT_TRUE(s.loadOnly);
  EXPECT_FALSE(s.runTimeMode) << "load only clears run-time mode";
  EXPECT_EQ(s.projectName, B("proj.lgp"));
}

TEST(CommandLine, StartFileSwitchMovesTheWorkFolder) {
  StartupSettings s = Parse({"-I:c:\\x\\start"});
  EXPECT_EQ(s.startFile, B("c:\\x\\start.ini"));
  EXPECT_EQ(s.workFolder, B("c:\\x"));
  // A value ending in a backslash names a folder: it is resolved against C:\LOGO and takes the
  // default file name.
  s = Parse({"-Ilessons\\"});
  EXPECT_EQ(s.startFile, B("C:\\LOGO\\lessons\\tavrino.ini"));
  EXPECT_EQ(s.workFolder, B("C:\\LOGO\\lessons"));
}

TEST(CommandLine, IniArgumentsAndProjects) {
  struct Row { const char* arg; const char* startFile; const char* project; };
  // The extension must be exactly .ini, in either case, so setup.inix counts as a project. A bare
  // name such as game gains .lgp.
  const Row rows[] = {{"setup.Ini", "C:\\LOGO\\setup.Ini", ""},
                      {"setup.inix", "C:\\LOGO\\tavrino.ini", "setup.inix"},
                      {"game", "C:\\LOGO\\tavrino.ini", "game.lgp"}};
  for (const Row& row : rows) {
    StartupSettings s = Parse({row.arg});
    EXPECT_EQ(s.startFile, B(row.startFile)) << row.arg;
    EXPECT_EQ(s.projectName, B(row.project)) << row.arg;
  }
  StartupSettings two = Parse({"first.lgp", "second.lgp"});
  EXPECT_EQ(two.projectName, B("first.lgp")) << "the second project is ignored";
  EXPECT_TRUE(two.runTimeMode);
  EXPECT_TRUE(two.speedBarHidden);
}

TEST(CommandLine, PresentationByName) {
  // The exclamation mark selects presentation and is dropped from the project name: SHOW!.EXE
  // leads to show.lgp.
  StartupSettings s = Parse({}, "C:\\LOGO\\SHOW!.EXE");
  EXPECT_TRUE(s.presentation);
  EXPECT_TRUE(s.runTimeMode);
  EXPECT_FALSE(s.singleInstance);
  EXPECT_EQ(s.projectName, B("C:\\LOGO\\show.lgp"));
  EXPECT_TRUE(s.startFile.empty());
}

TEST(CommandLine, SwitchesWithoutRunTimeModeAreCleared) {
  // No project is named, so run-time mode stays off and neither switch takes effect.
  StartupSettings s = Parse({"-N", "-X"});
  EXPECT_FALSE(s.noClose);
  EXPECT_FALSE(s.presentation);
}

}  // namespace
}  // namespace tav
