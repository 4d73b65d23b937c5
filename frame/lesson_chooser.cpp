/*
 * Lists the lesson files that match a pattern and turns the chosen row back into a path.
 * SetupWindow splits the incoming path into folder, name pattern and extension, searches the
 * folder and builds each row from the first bytes of a file. CanClose goes the other way: it cuts
 * the base name out of the row's text and joins it to the stored folder and extension. The same
 * string is therefore the pattern on entry and the result after OK, and it stays unchanged on
 * cancel.
 */
#include "frame/help_contexts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/lesson_chooser.h"

#include <QListWidget>
#include <algorithm>
#include <string>

#include "core/primitives/file_names.h"
#include "frame/frame_options.h"
#include "frame/lesson_text.h"
#include "frame/lesson_window.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "platform/directory_search.h"

namespace tav {
namespace {

constexpr size_t kFolderLimit = 79;
constexpr size_t kExtensionLimit = 4;
// Enough of a lesson file to read its header line.
constexpr size_t kHeaderBytes = kMaxHeaderLength + 2;


class ProblemChooser : public LogoDialog {
 public:
  ProblemChooser(LogoWindow* parent, ByteString* path) : LogoDialog(parent, "101"), path_(path) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetCaptionId(kTextLessonsTitle);
    SetItemTextId(kIdHelp, kTextHelp);
    SetItemTextId(kIdOk, kTextOk);
    SetItemTextId(kIdCancel, kTextCancel);
    const std::string_view pattern = path_->view();
    size_t slash = pattern.find_last_of('\\');
    folder_ = slash == std::string_view::npos ? ByteString() : path_->substr(0, slash + 1);
    folder_ = folder_.substr(0, kFolderLimit);
    size_t dot = pattern.find_last_of('.');
    // A dot before the last backslash belongs to a folder name, so it gives no extension.
    // "C:\les\*.txt" splits into the folder "C:\les\" and the extension ".txt"; "C:\a.b\*" has an
    // empty extension.
    extension_ = dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)
                     ? ByteString()
                     : path_->substr(dot, kExtensionLimit);
    if (auto* list = qobject_cast<QListWidget*>(View()->Control(kIdLessonList))) {
      // Entries carry the file's name after the caption's 100 columns, out of sight.
      list->setTextElideMode(Qt::ElideNone);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    const ByteString namePattern = slash == std::string_view::npos ? *path_ : path_->substr(slash + 1);
    for (const FolderEntry& entry : SearchFolder(HostFolderName(StripSlash(folder_)), namePattern, false)) {
      std::string head;
      // A file that cannot be read is still listed; `readable` only changes the caption that its
      // row shows.
      bool readable = ReadLessonBytes(folder_ + entry.name, kHeaderBytes, &head);
      View()->AddItem(kIdLessonList, LessonListEntry(head, readable, entry.name));
    }
    // The entry with the focus frame is the one Enter opens.
    if (View()->ItemCount(kIdLessonList) > 0) View()->SetSelection(kIdLessonList, 0);
  }

  bool CanClose() override {
    // A negative index means that no row is selected, as in an empty list, and the dialog then
    // stays open.
    const int selected = View()->Selection(kIdLessonList);
    if (selected < 0) {
      Beep();
      return false;
    }
    *path_ = folder_ + BaseNameOfEntry(View()->ItemText(kIdLessonList, selected)) + extension_;
    return true;
  }

  void OnControl(int id, int notification) override {
    if (id == kIdLessonList && notification == platform::kLbnDblClk) {
      Ok();
      return;
    }
    if (id == kIdHelp && notification == platform::kBnClicked) {
      ShowHelpContext(kHelpLessons);
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

 private:
  static ByteString StripSlash(const ByteString& folder) {
    // A lone backslash is kept, since stripping it would turn the root folder into an empty name.
    if (folder.size() > 1 && folder.back() == '\\') return folder.substr(0, folder.size() - 1);
    return folder;
  }

  ByteString* path_;
  ByteString folder_;
  ByteString extension_;
};

}  // namespace

int ChooseLesson(LogoWindow* parent, ByteString* path) { return ExecDialog(new ProblemChooser(parent, path)); }

}  // namespace tav
