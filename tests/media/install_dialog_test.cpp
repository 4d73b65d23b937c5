// The installation of a saved project into the desktop's menus: the entry text for
// awkward names (every value escaped, control characters refused), and the dialog's
// answers with the user's applications folder in a scratch folder (XDG_DATA_HOME).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/services/installation_services.h"
#include "frame/message_boxes.h"
#include "media/install_dialog.h"
#include "platform/beep.h"
#include "platform/desktop_entries.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {
namespace {

// Runs at two levels: the entry text, the folder rule and the name rule are checked by direct
// calls, and the dialog is run with scripted steps and judged by the files it leaves on disk. The
// steps act while a dialog is open and copy what they read into locals of the test, which are
// compared after the dialog has closed. The fixture points XDG_DATA_HOME at a scratch folder
// before each dialog test and puts the old value back afterwards, since the environment belongs to
// the whole process. The numbers here and below are control ids.
constexpr int kTitle = 105, kBaseName = 106, kGroups = 103;
constexpr int kNoticeText = 101;

// A file that cannot be opened reads as an empty string, so a missing entry shows up as a failed
// comparison.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Holds for folders as well as files, which the check for an unmade group relies on.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The path expected as the command in Exec. readlink writes no terminating zero, so the string is
// built from the returned length; on failure it is empty.
std::string ThisProgram() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

TEST(DesktopEntryText, ValuesAreEscapedAndControlCharactersRefused) {
  struct Case {
    const char* name;
    DesktopMenuItem item;
    bool written;
    // Compared only when written is true; for a refused item just the false result counts.
    const char* text;
  };
  // A quote in an argument becomes \" and then \\", and a lone backslash becomes two and then
  // four. In the title only the blanks at the two ends turn into \s; inner ones stay. An empty
  // icon leaves out the Icon line. The ė is the bytes C4 97, and 97 lies in the C1 range, yet the
  // title is accepted while U+0085 is refused: control characters have to be judged by code point,
  // not by byte.
  const std::vector<Case> cases = {
      {"plain", {"Bee game", {"/opt/tav/tavrino", "/home/u/bee.lgp"}, ""}, true,
       "[Desktop Entry]\nType=Application\nName=Bee game\nExec=\"/opt/tav/tavrino\" \"/home/u/bee.lgp\"\n"},
      // Quoting escapes ", `, $ and \ with a backslash, and the value's own escaping then
      // doubles every backslash; "%" is doubled so that it is no field code.
      {"quoting characters", {"a", {"/p", "/w/\"x\" `y` $z \\ 100%.lgp"}, ""}, true,
       "[Desktop Entry]\nType=Application\nName=a\n"
       "Exec=\"/p\" \"/w/\\\\\"x\\\\\" \\\\`y\\\\` \\\\$z \\\\\\\\ 100%%.lgp\"\n"},
      {"blanks at the ends, a backslash and an icon", {" Bitė \\ ", {"/p"}, "/w/bee.ico"}, true,
       "[Desktop Entry]\nType=Application\nName=\\sBitė \\\\\\s\nExec=\"/p\"\nIcon=/w/bee.ico\n"},
      {"a line end in the title", {"Bee\nExec=/bin/sh", {"/p"}, ""}, false, ""},
      {"a tab in an argument", {"Bee", {"/p", "a\tb"}, ""}, false, ""},
      {"DEL in the icon", {"Bee", {"/p"}, "/w/\x7f.ico"}, false, ""},
      {"a C1 control", {"Bee\xc2\x85", {"/p"}, ""}, false, ""},
      {"no title", {"", {"/p"}, ""}, false, ""},
      {"no command", {"Bee", {}, ""}, false, ""},
  };
  for (const Case& c : cases) {
    std::string text = "untouched";
    EXPECT_EQ(DesktopEntryText(c.item, &text), c.written) << c.name;
    if (c.written) {
      EXPECT_EQ(text, c.text) << c.name;
    }
  }
}

TEST(DesktopEntryText, TheApplicationsFolderFollowsTheDataHome) {
  EXPECT_EQ(ApplicationsFolderFor("/d", "/h"), "/d/applications");
  // A relative data home is ignored just like an unset one. With no home folder either, the result
  // is empty rather than a path from the root.
  EXPECT_EQ(ApplicationsFolderFor("relative", "/h"), "/h/.local/share/applications");
  EXPECT_EQ(ApplicationsFolderFor(nullptr, "/h"), "/h/.local/share/applications");
  EXPECT_EQ(ApplicationsFolderFor(nullptr, nullptr), "");
  // The name becomes a single path component, so a slash, the two dot names and the empty name
  // would point somewhere else than to a file in the group. Blanks inside are allowed.
  for (const char* name : {"", ".", "..", "a/b", "a\x01"}) EXPECT_FALSE(IsMenuFileName(name)) << name;
  EXPECT_TRUE(IsMenuFileName("Tavrelius Logo"));
}

class InstallDialogTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    // getenv's pointer may not survive the setenv below, so the value is copied first.
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old != nullptr) oldDataHome_ = old;
    // Kept apart from the value because a variable set to "" must be restored as set, not removed.
    hadDataHome_ = old != nullptr;
    setenv("XDG_DATA_HOME", scratch.MakeFolder("data").c_str(), 1);
    // Only the path is noted; the folder itself is not made here, so a test that wants it there
    // beforehand calls Groups.
    applications_ = scratch / "data/applications";
  }
  void TearDown() override {
    if (hadDataHome_) {
      setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    // Takes back the service one of the tests installs, so that the test without a service does
    // not depend on the order of the tests.
    InstallInstallationService(nullptr);
    InterpreterFrameTest::TearDown();
  }
  // A menu group is a subfolder of the applications folder. The parent is made first.
  void Groups(std::initializer_list<const char*> names) {
    scratch.MakeFolder("data/applications");
    for (const char* name : names) scratch.MakeFolder(std::string("data/applications/") + name);
  }
  // The combo's entries, the chosen one marked with "*".
  static std::string Offered(LogoDialog& d) {
    std::string offered;
    platform::DialogView* v = d.View();
    // With three entries and the last selected this gives "Accessories|Games|*Tavrelius Logo", so
    // one string checks contents, order and selection.
    for (int i = 0; i < v->ItemCount(kGroups); ++i) {
      if (!offered.empty()) offered += "|";
      if (i == v->Selection(kGroups)) offered += "*";
      offered += ToUtf8(v->ItemText(kGroups, i));
    }
    return offered;
  }

  ScratchFolder scratch;
  std::string applications_;
  std::string oldDataHome_;
  bool hadDataHome_ = false;
};

TEST_F(InstallDialogTest, OkWritesTheEntryOfAnAwkwardName) {
  Groups({"Games", "Accessories"});
  const std::string project = scratch / "Bitė \"Maja\" 100%.lgp";
  std::string title, baseName, offered;
  // OfferInstallation reaches the dialog only through the installed service; the last test shows
  // that nothing opens without it.
  InstallInstallation();
  WithDialogSteps({[&](LogoDialog& d) {
                     title = ToUtf8(d.View()->ControlText(kTitle));
                     baseName = ToUtf8(d.View()->ControlText(kBaseName));
                     offered = Offered(d);
                     // Enter in the group's field is OK.
                     d.View()->FocusControl(kGroups);
                     PressKey(d, Qt::Key_Return);
                   }},
                  [&] { OfferInstallation(FromUtf8(project), ByteString(), true); });
  EXPECT_EQ(title, "Bitė \"maja\" 100%") << "no title: the base name with a capital";
  EXPECT_EQ(baseName, "bitė \"maja\" 100%");
  EXPECT_EQ(offered, "Accessories|Games|*Tavrelius Logo") << "the default group added and chosen";
  // The group gives the folder and the lower-case base name gives the file, although the project's
  // own name has capitals.
  const std::string entry = applications_ + "/Tavrelius Logo/bitė \"maja\" 100%.desktop";
  ASSERT_TRUE(Exists(entry));
  const std::string folder = scratch.path();
  // Exec and Icon keep the capitals of the real path, which matter on a case-sensitive file
  // system. Only Exec is quoted and has its "%" doubled; the Icon line carries the same characters
  // plainly.
  EXPECT_EQ(ReadAll(entry), "[Desktop Entry]\nType=Application\nName=Bitė \"maja\" 100%\nExec=\"" + ThisProgram() +
                                "\" \"" + folder + "/Bitė \\\\\"Maja\\\\\" 100%%.lgp\"\nIcon=" + folder +
                                "/Bitė \"Maja\" 100%.ico\n");
}

TEST_F(InstallDialogTest, TheDialogsAnswers) {
  const ByteString project = FromUtf8(scratch / "bee.lgp");
  struct Case {
    const char* name;
    std::vector<const char*> groups;
    const char* title;
    const char* typedGroup;  // null: the chosen one
    const char* offered;
    const char* written;     // the entry's group, or null: nothing written
    const char* notice;      // the notice shown on OK, or null
  };
  // Groups are listed without regard to case: "tavrelius LOGO" comes before "Zoo", though byte
  // order would put the capital Z first. The default group is added only where no existing one
  // matches, so the first two rows offer just the folders they made.
  const std::vector<Case> cases = {
      {"a group with logo in its name is chosen first", {"Games", "my LOGO things", "Tavrelius logo"}, "Bee game",
       nullptr, "Games|*my LOGO things|Tavrelius logo", "my LOGO things", nullptr},
      {"the default group found in any case", {"Zoo", "tavrelius LOGO"}, "Bee game", nullptr, "*tavrelius LOGO|Zoo",
       "tavrelius LOGO", nullptr},
      {"a group typed by the user is made", {}, "Bee game", "New group", "*Tavrelius Logo", "New group", nullptr},
      {"a control character in the title is refused", {}, "Bee\x01", nullptr, "*Tavrelius Logo", nullptr,
       "Program Manager DDE execute failed"},
      {"a group that would leave its folder is refused", {}, "Bee game", "../x", "*Tavrelius Logo", nullptr,
       "Program Manager DDE execute failed"},
  };
  for (const Case& c : cases) {
    // A new data home for each row, so that groups made by one row are not offered in the next.
    // TearDown still restores the value from before the test.
    ScratchFolder data;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    data.MakeFolder("applications");
    for (const char* g : c.groups) data.MakeFolder(std::string("applications/") + g);
    std::string offered, notice;
    std::vector<DialogStep> steps = {[&](LogoDialog& d) {
      offered = Offered(d);
      if (c.typedGroup != nullptr) d.View()->SetControlText(kGroups, ByteString::Ascii(c.typedGroup));
      ClickControl(d, kIdOk);
    }};
    // A refusal opens a notice while the install dialog stays open behind it, so two more steps
    // are needed: one to read and close the notice, one to cancel the dialog.
    if (c.notice != nullptr) {
      steps.push_back([&](LogoDialog& d) {
        notice = ToUtf8(d.View()->ControlText(kNoticeText));
        d.EndDialog(kIdCancel);
      });
      steps.push_back(Click(kIdCancel));
    }
    WithDialogSteps(steps, [&] { InstallDialog(nullptr, project, ByteString::Ascii(c.title), false); });
    EXPECT_EQ(offered, c.offered) << c.name;
    EXPECT_EQ(notice, c.notice ? c.notice : "") << c.name;
    if (c.written != nullptr) {
      // The file is named after the project, not the title, hence bee.desktop in each row.
      const std::string entry = data / (std::string("applications/") + c.written + "/bee.desktop");
      EXPECT_EQ(ReadAll(entry), "[Desktop Entry]\nType=Application\nName=" + std::string(c.title) + "\nExec=\"" +
                                    ThisProgram() + "\" \"" + scratch.path() + "/bee.lgp\"\n")
          << c.name << ": without an icon of its own the entry names none";
    } else {
      EXPECT_FALSE(Exists(data / "applications/Tavrelius Logo/bee.desktop")) << c.name;
      // "../x" taken from the applications folder would end up here, beside it.
      EXPECT_FALSE(Exists(data / "x")) << c.name;
    }
  }
}

TEST_F(InstallDialogTest, CancelOrAnEmptyGroupWritesNothing) {
  const ByteString project = FromUtf8(scratch / "bee.lgp");
  // The beep counter runs on through the process, so only the difference is compared.
  const int beeps = platform::SystemBeepCount();
  WithDialogSteps({[](LogoDialog& d) {
                     d.View()->SetControlText(kGroups, ByteString());
                     ClickControl(d, kIdOk);
                   },
                   [](LogoDialog& d) {
                     // Still open after the beep.
                     ClickControl(d, kIdCancel);
                   }},
                  [&] { InstallDialog(nullptr, project, ByteString::Ascii("Bee"), false); });
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 1);
  WithDialogSteps({Keys(Qt::Key_Escape)}, [&] { InstallDialog(nullptr, project, ByteString::Ascii("Bee"), false); });
  // The default group is offered in the list without its folder being made; that waits for an
  // accepted OK.
  EXPECT_FALSE(Exists(applications_ + "/Tavrelius Logo"));
}

TEST_F(InstallDialogTest, MenusThatCannotBeReachedAreReportedAndNothingOffered) {
  // The data folder runs through a regular file: no applications folder can be made.
  std::ofstream(scratch / "file") << "x";
  // Making a folder below a regular file fails whatever the user's rights, so this also holds when
  // the tests run as root.
  setenv("XDG_DATA_HOME", (scratch / "file/data").c_str(), 1);
  std::string notice;
  int shown = 0;
  WithDialogSteps({[&](LogoDialog& d) {
                    ++shown;
                    notice = ToUtf8(d.View()->ControlText(kNoticeText));
                    d.EndDialog(kIdCancel);
                  }},
                  [&] { InstallDialog(nullptr, FromUtf8(scratch / "bee.lgp"), ByteString(), false); });
  EXPECT_EQ(shown, 1) << "only the notice, no dialog";
  EXPECT_EQ(notice, "Cannot establish DDE link to Program Manager");
}

TEST_F(InstallDialogTest, NothingIsOfferedWithoutTheService) {
  int shown = 0;
  // The step is there for the failing case: a dialog that did open would be counted and closed
  // instead of blocking the test.
  WithDialogSteps({[&](LogoDialog& d) {
                    ++shown;
                    d.EndDialog(kIdCancel);
                  }},
                  [&] { OfferInstallation(FromUtf8(scratch / "bee.lgp"), ByteString(), false); });
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace tav::testing
