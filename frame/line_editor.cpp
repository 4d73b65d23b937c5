#include "frame/line_editor.h"

#include <algorithm>
#include <cstring>

#include "core/data/text_utils.h"
#include "core/heap/error_state.h"
#include "core/services/console.h"
#include "core/services/message_poll.h"
#include "frame/frame_options.h"
#include "frame/key_queue.h"
#include "frame/menu_commands.h"
#include "frame/recent_lines.h"
#include "frame/text_window.h"
#include "platform/message_queue.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr int kLineBufferSize = 10001;

// The line editor cuts words where the editors do.
bool IsDelimiter(uint8_t c) { return IsWordDelimiter(c); }

// Help looks past these to the word on the left.
bool SkippedForHelp(uint8_t c) { return c == 0 || c == ' ' || c == '[' || c == ']' || c == '~'; }

// Removes prompt characters and empty lines; every line of the text ends in CR LF.
ByteString CleanPastedText(const ByteString& text, bool firstLineAtStart) {
  ByteString out;
  bool lineStart = firstLineAtStart;
  size_t i = 0;
  while (i < text.size()) {
    if (lineStart) {
      if (text[i] == 13 && i + 1 < text.size() && text[i + 1] == 10) {
        i += 2;
        continue;
      }
      if (text[i] == '>' || text[i] == '?') ++i;
      lineStart = false;
      continue;
    }
    uint8_t c = text[i++];
    out.push_back(c);
    if (c == 10) lineStart = true;
  }
  return out;
}

}  // namespace

LineEditor& TheLineEditor() {
  static LineEditor editor;
  return editor;
}

LineEditor::LineEditor() : line_(kLineBufferSize + 2, 0) {}

void LineEditor::Init() {
  history_.Clear();
  ClearPasteBuffer();
}

void LineEditor::ClearPasteBuffer() {
  paste_.clear();
  pastePosition_ = 0;
}

void LineEditor::SetPendingInstruction(const ByteString& instruction) {
  pendingInstruction_ = instruction.substr(0, kInstructionSize);
}

ByteString LineEditor::Line() const { return ByteString(&line_[1], static_cast<size_t>(lineEnd_ - 1)); }

bool LineEditor::ErrorPending() const { return TakeStopRequest(); }

// ---- Screen positions -------------------------------------------------------------------

LineEditor::Place LineEditor::PlaceOf(int index) const {
  int columns = window_->Columns();
  int offset = lineStartColumn_ + index - 2;
  return Place{offset % columns + 1, lineStartRow_ + offset / columns};
}

void LineEditor::PlaceCursor() {
  Place p = PlaceOf(editIndex_);
  window_->GotoXY(p.column, p.row);
}

void LineEditor::PutAt(int index, const uint8_t* bytes, int n) {
  int columns = window_->Columns();
  // Positions whose row lies above the window's first row are not shown any more.
  int firstShown = (1 - lineStartRow_) * columns - lineStartColumn_ + 2;
  if (index < firstShown) {
    int skip = std::min(n, firstShown - index);
    bytes += skip;
    n -= skip;
    index += skip;
  }
  if (n <= 0) return;
  Place p = PlaceOf(index);
  window_->GotoXY(p.column, p.row);
  int before = window_->ScrollCount();
  window_->Write(bytes, static_cast<size_t>(n));
  lineStartRow_ -= window_->ScrollCount() - before;
}

void LineEditor::PutBlanksAt(int index, int n) {
  if (n <= 0) return;
  std::vector<uint8_t> blanks(static_cast<size_t>(n), ' ');
  PutAt(index, blanks.data(), n);
}

void LineEditor::Redisplay() {
  if (!selectionActive_) {
    PutAt(1, &line_[1], lineEnd_ - 1);
  } else {
    PutAt(1, &line_[1], selectionStart_ - 1);
    window_->HighlightOn();
    PutAt(selectionStart_, &line_[selectionStart_], selectionEnd_ - selectionStart_);
    window_->HighlightOff();
    PutAt(selectionEnd_, &line_[selectionEnd_], lineEnd_ - selectionEnd_);
  }
  PlaceCursor();
}

void LineEditor::Erase() {
  PutBlanksAt(1, lineEnd_ - 1);
  selectionActive_ = false;
  editIndex_ = lineEnd_ = 1;
  PlaceCursor();
}

void LineEditor::ResetLineOrigin() {
  window_ = TheTextWindow();
  if (window_ == nullptr) return;
  promptColumn_ = lineStartColumn_ = window_->WhereX();
  lineStartRow_ = window_->WhereY();
  promptRowsAbove_ = 0;
  lineEnd_ = editIndex_ = 1;
  selectionActive_ = false;
  // A line that output took off the screen is gone with it: nothing comes back.
  displaced_ = false;
  outputEnd_.reset();
}

void LineEditor::ErasePromptLine() {
  window_ = TheTextWindow();
  if (window_ == nullptr) return;
  // Output has already taken the prompt and the line off the screen: the empty line
  // starts where the output stopped.
  if (displaced_) {
    ResetLineOrigin();
    return;
  }
  IncludePrompt();
  Erase();
}

// The prompt becomes part of the line to erase. A prompt that wrapped to the row above
// stays (it is not on the line's row).
void LineEditor::IncludePrompt() {
  if (promptColumn_ > lineStartColumn_) return;
  lineEnd_ += lineStartColumn_ - promptColumn_;
  lineStartColumn_ = promptColumn_;
}

// ---- Editing the line --------------------------------------------------------------------

void LineEditor::InsertCharacter(uint8_t c) {
  if (lineEnd_ >= kMaxLineEnd) return;
  if (selectionActive_) DeleteSelection();
  int oldEnd = lineEnd_;
  std::memmove(&line_[editIndex_ + 1], &line_[editIndex_], static_cast<size_t>(oldEnd - editIndex_));
  line_[editIndex_] = c == 160 ? ' ' : c;
  ++lineEnd_;
  PutAt(editIndex_, &line_[editIndex_], oldEnd - editIndex_ + 1);
  ++editIndex_;
  PlaceCursor();
}

void LineEditor::InsertRaw(int at, const ByteString& text) {
  int n = std::min(static_cast<int>(text.size()), kMaxLineEnd - lineEnd_);
  if (n <= 0) return;
  std::memmove(&line_[at + n], &line_[at], static_cast<size_t>(lineEnd_ - at));
  std::memcpy(&line_[at], text.data(), static_cast<size_t>(n));
  lineEnd_ += n;
}

// Removes `count` characters at `at`, rewrites the rest and blanks the freed cells; the
// cursor goes to `at`.
void LineEditor::Remove(int at, int count) {
  if (count <= 0) return;
  std::memmove(&line_[at], &line_[at + count], static_cast<size_t>(lineEnd_ - at - count));
  lineEnd_ -= count;
  editIndex_ = at;
  PutAt(at, &line_[at], lineEnd_ - at);
  PutBlanksAt(lineEnd_, count);
  PlaceCursor();
}

void LineEditor::DeleteSelection() {
  int start = selectionStart_;
  int count = selectionEnd_ - selectionStart_;
  std::memmove(&line_[start], &line_[selectionEnd_], static_cast<size_t>(lineEnd_ - selectionEnd_));
  lineEnd_ -= count;
  editIndex_ = start;
  selectionActive_ = false;
  Redisplay();
  PutBlanksAt(lineEnd_, count);
  PlaceCursor();
}

void LineEditor::ClearSelection() {
  if (!selectionActive_) return;
  selectionActive_ = false;
  Redisplay();
}

// The selection between the anchor and the cursor, or none when they meet.
void LineEditor::SelectRange(int anchor, int index) {
  bool was = selectionActive_;
  int oldStart = selectionStart_;
  int oldEnd = selectionEnd_;
  selectionAnchor_ = anchor;
  editIndex_ = index;
  if (anchor == index) {
    selectionActive_ = false;
  } else {
    selectionActive_ = true;
    selectionStart_ = std::min(anchor, index);
    selectionEnd_ = std::max(anchor, index);
  }
  if (was != selectionActive_ || (selectionActive_ && (oldStart != selectionStart_ || oldEnd != selectionEnd_))) {
    Redisplay();
  } else {
    PlaceCursor();
  }
}

void LineEditor::MoveBy(uint8_t code) {
  const int columns = window_->Columns();
  int i = editIndex_;
  switch (code) {
    case platform::kScanUp: i = std::max(1, i - columns); break;
    case platform::kScanDown: i = std::min(lineEnd_, i + columns); break;
    case platform::kScanLeft: if (i > 1) --i; break;
    case platform::kScanRight: if (i < lineEnd_) ++i; break;
    case platform::kScanCtrlLeft:
      while (i > 1 && IsDelimiter(Ch(i))) --i;
      while (i > 1 && !IsDelimiter(Ch(i))) --i;
      if (IsDelimiter(Ch(i)) && i < lineEnd_) ++i;
      break;
    case platform::kScanCtrlRight:
      while (i < lineEnd_ && !IsDelimiter(Ch(i))) ++i;
      while (i < lineEnd_ && IsDelimiter(Ch(i)) && Ch(i) != 0) ++i;
      break;
    case platform::kScanEnd: i = lineEnd_; break;
    case platform::kScanHome: i = 1; break;
    default: break;
  }
  editIndex_ = i;
}

// ---- Reading --------------------------------------------------------------------------

LineEditor::Input LineEditor::ReadInput() {
  while (pastePosition_ < paste_.size()) {
    uint8_t c = paste_[pastePosition_++];
    if (c == 0) {
      ClearPasteBuffer();
      break;
    }
    if (c == 10 || c == 9) continue;
    if (pastePosition_ == paste_.size()) ClearPasteBuffer();
    return Input{false, c, false};
  }
  // Output that comes while the editor waits shows the line again once it is written.
  uint16_t entry = window_->ReadKey([this] { ShowLineIfDisplaced(); });
  if (entry == 0) {
    uint16_t second = window_->ReadKey();
    return Input{true, static_cast<uint8_t>(second & 0xFF), (second >> 8) != 0};
  }
  uint8_t c = static_cast<uint8_t>(entry & 0xFF);
  if (c == kCharCtrlV) return Input{true, platform::kScanKeypad5, false};  // as Shift+Insert
  return Input{false, c, (entry >> 8) != 0};
}

void LineEditor::StartLine() {
  selectionActive_ = false;
  outputEnd_.reset();
  WritePrompt();
  editIndex_ = lineEnd_ = 1;
  history_.StartRecall();
}

void LineEditor::WritePrompt() {
  promptColumn_ = window_->WhereX();
  int promptRow = window_->WhereY();
  const int scrolls = window_->ScrollCount();
  window_->Write(prompt_);
  promptRow -= window_->ScrollCount() - scrolls;
  lineStartColumn_ = window_->WhereX();
  lineStartRow_ = window_->WhereY();
  promptRowsAbove_ = lineStartRow_ - promptRow;
}

ByteString LineEditor::EditCommandLine(const ByteString& prompt, bool offerChooserOnEnter, bool recordRecent) {
  window_ = TheTextWindow();
  if (window_ == nullptr) return ByteString();
  if (!editing_) return EditLine(prompt, offerChooserOnEnter, recordRecent);
  // A line asked for while another is edited (by a list run meanwhile): it is edited
  // where the other stood, and the other comes back below it, as it was.
  if (!displaced_) TakeLineOffScreen();
  EditedLine edited = SetLineAside();
  displaced_ = false;
  const ByteString line = EditLine(prompt, offerChooserOnEnter, recordRecent);
  TakeLineBack(std::move(edited));
  displaced_ = true;
  outputEnd_.reset();
  return line;
}

ByteString LineEditor::EditLine(const ByteString& prompt, bool offerChooserOnEnter, bool recordRecent) {
  prompt_ = prompt;
  offerChooser_ = offerChooserOnEnter;
  recordRecent_ = recordRecent;
  struct EditingScope {
    bool& editing;
    bool& displaced;
    ~EditingScope() { editing = displaced = false; }
  } scope{editing_, displaced_};
  editing_ = true;
  StartLine();
  for (;;) {
    Input input = ReadInput();
    ShowLineIfDisplaced();
    Outcome outcome = input.extended ? Extended(input.code, input.shift) : Character(input.code);
    if (outcome == Outcome::kDone) return Line();
  }
}

// ---- Output while a line is edited ------------------------------------------------------

void LineEditor::OutputAboveLine(const std::function<void()>& output) {
  if (editing_ && !displaced_ && window_ != nullptr && window_ == TheTextWindow()) {
    TakeLineOffScreen();
    displaced_ = true;
  }
  output();
}

// Blanks the prompt and the line, and puts the cursor where output goes: on after the
// output before it when that stopped inside a row, else where the prompt began.
void LineEditor::TakeLineOffScreen() {
  const int promptRow = lineStartRow_ - promptRowsAbove_;
  const int promptCells = promptRowsAbove_ * window_->Columns() + lineStartColumn_ - promptColumn_;
  window_->EraseCells(promptColumn_, promptRow, std::max(0, promptCells) + lineEnd_ - 1);
  int column = promptColumn_;
  int row = promptRow;
  if (outputEnd_) {
    const int endRow = outputEnd_->row - (window_->ScrollCount() - outputEnd_->scrolls);
    if (endRow >= 1) {
      column = outputEnd_->column;
      row = endRow;
    }
  }
  window_->GotoXY(column, std::max(1, row));
}

// The prompt and the line on the row after the output, the cursor and the selection
// where they were in the line.
void LineEditor::ShowLineIfDisplaced() {
  if (!displaced_) return;
  displaced_ = false;
  if (window_->WhereX() != 1) {
    outputEnd_ = OutputEnd{window_->WhereX(), window_->WhereY(), window_->ScrollCount()};
    window_->Write(ByteString::Ascii("\r\n"));
  } else {
    outputEnd_.reset();
  }
  WritePrompt();
  Redisplay();
  // The caret shown while the editor waits for a key follows the cursor.
  if (window_->CaretShown()) {
    window_->HideCaret();
    window_->ShowCaret();
  }
}

LineEditor::EditedLine LineEditor::SetLineAside() const {
  return EditedLine{prompt_,   offerChooser_,    recordRecent_,   line_,         editIndex_,
                    lineEnd_, selectionActive_, selectionStart_, selectionEnd_, selectionAnchor_};
}

void LineEditor::TakeLineBack(EditedLine&& edited) {
  prompt_ = std::move(edited.prompt);
  offerChooser_ = edited.offerChooser;
  recordRecent_ = edited.recordRecent;
  line_ = std::move(edited.line);
  editIndex_ = edited.editIndex;
  lineEnd_ = edited.lineEnd;
  selectionActive_ = edited.selectionActive;
  selectionStart_ = edited.selectionStart;
  selectionEnd_ = edited.selectionEnd;
  selectionAnchor_ = edited.selectionAnchor;
  editing_ = true;
}

LineEditor::Outcome LineEditor::Character(uint8_t code) {
  switch (code) {
    case kCharBackspace:
      if (selectionActive_) {
        DeleteSelection();
      } else if (editIndex_ > 1) {
        Remove(editIndex_ - 1, 1);
      }
      return Outcome::kGoOn;
    case kCharCtrlK:
      ClearSelection();
      PutBlanksAt(editIndex_, lineEnd_ - editIndex_);
      lineEnd_ = editIndex_;
      PlaceCursor();
      return Outcome::kGoOn;
    case kCharEnter:
      return Enter();
    case kCharCtrlT:
      if (selectionActive_) {
        DeleteSelection();
      } else {
        int j = editIndex_;
        while (j < lineEnd_ && Ch(j) != ' ') ++j;
        while (j < lineEnd_ && Ch(j) == ' ') ++j;
        Remove(editIndex_, j - editIndex_);
      }
      return Outcome::kGoOn;
    case kCharAbandonLine:
      StartLine();
      return Outcome::kGoOn;
    case kCharEscape:
      Erase();
      return Outcome::kGoOn;
    case kCharRestartLine:
      Erase();
      window_->GotoXY(promptColumn_, lineStartRow_);
      StartLine();
      return Outcome::kGoOn;
    case kCharEmptyLine:
      lineEnd_ = editIndex_ = 1;
      selectionActive_ = false;
      return Outcome::kDone;
    case kCharPendingInstruction:
      return PendingInstruction();
    default:
      if (code >= 32) InsertCharacter(code);
      return Outcome::kGoOn;
  }
}

LineEditor::Outcome LineEditor::PendingInstruction() {
  ByteString instruction = pendingInstruction_;
  pendingInstruction_.clear();
  if (instruction.empty() || instruction.back() == 0) {
    IncludePrompt();
    Erase();
    size_t n = std::min(instruction.view().find('\0'), instruction.size());
    n = std::min(n, static_cast<size_t>(kMaxLineEnd - 1));
    std::memcpy(&line_[1], instruction.data(), n);
    lineEnd_ = static_cast<int>(n) + 1;
    editIndex_ = lineEnd_;
    return Outcome::kDone;
  }
  Erase();
  int n = std::min(static_cast<int>(instruction.size()), kMaxLineEnd - 1);
  std::memcpy(&line_[1], instruction.data(), static_cast<size_t>(n));
  lineEnd_ = n + 1;
  PutAt(1, &line_[1], n);
  editIndex_ = lineEnd_;
  PlaceCursor();
  offerChooser_ = false;
  return Enter();
}

LineEditor::Outcome LineEditor::Enter() {
  if (offerChooser_ && !ErrorPending()) {
    // The whole line when it is one word with blanks around it, else no word.
    int start = 1;
    while (start < lineEnd_ && Ch(start) == ' ') ++start;
    int end = start;
    while (end < lineEnd_ && !IsDelimiter(Ch(end))) ++end;
    int rest = end;
    while (rest < lineEnd_ && Ch(rest) == ' ') ++rest;
    bool oneWord = end > start && rest == lineEnd_;
    ByteString word = oneWord ? ByteString(&line_[start], static_cast<size_t>(end - start)) : ByteString();
    ByteString text;
    bool go = true;
    if (services_.chooseInputForWord) go = services_.chooseInputForWord(word, &text, false, nullptr);
    ShowLineIfDisplaced();
    if (!go) return Outcome::kGoOn;
    if (!text.empty()) {
      if (oneWord) {
        InsertChosenText(start, end - start, text);
      } else {
        InsertChosenText(editIndex_, 0, text);
      }
    }
  }
  ClearSelection();
  line_[lineEnd_] = 0;
  editIndex_ = lineEnd_;
  PlaceCursor();
  // The line is done: what comes from here on (a library told of the line) follows it.
  editing_ = false;
  window_->Write(ByteString::Ascii("\r\n"));
  if (lineEnd_ > 1) {
    ByteString line = Line();
    if (services_.lineEntered) services_.lineEntered(line);
    history_.Store(line);
    if (recordRecent_) AddRecentLine(line);
  }
  return Outcome::kDone;
}

// ---- Extended codes ---------------------------------------------------------------------

bool LineEditor::WordAtCursor(int* start, int* length) const {
  int i = editIndex_;
  while (i > 1 && (Ch(i) == ' ' || Ch(i) == 0)) --i;
  if (IsDelimiter(Ch(i))) {
    *start = editIndex_;
    *length = 0;
    return false;
  }
  while (i > 1 && !IsDelimiter(Ch(i - 1))) --i;
  int end = i;
  while (end < lineEnd_ && !IsDelimiter(Ch(end))) ++end;
  *start = i;
  *length = end - i;
  return true;
}

// Puts the chooser's text after the word, or in its place; true when it ended in a
// carriage return, so the line is entered.
bool LineEditor::InsertChosenText(int wordStart, int wordLength, ByteString text, bool replaceWord) {
  ClearSelection();
  int p = wordStart + wordLength;
  if (replaceWord) {
    Remove(wordStart, wordLength);
    p = wordStart;
  } else if (p > 1) {
    if (Ch(p) != ' ') InsertRaw(p, ByteString::Ascii(p == lineEnd_ ? " " : "  "));
    ++p;
  }
  bool enter = false;
  if (!text.empty() && text.back() == 13) {
    text.pop_back();
    enter = true;
    // What followed a replaced word stays a word of its own.
    if (replaceWord && p < lineEnd_ && Ch(p) != ' ') text.push_back(' ');
  } else {
    text.push_back(' ');
  }
  InsertRaw(std::min(p, lineEnd_), text);
  Redisplay();
  editIndex_ = lineEnd_;
  PlaceCursor();
  return enter;
}

void LineEditor::Paste() {
  if (pastePosition_ < paste_.size()) return;
  ByteString text = GetClipboardText(kPasteSize);
  paste_ = CleanPastedText(text, editIndex_ == 1);
  pastePosition_ = 0;
}

bool LineEditor::PlaceByMouse(uint16_t position, int* index) const {
  int row = position >> 8;
  int column = position & 0xFF;
  int lastRow = PlaceOf(lineEnd_).row;
  if (row < lineStartRow_ - 1 || row > lastRow + 1) return false;
  row = std::clamp(row, lineStartRow_, lastRow);
  *index = std::clamp(window_->Columns() * (row - lineStartRow_) + column - lineStartColumn_ + 1, 1, lineEnd_);
  return true;
}

void LineEditor::WordDrag(int index) {
  int ws = dragWordStart_;
  int we = dragWordEnd_;
  if (index >= we) {
    int j = index;
    if (!IsDelimiter(Ch(j))) {
      while (j < lineEnd_ && !IsDelimiter(Ch(j))) ++j;
    } else {
      while (j > we && IsDelimiter(Ch(j - 1))) --j;
    }
    SelectRange(ws, std::max(j, we));
  } else if (index < ws) {
    int j = index;
    if (!IsDelimiter(Ch(j))) {
      while (j > 1 && !IsDelimiter(Ch(j - 1))) --j;
    } else {
      while (j < ws && IsDelimiter(Ch(j))) ++j;
    }
    SelectRange(we, std::min(j, ws));
  } else {
    SelectRange(ws, we);
  }
}

LineEditor::Outcome LineEditor::Movement(uint8_t code, bool shift) {
  int before = editIndex_;
  MoveBy(code);
  if (shift) {
    SelectRange(selectionActive_ ? selectionAnchor_ : before, editIndex_);
  } else {
    ClearSelection();
    PlaceCursor();
  }
  return Outcome::kGoOn;
}

void LineEditor::Recall(bool back) {
  Erase();
  std::optional<ByteString> recalled = back ? history_.Back() : history_.Forward();
  if (!recalled) return;
  int n = std::min(static_cast<int>(recalled->size()), kMaxLineEnd - 1);
  std::memcpy(&line_[1], recalled->data(), static_cast<size_t>(n));
  lineEnd_ = n + 1;
  Redisplay();
  editIndex_ = lineEnd_;
  PlaceCursor();
}

LineEditor::Outcome LineEditor::HelpForWord() {
  int i = editIndex_;
  if (i == lineEnd_ && i > 1) --i;
  while (i > 1 && SkippedForHelp(Ch(i))) --i;
  if (IsDelimiter(Ch(i))) {
    Beep();
    return Outcome::kGoOn;
  }
  while (i > 1 && !IsDelimiter(Ch(i - 1))) --i;
  int end = i;
  while (end < lineEnd_ && !IsDelimiter(Ch(end))) ++end;
  if (services_.showHelpForWord) services_.showHelpForWord(ByteString(&line_[i], static_cast<size_t>(end - i)));
  ShowLineIfDisplaced();
  return Outcome::kGoOn;
}

// F9 opens the chooser for the word at the cursor, Alt+F9 the menu of choosers; a chosen
// text ending in a carriage return enters the line.
LineEditor::Outcome LineEditor::ChooseForWord(bool menu) {
  if (ErrorPending()) return Outcome::kGoOn;
  int start = 0;
  int length = 0;
  WordAtCursor(&start, &length);
  ByteString text;
  bool replacesWord = false;
  if (!menu) {
    ByteString word(&line_[start], static_cast<size_t>(length));
    if (services_.chooseInputForWord) services_.chooseInputForWord(word, &text, true, &replacesWord);
  } else if (services_.popupChooserMenu) {
    services_.popupChooserMenu(&text);
  }
  ShowLineIfDisplaced();
  // A quoted word is data, not a call: the instruction follows it.
  if (start > 1 && Ch(start - 1) == '"') replacesWord = false;
  if (!text.empty() && InsertChosenText(start, length, text, replacesWord)) {
    offerChooser_ = false;
    return Enter();
  }
  return Outcome::kGoOn;
}

ByteString LineEditor::SelectedText() const {
  return ByteString(&line_[selectionStart_], static_cast<size_t>(selectionEnd_ - selectionStart_));
}

void LineEditor::DeleteForward() {
  if (selectionActive_) {
    DeleteSelection();
  } else if (editIndex_ < lineEnd_) {
    Remove(editIndex_, 1);
  }
}

// Up and Down move between the rows of a line that runs over several; from its first or
// last row they recall the history.
LineEditor::Outcome LineEditor::UpOrDown(uint8_t code, bool shift) {
  const bool up = code == platform::kScanUp;
  int row = PlaceOf(editIndex_).row;
  bool withinLine = up ? row > lineStartRow_ : row != PlaceOf(lineEnd_).row;
  if (withinLine) return Movement(code, shift);
  if (!shift) Recall(up);
  return Outcome::kGoOn;
}

void LineEditor::MouseClick(int index, bool shift) {
  if (shift) {
    SelectRange(selectionActive_ ? selectionAnchor_ : editIndex_, index);
  } else {
    ClearSelection();
    editIndex_ = index;
    PlaceCursor();
  }
}

// A double click selects the word under it, which a drag then extends by whole words.
void LineEditor::MouseDoubleClick(int index) {
  ClearSelection();
  editIndex_ = index;
  dragWordStart_ = dragWordEnd_ = index;
  if (index > 1 && !IsDelimiter(Ch(index)) && !IsDelimiter(Ch(index - 1))) {
    int start = index;
    while (start > 1 && !IsDelimiter(Ch(start - 1))) --start;
    int end = index;
    while (end < lineEnd_ && !IsDelimiter(Ch(end))) ++end;
    dragWordStart_ = start;
    dragWordEnd_ = end;
    SelectRange(start, end);
  } else {
    PlaceCursor();
  }
}

// A mouse code is followed in the queue by the cell it happened in; cells well away from
// the line are ignored.
void LineEditor::Mouse(uint8_t code, bool shift) {
  uint16_t position = window_->ReadKey();
  int index = 0;
  if (!PlaceByMouse(position, &index)) return;
  switch (code) {
    case kQueueMouseClick: MouseClick(index, shift); break;
    case kQueueMouseDoubleClick: MouseDoubleClick(index); break;
    case kQueueMouseWordDrag: WordDrag(index); break;
    default: SelectRange(1, lineEnd_); break;  // Ctrl+click selects the whole line
  }
}

LineEditor::Outcome LineEditor::Extended(uint8_t code, bool shift) {
  using namespace platform;
  switch (code) {
    case kScanAltA: return shift ? Outcome::kGoOn : HelpForWord();
    case kScanAltX:
      if (services_.closeMainWindow) services_.closeMainWindow();
      ShowLineIfDisplaced();
      return Outcome::kGoOn;
    case kScanF9:
    case kScanAltF9: return shift ? Outcome::kGoOn : ChooseForWord(code == kScanAltF9);
    case kQueueDemos:
      Beep();
      if (services_.mainWindowCommand) services_.mainWindowCommand(kCmdDemos);
      ShowLineIfDisplaced();
      return Outcome::kGoOn;
    case kScanKeypad5: Paste(); return Outcome::kGoOn;
    case kQueueCtrlInsert:
      if (selectionActive_) PutClipboardText(SelectedText());
      return Outcome::kGoOn;
    case kQueueShiftDelete:
      if (selectionActive_ && PutClipboardText(SelectedText())) DeleteSelection();
      return Outcome::kGoOn;
    case kScanDelete: DeleteForward(); return Outcome::kGoOn;
    case kScanUp:
    case kScanDown: return UpOrDown(code, shift);
    case kScanLeft:
    case kScanRight:
    case kScanCtrlLeft:
    case kScanCtrlRight:
    case kScanEnd:
    case kScanHome: return Movement(code, shift);
    case kQueueMouseClick:
    case kQueueMouseDoubleClick:
    case kQueueMouseCtrlClick:
    case kQueueMouseWordDrag: Mouse(code, shift); return Outcome::kGoOn;
    default: return Outcome::kGoOn;
  }
}

}  // namespace tav
