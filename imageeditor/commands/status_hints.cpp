#include "imageeditor/commands/status_hints.h"

#include "imageeditor/commands/command_table.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/views/hint_areas.h"

namespace tav::paint {
namespace {

// The hints of the fields that are no commands, and of the parts of the window.
struct NumberHint {
  int number;
  int hint;
};
constexpr NumberHint kOtherHints[] = {
    {kHintAreaNone, kHintStart},         {kHintAreaZoom, kHintDrawHere},     {kHintAreaOutsideImage, kHintOutsideImage},
    {kHintAreaRealSize, kHintRealSize},  {kFieldShapeSize, kHintShapeSize},  {kFieldPhase, kHintPhase},
    {kFieldPhaseCount, kHintPhaseCount}, {kFieldPosition, kHintPosition},
};

// A colour cell's hint: the palette's colours have one of their own, the base colours and
// the two transparent ones say their names.
ByteString CellHint(int cell) {
  if (cell > 15) return T(kHintPaletteColour);
  const int name = cell >= 0 ? kHintFirstColourName + cell : cell == -1 ? kHintSeeThroughWhite : kHintSeeThroughBlack;
  return T(kHintColourLead) + T(name) + T(kHintColourTail);
}

}  // namespace

ByteString HintText(int command, int cellValue) {
  for (const NumberHint& h : kOtherHints)
    if (h.number == command) return T(h.hint);
  const CommandRow* row = FindCommand(command);
  if (row == nullptr || row->hint == 0) return ByteString();
  if (row->hint == kCellColourHint) return CellHint(cellValue);
  return T(row->hint);
}

}  // namespace tav::paint
