// The Edit and Change commands: undo, the clipboard's edits of the selection, and the
// changes, which work on the selection while the selection tool is current and on the
// whole phase otherwise; the text tool and the photo tool, whose pictures go through the
// clipboard and float as a selection.

#include <cmath>
#include <utility>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/commands/command_handlers.h"
#include "imageeditor/commands/edit_steps.h"
#include "imageeditor/dialogs/screen_capture.h"
#include "imageeditor/dialogs/text_tool_dialog.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/files/selection_clipboard.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/tools/bitmap_operations.h"
#include "platform/beep.h"
#include "platform/wait_cursor_scope.h"

namespace tav::paint {
namespace {

// Progress of a long operation shown in the status field.
Progress StatusProgress(CommandWindow& window) {
  // The returned function holds the window by reference, so it must not be kept longer than the
  // window lives.
  return [&window](int permille) { window.ShowProgress(permille); };
}

// With the selection tool the work goes through OnSelection, which refreshes the views and the
// size shown itself; otherwise the whole phase turns and AfterPhaseChange does that.
void Rotate(CommandContext& c, bool left) {
  if (!NeedsSelection(c.session)) return;
  if (SelectionTool(c.session))
    return OnSelection(c, [&](Picture p) { Rotate90(p, left, StatusProgress(c.window)); });
  // A quarter turn exchanges the sides, 32 x 16 becoming 16 x 32, hence the refresh with resize.
  RotatePhase90(c.session.document, left, StatusProgress(c.window));
  AfterPhaseChange(c, true);
}

void MirrorImage(CommandContext& c, bool leftRight) {
  if (!NeedsSelection(c.session)) return;
  if (SelectionTool(c.session))
    return OnSelection(c, [leftRight](Picture p) { leftRight ? MirrorLeftRight(p) : MirrorTopBottom(p); });
  if (leftRight) MirrorPhaseLeftRight(c.session.document);
  else MirrorPhaseTopBottom(c.session.document);
  // Mirroring keeps the width and height, so the views need no new layout.
  AfterPhaseChange(c, false);
}

// Works on a selection only: with another tool current it returns without a message, and with the
// selection tool but nothing selected NeedsSelection tells the user.
void TurnOrShear(CommandContext& c, bool shear) {
  if (!NeedsSelection(c.session) || !SelectionTool(c.session)) return;
  double angle = 0;
  if (!RunNumberDialog(shear ? kDialogShearCaption : kDialogTurnCaption, &angle)) return;
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
  // The loops above bring the angle into 0 up to but not including 360: -90 becomes 270 and 725
  // becomes 5. What is left within a degree of no turn, such as 0.5 or 359.5, is ignored.
  if (angle < 1 || angle > 359) return;
  const DrawSlot background = SlotOf(c.session.colours.right);
  OnSelection(c, [&](Picture p) {
    if (shear) ShearByAngle(p, angle, background, StatusProgress(c.window));
    else RotateByAngle(p, angle, background, StatusProgress(c.window));
    // The same background is used for the turn and the crop, so that border pixels filled with it
    // are trimmed away again.
    CropPicture(p, background);
  });
}

void ButtonFrame(CommandContext& c, bool raised) {
  if (!NeedsSelection(c.session)) return;
  const PaintSettings& settings = c.session.settings;
  const ColourModel& colours = c.session.colours;
  DrawSlot light, dark;
  // The frame uses the user's left and right colours when the setting says so, otherwise two fixed
  // base colours.
  if (settings.buttonColors) {
    light = SlotOf(colours.left);
    dark = SlotOf(colours.right);
  } else {
    light = BaseSlot(15);
    dark = BaseSlot(8);
  }
  // A sunken button is the raised one with its light and dark edges exchanged.
  if (!raised) std::swap(light, dark);
  const int n = settings.buttonWidth ? c.session.tools.PenWidth() : 2;
  if (SelectionTool(c.session)) {
    OnSelection(c, [&](Picture p) {
      // A transparent frame colour needs a mask to be recorded in, so a selection without one gets
      // it before the lines are drawn.
      if (!p.mask && (light.transparent || dark.transparent)) p.mask = Bitmap::MakeMono(p.width(), p.height());
      DrawButtonFrameLines(p, light, dark, n);
    });
    return;
  }
  ButtonFramePhase(c.session.document, light, dark, n);
  AfterPhaseChange(c, false);
}

// The clipboard is left as it was when CopyPixels gives no colour bitmap. The mask may be null,
// for a picture without one.
void CopySelection(PaintSession& session) {
  std::unique_ptr<Bitmap> colour, mask;
  session.tools.Selection().CopyPixels(session.document.work, &colour, &mask);
  if (colour) PutPictureOnClipboard(*colour, mask.get());
}

}  // namespace

namespace commands {

void Undo(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  if (!doc.UndoEnabled()) return;
  doc.SwapUndo();
  // The phase brought back may have another size, for example after a stretch, so the views are
  // refreshed with resize and the size field follows.
  c.window.RefreshViews(true);
  c.window.ShowImageSize();
}

void Cut(CommandContext& c) {
  if (!SelectionTool(c.session)) return;
  ToolEngine& tools = c.session.tools;
  // The copy comes first, while the selection still has its pixels.
  CopySelection(c.session);
  tools.Selection().Delete(c.session.document.work, SlotOf(c.session.colours.right));
  tools.SetSelectionCommands(false);
  c.window.RefreshViews(false);
}

void Copy(CommandContext& c) {
  if (SelectionTool(c.session)) CopySelection(c.session);
}

// Also the last step of the text tool, the screen capture and the pasting of a .bmp file, which
// put their picture on the clipboard first.
void Paste(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  ToolEngine& tools = c.session.tools;
  // An earlier selection is dropped before the undo copy is taken, so that copy shows the phase as
  // the paste finds it.
  if (SelectionTool(c.session)) tools.DropSelection(doc);
  doc.SaveUndo();
  if (!SelectionTool(c.session)) tools.SetTool(doc, kToolSelection);
  std::unique_ptr<Bitmap> colour, mask;
  bool cut = false;
  // Without a picture the command ends here, with the undo copy already taken and the selection
  // tool current.
  if (!TakePictureFromClipboard(&colour, &mask, &cut)) return;
  // Only a notice: the cropped picture is still pasted.
  if (cut) ShowMessage(P(kMessageImageCropped));
  // The picture lands at the top-left cell of the zoomed view, so that it appears where the user
  // is looking: scrolled to (40, 24), it is placed there.
  const QPoint origin = c.window.ZoomOrigin();
  // The size is read now because the bitmap is moved into the selection below and colour is null
  // afterwards.
  const int w = colour->width(), h = colour->height();
  tools.Selection().Float(doc.work, std::move(colour), std::move(mask), origin.x(), origin.y(),
                          c.session.settings.keepTransparent);
  tools.SetSelectionCommands(true);
  c.window.ShowShapeSize(w, h);
  c.window.RefreshViews(false);
}

void Delete(CommandContext& c) {
  if (!SelectionTool(c.session)) return;
  ToolEngine& tools = c.session.tools;
  // The undo copy has to be taken before the pixels go.
  c.session.document.SaveUndo();
  tools.Selection().Delete(c.session.document.work, SlotOf(c.session.colours.right));
  tools.SetSelectionCommands(false);
  c.window.RefreshViews(false);
}

void RotateLeft(CommandContext& c) { Rotate(c, true); }
void RotateRight(CommandContext& c) { Rotate(c, false); }
void TurnByAngle(CommandContext& c) { TurnOrShear(c, false); }
void Shear(CommandContext& c) { TurnOrShear(c, true); }
// The first turns the picture's left and right round, the second its top and bottom.
void FlipUpsideDown(CommandContext& c) { MirrorImage(c, true); }
void Mirror(CommandContext& c) { MirrorImage(c, false); }
void RaisedButton(CommandContext& c) { ButtonFrame(c, true); }
void SunkenButton(CommandContext& c) { ButtonFrame(c, false); }

void Stretch(CommandContext& c) {
  if (!NeedsSelection(c.session)) return;
  const bool selection = SelectionTool(c.session);
  const FloatingSelection& sel = c.session.tools.Selection();
  ImageDocument& doc = c.session.document;
  const WorkingPhase& w = doc.work;
  // The dialog starts from the present size of the selection or phase and writes its answers back
  // into this array.
  int16_t values[2] = {static_cast<int16_t>(selection ? sel.Width() : w.width),
                       static_cast<int16_t>(selection ? sel.Height() : w.height)};
  if (!RunNumberPairDialog(kDialogStretchCaption, 1, values)) return;
  // The qualifier is needed: inside this namespace a plain Stretch would name this handler.
  if (selection) return OnSelection(c, [&](Picture p) { paint::Stretch(p, values[0], values[1]); });
  // An unchanged size leaves the phase alone.
  if (values[0] == w.width && values[1] == w.height) return;
  StretchPhase(doc, values[0], values[1]);
  AfterPhaseChange(c, true);
}

void Crop(CommandContext& c) {
  if (!NeedsSelection(c.session)) return;
  const DrawSlot background = SlotOf(c.session.colours.right);
  if (SelectionTool(c.session)) return OnSelection(c, [&](Picture p) { CropPicture(p, background); });
  // The views are refreshed only when CropToContent reports that it changed something.
  if (CropToContent(c.session.document)) AfterPhaseChange(c, true);
}

// The text goes through the clipboard as a one-phase image and floats as a selection; the
// clipboard keeps it afterwards.
void TextTool(CommandContext& c) {
  const ColourModel& colours = c.session.colours;
  // Text in the colour of its own background could not be seen, so equal colours only beep.
  if (SameSlotColor(colours.left, colours.right)) return platform::SystemBeep();
  ImageDocument& doc = c.session.document;
  if (!RunTextToolDialog(c.session)) return;
  {
    // The wait cursor ends with this block, before Paste, which may show a message.
    platform::OverrideWaitCursor wait;
    if (!CopyImageToClipboard(doc)) return;
  }
  Paste(c);
}

// The picture goes through the clipboard and floats as a selection.
void ScreenCapture(CommandContext& c) {
  const PaletteStack& stack = c.session.colours.stack;
  stack.Check("photo");
  // The result is kept rather than tested at once, so that the second stack check also runs when
  // nothing was taken.
  const bool taken = RunScreenCapture(c.session.document, c.window.Widget());
  stack.Check("photoReturn");
  if (taken) Paste(c);
}

}  // namespace commands
}  // namespace tav::paint
