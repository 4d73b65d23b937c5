/*
 * Shows the editor's on/off settings and grid size in a modal dialog and takes the accepted values
 * into the session. The settings travel as one flag word: OptionFlagsFromSettings packs them, the
 * dialog edits the word through the caller's pointers, and TakeEditorOptions unpacks it. That last
 * step compares old with new before it stores, and reports which parts of the window need work.
 */
#include "imageeditor/dialogs/options_dialog.h"

#include <string>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/byte_string.h"

namespace tav::paint {
namespace {

class OptionsDialog : public EditorDialog {
 public:
  OptionsDialog(uint16_t* flags, uint16_t disabled, int* gridSize)
      : EditorDialog(kOptionsDialog), flags_(flags), disabled_(disabled), gridSize_(gridSize) {}

 protected:
  void SetupWindow() override {
    SetCaption(DialogTextCopy(kDialogOptionsCaption));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    SetItemText(kIdOptionsZoomGroup, S(kDialogZoomBox));
    SetItemText(kIdOptionsFramesGroup, S(kDialogButtonFramesBox));
    SetItemText(kIdOptionsPaletteGroup, S(kDialogPaletteBox));
    SetItemText(kIdOptionsGridSizeLabel, S(kDialogGridSizeLabel));
    for (int bit = 0; bit < 11; ++bit) {
      SetItemText(kOptionBoxes[bit], S(kOptionTexts[bit]));
      View()->CheckControl(kOptionBoxes[bit], (*flags_ >> bit) & 1);
      // A disabled box still shows its setting, and CanClose reads it like the others, so its bit
      // passes through OK unchanged.
      if ((disabled_ >> bit) & 1) View()->EnableControl(kOptionBoxes[bit], false);
    }
    View()->LimitText(kIdOptionsGridSize, 4);
    SetItemText(kIdOptionsGridSize, ByteString::Ascii(std::to_string(*gridSize_)));
  }
  bool CanClose() override {
    int32_t grid = 0;
    // The number is checked before anything is written, so a refused grid size leaves both of the
    // caller's values as they were.
    if (!CheckNumberField(*this, kIdOptionsGridSize, 4, 16, &grid)) return false;
    uint16_t flags = 0;
    for (int bit = 0; bit < 11; ++bit)
      if (View()->IsChecked(kOptionBoxes[bit])) flags |= static_cast<uint16_t>(1u << bit);
    *flags_ = flags;
    *gridSize_ = grid;
    return true;
  }

 private:
  uint16_t* flags_;
  uint16_t disabled_;
  int* gridSize_;
};

}  // namespace

// The order of this array fixes the bit numbers and must match kOptionBoxes and the bit() calls in
// TakeEditorOptions. With only grid and zoom on, bits 0 and 7 give 129.
uint16_t OptionFlagsFromSettings(const PaintSettings& s) {
  const bool bits[11] = {s.grid,          s.checkerFill,   s.diagonalFill, s.buttonColors,    s.buttonWidth, s.extendedPalette,
                         s.rasterPalette, s.zoom,          s.keepTransparent, s.saveSettings, s.appendBmp};
  uint16_t flags = 0;
  for (int i = 0; i < 11; ++i)
    if (bits[i]) flags |= static_cast<uint16_t>(1u << i);
  return flags;
}

bool RunOptionsDialog(uint16_t* flags, uint16_t disabledMask, int* gridSize) {
  return ExecEditorDialog(new OptionsDialog(flags, disabledMask, gridSize)) == kIdOk;
}

OptionsEffects TakeEditorOptions(PaintSession& session, uint16_t flags, int gridSize) {
  PaintSettings& s = session.settings;
  ColourModel& colours = session.colours;
  OptionsEffects e;
  auto bit = [flags](int k) { return ((flags >> k) & 1) != 0; };
  s.keepTransparent = bit(8);
  s.saveSettings = bit(9);
  s.appendBmp = bit(10);
  if (gridSize != s.gridSize) {
    s.gridSize = gridSize;
    // The grid size is a divisor here, so it must not be 0.
    s.cellsPerZoomWidth = kZoomCellsWidth / gridSize;
    e.gridChanged = e.refresh = e.resize = true;
  }
  s.checkerFill = bit(1);
  s.diagonalFill = bit(2);
  s.buttonColors = bit(3);
  s.buttonWidth = bit(4);
  if (s.grid != bit(0) || s.zoom != bit(7)) {
    e.refresh = true;
    // Compared before s.zoom is overwritten below; a change of the grid lines alone asks for a
    // refresh but no resize.
    e.resize |= s.zoom != bit(7);
    s.grid = bit(0);
    s.zoom = bit(7);
  }
  if (s.extendedPalette != bit(5) || s.rasterPalette != bit(6)) {
    e.refresh = e.paletteChanged = true;
    e.resize |= s.extendedPalette != bit(5);
    // Remembered now, because the setting is overwritten before the slots are handled.
    const bool rasterChanged = s.rasterPalette != bit(6);
    s.extendedPalette = bit(5);
    s.rasterPalette = bit(6);
    colours.rasterPalette = s.rasterPalette;
    if (rasterChanged) {
      // A slot of an extended colour is chosen again, so that it draws in the new mode.
      for (ColorSlot* slot : {&colours.left, &colours.right}) {
        if (slot->index <= 15) continue;
        const int page = colours.palettePage;
        // Index 16 selects entry 16 plus the page, so entry 40 is reached through page 24. The
        // page is only borrowed and goes back afterwards.
        colours.palettePage = slot->index - 16;
        colours.SelectColor(*slot, 16);
        colours.palettePage = page;
      }
    }
  }
  return e;
}

}  // namespace tav::paint
