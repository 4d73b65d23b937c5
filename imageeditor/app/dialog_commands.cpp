// The window's commands that run the editor's larger dialogs: open, open another kind and
// save as through the file dialogs, the phase list and the animation preview. They are
// the window's own (they change its file name, kind and phases), kept apart from the rest
// of the window.

#include "imageeditor/dialogs/animation_preview.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/commands/command_table.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/dialogs/screen_capture.h"
#include "imageeditor/dialogs/text_tool_dialog.h"
#include "imageeditor/dialogs/desktop_icon_command.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/dialogs/image_file_dialogs.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/app/paint_window.h"
#include "imageeditor/dialogs/phase_list_dialog.h"
#include "platform/beep.h"
#include "platform/host_path.h"
#include "platform/wait_cursor_scope.h"

namespace tav::paint {
namespace {

// The side of the blank phase an image gets when the phase list left it none.
constexpr int kBlankSide = 32;

}  // namespace

// Before the image is replaced: linked, the user must say Yes; stand-alone, a changed
// image is saved, dropped or kept.
bool PaintWindow::AskToKeepImage() {
  if (linked_) return AskYesNo(P(kMessageOtherImageCaption), P(kMessageTakeOtherImage)) == kIdYes;
  return AskToKeepChanges(kMessageOtherImageCaption);
}

void PaintWindow::SaveAsCommand() {
  ImageDocument& doc = Document();
  saveIncomplete_ = true;
  ByteString name = linked_ ? ByteString() : fileName_;
  if (!RunSaveImageDialog(&name)) return;
  int kind = GetFileKind(name, kKindLgw, false);
  if (!ConfirmReplaceFile(name)) return;
  bool saved = false;
  {
    platform::OverrideWaitCursor wait;
    switch (kind) {
      case kKindBmp: saved = SavePhaseBmp(doc, name); break;
      case kKindIco: saved = SaveIconFile(doc, name); break;
      default:
        if (kind != kKindLgw) GetFileKind(name, kKindLgw, true);
        kind = kKindLgw;
        doc.StorePhase();
        saved = SaveLgwFile(doc, name);
        break;
    }
  }
  if (!saved) return;
  if (!linked_) {
    fileKind_ = kind;
    SetFileCaption(ByteString(), name);
  }
  // Only the current phase went into a picture file: an image of several stays changed.
  if (kind != kKindLgw && doc.image.count > 1) return;
  doc.work.phaseModified = false;
  doc.work.imageModified = linked_;
  saveIncomplete_ = false;
}

void PaintWindow::OpenCommand(bool otherKinds) {
  ImageDocument& doc = Document();
  const bool append = otherKinds && Settings().appendBmp;
  if (append) doc.StorePhase();
  else if (!AskToKeepImage()) return;
  ByteString name;
  for (;;) {
    if (!(otherKinds ? RunOpenImageDialog(&name, true) : RunLgwOpenDialog(&name))) return;
    bool read = false;
    int kind = kKindLgw;
    {
      platform::OverrideWaitCursor wait;
      if (!otherKinds) {
        kind = GetFileKind(name, kKindLgw, true);
        read = LoadLgwFile(doc, name, false);
      } else {
        kind = GetFileKind(name, kKindLgw, false);
        if (kind == kKindBmp && append) {
          std::unique_ptr<Bitmap> bitmap = LoadBitmapF(doc, name, 255, false);
          if (bitmap) {
            doc.StorePhase();
            int n = doc.image.count + 1;
            if (n > doc.phaseLimit) n = doc.phaseLimit;
            PhaseRecord& r = doc.image[n];
            r = PhaseRecord();
            r.width = bitmap->width();
            r.height = bitmap->height();
            r.stored = std::move(bitmap);
            doc.image.count = std::max(doc.image.count, n);
            doc.UpdatePhaseCount();
            doc.GoToPhase(n);
            read = true;
          }
        } else if (kind == kKindLgw) {
          read = LoadLgwFile(doc, name, append);
        } else if (kind >= 0) {
          read = LoadFileOfKind(doc, name, kind, Settings().appendBmp);
        }
      }
      if (!read && (kind == kKindExe || kind == kKindDll)) continue;  // another file, then
      if (read && !append && kind >= 0) fileKind_ = kind;
    }
    if (read && !linked_ && !append) SetFileCaption(ByteString(), name);
    if (read) doc.work.imageModified = linked_ || append;
    break;
  }
  doc.work.phaseModified = false;
  doc.SetUndoState(false);
  AfterImageRead();
}

// What follows every read of a file: the views show the image as read.
void PaintWindow::AfterImageRead() {
  ImageDocument& doc = Document();
  if (doc.image.count > 1 && Settings().openContents) {
    client_->hide();
    if (RunPhaseListDialog(doc)) TakePhaseListChoice();
    client_->show();
  }
  ShowImageSize();
  RefreshViews(true);
}

void PaintWindow::TakePhaseListChoice() {
  ImageDocument& doc = Document();
  // Every phase deleted: the image gets one blank phase.
  if (doc.image.count == 0) {
    doc.work.width = doc.work.height = kBlankSide;
    doc.work.hotX = doc.work.hotY = 0;
    doc.image.count = 1;
    doc.NewBlankPhase(1);
    doc.current = 1;
  }
  doc.UpdatePhaseCount();
  doc.LoadPhase();
  doc.ShowHotSpotText();
}

void PaintWindow::PhaseListCommand() {
  ImageDocument& doc = Document();
  doc.StorePhase();
  if (!RunPhaseListDialog(doc)) return;
  TakePhaseListChoice();
  RefreshViews(true);
  ShowImageSize();
}

void PaintWindow::AnimationCommand() {
  ImageDocument& doc = Document();
  doc.StorePhase();
  const int before = doc.current;
  RunAnimation(doc);
  if (doc.current == before) return;
  doc.LoadPhase();
  RefreshViews(true);
  ShowImageSize();
}

void PaintWindow::DesktopIconCommand() {
  ImageDocument& doc = Document();
  doc.StorePhase();
  std::unique_ptr<Bitmap> colour, mask;
  MakeIconImage(doc, &colour, &mask);
  if (!colour) return;
  // The icon as the desktop shows it: the colour as drawn, clear where the mask is.
  std::unique_ptr<Bitmap> drawn = mask ? SplitMaskForm(*colour, *mask) : colour->Clone();
  QImage icon = drawn->ToImage().convertToFormat(QImage::Format_ARGB32);
  if (mask)
    for (int y = 0; y < icon.height() && y < mask->height(); ++y)
      for (int x = 0; x < icon.width() && x < mask->width(); ++x)
        if (mask->PixelIndex(x, y) != 0) icon.setPixel(x, y, 0);
  RunDesktopIconDialog(icon);
}

// The text goes through the clipboard as a one-phase image and floats as a selection; the
// clipboard keeps it afterwards.
void PaintWindow::TextToolCommand() {
  if (SameSlotColor(LeftSlot(), RightSlot())) return platform::SystemBeep();
  ImageDocument& doc = Document();
  if (!RunTextToolDialog(doc)) return;
  {
    platform::OverrideWaitCursor wait;
    if (!CopyImageToClipboard(doc)) return;
  }
  RunEditCommand(*this, 233);
}

// A .bmp file pasted: through the clipboard, which keeps the picture afterwards.
void PaintWindow::PasteBmpCommand() {
  ImageDocument& doc = Document();
  doc.SaveUndo();
  ByteString name;
  if (!RunOpenImageDialog(&name, false)) return;
  {
    platform::OverrideWaitCursor wait;
    if (GetFileKind(name, kKindBmp, true) != kKindBmp) return;
    std::unique_ptr<Bitmap> bitmap = LoadBitmapF(doc, name, 255, false);
    if (!bitmap) return;
    FreePhaseTable(doc.clipboard);
    PhaseRecord& r = doc.clipboard[1];
    r.width = bitmap->width();
    r.height = bitmap->height();
    r.working = std::move(bitmap);
    doc.clipboard.count = 1;
    if (!CopyImageToClipboard(doc)) return;
  }
  RunEditCommand(*this, 233);
}

// The picture goes through the clipboard and floats as a selection.
void PaintWindow::ScreenCaptureCommand() {
  CheckPaletteStack("photo");
  const bool taken = RunScreenCapture(Document(), this);
  CheckPaletteStack("photoReturn");
  if (taken) RunEditCommand(*this, 233);
}

}  // namespace tav::paint
