// The desktop icon command on a temporary data folder: the entries the main program's
// installation writes are listed by their groups, the chosen one gets the new icon with
// every other line kept, and desktop-file-validate accepts the result.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/dialogs/desktop_icon_command.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/desktop_entries.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class DesktopIcon : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_support::StartQtOnce(); }
  void SetUp() override {
    LoadStringTables();
    char pattern[] = "/tmp/paint_desktop_XXXXXX";
    data_ = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", data_.c_str(), 1);
    DesktopMenus menus;
    ASSERT_TRUE(menus.Connect());
    ASSERT_TRUE(menus.CreateGroup("Tavrelius Logo"));
    ASSERT_TRUE(menus.AddItem("Tavrelius Logo", "zuvys", {"Žuvys", {"/usr/bin/tavrino", "zuvys 100%.lgp"}, ""}));
    ASSERT_TRUE(menus.AddItem("Tavrelius Logo", "arklys", {"Arklys", {"/usr/bin/tavrino", "arklys.lgp"}, "/x/old.png"}));
    ASSERT_TRUE(menus.CreateGroup("Empty"));
    entry_ = data_ + "/applications/Tavrelius Logo/zuvys.desktop";
  }
  void TearDown() override {
    EditorDialog::SetDriver(nullptr);
    unsetenv("XDG_DATA_HOME");
    std::system(("rm -rf " + data_).c_str());
  }
  std::string data_, entry_;
};

TEST_F(DesktopIcon, TheGroupsAndTheirEntriesAreListed) {
  const std::vector<DesktopIconGroup> groups = ReadDesktopGroups(data_ + "/applications");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "Empty");
  ASSERT_EQ(groups[1].items.size(), 2u);
  EXPECT_EQ(groups[1].items[0].name, "Arklys");
  EXPECT_EQ(groups[1].items[0].icon, "/x/old.png");
  EXPECT_EQ(groups[1].items[1].name, "Žuvys");
}

TEST_F(DesktopIcon, OnlyTheIconLineChangesAndTheEntryStaysValid) {
  const std::string before = ReadAll(entry_);
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(0xFF00FF00);
  int step = 0;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    ASSERT_EQ(d.TemplateName(), "DESKTOPICON");
    if (step++ == 0) {
      EXPECT_EQ(d.View()->ItemCount(kIdIconGroups), 2);
      d.View()->SetSelection(kIdIconGroups, 1);
      return platform::PostMessage(&d, platform::kWmCommand, kIdIconGroups, platform::kLbnSelChange);
    }
    ASSERT_EQ(d.View()->ItemCount(kIdIconItems), 2);
    d.View()->SetSelection(kIdIconItems, 1);
    d.Press(kIdOk);
  });
  ASSERT_TRUE(RunDesktopIconDialog(icon));
  const std::string after = ReadAll(entry_);
  const std::string png = data_ + "/icons/tavpaint/zuvys.png";
  EXPECT_NE(after.find("Icon=" + png + "\n"), std::string::npos) << after;
  QImage saved;
  ASSERT_TRUE(saved.load(QString::fromStdString(png)));
  EXPECT_EQ(saved.size(), QSize(32, 32));
  // Every other line as it was, the command line above all.
  auto without = [](const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
      if (line.rfind("Icon=", 0) != 0) out += line + "\n";
    return out;
  };
  EXPECT_EQ(without(after), without(before));
  EXPECT_EQ(std::system(("desktop-file-validate '" + entry_ + "' >/dev/null 2>&1").c_str()), 0) << after;
}

TEST_F(DesktopIcon, IconValuesAreEscapedOrRefused) {
  EXPECT_FALSE(ReplaceEntryIcon(entry_, "/tmp/a\nExec=evil"));
  EXPECT_EQ(ReadAll(entry_).find("evil"), std::string::npos);
  ASSERT_TRUE(ReplaceEntryIcon(entry_, "/tmp/back\\slash.png"));
  EXPECT_NE(ReadAll(entry_).find("Icon=/tmp/back\\\\slash.png\n"), std::string::npos);
  ASSERT_TRUE(ReplaceEntryIcon(entry_, "/tmp/again.png"));
  const std::string text = ReadAll(entry_);
  EXPECT_EQ(text.find("Icon=", text.find("Icon=") + 1), std::string::npos) << "one Icon= line";
  EXPECT_FALSE(ReplaceEntryIcon(data_ + "/missing.desktop", "/tmp/a.png"));
}

// A FIFO, a device or a huge file where an entry or its icon picture should be is passed
// over, never waited on or read whole: reading one would hold the editor, and with it the
// main program that waits for it. A run that waits anyway ends by the alarm, failing.
TEST_F(DesktopIcon, AFifoOrAHugeFileInTheMenusHoldsNothing) {
  const std::string group = data_ + "/applications/Tavrelius Logo";
  ASSERT_EQ(mkfifo((group + "/kanalas.desktop").c_str(), 0600), 0);
  { std::ofstream(group + "/didelis.desktop") << "[Desktop Entry]\nName=Didelis\n"; }
  ASSERT_EQ(truncate((group + "/didelis.desktop").c_str(), off_t{64} << 20), 0);
  ASSERT_EQ(mkfifo((data_ + "/icon.png").c_str(), 0600), 0);
  ASSERT_TRUE(ReplaceEntryIcon(entry_, data_ + "/icon.png"));
  alarm(60);
  const std::vector<DesktopIconGroup> groups = ReadDesktopGroups(data_ + "/applications");
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(groups[1].items.size(), 2u) << "only the two plain entries";
  EXPECT_EQ(groups[1].items[0].name, "Arklys");
  EXPECT_EQ(groups[1].items[1].name, "Žuvys");
  EXPECT_FALSE(ReplaceEntryIcon(group + "/kanalas.desktop", "/tmp/a.png"));
  EXPECT_FALSE(ReplaceEntryIcon("/dev/zero", "/tmp/a.png"));
  // The dialog shows Žuvys with its icon named by the FIFO: it shows the empty picture.
  int step = 0;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    switch (step++) {
      case 0:
        d.View()->SetSelection(kIdIconGroups, 1);
        return platform::PostMessage(&d, platform::kWmCommand, kIdIconGroups, platform::kLbnSelChange);
      case 1:
        ASSERT_EQ(d.View()->ItemCount(kIdIconItems), 2);
        d.View()->SetSelection(kIdIconItems, 1);
        return platform::PostMessage(&d, platform::kWmCommand, kIdIconItems, platform::kLbnSelChange);
      default: d.Press(kIdCancel);
    }
  });
  EXPECT_FALSE(RunDesktopIconDialog(QImage(32, 32, QImage::Format_ARGB32)));
  EXPECT_EQ(step, 3) << "the dialog showed the entry and was cancelled";
  alarm(0);
}

TEST_F(DesktopIcon, WithoutGroupsTheDialogSaysSoAndCloses) {
  std::system(("rm -rf '" + data_ + "/applications'/*").c_str());
  std::vector<std::string> seen;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    seen.push_back(d.TemplateName());
    d.Press(kIdOk);
  });
  EXPECT_FALSE(RunDesktopIconDialog(QImage(32, 32, QImage::Format_ARGB32)));
  EXPECT_EQ(seen, std::vector<std::string>{"MESSAGE"}) << "the message, and the dialog never waited";
}

}  // namespace
}  // namespace tav::paint
