/*
 * Checks the reading and writing of Windows-style profile files, from parsed text up to WIN.INI in
 * the user's configuration folder. The first tests work on an IniFile in memory through Parse,
 * Find and Remove; the later ones use the GetPrivateProfile and WritePrivateProfile calls on files
 * in a scratch folder. Writes are compared with the whole file byte for byte, so that a lost
 * comment, a moved key or a changed line end shows. Refused writes must leave what was at the path
 * as it was.
 */
#include "platform/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <gtest/gtest.h>

#include "platform/text_codec.h"
#include "address_space_limit.h"
#include "scratch_folder.h"
#include "returns_at_once.h"

namespace tav {
namespace {

using testing::AddressSpaceLimit;
using testing::ReadWhole;
using testing::ReturnsAtOnce;
using testing::ScopedEnvironment;
using testing::ScratchFolder;

// Profiles hold single-byte Windows-1257 text, so the UTF-8 of this source is converted before it
// is written or compared.
ByteString B(const char* utf8) { return FromUtf8(utf8); }

// Shared by the finding and the removing test. [intl] comes twice and holds sDecimal twice,
// because the first of a name hides the later ones and removing it brings the next into view. CRLF
// and lone LF line ends are mixed.
const char kSample[] =
    "stray=before any section\r\n"
    "[intl]\r\n"
    "sDecimal=,\r\n"
    "  sShortDate =  yyyy-mm-dd  \r\n"
    "; sLongDate=commented out\r\n"
    "this line has no equals sign\r\n"
    "=no key\r\n"
    "sTime=\"  :  \"\r\n"
    "iTime=0\n"
    "sDecimal=second one loses\n"
    "[Windows]\r\n"
    "device=PDF file, pdf, FILE:\r\n"
    "[broken\r\n"
    "lost=in windows still\r\n"
    "[INTL]\r\n"
    "s1159=repeated section loses\r\n";

TEST(IniFile, FindsValuesAsProfilesDo) {
  IniFile file = IniFile::Parse(kSample);
  struct Row { const char* section; const char* key; const char* value; };  // value nullptr: missing
  const Row rows[] = {
      {"intl", "sDecimal", ","},
      {"INTL", "SDECIMAL", ","},             // sections and keys ignore case
      {"intl", "sShortDate", "yyyy-mm-dd"},  // blanks around keys and values do not count
      {"intl", "sTime", "  :  "},            // quotes keep blanks and go
      {"intl", "iTime", "0"},                // a lone LF ends a line too
      {"intl", "sLongDate", nullptr},        // a comment
      {"intl", "this line has no equals sign", nullptr},
      {"intl", "", nullptr},
      {"intl", "stray", nullptr},            // before any section
      {"intl", "s1159", nullptr},            // in a repeated section
      {"windows", "device", "PDF file, pdf, FILE:"},
      {"windows", "lost", "in windows still"},  // a broken header starts nothing
      {"broken", "lost", nullptr},
      {"nosuch", "sDecimal", nullptr},
  };
  for (const Row& row : rows) {
    std::optional<ByteString> value = file.Find(row.section, row.key);
    if (row.value == nullptr) {
      EXPECT_FALSE(value.has_value()) << row.section << "/" << row.key;
    } else {
      // Stops the test before an empty optional is read on the next line.
      ASSERT_TRUE(value.has_value()) << row.section << "/" << row.key;
      EXPECT_EQ(value->bytes(), row.value) << row.section << "/" << row.key;
    }
  }
}

TEST(IniFile, RemovesKeysAndSectionsAndKeepsTheRest) {
  IniFile file = IniFile::Parse(kSample);
  file.Remove("INTL", "SDECIMAL");
  EXPECT_EQ(file.Find("intl", "sDecimal"), B("second one loses")) << "only the first goes";
  file.Remove("intl", "sDecimal");
  EXPECT_EQ(file.Find("intl", "sDecimal"), std::nullopt);
  EXPECT_EQ(file.Find("intl", "iTime"), B("0"));
  // Removing a key that is not there must leave its section alone; device is still looked up
  // below.
  file.Remove("windows", "no such key");
  file.RemoveSection("Intl");
  EXPECT_EQ(file.Find("intl", "iTime"), std::nullopt);
  // The repeated section is the first of its name now.
  EXPECT_EQ(file.Find("intl", "s1159"), B("repeated section loses"));
  EXPECT_EQ(file.Find("windows", "device"), B("PDF file, pdf, FILE:"));
  EXPECT_FALSE(file.Blank());
  EXPECT_TRUE(IniFile::Parse("\r\n  \r\n").Blank());
}

TEST(IniFile, BalticLettersIgnoreCaseInKeys) {
  // The parser gets one byte per letter, so ž and Ž meet through the same case folding as ASCII
  // letters.
  IniFile file = IniFile::Parse(B("[Nustatymai]\r\nŽodis=ąžuolas\r\n").bytes());
  EXPECT_EQ(file.Find(B("NUSTATYMAI").bytes(), B("žODIS").bytes()), B("ąžuolas"));
}

TEST(IniFile, IntegersWithDefaults) {
  ScratchFolder scratch;
  std::string path = scratch.MakeFile(
      "t.ini", "[s]\r\na=12\r\nb= 7 \r\nc=-3\r\nd=5abc\r\ne=abc\r\nf=\r\ng=99999999999\r\nh=-99999999999\r\n");
  struct Row { const char* key; int expected; };
  // Digits are read up to the first other character, so 5abc gives 5 and abc gives 0. Only an
  // empty value or a missing key falls back to the 42 passed in. Numbers too large for an int stop
  // at its ends instead of wrapping round.
  const Row rows[] = {{"a", 12}, {"b", 7}, {"c", -3}, {"d", 5}, {"e", 0},
                      {"f", 42}, {"g", INT_MAX}, {"h", INT_MIN}, {"missing", 42}};
  for (const Row& row : rows) EXPECT_EQ(GetPrivateProfileInt("s", row.key, 42, path), row.expected) << row.key;
  EXPECT_EQ(GetPrivateProfileInt("s", "a", 42, scratch / "missing.ini"), 42);
  EXPECT_EQ(GetPrivateProfileString("s", "a", B("dflt"), scratch / "missing.ini"), B("dflt"));
  EXPECT_EQ(GetPrivateProfileString("other", "a", B("dflt"), path), B("dflt"));
}

TEST(IniFile, WritesKeepEverythingElse) {
  ScratchFolder scratch;
  std::string path = scratch.MakeFile("TAVPAINT.ini",
                                      "; settings\n[Settings]\nGridSize=8\nSaveSettings=1\n\n[Other]\nx=1\n");
  struct Step { const char* section; const char* key; const char* value; };
  const Step steps[] = {
      {"settings", "gridsize", "12"},           // the file's spelling of the key stays
      {"Settings", "KeepTransparent", "1"},     // a new key joins its section
      {"New", "Key", "value"},                  // a new section goes at the end
  };
  for (const Step& step : steps) ASSERT_TRUE(WritePrivateProfileString(step.section, step.key, B(step.value), path));
  // The file came in with bare LF and leaves with CRLF on every line. KeepTransparent goes right
  // after SaveSettings, before the blank line that parts the sections, and the new section gets a
  // blank line of its own in front.
  EXPECT_EQ(ReadWhole(path),
            "; settings\r\n[Settings]\r\nGridSize=12\r\nSaveSettings=1\r\nKeepTransparent=1\r\n\r\n"
            "[Other]\r\nx=1\r\n\r\n[New]\r\nKey=value\r\n");
  EXPECT_EQ(GetPrivateProfileInt("SETTINGS", "GRIDSIZE", 8, path), 12);
}

TEST(IniFile, RoundTripsIntoANewFile) {
  ScratchFolder scratch;
  std::string path = scratch / "new.ini";
  ByteString lithuanian = B("Ąžuolų šaka");
  ASSERT_TRUE(WritePrivateProfileString("a", "one", B("1"), path));
  ASSERT_TRUE(WritePrivateProfileString("b", "two", lithuanian, path));
  // [b] is the last section by now, so a key merely added at the end of the file would land in the
  // wrong one.
  ASSERT_TRUE(WritePrivateProfileString("a", "three", B("3"), path));
  ASSERT_TRUE(WritePrivateProfileString("A", "ONE", B("uno"), path));
  EXPECT_EQ(GetPrivateProfileString("a", "one", {}, path), B("uno"));
  EXPECT_EQ(GetPrivateProfileString("a", "three", {}, path), B("3"));
  EXPECT_EQ(GetPrivateProfileString("b", "two", {}, path), lithuanian);
  EXPECT_EQ(ReadWhole(path), "[a]\r\none=uno\r\nthree=3\r\n\r\n[b]\r\ntwo=" + lithuanian.bytes() + "\r\n");
}

TEST(IniFile, RefusesWhatWouldChangeTheFilesShape) {
  ScratchFolder scratch;
  std::string original = "[s]\r\nk=v\r\n";
  std::string path = scratch.MakeFile("x.ini", original);
  struct Row { const char* section; const char* key; std::string value; };
  // Written as they are, these would read back as something else: the value "v\nx=y" would become
  // a second key x, a key with "=" would be split too early, and one that begins with ";" would
  // turn into a comment. A "]" or a line break would end the section's name early.
  const Row rows[] = {
      {"s", "k", "v\r\n[evil]"}, {"s", "k", "v\nx=y"},        {"s", "k", std::string("v\0w", 3)},
      {"s]x", "k", "v"},         {"s", "k=j", "v"},            {"s", "[k", "v"},
      {"s", ";k", "v"},          {"s", "", "v"},               {"s\n", "k", "v"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(WritePrivateProfileString(row.section, row.key, ByteString(row.value), path)) << row.key;
  }
  EXPECT_EQ(ReadWhole(path), original);
}

TEST(IniFile, AFileThatCannotBeReadIsNotOverwritten) {
  ScratchFolder scratch;
  // The path exists but cannot be read as a file. That must not be taken for an empty profile,
  // which a write would be free to create.
  std::string folder = scratch.MakeFolder("looks-like.ini");
  scratch.MakeFile("looks-like.ini/inside", "keep");
  EXPECT_FALSE(WritePrivateProfileString("s", "k", B("v"), folder));
  EXPECT_EQ(ReadWhole(folder + "/inside"), "keep");
}

// Only a plain file of a profile's size is read: a FIFO (which would hold the program's
// start until something wrote to it), a device that never ends and a file larger than a
// profile read as missing at once, give the caller's defaults and are never written
// over. The reads run under an address-space limit, so that a reader that read such a
// file without end fails rather than taking the machine's memory.
TEST(IniFile, OnlyPlainFilesOfAProfilesSizeAreRead) {
  ScratchFolder scratch;
  const std::string fifo = scratch / "fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = scratch / "zero.ini";
  ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
  const std::string large = scratch.MakeFile("large.ini", "[intl]\r\niTime=7\r\n");
  // Growing the file with truncate fills it with zeros up to 1 GiB, normally without using the
  // disk for them. The valid iTime=7 at its start shows whether it was read after all.
  ASSERT_EQ(truncate(large.c_str(), off_t{1} << 30), 0);
  const std::string largest = scratch.MakeFile("largest.ini", "[intl]\r\niTime=7\r\n");
  // The limit is inclusive: a file of exactly kLargestProfileFile bytes is still read and gives
  // its 7.
  ASSERT_EQ(truncate(largest.c_str(), kLargestProfileFile), 0);
  struct Row {
    const char* name;
    std::string path;
    bool endless;  // read without end by a reader that took it as a file
    // 5 is the default passed to the call and 7 what the files contain, so this also tells whether
    // the row's file is to be loaded.
    int value;
  } rows[] = {
      {"a FIFO", fifo, false, 5},
      {"a device", device, true, 5},
      {"a file larger than a profile", large, true, 5},
      {"a profile of the largest size", largest, false, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Without the limit, a reader that failed this test could use up the machine's memory, so
    // those rows are left out where it cannot be set.
    if (r.endless && !AddressSpaceLimit::Possible()) continue;
    int value = 0;
    bool loaded = false, written = false;
    // 256 MiB is well below the 1 GiB file, so reading that whole into memory cannot succeed.
    AddressSpaceLimit limit(size_t{256} << 20);
    EXPECT_TRUE(ReturnsAtOnce(
        [&] {
          value = GetPrivateProfileInt("intl", "iTime", 5, r.path);
          IniFile file;
          loaded = IniFile::LoadForWriting(r.path, &file);
          // Only the refused files are written to; the largest profile is a valid one, and its
          // write could succeed.
          if (r.value == 5) written = WritePrivateProfileString("intl", "iTime", B("1"), r.path);
        },
        fifo));
    EXPECT_EQ(value, r.value);
    EXPECT_EQ(loaded, r.value == 7);
    EXPECT_FALSE(written);
  }
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
  // lstat looks at the link itself, so a write that had put a plain file in its place would be
  // seen.
  ASSERT_EQ(lstat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(large.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, off_t{1} << 30);
}

TEST(IniFile, WinIniLivesInTheConfigurationFolder) {
  ScratchFolder scratch;
  // Points the program at the scratch folder, so the test neither depends on nor changes the
  // WIN.INI of whoever runs it.
  ScopedEnvironment config("XDG_CONFIG_HOME", (scratch / "config").c_str());
  EXPECT_EQ(WinIniPath(), scratch / "config/tavrino/WIN.INI");
  EXPECT_EQ(GetProfileString("intl", "sShortDate", B("dd.mm.yyyy")), B("dd.mm.yyyy"));
  EXPECT_EQ(GetProfileInt("intl", "iTime", 1), 1);
  // Nothing has made the config folder yet, so the write has to create the folders on the way as
  // well as the file.
  ASSERT_TRUE(WriteProfileString("intl", "iTime", B("0")));
  EXPECT_EQ(GetProfileInt("intl", "iTime", 1), 0);
  EXPECT_EQ(ReadWhole(scratch / "config/tavrino/WIN.INI"), "[intl]\r\niTime=0\r\n");
}

}  // namespace
}  // namespace tav
