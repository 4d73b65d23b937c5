#include "imageeditor/commands/command_table.h"

#include <cmath>
#include <utility>

#include "imageeditor/tools/bitmap_operations.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/dialogs/paint_colour_chooser.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/dialogs/palette_window.h"
#include "imageeditor/files/selection_clipboard.h"
#include "imageeditor/views/tool_bar.h"
#include "imageeditor/commands/tool_bar_layout.h"
#include "imageeditor/tools/tool_engine.h"
#include "imageeditor/views/zoomed_view.h"
#include "platform/beep.h"

namespace tav::paint {
namespace {

bool SelectionTool() { return Tools().Tool() == kToolSelection; }

// The selection tool with nothing selected: P24, and the command does nothing.
bool NeedsSelection() {
  if (SelectionTool() && Tools().Selection().Empty()) {
    ShowMessage(P(kMessageSelectFirst));
    return false;
  }
  return true;
}

void SelectSelectionTool(ImageDocument& doc) {
  if (!SelectionTool()) Tools().SetTool(doc, kToolSelection);
}

// A transform of the floating selection, which takes no undo copy of its own. Turns,
// stretches and crops change the selection's size: the status line says the new one.
template <typename Operation>
void OnSelection(EditCommandWindow& window, Operation operation) {
  ImageDocument& doc = Document();
  FloatingSelection& selection = Tools().Selection();
  selection.Transform(doc.work, SlotOf(RightSlot()), Settings().keepTransparent, operation);
  Tools().SetSelectionCommands(!selection.Empty());
  if (selection.Empty()) window.ShowShapeSize(0, 0);
  else window.ShowShapeSize(selection.Width(), selection.Height());
  window.RefreshViews(false);
}

// Crops a picture to the pixels that differ from the background.
void CropPicture(Picture p) {
  ContentRect r;
  if (FindContentRect(p, SlotOf(RightSlot()), &r)) ResizePicture(p, r.left, r.top, r.right, r.bottom, SlotOf(RightSlot()));
}

void AfterPhaseChange(EditCommandWindow& window, bool resize) {
  window.RefreshViews(resize);
  window.ShowImageSize();
  Document().ShowHotSpotText();
}

void FillWithSlot(EditCommandWindow& window, const ColorSlot& slot) {
  if (!NeedsSelection()) return;
  ImageDocument& doc = Document();
  doc.SaveUndo();
  const DrawSlot s = SlotOf(slot);
  if (SelectionTool()) {
    OnSelection(window, [&](Picture p) {
      if (s.transparent && !p.mask) p.mask = Bitmap::MakeMono(p.width(), p.height());
      p.colour->Fill(ColourOfPixel(s.pixel));
      if (p.mask) p.mask->Fill(s.transparent ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    });
    return;
  }
  // The phase is painted as a new one is, with the slot standing in for the right one.
  ColorSlot& right = RightSlot();
  const ColorRef colour = right.colour;
  const bool transparent = right.transparent;
  right.colour = slot.colour;
  right.transparent = slot.transparent;
  doc.ClearWorkingPhase();
  right.colour = colour;
  right.transparent = transparent;
  doc.work.phaseModified = true;
  window.RefreshViews(false);
}

void ButtonFrame(EditCommandWindow& window, bool raised) {
  if (!NeedsSelection()) return;
  DrawSlot light, dark;
  if (Settings().buttonColors) {
    light = SlotOf(LeftSlot());
    dark = SlotOf(RightSlot());
  } else {
    light = BaseSlot(15);
    dark = BaseSlot(8);
  }
  if (!raised) std::swap(light, dark);
  const int n = Settings().buttonWidth ? Tools().PenWidth() : 2;
  if (SelectionTool()) {
    OnSelection(window, [&](Picture p) {
      if (!p.mask && (light.transparent || dark.transparent)) p.mask = Bitmap::MakeMono(p.width(), p.height());
      DrawButtonFrameLines(p, light, dark, n);
    });
    return;
  }
  ButtonFramePhase(Document(), light, dark, n);
  AfterPhaseChange(window, false);
}

// Progress of a long operation shown in the status field.
Progress StatusProgress(EditCommandWindow& window) {
  return [&window](int permille) { window.ShowProgress(permille); };
}

void Rotate(EditCommandWindow& window, bool left) {
  if (!NeedsSelection()) return;
  if (SelectionTool()) return OnSelection(window, [&](Picture p) { Rotate90(p, left, StatusProgress(window)); });
  RotatePhase90(Document(), left, StatusProgress(window));
  AfterPhaseChange(window, true);
}

void Mirror(EditCommandWindow& window, bool leftRight) {
  if (!NeedsSelection()) return;
  if (SelectionTool())
    return OnSelection(window, [leftRight](Picture p) { leftRight ? MirrorLeftRight(p) : MirrorTopBottom(p); });
  if (leftRight) MirrorPhaseLeftRight(Document());
  else MirrorPhaseTopBottom(Document());
  AfterPhaseChange(window, false);
}

void Crop(EditCommandWindow& window) {
  if (!NeedsSelection()) return;
  if (SelectionTool()) return OnSelection(window, CropPicture);
  if (CropToContent(Document())) AfterPhaseChange(window, true);
}

void StretchCommand(EditCommandWindow& window) {
  if (!NeedsSelection()) return;
  const FloatingSelection& sel = Tools().Selection();
  const WorkingPhase& w = Document().work;
  int16_t values[2] = {static_cast<int16_t>(SelectionTool() ? sel.Width() : w.width),
                       static_cast<int16_t>(SelectionTool() ? sel.Height() : w.height)};
  if (!RunNumberPairDialog(kDialogStretchCaption, 1, values)) return;
  if (SelectionTool()) return OnSelection(window, [&](Picture p) { Stretch(p, values[0], values[1]); });
  if (values[0] == w.width && values[1] == w.height) return;
  StretchPhase(Document(), values[0], values[1]);
  AfterPhaseChange(window, true);
}

void TurnByAngle(EditCommandWindow& window, bool shear) {
  if (!NeedsSelection() || !SelectionTool()) return;
  double angle = 0;
  if (!RunNumberDialog(shear ? kDialogShearCaption : kDialogTurnCaption, &angle)) return;
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
  if (angle < 1 || angle > 359) return;
  OnSelection(window, [&](Picture p) {
    if (shear) ShearByAngle(p, angle, SlotOf(RightSlot()), StatusProgress(window));
    else RotateByAngle(p, angle, SlotOf(RightSlot()), StatusProgress(window));
    CropPicture(p);
  });
}

void ReplaceColourCommand(EditCommandWindow& window) {
  if (LeftSlot().index == RightSlot().index || !NeedsSelection()) return;
  const DrawSlot from = SlotOf(LeftSlot()), to = SlotOf(RightSlot());
  if (SelectionTool()) return OnSelection(window, [&](Picture p) { ReplaceColour(p, from, to); });
  ReplaceColourInPhase(Document(), from, to);
  window.RefreshViews(false);
}

void NewSize(EditCommandWindow& window) {
  ImageDocument& doc = Document();
  if (SelectionTool()) ResetToPenTool(doc);
  int16_t values[2] = {static_cast<int16_t>(doc.work.width), static_cast<int16_t>(doc.work.height)};
  if (!RunNumberPairDialog(kDialogPhaseSizeCaption, 1, values)) return;
  if (values[0] == doc.work.width && values[1] == doc.work.height) return;
  ResizePhase(doc, 0, 0, values[0] - 1, values[1] - 1);
  AfterPhaseChange(window, true);
}

void CopySelection() {
  std::unique_ptr<Bitmap> colour, mask;
  Tools().Selection().CopyPixels(Document().work, &colour, &mask);
  if (colour) PutPictureOnClipboard(*colour, mask.get());
}

void Paste(EditCommandWindow& window) {
  ImageDocument& doc = Document();
  if (SelectionTool()) Tools().DropSelection(doc);
  doc.SaveUndo();
  SelectSelectionTool(doc);
  std::unique_ptr<Bitmap> colour, mask;
  bool cut = false;
  if (!TakePictureFromClipboard(&colour, &mask, &cut)) return;
  if (cut) ShowMessage(P(kMessageImageCropped));
  const ZoomedView* zoom = window.Zoom();
  const int w = colour->width(), h = colour->height();
  Tools().Selection().Float(doc.work, std::move(colour), std::move(mask), zoom ? zoom->OriginX() : 0,
                            zoom ? zoom->OriginY() : 0, Settings().keepTransparent);
  Tools().SetSelectionCommands(true);
  window.ShowShapeSize(w, h);
  window.RefreshViews(false);
}

// Ctrl and a click on a colour cell: the user mixes that entry's colour.
void EditCellColor(EditCommandWindow& window, int cell) {
  LogicalPalette copy = Palette();
  if (!ColorChooser(CellPaletteIndex(cell), &copy)) return;
  ChangePalette(copy);
  if (ToolBar* cells = window.Bars().cells) cells->RefreshCell(cell);
}

void ChooseCell(EditCommandWindow& window, ColorSlot& slot) {
  const int cell = ToolBar::ClickedItemValue();
  if (ToolBar::ClickedWithControl()) EditCellColor(window, cell);
  if (cell > 15 && ColourSettings.PalettePage + cell >= Palette().count) return;
  SelectColor(slot, cell);
  window.ShowColourSlots();
}

// The colour-cell bar's page of the palette moves by `step` entries.
void MovePage(EditCommandWindow& window, int step) {
  const int count = Palette().count;
  if (step < 0 ? ColourSettings.PalettePage == 0 : (ColourSettings.PalettePage + 31 >= count || (count == 256 && ColourSettings.PalettePage + 32 == 256))) return;
  ColourSettings.PalettePage += step;
  if (ToolBar* cells = window.Bars().cells)
    for (int c = 16; c < 32; ++c) cells->RefreshCell(c);
}

void SwapSlots(EditCommandWindow& window) {
  std::swap(LeftSlot(), RightSlot());
  window.ShowColourSlots();
}

}  // namespace

bool ConfirmReplaceFile(const ByteString& name) {
  if (name.empty() || !FileExists(name)) return true;
  return AskYesNo(P(kMessageFileExistsCaption), FormatText(P(kMessageOverwriteFile), {name})) == kIdYes;
}

void ResetToPenTool(ImageDocument& doc) {
  if (Tools().Tool() != kToolPen) Tools().SetTool(doc, kToolPen);
}

bool StartsWithPenTool(int command) {
  switch (command) {
    case kPaintNewImage: case kPaintOpen: case kPaintSaveAs: case kPaintPhaseList: case kPaintDesktopIcon:
    case kPaintAnimation: case kPaintRevertPhase: case kPaintInsertPhaseBefore: case kPaintInsertPhaseAfter:
    case kPaintDeletePhase: case kPaintPreviousPhase: case kPaintNextPhase: case kPaintPhaseAsStored:
    case kPaintScreenCapture:
      return true;
    default: return false;
  }
}

bool RunEditCommand(EditCommandWindow& window, int command) {
  ImageDocument& doc = Document();
  ToolEngine& tools = Tools();
  if (command >= kPaintFirstTool && command <= kPaintLastTool) {
    tools.SetTool(doc, command - kPaintFirstTool);
    window.RefreshViews(false);
    return true;
  }
  if (command >= kPaintPenWidth1 && command <= kPaintPenWidth5) {
    tools.SetPenWidth(command - kPaintPenWidth1 + 1);
    return true;
  }
  switch (command) {
    case kPaintColourCellLeft: ChooseCell(window, LeftSlot()); break;
    case kPaintColourCellRight: ChooseCell(window, RightSlot()); break;
    case kPaintSwapSlots: SwapSlots(window); break;
    case kPaintColourPageUp: MovePage(window, -8); break;
    case kPaintColourPageDown: MovePage(window, 8); break;
    case kPaintFillWithLeft: FillWithSlot(window, LeftSlot()); break;
    case kPaintFillWithRight:
    case kPaintFillPhaseWithRight: FillWithSlot(window, RightSlot()); break;
    case kPaintImageSize: NewSize(window); break;
    case kPaintHotSpotTool:
      tools.SetTool(doc, kToolHotSpot);
      window.RefreshViews(false);
      if (window.Zoom()) window.Zoom()->CursorToHotSpot();
      break;
    case kPaintCrop: Crop(window); break;
    case kPaintCut:
      if (!SelectionTool()) break;
      CopySelection();
      tools.Selection().Delete(doc.work, SlotOf(RightSlot()));
      tools.SetSelectionCommands(false);
      window.RefreshViews(false);
      break;
    case kPaintCopy:
      if (SelectionTool()) CopySelection();
      break;
    case kPaintPaste: Paste(window); break;
    case kPaintDelete:
      if (!SelectionTool()) break;
      doc.SaveUndo();
      tools.Selection().Delete(doc.work, SlotOf(RightSlot()));
      tools.SetSelectionCommands(false);
      window.RefreshViews(false);
      break;
    case kPaintStretch: StretchCommand(window); break;
    case kPaintRotateLeft:
    case kPaintRotateRight: Rotate(window, command == kPaintRotateLeft); break;
    case kPaintFlipUpsideDown:
    case kPaintMirror: Mirror(window, command == kPaintFlipUpsideDown); break;
    case kPaintRaisedButton:
    case kPaintSunkenButton: ButtonFrame(window, command == kPaintRaisedButton); break;
    case kPaintTurnByAngle:
    case kPaintShear: TurnByAngle(window, command == kPaintShear); break;
    case kPaintZoom:
      if (SelectionTool()) ResetToPenTool(doc);
      Settings().zoom = !Settings().zoom;
      window.RefreshViews(true);
      break;
    case kPaintReplaceColour: ReplaceColourCommand(window); break;
    default: return false;
  }
  return true;
}

}  // namespace tav::paint
