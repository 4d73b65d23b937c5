#pragma once
// The desktop icon command: the current phase becomes the icon of one of the desktop's
// menu items. The dialog lists the menu groups (the folders of the user's applications
// folder, as the main program's installation makes them) and the items of the chosen
// group (their desktop entry files) with their present icons; OK gives the chosen item
// the new icon.
//
// The icon is kept as a picture file in the user's icon folder ($XDG_DATA_HOME/icons/
// tavpaint), and only the entry's Icon= line is rewritten, in place: its command line and
// every other line stay as they were. A value that cannot be written safely (a control
// character) is refused; the entry is saved safely.

#include <QImage>
#include <string>
#include <vector>

namespace tav::paint {

struct DesktopIconItem {
  std::string path;  // the entry file
  std::string name;  // Name= of the entry, or the file's name
  std::string icon;  // Icon= of the entry
};
struct DesktopIconGroup {
  std::string name;
  std::vector<DesktopIconItem> items;
};

// The groups and their items of the applications folder, in the order of their names.
std::vector<DesktopIconGroup> ReadDesktopGroups(const std::string& applicationsFolder);
// Rewrites the entry's Icon= (adds one to its [Desktop Entry] group when it has none).
bool ReplaceEntryIcon(const std::string& entryPath, const std::string& iconPath);
// Saves the icon as a PNG file of the user's icon folder for the entry; its path, or
// empty when it cannot be written.
std::string SaveDesktopIcon(const QImage& icon, const std::string& entryPath, const std::string& dataHome);

// The command: true when an item got the icon.
bool RunDesktopIconDialog(const QImage& icon);

}  // namespace tav::paint
