/*
 * Run executes a ScreenFileDialog for loading or saving, and the dialog writes the accepted file
 * through a pointer into Run's local name before it ends with its code. Run copies that name to
 * the caller only for the two accepting codes. In the load dialog, name edits, list selections and
 * the preview box all lead to Preview, which reads the file and draws it scaled. The type of the
 * last accepted load outlives the dialog and guides later previews.
 */
#include "media/screen_file_dialogs.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/primitives/file_names.h"
#include "core/services/chooser_services.h"
#include "core/services/project_file_services.h"
#include "core/services/project_graphics_services.h"
#include "core/services/screen_chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/file_browser_dialog.h"
#include "frame/file_listing.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/main_commands.h"
#include "frame/wait_cursor.h"
#include "media/chooser_frame.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"

namespace tav {
namespace {

// The file type of the last load dialog that ended with a file (1-based; 0 none yet):
// what a previewed name without an extension is taken for.
int gLastFilterIndex = 0;

// The folder in the program's form as the host folder the dialog starts in (the current
// folder when it does not exist).
std::string HostFolder(const ByteString& folder) {
  // StartFolder is handed a path that ends in a backslash: "C:\PICS" becomes "C:\PICS\", and an
  // empty folder becomes "\".
  ByteString path = folder;
  if (path.empty() || path.back() != '\\') path.push_back('\\');
  return StartFolder(path);
}

class ScreenFileDialog : public FileNameDialog {
 public:
  ScreenFileDialog(LogoWindow* owner, bool open, ByteString* name, const ByteString& folder)
      : FileNameDialog(owner, open ? "FILEOPENG" : "SAVEG31", HostFolder(folder)), open_(open), name_(name) {}

 protected:
  void SetupWindow() override {
    FileNameDialog::SetupWindow();
    platform::DialogView* view = View();
    SetCaptionId(open_ ? kTextLoadDrawingTitle : kTextSaveDrawingTitle);
    SetItemTextId(kIdFileNameLabel, kTextFileNameLabel);
    SetItemTextId(kIdFoldersLabel, kTextFoldersLabel);
    SetItemTextId(kIdTypesLabel, open_ ? kTextFileTypesLabel : kTextSaveTypeLabel);
    SetItemTextId(kIdDrivesLabel, kTextDrivesLabel);
    SetItemTextId(kIdHelp, kTextHelp);
    SetItemTextId(kIdCancel, kTextCancel);
    if (open_) {
      SetItemTextId(kIdScreenPreviewBox, kTextPreviewTitle);
      // Starts unticked, so Preview only clears the frame until the user ticks the box.
      view->CheckControl(kIdScreenPreviewBox, false);
    }
    SetupFileChooserButtons(*this, kIdScreenInsert);
    ShowFileTypes(ProgramTexts().Text(kTextPictureFilter), 0);
    Refresh();
    ClearPreview();
    view->FocusControl(kIdFileName);
  }

  void OnControl(int id, int notification) override {
    if (open_ && id == kIdFileName && notification == platform::kEnChange) {
      Preview();
      return;
    }
    if (open_ && id == kIdFiles && notification == platform::kLbnSelChange) {
      // The file list fills the name without a change of its own: the preview follows.
      FileNameDialog::OnControl(id, notification);
      // Has to come after the base call, since Preview reads the name from the edit field.
      Preview();
      return;
    }
    if (notification != platform::kBnClicked) return FileNameDialog::OnControl(id, notification);
    switch (id) {
      case kChooserDoIt: return Choose(kChooserDoIt);
      case kIdScreenInsert: return Choose(kScreenChosen);
      case kIdOk: return Choose(kChooserDoIt);
      case kIdHelp: {
        const bool chooser = ChooserButtons.ChooserDoItAllowed || ChooserButtons.ChooserInsertAllowed;
        return ShowHelpContext(open_ ? (chooser ? kHelpOpenDrawingChooser : kHelpOpenDrawing)
                                     : (chooser ? kHelpSaveDrawingChooser : kHelpSaveDrawing));
      }
      case kIdScreenPreviewBox:
        if (open_) Preview();
        return;
      default: FileNameDialog::OnControl(id, notification);
    }
  }

 private:
  void Choose(int code) {
    ByteString name, typed;
    // On false the dialog stays open, and neither the name nor the last type changes.
    if (!TakeChosenFile(&name, &typed)) return;
    // A picture to load must exist, under its name as typed or with the type's extension.
    if (open_ && !FileExists(name) && !FileExists(typed)) {
      Beep();
      return;
    }
    // TypeIndex counts from 0, so the second type is stored as 2, the value from which Preview
    // assumes ".LGP"; saving leaves the index alone.
    if (open_) gLastFilterIndex = TypeIndex() + 1;
    *name_ = HasExtension(name, ".LGP") ? ByteString::Ascii("#") + name : name;
    EndDialog(code);
  }

  void ShowPicture(const QImage* picture) {
    ShowFramedPicture(View(), kIdScreenPreview, [&](QPainter& painter, const QRect& inside) {
      painter.fillRect(inside, Qt::white);
      if (picture == nullptr || picture->isNull()) return;
      // The smaller ratio keeps the proportions and makes both sides fit; the cap at 1.0 below
      // keeps small pictures at their own size. A 320 by 100 picture in a 160 by 100 frame gets
      // scale 0.5, so it is drawn 160 by 50 at 1, 26.
      double scale = std::min(double(inside.width()) / picture->width(), double(inside.height()) / picture->height());
      scale = std::min(scale, 1.0);
      // At least one pixel each way keeps a very thin picture visible: a height of 1 at scale 0.16
      // would round to 0.
      const int w = std::max(1, int(std::lround(scale * picture->width())));
      const int h = std::max(1, int(std::lround(scale * picture->height())));
      const QRect place((inside.width() - w) / 2 + 1, (inside.height() - h) / 2 + 1, w, h);
      painter.drawImage(place, *picture);
    });
  }

  void ClearPreview() { ShowPicture(nullptr); }

  void Preview() {
    if (!View()->IsChecked(kIdScreenPreviewBox)) {
      ClearPreview();
      return;
    }
    const ByteString typed = ItemText(kIdFileName, 256);
    if (typed.empty()) {
      ClearPreview();
      return;
    }
    PushWaitCursor(false);
    ByteString name = DosName(HostPath(typed, folder_));
    // Only a name that neither exists as it stands nor has an extension gets one, by the last
    // accepted load and not by the type now selected: "CAR" becomes "CAR.BMP" while the index is 0
    // or 1.
    if (!FileExists(name) && ExtensionDot(name) == std::string::npos)
      name.appendAscii(gLastFilterIndex >= 2 ? ".LGP" : ".BMP");
    std::unique_ptr<Bitmap> picture;
    if (HasExtension(name, ".LGP")) {
      // Read with the project reader's own checks of a file from outside.
      if (ProjectFiles().readScreen(ByteString::Ascii("#") + name, false, &picture) != 1) picture.reset();
    } else {
      BinaryFile file;
      if (file.OpenRead(HostPath(name))) picture = ProjectGraphics().readBmp(file);
    }
    if (picture) {
      // ShowPicture borrows this local image by pointer, so the drawing has to be done before the
      // block ends.
      const QImage image = picture->ToImage();
      ShowPicture(&image);
    } else {
      ClearPreview();
    }
    PopWaitCursor(false);
  }

  bool open_;
  // Borrowed from Run, whose string lives until ExecDialog has returned; written only on
  // acceptance.
  ByteString* name_;
};

int Run(LogoWindow* owner, bool open, ByteString* name, const ByteString& folder) {
  ByteString chosen;
  const int code = ExecDialog(new ScreenFileDialog(owner, open, &chosen, folder));
  // Any other end code counts as cancelled, and the caller's earlier name is emptied rather than
  // kept.
  if (code != kChooserDoIt && code != kScreenChosen) {
    name->clear();
    return kScreenCancelled;
  }
  *name = chosen;
  return code;
}

}  // namespace

int RunLoadScreenDialog(LogoWindow* owner, ByteString* name, const ByteString& folder) {
  return Run(owner, true, name, folder);
}

int RunSaveScreenDialog(LogoWindow* owner, ByteString* name, const ByteString& folder) {
  return Run(owner, false, name, folder);
}

}  // namespace tav
