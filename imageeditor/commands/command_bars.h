#pragma once
// The editor's five tool bars and what they hold, made from the command table's bar
// column and the fields: the main bar (files, the selection tool, the clipboard, undo and
// the phases), the tool bar (tools and changes), the colour-slot bar (the two slots and
// the pen widths), the status bar (hint, sizes, the pointer's pixel and the hot spot) and
// the colour-cell bar (the 16 base colours, the two transparent ones and, with the
// extended palette, 16 cells of the palette's page).

#include "imageeditor/document/colour_model.h"
#include "imageeditor/views/tool_bar.h"

namespace tav::paint {

// The status bar's hint field, which a long task's progress fills from the left.
inline constexpr int kHintFieldWidth = 290;

struct PaintBars {
  ToolBar* main = nullptr;
  ToolBar* tools = nullptr;
  ToolBar* colourSlots = nullptr;
  ToolBar* status = nullptr;
  ToolBar* cells = nullptr;
  ToolBar* Of(int index) const { return index == 0 ? main : index == 1 ? tools : index == 2 ? colourSlots : index == 3 ? status : cells; }
};

// Makes the bars as children of `parent`, their cells in the colours of `colours`, and
// fills the first four; `linked` adds the return button of the main bar.
PaintBars MakeToolBars(QWidget* parent, const ColourModel& colours, bool linked);
void FillMainBar(ToolBar& bar, bool linked);
// Places and fills the colour-cell bar below the zoom area's frame (`bottom`).
void LayoutColorCells(ToolBar& bar, bool extended, int bottom);

}  // namespace tav::paint
