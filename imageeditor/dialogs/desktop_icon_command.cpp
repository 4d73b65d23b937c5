/*
 * Lets the user choose a menu entry and gives it the edited picture as its icon. The dialog reads
 * the groups and entries once, in its constructor, and then works from that copy: a new group
 * refills the item list, a new item redraws the name and present icon. CanClose does the real
 * work, saving the picture as a PNG before it points the entry's Icon= line at it. Success travels
 * back through a bool that RunDesktopIconDialog owns.
 */
#include "imageeditor/dialogs/desktop_icon_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sstream>
#include <strings.h>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/beep.h"
#include "platform/byte_string.h"
#include "platform/desktop_entries.h"
#include "platform/file_bytes.h"
#include "platform/program_folders.h"
#include "platform/safe_save.h"
#include "platform/text_codec.h"

namespace tav::paint {
namespace {

// Splits at '\n' alone. "a\nb\n" and "a\nb" both give two lines, so a final newline leaves no
// empty line behind when ReplaceEntryIcon joins the lines again.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A desktop entry is a few lines, with its translations some tens of kilobytes; an icon
// picture that a menu shows is small too. Both are read only from plain files up to these
// sizes, so that a FIFO, a device or a huge file in the menus never holds the editor (and
// with it the main program that waits for it).
constexpr size_t kLargestEntry = size_t{1} << 20;
constexpr size_t kLargestIconFile = size_t{4} << 20;
// Bounds the decoded picture, which the file size does not: a small compressed file can declare
// huge sides. At 1024 by 1024 and four bytes a pixel, a picture takes 4 MiB.
constexpr int kLargestIconSide = 1024;

bool ReadText(const std::string& path, std::string* text) {
  ByteString bytes;
  if (!ReadFileBytes(path, &bytes, kLargestEntry)) return false;
  *text = bytes.bytes();
  return true;
}

// The picture an entry names by its path, for the present icon; null when it is not a
// plain picture file of an icon's size.
QImage IconPicture(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (path.empty() || path[0] != '/' || !ReadFileBytes(path, &bytes, kLargestIconFile)) return QImage();
  // The buffer reads from this array and the reader from the buffer, so the array has to outlive
  // both; the order of declaration sees to that.
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return QImage();
  QImageReader reader(&buffer);
  // The size is asked for without decoding the pixels, so a picture that is too large is turned
  // away before memory is taken for it. A format that cannot tell its size gives an invalid one
  // and is refused too.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > kLargestIconSide || size.height() > kLargestIconSide)
    return QImage();
  QImage picture;
  return reader.read(&picture) ? picture : QImage();
}

bool IsGroupHeader(const std::string& line) { return !line.empty() && line[0] == '['; }

// A value of the entry's main group, by its key (not a localised one).
std::string MainValue(const std::vector<std::string>& lines, const std::string& key) {
  // Set anew at each header, so a Name= in a group such as [Desktop Action New] is passed over.
  // The '=' is part of the comparison, which keeps "Name" from matching "Name[de]=". The first
  // match wins, and a missing key gives the same empty string as an empty value.
  bool main = false;
  for (const std::string& line : lines) {
    if (IsGroupHeader(line)) main = line == "[Desktop Entry]";
    else if (main && line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  return std::string();
}

// A string value as desktop entries write it: a backslash doubled; nothing that cannot
// stand on one line.
bool EscapedIconValue(const std::string& value, std::string* out) {
  out->clear();
  for (char c : value) {
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed, and would
    // be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (c == '\\') out->append("\\\\");
    else out->push_back(c);
  }
  return !out->empty();
}

}  // namespace

// A failed connection gives an empty list. A group whose folder cannot be opened is still listed,
// without items.
std::vector<DesktopIconGroup> ReadDesktopGroups(const std::string& folder) {
  std::vector<DesktopIconGroup> groups;
  DesktopMenus menus(folder);
  if (!menus.Connect()) return groups;
  for (const std::string& name : menus.Groups()) {
    DesktopIconGroup group{name, {}};
    const std::string path = menus.Folder() + "/" + name;
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* e = readdir(dir)) {
        const std::string file = e->d_name;
        // ".desktop" is itself 8 long, so "a.desktop" with 9 is the shortest name that passes. The
        // test for a leading dot also drops "." and "..".
        if (file.size() <= 8 || file[0] == '.' || file.compare(file.size() - 8, 8, ".desktop") != 0) continue;
        std::string text;
        if (!ReadText(path + "/" + file, &text)) continue;
        const std::vector<std::string> lines = Lines(text);
        std::string shown = MainValue(lines, "Name");
        if (shown.empty()) shown = file.substr(0, file.size() - 8);
        group.items.push_back(DesktopIconItem{path + "/" + file, shown, MainValue(lines, "Icon")});
      }
      closedir(dir);
    }
    // readdir promises no order, so the items are sorted by the name the user sees.
    std::sort(group.items.begin(), group.items.end(), [](const DesktopIconItem& a, const DesktopIconItem& b) {
      return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    groups.push_back(std::move(group));
  }
  return groups;
}

// The path and the entry are both checked before anything is written, so a refusal leaves the
// entry file as it was.
bool ReplaceEntryIcon(const std::string& entryPath, const std::string& iconPath) {
  std::string value, text;
  if (!EscapedIconValue(iconPath, &value) || !ReadText(entryPath, &text)) return false;
  std::vector<std::string> lines = Lines(text);
  bool main = false, replaced = false;
  int header = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsGroupHeader(lines[i])) {
      main = lines[i] == "[Desktop Entry]";
      if (main) header = static_cast<int>(i);
    } else if (main && lines[i].compare(0, 5, "Icon=") == 0) {
      // The loop goes on after a match, so a second Icon= line in the main group gets the same
      // value and cannot contradict the first.
      lines[i] = "Icon=" + value;
      replaced = true;
    }
  }
  if (header < 0) return false;
  if (!replaced) lines.insert(lines.begin() + header + 1, "Icon=" + value);
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return SaveFileSafely(entryPath, out);
}

std::string SaveDesktopIcon(const QImage& icon, const std::string& entryPath, const std::string& dataHome) {
  if (icon.isNull() || dataHome.empty()) return std::string();
  const std::string folder = dataHome + "/icons/tavpaint";
  if (!MakeFolders(folder, 0755)) return std::string();
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is taken.
  // With one, "/m/Games/chess.desktop" ends up as "chess" and the picture as chess.png.
  std::string base = entryPath.substr(entryPath.find_last_of('/') + 1);
  if (base.size() > 8 && base.compare(base.size() - 8, 8, ".desktop") == 0) base.resize(base.size() - 8);
  if (!IsMenuFileName(base)) return std::string();
  // The PNG is made in memory first, so a failed encoding leaves an earlier icon file untouched.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!icon.save(&buffer, "PNG")) return std::string();
  const std::string path = folder + "/" + base + ".png";
  return SaveFileSafely(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))) ? path
                                                                                                      : std::string();
}

namespace {

// Relative values are passed over. HOME=/home/u gives /home/u/.local/share; with neither variable
// usable the result is empty, which SaveDesktopIcon takes as failure.
std::string DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] == '/' ? std::string(home) + "/.local/share" : std::string();
}

class DesktopIconDialog : public EditorDialog {
 public:
  DesktopIconDialog(const QImage& icon, bool* replaced) : EditorDialog(kDesktopIconDialog), icon_(icon), replaced_(replaced) {
    groups_ = ReadDesktopGroups(ApplicationsFolder());
  }

 protected:
  void SetupWindow() override {
    platform::DialogView* v = View();
    SetCaption(DialogTextCopy(kDialogDesktopIconCaption));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    SetItemText(kIdIconGroupsLabel, S(kDialogMenuGroupsLabel));
    SetItemText(kIdIconItemsLabel, S(kDialogProgramsLabel));
    SetItemText(kIdIconNewLabel, S(kDialogNewIconLabel));
    SetItemText(kIdIconPresentLabel, S(kDialogCurrentIconLabel));
    v->SetFramePicture(kIdIconNew, icon_);
    if (groups_.empty()) {
      ShowMessage(P(kMessageNoMenuGroups));
      return EndDialog(kIdCancel);
    }
    // The rows follow the order of groups_, because Group() uses the selected row as an index into
    // it.
    for (const DesktopIconGroup& g : groups_) v->AddItem(kIdIconGroups, ToQtBytes(g.name));
    v->SetSelection(kIdIconGroups, 0);
    FillItems();
  }

  void OnControl(int id, int notification) override {
    if (id == kIdIconGroups && notification == platform::kLbnSelChange) return FillItems();
    if (id == kIdIconItems && notification == platform::kLbnSelChange) return ShowItem();
    if (id == kIdIconItems && notification == platform::kLbnDblClk) return OnControl(kIdOk, platform::kBnClicked);
    EditorDialog::OnControl(id, notification);
  }

  // The picture comes first: if the entry cannot be rewritten afterwards, it still names its old
  // icon. Returning false refuses the close, so the user can choose another item.
  bool CanClose() override {
    const DesktopIconItem* item = Chosen();
    if (item == nullptr) {
      platform::SystemBeep();
      return false;
    }
    const std::string icon = SaveDesktopIcon(icon_, item->path, DataHome());
    if (icon.empty() || !ReplaceEntryIcon(item->path, icon)) {
      ShowMessage(P(kMessageCannotChangeIcon));
      return false;
    }
    *replaced_ = true;
    return true;
  }

 private:
  // For display only; the item's path keeps its original bytes, so the file is found by its real
  // name.
  static ByteString ToQtBytes(const std::string& utf8) { return FromQString(QString::fromStdString(utf8)); }
  const DesktopIconGroup* Group() const {
    const int g = View()->Selection(kIdIconGroups);
    return g >= 0 && g < static_cast<int>(groups_.size()) ? &groups_[g] : nullptr;
  }
  // Null when either list has no selection or the group is empty. The pointer stays good because
  // groups_ does not change after the constructor.
  const DesktopIconItem* Chosen() const {
    const DesktopIconGroup* group = Group();
    const int i = View()->Selection(kIdIconItems);
    return group != nullptr && i >= 0 && i < static_cast<int>(group->items.size()) ? &group->items[i] : nullptr;
  }
  void FillItems() {
    platform::DialogView* v = View();
    v->ClearItems(kIdIconItems);
    SetItemText(kIdIconItemName, ByteString());
    if (const DesktopIconGroup* group = Group()) {
      for (const DesktopIconItem& item : group->items) v->AddItem(kIdIconItems, ToQtBytes(item.name));
      if (!group->items.empty()) v->SetSelection(kIdIconItems, 0);
    }
    // Called for an empty group too, so that the previous group's icon does not stay on show.
    ShowItem();
  }
  void ShowItem() {
    const DesktopIconItem* item = Chosen();
    // The plain grey square stays when there is no item or its icon cannot be shown.
    QImage present(32, 32, QImage::Format_RGB32);
    present.fill(0xFFC0C0C0);
    if (item != nullptr) {
      SetItemText(kIdIconItemName, ToQtBytes(item->name));
      // Only a picture file that the entry names by its path is shown; a themed name is
      // the desktop's to find.
      const QImage picture = IconPicture(item->icon);
      // The sides keep their proportion: a 64 by 32 picture becomes 32 by 16, and a 16 by 16 one
      // grows to 32 by 32.
      if (!picture.isNull()) present = picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
      SetItemText(kIdIconItemName, ByteString());
    }
    View()->SetFramePicture(kIdIconPresent, present);
  }

  QImage icon_;
  bool* replaced_;
  std::vector<DesktopIconGroup> groups_;
};

}  // namespace

bool RunDesktopIconDialog(const QImage& icon) {
  bool replaced = false;
  ExecEditorDialog(new DesktopIconDialog(icon, &replaced));
  return replaced;
}

}  // namespace tav::paint
