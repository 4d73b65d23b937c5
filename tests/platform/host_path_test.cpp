#include "platform/host_path.h"

#include <QString>
#include <gtest/gtest.h>

#include "platform/name_case.h"
#include "platform/text_codec.h"
#include "scratch_folder.h"

namespace tav {
namespace {

using testing::ScratchFolder;

// A Windows-1257 name written as UTF-8 in the test source.
ByteString Name(const char* utf8) { return FromUtf8(utf8); }

TEST(NameCase, FoldsTheLettersQtUpperCases) {
  // Qt's own case mapping is the reference: a byte folds to the byte of its upper-case
  // letter when Windows-1257 has that letter, else to itself.
  for (int b = 0; b < 256; ++b) {
    QString upper = QString(QChar(static_cast<char16_t>(CodePointOfByte(static_cast<uint8_t>(b))))).toUpper();
    uint8_t expected = static_cast<uint8_t>(b);
    uint8_t mapped = 0;
    if (upper.size() == 1 && ByteOfCodePoint(upper[0].unicode(), &mapped)) expected = mapped;
    EXPECT_EQ(FoldNameByte(static_cast<uint8_t>(b)), expected) << "byte " << b;
  }
}

TEST(NameCase, ComparesWholeNames) {
  struct Row { const char* a; const char* b; bool same; };
  const Row rows[] = {
      {"readme.txt", "README.TXT", true},   {"ąžuolas", "ĄŽUOLAS", true}, {"Øre", "øRE", true},
      {"×", "÷", false},                    {"ß", "SS", false},           {"abc", "abcd", false},
      {"ą", "a", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SameNameIgnoringCase(Name(row.a).view(), Name(row.b).view()), row.same) << row.a << " " << row.b;
  }
}

class HostPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.path().empty());
    root.MakeFolder("Project");
    root.MakeFile("Project/Readme.TXT");
    root.MakeFolder("Project/sub");
    root.MakeFolder("image");
    root.MakeFile("image/Pic.LGW");
    root.MakeFolder("Žalias");
    root.MakeFile("Žalias/Ąžuolas.lgo");
    root.MakeFolder("both");
    root.MakeFile("both/abc");
    root.MakeFile("both/ABC");
    root.MakeFolder("mix");
    root.MakeFile("mix/DATA");
    root.MakeFolder("mix/dAta");
    // "A" written as an overlong UTF-8 sequence: a loose decoder would read "bA".
    root.MakeFile("b\xC1\x81");
  }
  ScratchFolder root;
};

TEST_F(HostPathTest, MapsNamesAgainstTheCurrentFolder) {
  struct Row { const char* name; const char* expected; };  // expected: relative to root
  const Row rows[] = {
      {"Project\\Readme.TXT", "Project/Readme.TXT"},   // exact
      {"project\\readme.txt", "Project/Readme.TXT"},   // case-insensitive
      {"PROJECT\\SUB", "Project/sub"},
      {"project/readme.txt", "Project/Readme.TXT"},    // either separator
      {"project\\\\readme.txt\\", "Project/Readme.TXT"},
      {"C:project\\readme.txt", "Project/Readme.TXT"},  // drive dropped, still relative
      {"image\\pic.lgw", "image/Pic.LGW"},
      {".\\project\\..\\IMAGE\\PIC.lgw", "image/Pic.LGW"},
      {"žalias\\ĄŽUOLAS.LGO", "Žalias/Ąžuolas.lgo"},  // Baltic letters fold too
      {"both\\abc", "both/abc"},                      // exact beats a case match
      {"both\\Abc", "both/ABC"},                      // several matches: first in byte order
      {"mix\\data", "mix/DATA"},
      {"mix\\data\\x.txt", "mix/dAta/x.txt"},          // a path goes on through folders only
      {"project\\New.lgo", "Project/New.lgo"},         // new files as written
      {"nosuch\\Deeper\\File.Txt", "nosuch/Deeper/File.Txt"},
      {"ba", "ba"},                                   // a loosely decoded name is no match
      {"", ""},
      {"C:", ""},
  };
  for (const Row& row : rows) {
    std::string expected = *row.expected ? root / row.expected : root.path();
    EXPECT_EQ(HostPath(Name(row.name), root.path()), expected) << row.name;
  }
}

TEST_F(HostPathTest, AbsoluteNamesAndGoingUp) {
  ByteString dosRoot = DosName(root.path());
  struct Row { ByteString name; std::string current; std::string expected; };
  const Row rows[] = {
      {ByteString::Ascii("C:") + dosRoot + ByteString::Ascii("\\PROJECT\\readme.txt"), "/",
       root / "Project/Readme.TXT"},
      {dosRoot + ByteString::Ascii("\\image"), root / "Project", root / "image"},
      {ByteString::Ascii("..\\image\\pic.lgw"), root / "Project", root / "image/Pic.LGW"},
      {ByteString::Ascii("..\\..\\..\\..\\..\\..\\x"), root / "Project", "/x"},
      {ByteString::Ascii("\\..\\etc"), root.path(), "/etc"},
      {ByteString::Ascii("sub\\..\\Readme.txt"), root / "Project", root / "Project/Readme.TXT"},
  };
  for (const Row& row : rows) EXPECT_EQ(HostPath(row.name, row.current), row.expected) << row.name.bytes();
}

TEST_F(HostPathTest, NulEndsTheName) {
  ByteString name = ByteString::Ascii("project\\readme.txt");
  name.push_back(0);
  name.appendAscii("\\..\\..\\secret");
  EXPECT_EQ(HostPath(name, root.path()), root / "Project/Readme.TXT");
}

TEST_F(HostPathTest, LongPathsAreNotCut) {
  std::string dos, host = root.path();
  for (int i = 0; i < 40; ++i) {
    dos += "folder" + std::to_string(i) + "\\";
    host += "/folder" + std::to_string(i);
  }
  dos += "file.lgo";
  host += "/file.lgo";
  ASSERT_GT(host.size(), 300u);
  EXPECT_EQ(HostPath(ByteString(dos), root.path()), host);
}

TEST_F(HostPathTest, TheRememberedFolderIsTheDefault) {
  std::string before = CurrentFolderPath();
  char* cwd = getcwd(nullptr, 0);
  SetCurrentFolderPath(root / "Project/./sub/..");
  EXPECT_EQ(CurrentFolderPath(), root / "Project");
  EXPECT_EQ(HostPath(ByteString::Ascii("README.txt")), root / "Project/Readme.TXT");
  // Only remembered: the process's own working folder stays where it was.
  char* after = getcwd(nullptr, 0);
  EXPECT_STREQ(after, cwd);
  free(cwd);
  free(after);
  SetCurrentFolderPath(before);
}

TEST(DosName, TurnsHostPathsIntoTheProgramsForm) {
  struct Row { const char* host; const char* dos; bool lossless; };
  const Row rows[] = {
      {"/home/ona/logo", "\\home\\ona\\logo", true},
      {"/home/ona/Žalias", "\\home\\ona\\Žalias", true},
      {"/a/b\\c", "\\a\\b\\c", false},   // a "\" inside a component cannot come back
      {"/a/\xE4\xB8\xAD", "\\a\\?", false},  // a letter Windows-1257 lacks
  };
  for (const Row& row : rows) {
    bool lossless = !row.lossless;
    EXPECT_EQ(DosName(row.host, &lossless), Name(row.dos)) << row.host;
    EXPECT_EQ(lossless, row.lossless) << row.host;
  }
  EXPECT_EQ(ShownName("/home/ona/Žalias"), Name("/home/ona/Žalias"));
}

TEST(NormalPath, ResolvesDotsByText) {
  struct Row { const char* in; const char* out; };
  const Row rows[] = {{"/a/./b/../c", "/a/c"}, {"/../..", "/"}, {"//a//b//", "/a/b"}, {"/", "/"}};
  for (const Row& row : rows) EXPECT_EQ(NormalPath(row.in), row.out) << row.in;
}

}  // namespace
}  // namespace tav
