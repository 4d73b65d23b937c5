// The commands of the tools and the colours: choosing a tool and a pen width, the colour
// cells and the slots, the cells' page, filling with a slot's colour and replacing one
// colour with the other.

#include <iterator>
#include <utility>

#include "imageeditor/commands/command_handlers.h"
#include "imageeditor/commands/edit_steps.h"
#include "imageeditor/dialogs/paint_colour_chooser.h"
#include "imageeditor/dialogs/palette_window.h"

namespace tav::paint {
namespace {

// The colour cells of the palette's page: the cells after the 16 base colours.
constexpr int kFirstPageCell = kBaseColours;
constexpr int kLastPageCell = 31;
constexpr int kPageStep = 8;

// Ctrl and a click on a colour cell: the user mixes that entry's colour.
void EditCellColour(CommandContext& c, int cell) {
  ColourModel& colours = c.session.colours;
  LogicalPalette copy = colours.palette;
  if (!ColorChooser(colours.CellPaletteIndex(cell), &copy, colours)) return;
  ChangePalette(c.session, copy);
  c.window.RefreshColourCell(cell);
}

void ChooseCell(CommandContext& c, ColorSlot& slot) {
  ColourModel& colours = c.session.colours;
  const int cell = c.window.ClickedColourCell();
  if (c.window.ClickedWithControl()) EditCellColour(c, cell);
  if (cell > 15 && colours.palettePage + cell >= colours.palette.count) return;
  colours.SelectColor(slot, cell);
  c.window.ShowColourSlots();
}

// The colour-cell bar's page of the palette moves by `step` entries.
void MovePage(CommandContext& c, int step) {
  ColourModel& colours = c.session.colours;
  int& page = colours.palettePage;
  const int count = colours.palette.count;
  if (step < 0 ? page == 0
               : (page + kLastPageCell >= count || (count == kMaxPaletteEntries && page + kLastPageCell + 1 == count)))
    return;
  page += step;
  for (int cell = kFirstPageCell; cell <= kLastPageCell; ++cell) c.window.RefreshColourCell(cell);
}

void FillWithSlot(CommandContext& c, const ColorSlot& slot) {
  if (!NeedsSelection(c.session)) return;
  ImageDocument& doc = c.session.document;
  doc.SaveUndo();
  const DrawSlot s = SlotOf(slot);
  if (SelectionTool(c.session)) {
    OnSelection(c, [&](Picture p) {
      if (s.transparent && !p.mask) p.mask = Bitmap::MakeMono(p.width(), p.height());
      p.colour->Fill(ColourOfPixel(s.pixel));
      if (p.mask) p.mask->Fill(s.transparent ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    });
    return;
  }
  // The phase is painted as a new one is, with the slot in place of the right one.
  doc.ClearWorkingPhase(slot);
  doc.work.phaseModified = true;
  c.window.RefreshViews(false);
}

}  // namespace

namespace commands {

void ChooseTool(CommandContext& c) {
  for (int tool = 0; tool < static_cast<int>(std::size(kToolCommands)); ++tool)
    if (kToolCommands[tool] == c.command) c.session.tools.SetTool(c.session.document, tool);
  c.window.RefreshViews(false);
}

void ChoosePenWidth(CommandContext& c) {
  for (int width = 1; width <= static_cast<int>(std::size(kPenWidthCommands)); ++width)
    if (kPenWidthCommands[width - 1] == c.command) c.session.tools.SetPenWidth(width);
}

void ChooseLeftColour(CommandContext& c) { ChooseCell(c, c.session.colours.left); }
void ChooseRightColour(CommandContext& c) { ChooseCell(c, c.session.colours.right); }

void SwapSlots(CommandContext& c) {
  std::swap(c.session.colours.left, c.session.colours.right);
  c.window.ShowColourSlots();
}

void FillWithLeft(CommandContext& c) { FillWithSlot(c, c.session.colours.left); }
void FillWithRight(CommandContext& c) { FillWithSlot(c, c.session.colours.right); }
void ColourPageUp(CommandContext& c) { MovePage(c, -kPageStep); }
void ColourPageDown(CommandContext& c) { MovePage(c, kPageStep); }

void ReplaceColour(CommandContext& c) {
  const ColourModel& colours = c.session.colours;
  if (colours.left.index == colours.right.index || !NeedsSelection(c.session)) return;
  const DrawSlot from = SlotOf(colours.left), to = SlotOf(colours.right);
  if (SelectionTool(c.session)) return OnSelection(c, [&](Picture p) { paint::ReplaceColour(p, from, to); });
  ReplaceColourInPhase(c.session.document, from, to);
  c.window.RefreshViews(false);
}

void Nothing(CommandContext&) {}

}  // namespace commands
}  // namespace tav::paint
