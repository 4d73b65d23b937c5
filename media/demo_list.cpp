/*
 * Lets the user walk through the demo folders and pick a project. Fill reads the folder named by
 * demoFolder_ and subFolders_ into entries_, and Show puts the entries into the list in the same
 * order, so CanClose can use the selected row as an index. A project gives the result and closes
 * the dialog; a folder or ".." changes subFolders_ and depth_ together, fills the list again and
 * keeps the dialog open.
 */
#include "media/demo_list.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPixmap>
#include <memory>
#include <vector>

#include "core/data/char_case.h"
#include "core/services/project_file_services.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/file_listing.h"
#include "frame/logo_dialog.h"
#include "frame/dialog_resources.h"
#include "frame/wait_cursor.h"
#include "platform/host_path.h"

namespace tav {
namespace {

constexpr size_t kMaxEntries = 100;
constexpr size_t kMaxNameLength = 13;
constexpr int kColumnWidth = 64;
constexpr int kPictureSide = 32;
constexpr uint32_t kPreviewBackground = 0xFFFFFF;

enum class EntryKind { kProject, kFolder, kUp };

struct Entry {
  QImage picture;      // null: the picture of its kind
  ByteString name;     // file name without extension, folder name, or ".."
  ByteString shown;    // short name, else the name
  EntryKind kind;
};

// The name as the list shows it: at most 13 characters, a project's up to its first
// ".", every capital A-Z after the first character lowered (GAME.LGP: Game).
ByteString ListName(const ByteString& fileName, bool project) {
  ByteString name;
  for (size_t i = 0; i < fileName.size() && name.size() < kMaxNameLength; ++i) {
    const uint8_t c = fileName[i];
    if (project && c == '.') break;
    name.push_back(i > 0 && c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c);
  }
  return name;
}

// Compares through AnsiUpperChar, so case does not count. When one text begins the other, the
// shorter comes first: "Game" before "Games".
int CompareText(const ByteString& a, const ByteString& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = AnsiUpperChar(a[i]), y = AnsiUpperChar(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

class DemoListDialog : public LogoDialog {
 public:
  DemoListDialog(LogoWindow* owner, ByteString* buffer)
      : LogoDialog(owner, "NewDemo"), buffer_(buffer), demoFolder_(*buffer) {
    // The closing backslash lets Fill append subFolders_ directly.
    if (demoFolder_.empty() || demoFolder_.back() != '\\') demoFolder_.push_back('\\');
  }

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetCaptionId(kTextDemosTitle);
    SetItemTextId(kIdOk, kTextOk);
    SetItemTextId(kIdCancel, kTextCancel);
    if (auto* list = qobject_cast<QListWidget*>(View()->Control(kIdDemoList))) {
      const QFontMetrics metrics(list->font());
      list->setViewMode(QListView::IconMode);
      // Items run down a column and wrap into the next, so the list grows sideways; hence only a
      // horizontal scroll bar is allowed below.
      list->setFlow(QListView::TopToBottom);
      list->setWrapping(true);
      list->setMovement(QListView::Static);
      list->setResizeMode(QListView::Adjust);
      list->setIconSize(QSize(kPictureSide, kPictureSide));
      // The 48 pixels hold the 32-pixel picture and 16 more for gaps; a text line of 14 pixels
      // without leading makes a cell 62 high.
      list->setGridSize(QSize(kColumnWidth, metrics.height() + metrics.leading() + 48));
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    Fill();
  }

  void OnControl(int id, int notification) override {
    if (id == kIdDemoList && notification == platform::kLbnDblClk) {
      // A double click takes the same way as the OK button, so it too opens folders through
      // CanClose.
      Ok();
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

  bool CanClose() override {
    const int selected = View()->Selection(kIdDemoList);
    if (selected < 0 || selected >= static_cast<int>(entries_.size())) return false;
    // Copied, because opening a folder or going up refills entries_, which would leave a reference
    // dangling.
    const Entry entry = entries_[selected];
    switch (entry.kind) {
      case EntryKind::kProject: *buffer_ = subFolders_ + entry.name; return true;
      case EntryKind::kFolder:
        subFolders_ += entry.name;
        subFolders_.push_back('\\');
        ++depth_;
        Fill();
        return false;
      case EntryKind::kUp: GoUp(); return false;
    }
    return false;
  }

 private:
  void GoUp() {
    if (depth_ == 0) return;
    --depth_;
    // The last folder's name and its "\" go.
    const size_t last = subFolders_.size() >= 2 ? subFolders_.view().rfind('\\', subFolders_.size() - 2)
                                                : std::string_view::npos;
    // With "Games\Old\" the search starts at index 8, before the last backslash, finds the one at
    // 5 and keeps "Games\". With "Games\" it finds none, and the path becomes empty, which is the
    // demo folder itself.
    subFolders_ = last == std::string_view::npos ? ByteString() : subFolders_.substr(0, last + 1);
    Fill();
  }

  // Sorts by insertion but never moves an entry before phaseStart, so folders cannot slip in among
  // the projects. Only greater texts are passed over, so equal ones keep the order in which they
  // were read.
  void Insert(Entry entry, size_t phaseStart) {
    size_t at = entries_.size();
    while (at > phaseStart && CompareText(entries_[at - 1].shown, entry.shown) > 0) --at;
    entries_.insert(entries_.begin() + at, std::move(entry));
  }

  void Fill() {
    // The wait cursor is popped after Show; an early return added in between would have to pop it
    // too.
    PushWaitCursor(false);
    entries_.clear();
    const ByteString current = demoFolder_ + subFolders_;
    const std::string host = HostPath(current);
    // One place is kept for the way back up.
    const size_t room = depth_ > 0 ? kMaxEntries - 1 : kMaxEntries;
    for (const ByteString& file : ListFiles(host, ByteString::Ascii("*.lgp"))) {
      // Inside a folder the room is 99, so that ".." makes 100 at most. Projects are read first
      // and may use it all up, leaving no place for folders.
      if (entries_.size() >= room) break;
      if (file.empty() || file[0] == '.') continue;
      const ByteString base = file.substr(0, file.view().rfind('.'));
      Entry entry{QImage(), ListName(file, true), ByteString(), EntryKind::kProject};
      ByteString shortName;
      if (std::unique_ptr<Bitmap> picture = ProjectFiles().readPreview(current + base, &shortName, kPreviewBackground, 1))
        entry.picture = picture->ToImage();
      // The sort uses the shown text, so it must be set before Insert.
      entry.shown = shortName.empty() ? entry.name : shortName;
      Insert(std::move(entry), 0);
    }
    // Entries from this index on are folders; Insert takes it as the lower bound of their sorting.
    const size_t folders = entries_.size();
    for (const ByteString& folder : ListFolders(host)) {
      if (entries_.size() >= room) break;
      if (folder.empty() || folder[0] == '.') continue;
      Entry entry{QImage(), ListName(folder, false), ByteString(), EntryKind::kFolder};
      entry.shown = entry.name;
      Insert(std::move(entry), folders);
    }
    // Appended without Insert, so that it stays last whatever the folders are called.
    if (depth_ > 0) entries_.push_back(Entry{QImage(), ByteString::Ascii(".."), ByteString::Ascii(".."), EntryKind::kUp});
    Show();
    PopWaitCursor(false);
  }

  QImage KindPicture(EntryKind kind) const {
    switch (kind) {
      case EntryKind::kProject: return ProgramBitmap("LOGO");
      case EntryKind::kFolder: return ProgramBitmap("DEMO1");
      case EntryKind::kUp: return ProgramBitmap("DEMO2");
    }
    return QImage();
  }

  void Show() {
    platform::DialogView* view = View();
    view->ClearItems(kIdDemoList);
    auto* list = qobject_cast<QListWidget*>(view->Control(kIdDemoList));
    for (const Entry& entry : entries_) {
      const int row = view->AddItem(kIdDemoList, entry.shown);
      // Without a list widget the texts are still added, just with no icons.
      if (list == nullptr || row < 0) continue;
      QImage picture = entry.picture.isNull() ? KindPicture(entry.kind) : entry.picture;
      if (!picture.isNull()) {
        // The picture is not scaled: a larger one is cropped to its top left corner, a smaller one
        // padded to 32 by 32.
        picture = picture.copy(0, 0, kPictureSide, kPictureSide);
        list->item(row)->setIcon(QIcon(QPixmap::fromImage(picture)));
      }
    }
    if (!entries_.empty()) view->SetSelection(kIdDemoList, 0);
  }

  ByteString* buffer_;
  ByteString demoFolder_;
  // The path below demoFolder_, with a backslash after each folder; empty at the top.
  ByteString subFolders_;
  // The number of folders in subFolders_; above 0 the list offers "..".
  int depth_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace

bool ChooseDemoProject(LogoWindow* owner, ByteString* name) {
  return ExecDialog(new DemoListDialog(owner, name)) == kIdOk;
}

}  // namespace tav
