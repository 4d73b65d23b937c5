// The File commands: a new image, opening and saving through the file dialogs, the phase
// list, the animation preview and the desktop icon; and pasting a picture file. They
// change the image's file (its name, kind and caption) and its phases.

#include "imageeditor/commands/file_commands.h"

#include <QImage>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/commands/command_handlers.h"
#include "imageeditor/dialogs/animation_preview.h"
#include "imageeditor/dialogs/desktop_icon_command.h"
#include "imageeditor/dialogs/image_file_dialogs.h"
#include "imageeditor/dialogs/phase_list_dialog.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/wait_cursor_scope.h"

namespace tav::paint {
namespace {

// Before the image is replaced: linked, the user must say Yes; stand-alone, a changed
// image is saved, dropped or kept.
bool AskToKeepImage(CommandContext& c) {
  if (c.session.file.linked) return AskYesNo(P(kMessageOtherImageCaption), P(kMessageTakeOtherImage)) == kIdYes;
  return AskToKeepChanges(c, kMessageOtherImageCaption);
}

// Save as: true when the whole image was written.
bool SaveImageAs(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  ImageFile& file = c.session.file;
  ByteString name = file.linked ? ByteString() : file.name;
  if (!RunSaveImageDialog(c.session, &name)) return false;
  int kind = GetFileKind(name, kKindLgw, false);
  if (!ConfirmReplaceFile(name)) return false;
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
  if (!saved) return false;
  if (!file.linked) {
    file.kind = kind;
    c.window.SetFileCaption(ByteString(), name);
  }
  // Only the current phase went into a picture file: an image of several stays changed.
  if (kind != kKindLgw && doc.image.count > 1) return false;
  doc.work.phaseModified = false;
  doc.work.imageModified = file.linked;
  return true;
}

// What follows every read of a file: the views show the image as read.
void AfterImageRead(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  if (doc.image.count > 1 && c.session.settings.openContents) {
    c.window.ShowViews(false);
    if (RunPhaseListDialog(doc)) TakePhaseListChoice(doc);
    c.window.ShowViews(true);
  }
  c.window.ShowImageSize();
  c.window.RefreshViews(true);
}

void OpenImage(CommandContext& c, bool otherKinds) {
  ImageDocument& doc = c.session.document;
  ImageFile& file = c.session.file;
  const bool appendSetting = c.session.settings.appendBmp;
  const bool append = otherKinds && appendSetting;
  if (append) doc.StorePhase();
  else if (!AskToKeepImage(c)) return;
  ByteString name;
  for (;;) {
    if (!(otherKinds ? RunOpenImageDialog(c.session, &name, true) : RunLgwOpenDialog(c.session, &name))) return;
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
          read = LoadFileOfKind(doc, name, kind, appendSetting);
        }
      }
      if (!read && (kind == kKindExe || kind == kKindDll)) continue;  // another file, then
      if (read && !append && kind >= 0) file.kind = kind;
    }
    if (read && !file.linked && !append) c.window.SetFileCaption(ByteString(), name);
    if (read) doc.work.imageModified = file.linked || append;
    break;
  }
  doc.work.phaseModified = false;
  doc.SetUndoState(false);
  AfterImageRead(c);
}

}  // namespace

bool SaveCurrentFile(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  ImageFile& file = c.session.file;
  if (file.name.empty()) return SaveImageAs(c);
  bool saved = false;
  switch (file.kind) {
    case kKindLgw:
      doc.StorePhase();
      saved = SaveLgwFile(doc, file.name);
      break;
    case kKindBmp: saved = SavePhaseBmp(doc, file.name); break;
    case kKindIco: saved = SaveIconFile(doc, file.name); break;
    default:
      // A program or library is never written: the image goes into an .lgw file beside it.
      GetFileKind(file.name, kKindLgw, true);
      file.kind = kKindLgw;
      doc.StorePhase();
      saved = SaveLgwFile(doc, file.name);
      if (saved && !file.linked) c.window.SetFileCaption(ByteString(), file.name);
      break;
  }
  // Only a save that was written clears the flags; a picture file keeps one phase, so an
  // image of several stays changed.
  if (!saved) return false;
  doc.work.phaseModified = false;
  const bool onePhaseFile = file.kind == kKindBmp || file.kind == kKindIco;
  doc.work.imageModified = file.linked || (onePhaseFile && doc.image.count > 1);
  return true;
}

bool AskToKeepChanges(CommandContext& c, int caption) {
  ImageDocument& doc = c.session.document;
  if (!doc.work.phaseModified && !doc.work.imageModified) return true;
  switch (AskYesNoCancel(P(caption), P(kMessageSaveChanges))) {
    case kIdYes:
      doc.StorePhase();
      return SaveCurrentFile(c);
    case kIdNo: return true;
    default: return false;
  }
}

void TakePhaseListChoice(ImageDocument& doc) {
  // Every phase deleted: the image gets one blank phase.
  if (doc.image.count == 0) {
    doc.work.width = doc.work.height = kNewImageSide;
    doc.work.hotX = doc.work.hotY = 0;
    doc.image.count = 1;
    doc.NewBlankPhase(1);
    doc.current = 1;
  }
  doc.UpdatePhaseCount();
  doc.LoadPhase();
  doc.ShowHotSpotText();
}

namespace commands {

void NewImage(CommandContext& c) {
  if (!AskToKeepImage(c)) return;
  ImageDocument& doc = c.session.document;
  doc.shape = ShapeNameState();
  c.session.colours.ResetPalette();
  c.session.file.kind = kKindLgw;
  doc.NewImage(kNewImageSide, kNewImageSide);
  // Linked, the new image takes the place of the main program's: the caption keeps its
  // name, and the image goes back changed.
  if (c.session.file.linked) {
    doc.work.imageModified = true;
    doc.work.phaseModified = false;
  } else {
    c.window.SetFileCaption(ByteString(), ByteString());
  }
  c.window.ShowImageSize();
  c.window.RefreshViews(true);
}

void Open(CommandContext& c) { OpenImage(c, false); }
void OpenOther(CommandContext& c) { OpenImage(c, true); }

void Save(CommandContext& c) {
  if (c.session.file.linked) SaveImageAs(c);
  else SaveCurrentFile(c);
}

void SaveAs(CommandContext& c) { SaveImageAs(c); }

void PhaseList(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  doc.StorePhase();
  if (!RunPhaseListDialog(doc)) return;
  TakePhaseListChoice(doc);
  c.window.RefreshViews(true);
  c.window.ShowImageSize();
}

void Animation(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  doc.StorePhase();
  const int before = doc.current;
  RunAnimation(c.session);
  if (doc.current == before) return;
  doc.LoadPhase();
  c.window.RefreshViews(true);
  c.window.ShowImageSize();
}

void DesktopIcon(CommandContext& c) {
  ImageDocument& doc = c.session.document;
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

// A .bmp file pasted: through the clipboard, which keeps the picture afterwards.
void PasteBmp(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  doc.SaveUndo();
  ByteString name;
  if (!RunOpenImageDialog(c.session, &name, false)) return;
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
  Paste(c);
}

}  // namespace commands
}  // namespace tav::paint
