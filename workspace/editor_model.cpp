/*
 * Holds an editor's text, caret, selection, scroll position and undo state, and tells a display
 * object what to repaint. The text lies in a buffer whose positions count from 1, while the
 * caret's line is edited in currentLine, which StoreCurrentLine writes back and LoadCurrentLine
 * reads. linePos, caretLine and currentLine belong together: before the caret leaves a line or the
 * buffer is edited the line is stored, and afterwards it is loaded again. While a text is being
 * built, AppendText uses linePos alone as its insertion point, until ResetCaret puts the caret
 * back.
 */
#include "workspace/editor_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/scroll_bar_messages.h"
#include "platform/window_messages.h"
#include "workspace/editor_words.h"

namespace tav {
namespace {

constexpr uint8_t kCr = 13;

size_t TextLength(const ByteString& text) {
  // Text counts only up to its first zero byte; without one the whole size counts.
  const void* nul = std::memchr(text.data(), 0, text.size());
  return nul == nullptr ? text.size() : static_cast<size_t>(static_cast<const uint8_t*>(nul) - text.data());
}

}  // namespace

EditorModel::EditorModel(EditorDisplay& display) : display_(display) {}

EditorModel::~EditorModel() = default;

// Until this succeeds there is no buffer, and the methods that need one return early.
bool EditorModel::Init() {
  buffer_ = TextBuffer::Create();
  return buffer_ != nullptr;
}

// ---- The current line -----------------------------------------------------------------

bool EditorModel::StoreCurrentLine() {
  if (!buffer_) return false;
  if (buffer_->ReplaceLine(linePos, currentLine)) return true;
  ReportError(kErrorNoMemoryForEditor);
  return false;
}

void EditorModel::LoadCurrentLine() {
  if (!buffer_) return;
  currentLine = buffer_->LineText(linePos);
  // The line read may be shorter than the one before it, so the column is pulled back to its end.
  caretColumn = std::min(caretColumn, static_cast<int>(currentLine.size()));
}

bool EditorModel::LineHasRoom(size_t extra) const {
  if (!buffer_) return false;
  const TextPos end = buffer_->End();
  const size_t stored = static_cast<size_t>(buffer_->LineLengthAt(linePos));
  // A caret line at the end of the buffer is not stored there yet, and storing it adds a CR LF of
  // 2 bytes.
  const size_t lineBreak = linePos >= end ? 2 : 0;
  // The stored length is taken off because currentLine replaces it: with end 101, 10 bytes stored,
  // 12 in the field and 1 extra, the result is 101 + 12 + 1 - 10 = 104.
  const size_t projected = end + currentLine.size() + extra + lineBreak - stored;
  return projected < TextBuffer::kMaxCapacity;
}

int EditorModel::LineCount() {
  if (!buffer_) return 1;
  // The caret can stand on a last line that the buffer does not count yet, so the count is at
  // least the caret's line plus one.
  return std::max(buffer_->LineCount(), caretLine + 1);
}

TextPos EditorModel::LinePosition(int line) const {
  if (!buffer_) return 1;
  if (line <= 0) return 1;
  if (line == caretLine) return linePos;
  if (line < std::abs(line - caretLine)) return buffer_->LineStart(line);
  TextPos p = linePos;
  if (line < caretLine) {
    for (int k = caretLine; k > line && buffer_->PrevLine(p); --k) {
    }
    return p;
  }
  for (int k = caretLine; k < line; ++k) {
    // A line past the last one gives the end of the buffer.
    if (!buffer_->NextLine(p)) return buffer_->End();
  }
  return p;
}

int EditorModel::LineLengthOf(int line) {
  if (!buffer_) return 0;
  // The caret's line may hold typing that the buffer lacks, so its length comes from the field.
  if (line == caretLine) return static_cast<int>(currentLine.size());
  return buffer_->LineLengthAt(LinePosition(line));
}

ByteString EditorModel::DisplayLine(int line, TextPos position) const {
  if (line == caretLine) return currentLine;
  if (!buffer_) return ByteString();
  return buffer_->LineText(position);
}

bool EditorModel::GoToLine(int line) {
  // Loading another line overwrites currentLine, so the move is refused when the line cannot be
  // stored.
  if (!StoreCurrentLine()) return false;
  line = std::clamp(line, 0, LineCount() - 1);
  if (line == caretLine) return true;
  // LinePosition walks from linePos and caretLine as a pair, so the position is found before
  // caretLine changes.
  linePos = LinePosition(line);
  caretLine = line;
  LoadCurrentLine();
  return true;
}

void EditorModel::PlaceCaretAt(TextPos p) {
  // The line field is replaced without being stored, so callers must have stored it or mean to
  // discard it.
  if (!buffer_) return;
  p = std::clamp<TextPos>(p, 1, buffer_->End());
  linePos = buffer_->LineStartOf(p);
  caretLine = buffer_->LineIndexOf(linePos);
  caretColumn = static_cast<int>(p - linePos);
  LoadCurrentLine();
}

void EditorModel::MoveCaretTo(int column, bool shift) {
  column = std::clamp(column, 0, static_cast<int>(currentLine.size()));
  if (column == caretColumn) return;
  caretColumn = column;
  if (!shift) undoGroup = kNoUndoGroup;
}

// ---- Scrolling ----------------------------------------------------------------------

void EditorModel::SetClientSize(int width, int height) {
  clientRect = EditorRect{0, 0, width, height};
  // Only whole columns and lines count: a width of 203 with margins of 4 and characters 8 wide
  // gives 195 / 8 = 24 columns.
  visibleColumns = std::max(0, (width - 2 * leftMargin) / charWidth);
  visibleLines = std::max(0, (height - 2 * topMargin) / lineHeight);
  textRect = EditorRect{leftMargin, topMargin, std::max(leftMargin, width - leftMargin),
                        topMargin + visibleLines * lineHeight};
  UpdateScrollLimits();
  // A larger window lowers the limits, so the scroll position is pulled back to them before the
  // bars and the caret are updated.
  firstColumn = std::min(firstColumn, lastFirstColumn);
  firstLine = std::min(firstLine, lastFirstLine);
  display_.ScrollBarsChanged();
  ScrollToCaret();
}

bool EditorModel::UpdateScrollLimits() {
  if (!buffer_) return false;
  // The caret's line can be longer in the field than in the buffer, so both lengths are compared.
  const int longest = std::max(buffer_->LongestLine(), static_cast<int>(currentLine.size()));
  // A longest line of 100 characters in 80 visible columns allows first columns from 0 to 20.
  const int columnLimit = std::max(0, longest - visibleColumns);
  const int lineLimit = std::max(0, LineCount() - visibleLines);
  if (columnLimit == lastFirstColumn && lineLimit == lastFirstLine) return false;
  lastFirstColumn = columnLimit;
  lastFirstLine = lineLimit;
  display_.ScrollBarsChanged();
  return true;
}

void EditorModel::ScrollTo(int column, int line) {
  if (!scrollingAllowed) return;
  column = std::clamp(column, 0, lastFirstColumn);
  line = std::clamp(line, 0, lastFirstLine);
  if (column == firstColumn && line == firstLine) return;
  // The old position is kept for the display, which is told of the scroll only after the new one
  // is in force.
  const int oldColumn = firstColumn;
  const int oldLine = firstLine;
  firstColumn = column;
  firstLine = line;
  display_.ScrollBarsChanged();
  display_.Scrolled(oldColumn, oldLine);
}

void EditorModel::ScrollBy(bool vertical, int code, int thumb) {
  const platform::ScrollSteps steps = vertical ? platform::ScrollSteps{VerticalPage(), lastFirstLine}
                                               : platform::ScrollSteps{visibleColumns / 2, lastFirstColumn};
  const std::optional<int> value = platform::ScrolledPosition(code, vertical ? firstLine : firstColumn, thumb, steps);
  if (!value) return;  // thumb tracking and the end of a scroll change nothing
  if (vertical) {
    ScrollTo(firstColumn, *value);
  } else {
    ScrollTo(*value, firstLine);
  }
}

void EditorModel::ScrollToCaret() {
  UpdateScrollLimits();
  // The smallest shift that shows the caret: with 80 visible columns, first column 0 and the caret
  // at 100 of a 200-character line, the result is max(21, 0) = 21, which puts the caret in the
  // last visible column. With first column 21 and the caret at 5 it is 5. Lines work the same way.
  const int column = std::max(caretColumn - visibleColumns + 1, std::min(firstColumn, caretColumn));
  const int line = std::max(caretLine - visibleLines + 1, std::min(firstLine, caretLine));
  ScrollTo(column, line);
  display_.CaretMoved();
}

// ---- Repainting ---------------------------------------------------------------------

void EditorModel::RepaintFromCaret(int rows) {
  UpdateScrollLimits();
  display_.RepaintRows(RowOf(caretLine), rows);
  ScrollToCaret();
}

void EditorModel::RefreshAll() {
  UpdateScrollLimits();
  display_.RepaintAll();
}

void EditorModel::RepaintLines(int first, int last) {
  int top = std::max(0, RowOf(first));
  // The row after the last whole one is included, since the window may show part of it. A range
  // wholly outside the window leaves bottom above top and paints nothing.
  int bottom = std::min(visibleLines, RowOf(last));
  if (bottom >= top) display_.RepaintRows(top, bottom - top + 1);
}

// ---- Selection ----------------------------------------------------------------------

TextPos EditorModel::PositionOf(EditorPlace place) const {
  return LinePosition(place.line) + static_cast<TextPos>(place.column);
}

void EditorModel::SelectRange(TextPos from, TextPos to, bool storeFirst) {
  if (!buffer_) return;
  // An unchanged field is not written back, so placing the caret never adds a line break
  // to the text.
  if (storeFirst) {
    const bool unchanged =
        linePos >= buffer_->End() ? currentLine.empty() : currentLine == buffer_->LineText(linePos);
    if (!unchanged && !StoreCurrentLine()) return;
  }
  const TextPos end = buffer_->End();
  from = std::clamp<TextPos>(from, 1, end);
  to = std::clamp<TextPos>(to, 1, end);
  TextPos anchorLine = buffer_->LineStartOf(from);
  selection.anchor = EditorPlace{buffer_->LineIndexOf(anchorLine), static_cast<int>(from - anchorLine)};
  // The caret goes to the second position even when it is the smaller: from 10 to 4 leaves the
  // anchor at 10 and the caret at 4, while start and end are put in order below.
  PlaceCaretAt(to);
  hasSelection = from != to;
  if (hasSelection) {
    selection.start = std::min(selection.anchor, Caret());
    selection.end = std::max(selection.anchor, Caret());
  }
  ScrollToCaret();
  RefreshAll();
  rememberedColumn = caretColumn;
}

bool EditorModel::GetSelectionPositions(TextPos& from, TextPos& to) {
  if (!StoreCurrentLine()) {
    // A line that cannot be stored leaves the buffer behind the screen, so the selection is
    // dropped and both positions become the caret's.
    hasSelection = false;
    from = to = CaretPosition();
    return false;
  }
  if (hasSelection) {
    from = PositionOf(selection.start);
    to = PositionOf(selection.end);
  } else {
    from = to = CaretPosition();
  }
  return true;
}

void EditorModel::UpdateSelection(bool extend) {
  const bool hadSelection = hasSelection;
  const EditorSelection old = selection;
  if (!extend) {
    hasSelection = false;
  } else {
    // The first move with Shift anchors the selection where the caret stood before the key; later
    // moves keep that anchor.
    if (!hasSelection) selection.anchor = caretBeforeMove;
    const EditorPlace caret = Caret();
    // Coming back to the anchor leaves no selection.
    hasSelection = caret != selection.anchor;
    if (hasSelection) {
      selection.start = std::min(selection.anchor, caret);
      selection.end = std::max(selection.anchor, caret);
    }
  }
  if (!hadSelection && !hasSelection) return;
  if (hadSelection && hasSelection && old.start == selection.start && old.end == selection.end) return;
  if (!hasSelection) {
    RepaintLines(old.start.line, old.end.line);
  } else if (!hadSelection) {
    RepaintLines(selection.start.line, selection.end.line);
  } else {
    RepaintLines(std::min(old.start.line, selection.start.line), std::max(old.end.line, selection.end.line));
  }
}

// ---- Undo groups --------------------------------------------------------------------

void EditorModel::StartUndoGroup() {
  // The caret's line is stored first, since the snapshot is taken from the buffer and would
  // otherwise miss what was typed.
  if (!StoreCurrentLine()) return;
  // A failed snapshot is reported, but the edit itself goes on.
  if (!buffer_->SaveCopy(undoCopy)) ReportError(kErrorNoMemoryForUndo);
  undoMark = CaretPosition();
}

void EditorModel::LowerUndoMark() { undoMark = std::min(undoMark, CaretPosition()); }

void EditorModel::BeginInserting() {
  if (undoGroup == kNoUndoGroup) StartUndoGroup();
  undoGroup = kInsertingGroup;
}

void EditorModel::BeginDeleting() {
  if (undoGroup != kDeletingGroup) StartUndoGroup();
  undoGroup = kDeletingGroup;
  // The mark follows the leftmost place of the deletion: Backspace from position 13 calls this at
  // 12, the next one at 11, and the mark ends at 11.
  LowerUndoMark();
}

// ---- Editing ------------------------------------------------------------------------

void EditorModel::DeleteKey() {
  if (!buffer_) return;
  // This comes before any change, so a snapshot taken here still holds what is about to be
  // deleted.
  BeginDeleting();
  if (hasSelection) {
    if (StoreCurrentLine()) {
      // Both ends are worked out while linePos and caretLine still describe the old caret line,
      // because finding a line starts from them.
      const TextPos from = PositionOf(selection.start);
      const TextPos to = PositionOf(selection.end);
      linePos = LinePosition(selection.start.line);
      caretLine = selection.start.line;
      caretColumn = selection.start.column;
      buffer_->DeleteRange(from, to);
      LoadCurrentLine();
      hasSelection = false;
      ScrollToCaret();
      display_.RepaintRows(RowOf(caretLine), visibleLines - RowOf(caretLine) + 1);
    }
  } else if (caretColumn < static_cast<int>(currentLine.size())) {
    ByteString line = currentLine.substr(0, static_cast<size_t>(caretColumn));
    line.append(currentLine.substr(static_cast<size_t>(caretColumn) + 1));
    currentLine = line;
    RepaintFromCaret(1);
  } else if (StoreCurrentLine() && !buffer_->IsLastLine(linePos)) {
    buffer_->DeleteLine(linePos + static_cast<TextPos>(currentLine.size()));
    LoadCurrentLine();
    UpdateScrollLimits();
    display_.RepaintRows(RowOf(caretLine), 1);
    display_.ShiftRows(RowOf(caretLine) + 1, false);
    ScrollToCaret();
  }
  modified = true;
  rememberedColumn = caretColumn;
}

// ---- Text operations ----------------------------------------------------------------

bool EditorModel::ClearText() {
  buffer_ = TextBuffer::Create();
  // The snapshot goes with the old text, so an undo cannot bring it back.
  undoCopy.Release();
  currentLine.clear();
  dragging = false;
  undoGroup = kNoUndoGroup;
  if (!buffer_) {
    ReportError(kErrorNoMemoryForEditor);
    return false;
  }
  modified = true;
  linePos = 1;
  caretLine = 0;
  caretColumn = 0;
  SelectRange(1, 1);
  return true;
}

bool EditorModel::AppendText(const ByteString& text) {
  if (!buffer_) return false;
  if (!buffer_->InsertText(linePos, text)) {
    ReportError(kErrorNoMemoryForEditor);
    return false;
  }
  // The insertion point moves behind the added text, so successive calls append: 3 bytes at
  // position 1 make the next call insert at 4. caretLine does not follow.
  linePos += static_cast<TextPos>(TextLength(text));
  return true;
}

bool EditorModel::FinishText(bool addBlankLine) {
  if (!buffer_) return false;
  if (buffer_->EnsureFinalNewline(addBlankLine)) return true;
  ReportError(kErrorNoMemoryForEditor);
  return false;
}

void EditorModel::ResetCaret(bool skipToBody) {
  if (!buffer_) return;
  caretColumn = 0;
  rememberedColumn = 0;
  linePos = 1;
  caretLine = 0;
  hasSelection = false;
  if (firstLineToShow != 0) {
    // The walk stops at the last line if the text has fewer lines than asked for.
    for (int k = 0; k < firstLineToShow && buffer_->NextLine(linePos); ++k) ++caretLine;
    if (!hasScrollBars) firstLine = caretLine;
  } else if (skipToBody && buffer_->NextLine(linePos)) {
    caretLine = 1;
    // The caret goes behind the second line's indentation: for "  fd 10" that is column 2.
    caretColumn = LeadingBlanks(buffer_->LineText(linePos), buffer_->LineLengthAt(linePos));
    rememberedColumn = caretColumn;
  }
  LoadCurrentLine();
  ScrollToCaret();
}

void EditorModel::GetSelectionRange(TextPos& from, TextPos& to) {
  GetSelectionPositions(from, to);
  // Callers count from 0 and the buffer from 1.
  from -= 1;
  to -= 1;
}

ByteString EditorModel::GetTextRange(TextPos from, TextPos to) {
  // The queries from here on store the caret's line first, so that their answers include what was
  // just typed.
  if (!StoreCurrentLine()) return ByteString();
  return buffer_->Range(from + 1, to + 1);
}

TextPos EditorModel::GetTextEnd() {
  if (!StoreCurrentLine()) return 0;
  return buffer_->LastCharPos();
}

int EditorModel::GetLineCount() {
  if (!StoreCurrentLine()) return 1;
  return buffer_->LineCount();
}

TextPos EditorModel::GetLineStart(int line) {
  if (!StoreCurrentLine()) return 0;
  return buffer_->LineStart(line) - 1;
}

int EditorModel::GetLineLength(int line) {
  if (!StoreCurrentLine()) return 0;
  return buffer_->LineLength(line);
}

ByteString EditorModel::GetWordAtSelection(size_t maximum) {
  TextPos from = 0, to = 0;
  if (!GetSelectionPositions(from, to)) return ByteString();
  // Indexes from 0 over the text; the text's bytes are at buffer positions index + 1.
  const long last = static_cast<long>(buffer_->End()) - 2;  // the last character's index
  auto at = [&](long i) -> uint8_t { return i >= 0 && i <= last ? buffer_->At(static_cast<TextPos>(i + 1)) : 0; };
  long i = static_cast<long>(from) - 1;
  // A selection at a line's end starts on the CR; one step back reaches the line's last character.
  if (at(i) == kCr) --i;
  while (i > 0) {
    uint8_t c = at(i);
    // Blanks, brackets and '~' before the selection are passed over, so the word to their left is
    // found.
    if (c != 0 && c != ' ' && c != '[' && c != ']' && c != '~') break;
    --i;
  }
  while (i > 0 && !IsTextDelimiter(at(i))) --i;
  // In "print foo" with the selection behind the last 'o', the scan back stops at the blank, index
  // 5, and this step moves to 6, where "foo" begins. At the start of the text there may be no
  // delimiter to step over.
  if (IsTextDelimiter(at(i)) && i < last) ++i;
  ByteString word;
  while (i >= 0 && i <= last && word.size() < maximum && !IsTextDelimiter(at(i))) word.push_back(at(i++));
  return word;
}

bool EditorModel::InsertAtCaret(const ByteString& text) {
  if (!buffer_ || !StoreCurrentLine()) return false;
  // The selection goes only when the text will fit in its place.
  const TextPos removed = hasSelection ? PositionOf(selection.end) - PositionOf(selection.start) : 0;
  // The selection's length is taken off because the text replaces it: with end 101, 20 new bytes
  // and 15 selected, 106 must be below the limit.
  if (buffer_->End() + TextLength(text) - removed >= TextBuffer::kMaxCapacity) {
    ReportError(kErrorNoMemoryForEditor);
    return false;
  }
  if (hasSelection) DeleteKey();
  if (!StoreCurrentLine()) return false;
  const TextPos at = CaretPosition();
  if (!buffer_->InsertText(at, text)) {
    ReportError(kErrorNoMemoryForEditor);
    return false;
  }
  const TextPos length = static_cast<TextPos>(TextLength(text));
  const int line = caretLine;
  PlaceCaretAt(at + length);
  modified = true;
  // When the caret is still on the same line, one row is repainted; otherwise the lines below have
  // moved and everything is.
  if (caretLine == line) {
    RepaintFromCaret(1);
  } else {
    ScrollToCaret();
    RefreshAll();
  }
  return true;
}

}  // namespace tav
