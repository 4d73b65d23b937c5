// The Settings and Help commands and the window's own: the options, the phase's size and
// hot spot, the zoom, the help viewer's pages, the about box and the diagnostics, the
// palette window, save and return, and the end.

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/boxes/paint_help.h"
#include "imageeditor/commands/command_handlers.h"
#include "imageeditor/dialogs/options_dialog.h"
#include "imageeditor/dialogs/palette_window.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/tools/bitmap_operations.h"

namespace tav::paint {
namespace {

// The options the display cannot offer: dithering, without a palette.
constexpr int kDitherOption = 6;

}  // namespace

namespace commands {

// The dialog works on copies of the flags and the grid size, so a cancel leaves the settings as
// they were. TakeEditorOptions applies the accepted values and reports what has to be laid out or
// drawn again.
void Options(CommandContext& c) {
  PaintSession& s = c.session;
  uint16_t flags = OptionFlagsFromSettings(s.settings);
  // Bit 6, the mask 64, greys out dithering unless the display has a palette.
  const uint16_t disabled = Display().paletteDisplay ? 0 : (1u << kDitherOption);
  int grid = s.settings.gridSize;
  if (!RunOptionsDialog(&flags, disabled, &grid)) return;
  const OptionsEffects e = TakeEditorOptions(s, flags, grid);
  if (e.paletteChanged) c.window.LayOutColourBar(e.resize);
  if (e.refresh) c.window.RefreshViews(e.resize);
}

void ImageSize(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  int16_t values[2] = {static_cast<int16_t>(doc.work.width), static_cast<int16_t>(doc.work.height)};
  if (!RunNumberPairDialog(kDialogPhaseSizeCaption, 1, values)) return;
  if (values[0] == doc.work.width && values[1] == doc.work.height) return;
  // The corners are inclusive, hence the - 1: a size of 32 x 16 goes from 0, 0 to 31, 15.
  ResizePhase(doc, 0, 0, values[0] - 1, values[1] - 1);
  c.window.RefreshViews(true);
  c.window.ShowImageSize();
  doc.ShowHotSpotText();
}

// The dialog counts the hot spot from 1, the image from 0: a stored 15 is shown as 16, and an
// entered 1 is stored as 0.
void HotSpot(CommandContext& c) {
  ImageDocument& doc = c.session.document;
  int16_t values[2] = {static_cast<int16_t>(doc.work.hotX + 1), static_cast<int16_t>(doc.work.hotY + 1)};
  if (!RunNumberPairDialog(kDialogHotSpotCaption, -255, values)) return;
  // An unchanged hot spot returns here, before an undo step is saved or the phase is marked as
  // modified.
  if (values[0] == doc.work.hotX + 1 && values[1] == doc.work.hotY + 1) return;
  // The undo state has to be taken while the old hot spot is still in place.
  doc.SaveUndo();
  doc.work.hotX = values[0] - 1;
  doc.work.hotY = values[1] - 1;
  doc.work.phaseModified = true;
  doc.ShowHotSpotText();
}

void HotSpotTool(CommandContext& c) {
  c.session.tools.SetTool(c.session.document, kToolHotSpot);
  c.window.RefreshViews(false);
  c.window.CursorToHotSpot();
}

// Passes true to RefreshViews, as the commands that change the image's size do.
void Zoom(CommandContext& c) {
  c.session.settings.zoom = !c.session.settings.zoom;
  c.window.RefreshViews(true);
}

// These four make the same calls as HelpCommand, with the editor window as owner; a change to one
// of them belongs in both places.
void HelpContents(CommandContext& c) { ShowHelp(c.window.Widget(), c.window.Help(), kEditorHelpPage); }
void HelpSearch(CommandContext& c) { OpenHelp(c.window.Widget(), c.window.Help(), platform::HelpRequest::kPartialKey, 0); }
void HelpOnHelp(CommandContext& c) { OpenHelp(c.window.Widget(), c.window.Help(), platform::HelpRequest::kUsingHelp, 0); }
void HelpNow(CommandContext& c) { ShowHelp(c.window.Widget(), c.window.Help(), kTopicHelpPage); }

void About(CommandContext&) { AboutBox(); }
void DisplayInfo(CommandContext&) { ShowGdiInfo(); }
void PaletteWindow(CommandContext& c) { TogglePaletteWindow(c.window.Widget(), c.session); }
void SaveAndReturn(CommandContext& c) { c.window.SaveAndReturn(); }
void Exit(CommandContext& c) { c.window.Close(); }

}  // namespace commands
}  // namespace tav::paint
