#pragma once
// The editor's options dialog: the settings it shows as check boxes, the grid size it
// asks for, and what taking its values into the settings asks of the window.

#include <cstdint>

#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_text_names.h"

namespace tav::paint {

// The options flag word: bit k is the setting of row k (Grid, CheckerFill, DiagonalFill,
// ButtonColors, ButtonWidth, ExtendedPalette, RasterPalette, Zoom, KeepTransparent,
// SaveSettings, AppendBMP), each a check box of the options dialog.
inline constexpr int kOptionBoxes[11] = {
    kIdOptionsGrid,           kIdOptionsCheckedFill,      kIdOptionsDiagonalFill, kIdOptionsFramePenColour,
    kIdOptionsFrameLineWidth, kIdOptionsMoreColourCells,  kIdOptionsDither,       kIdOptionsRealSize,
    kIdOptionsKeepSeeThrough, kIdOptionsRememberSettings, kIdOptionsAppendOpened};
inline constexpr int kOptionTexts[11] = {
    kDialogGridOption,           kDialogCheckedFillOption,      kDialogDiagonalFillOption, kDialogFramePenColourOption,
    kDialogFrameLineWidthOption, kDialogMoreColourCellsOption,  kDialogDitherOption,       kDialogRealSizeOption,
    kDialogKeepSeeThroughOption, kDialogRememberSettingsOption, kDialogAppendOpenedOption};
uint16_t OptionFlagsFromSettings(const PaintSettings& settings);
// True after OK: `flags` and `gridSize` hold the dialog's values.
bool RunOptionsDialog(uint16_t* flags, uint16_t disabledMask, int* gridSize);

// What ApplyEditorOptions asks of the window after the settings changed.
struct OptionsEffects {
  bool gridChanged = false;      // the zoomed view rebuilds its grid
  bool paletteChanged = false;   // the colour bar is laid out again
  bool refresh = false;
  bool resize = false;
};
// Takes the dialog's flags and grid size into the session's settings (and its colours).
OptionsEffects TakeEditorOptions(PaintSession& session, uint16_t flags, int gridSize);

}  // namespace tav::paint
