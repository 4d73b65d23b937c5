/*
 * Redraws part of an editor's client area into a backing image. PaintEditorArea clears the area,
 * works out which rows meet it and walks them down the text; RowPainter cuts a line into plain and
 * selected runs, and a plain run into stretches of one colour. Layout is computed in client pixels
 * and multiplied by the scale just before drawing. The scroll position, margins and selection are
 * read from the model, so they must be up to date before the call.
 */
#include "workspace/editor_painting.h"

#include <algorithm>

#include "platform/glyph_cells.h"
#include "platform/metrics.h"
#include "workspace/editor_model.h"

namespace tav {
namespace {

using platform::metrics::SystemColour;

// Lives for one paint and holds references, so it must not outlast the call that made it. The
// system colours are fetched anew with each instance.
struct RowPainter {
  QImage& image;
  int scale;
  EditorModel& e;
  const PrimitiveNameTest& namesPrimitive;
  uint32_t text = SystemColour(platform::metrics::kColourWindowText);
  uint32_t back = SystemColour(platform::metrics::kColourWindow);
  uint32_t selectedText = SystemColour(platform::metrics::kColourHighlightText);
  uint32_t selectedBack = SystemColour(platform::metrics::kColourHighlight);

  void Fill(const QRect& r) const {
    platform::FillDeviceRect(image, QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale), back);
  }

  void Cells(int column, int y, const uint8_t* chars, int count, uint32_t fg, uint32_t bg) const {
    const int x = (column - e.firstColumn) * e.charWidth + e.leftMargin;
    platform::DrawFixedCells(image, x * scale, y * scale, chars, count, fg, bg, scale);
  }

  // One run of a line from column `start`, `count` characters, cut to the visible columns.
  void Run(const ByteString& line, const std::vector<uint8_t>* mask, int start, int count, bool selected,
           int y) const {
    // A run that ends at or before the first visible column shows nothing: start 2 with count 3
    // ends at 5 and is skipped when firstColumn is 5.
    if (count <= 0 || start + count <= e.firstColumn) return;
    if (start < e.firstColumn) {
      count -= e.firstColumn - start;
      start = e.firstColumn;
    }
    // One column more than visibleColumns is let through, for a character cut by the right edge;
    // the margin fill that follows the row covers what sticks out.
    count = std::min(count, e.firstColumn + e.visibleColumns + 1 - start);
    if (count <= 0) return;
    const uint8_t* chars = line.data() + start;
    if (selected) {
      Cells(start, y, chars, count, selectedText, selectedBack);
      return;
    }
    if (mask == nullptr) {
      Cells(start, y, chars, count, text, back);
      return;
    }
    int i = 0;
    while (i < count) {
      // The mask covers the whole line, hence start + i, while chars already begins at start.
      const uint8_t coloured = (*mask)[static_cast<size_t>(start + i)];
      int j = i + 1;
      while (j < count && (*mask)[static_cast<size_t>(start + j)] == coloured) ++j;
      Cells(start + i, y, chars + i, j - i, coloured ? kPrimitiveNameColour : text, back);
      i = j;
    }
  }

  void Row(int line, const ByteString& lineText, int y) const {
    const int length = static_cast<int>(lineText.size());
    if (length <= e.firstColumn) return;
    // The selection cuts the line into up to three runs: plain, selected, plain.
    int selectedFrom = 0;
    int selectedTo = 0;
    if (e.hasSelection && line >= e.selection.start.line && line <= e.selection.end.line) {
      selectedFrom = line == e.selection.start.line ? std::min(e.selection.start.column, length) : 0;
      selectedTo = line == e.selection.end.line ? std::min(e.selection.end.column, length) : length;
      selectedTo = std::max(selectedFrom, selectedTo);
    }
    // A wholly selected line is drawn in the highlight colours alone, so its words need no lookup.
    // Without a selection both bounds are 0 and the line is one plain run.
    const bool plainRuns = selectedFrom > 0 || selectedTo < length;
    std::vector<uint8_t> mask;
    if (e.highlight && plainRuns) mask = PrimitiveNameMask(lineText, namesPrimitive);
    const std::vector<uint8_t>* m = e.highlight && plainRuns ? &mask : nullptr;
    Run(lineText, m, 0, selectedFrom, false, y);
    Run(lineText, m, selectedFrom, selectedTo - selectedFrom, true, y);
    Run(lineText, m, selectedTo, length - selectedTo, false, y);
  }
};

}  // namespace

std::vector<QRect> PaintEditorArea(QImage& image, int scale, EditorModel& e, const QRect& area,
                                   const PrimitiveNameTest& namesPrimitive) {
  std::vector<QRect> drawn;
  RowPainter painter{image, scale, e, namesPrimitive};
  painter.Fill(area);
  drawn.push_back(area);
  if (!e.HasText() || e.lineHeight <= 0) return drawn;
  const int width = e.clientRect.right;
  const int firstRow = std::max(0, (area.top() - e.topMargin) / e.lineHeight);
  const int lastRow = std::min(e.visibleLines - 1, (area.bottom() - e.topMargin) / e.lineHeight);
  if (firstRow > lastRow) return drawn;
  const int lineCount = e.LineCount();
  int line = e.firstLine + firstRow;
  TextPos position = e.LinePosition(line);
  const TextBuffer& buffer = e.Buffer();
  for (int row = firstRow; row <= lastRow && line < lineCount; ++row, ++line) {
    const int y = e.topMargin + row * e.lineHeight;
    const QRect rowRect(0, y, width, e.lineHeight);
    painter.Fill(rowRect);
    painter.Row(line, e.DisplayLine(line, position), y);
    // Text never reaches into the right margin.
    painter.Fill(QRect(e.textRect.right, y, std::max(0, width - e.textRect.right), e.lineHeight));
    drawn.push_back(rowRect);
    // Past the buffer's last line the position rests at the end of the text, so that a row still
    // below lineCount does not show an earlier line again.
    if (!buffer.NextLine(position)) position = buffer.End();
  }
  return drawn;
}

}  // namespace tav
