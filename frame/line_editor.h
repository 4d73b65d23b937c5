#pragma once
// The command-line editor: every line the user types in the text window is edited here.
// EditCommandLine prints a prompt and edits one line in place in the text window (the line
// may run over several rows, and the window wraps and scrolls it), with movement by
// characters and words, a selection by keys or mouse, the clipboard, recall of earlier
// lines from the command history, choosers and help for the word at the cursor; Enter
// answers the line.
//
// Line positions count from 1; position i is shown at offset LineStartColumn + i - 2 from
// the start of row LineStartRow. The line holds at most 9997 characters. Other windows
// steer the editor by sending the text window characters: 26 abandons the line and
// prompts again, 27 erases it, 28 erases it and prompts again in place, 29 answers an
// empty line at once, 31 enters the pending instruction; the pairs 0 + 'C' (chooser),
// 0 + 'p' (chooser menu), 0 + '-' (close the main window) and 0 + 135 act as keys.
//
// Output that comes while a line is edited (a notification list run while the editor
// waits for a key, a line asked for meanwhile, output under a chooser) never lands inside
// the line: at the first of it the prompt and the line leave the screen, the output is
// written where the prompt stood (or goes on where the output before it stopped), and
// once the editor has its turn again (the messages let through, the chooser closed) the
// prompt and the line, with the cursor and the selection, are shown again on the row
// below the output.
//
// Pasted text is typed character by character: a leading '>' or '?' (a prompt copied
// from the window) is removed from each of its lines, empty lines are dropped, carriage
// returns enter lines, line feeds and tabs are ignored. What is left of a paste when a
// line is entered feeds the following lines.

#include <functional>
#include <optional>
#include <vector>

#include "frame/command_history.h"
#include "platform/byte_string.h"

namespace tav {

class LogoTextWindow;

// What other parts of the program do for the editor: the main window installs the
// choosers (core/services/chooser_services.h), the help and the interpreter's notices.
// Without them a chooser offers nothing and an entered line goes no further.
struct LineEditorServices {
  // A chooser for the word (empty: none): false cancels an Enter; `text` receives the
  // chosen Logo text (empty when none). `allFlags` is set for F9, clear for Enter.
  // `replacesWord` is set when the text is a whole instruction that takes the place of a
  // word that names nothing to call.
  std::function<bool(const ByteString& word, ByteString* text, bool allFlags, bool* replacesWord)> chooseInputForWord;
  // The popup menu of choosers; leaves the chosen text.
  std::function<void(ByteString* text)> popupChooserMenu;
  std::function<void(const ByteString& word)> showHelpForWord;
  // A non-empty line was entered: the workspace-changed flag, the extension libraries.
  std::function<void(const ByteString& line)> lineEntered;
  // Alt+F4: the main window is asked to close.
  std::function<void()> closeMainWindow;
  // A command of the main window, carried out at once (the key of the last line).
  std::function<void(uint16_t command)> mainWindowCommand;
};

class LineEditor {
 public:
  static constexpr int kMaxLineEnd = 9998;
  static constexpr size_t kPasteSize = 9999;
  static constexpr size_t kInstructionSize = 255;

  LineEditor();

  // Empties the history and the paste feed.
  void Init();
  ByteString EditCommandLine(const ByteString& prompt, bool offerChooserOnEnter, bool recordRecent);
  // The text window was cleared under the line: it starts afresh at the cursor, and a
  // line that output took off the screen does not come back.
  void ResetLineOrigin();
  // Blanks the prompt and the line; the empty line starts at the prompt's column (where
  // output stopped, when output took them off the screen).
  void ErasePromptLine();
  void ClearPasteBuffer();
  bool IsSelectionActive() const { return selectionActive_; }
  // The instruction code 31 enters; one ending in a NUL is entered silently.
  void SetPendingInstruction(const ByteString& instruction);

  // Whether a line is being edited: output that comes meanwhile goes through
  // OutputAboveLine.
  bool Editing() const { return editing_; }
  // Runs `output` (which writes to the text window, clears it or moves its cursor) above
  // the line being edited; the prompt and the line come back below it at the editor's
  // next turn.
  void OutputAboveLine(const std::function<void()>& output);

  CommandHistory& History() { return history_; }
  LineEditorServices& Services() { return services_; }

  // The line being edited, for the windows that look at it.
  ByteString Line() const;
  int EditIndex() const { return editIndex_; }
  int LineEnd() const { return lineEnd_; }
  int SelectionStart() const { return selectionStart_; }
  int SelectionEnd() const { return selectionEnd_; }
  int LineStartColumn() const { return lineStartColumn_; }
  int LineStartRow() const { return lineStartRow_; }

 private:
  enum class Outcome { kGoOn, kDone };
  struct Input {
    bool extended = false;
    uint8_t code = 0;
    bool shift = false;
  };
  struct Place {
    int column = 1;
    int row = 1;
  };

  // What one line's editing keeps, set aside while a line asked for meanwhile is edited.
  struct EditedLine {
    ByteString prompt;
    bool offerChooser;
    bool recordRecent;
    std::vector<uint8_t> line;
    int editIndex, lineEnd;
    bool selectionActive;
    int selectionStart, selectionEnd, selectionAnchor;
  };
  // Where output written above the line stopped, when not at the start of a row: the
  // next output goes on there. `scrolls` is the window's scroll count then.
  struct OutputEnd {
    int column = 1;
    int row = 1;
    int scrolls = 0;
  };

  Input ReadInput();
  ByteString EditLine(const ByteString& prompt, bool offerChooserOnEnter, bool recordRecent);
  void StartLine();
  // Writes the prompt at the cursor and starts the line after it.
  void WritePrompt();
  void TakeLineOffScreen();
  // The prompt and the line again after output that took them off the screen.
  void ShowLineIfDisplaced();
  EditedLine SetLineAside() const;
  void TakeLineBack(EditedLine&& edited);
  Outcome Character(uint8_t code);
  Outcome Extended(uint8_t code, bool shift);
  Outcome HelpForWord();
  Outcome ChooseForWord(bool menu);
  Outcome UpOrDown(uint8_t code, bool shift);
  void DeleteForward();
  void Mouse(uint8_t code, bool shift);
  void MouseClick(int index, bool shift);
  void MouseDoubleClick(int index);
  ByteString SelectedText() const;
  Outcome Enter();
  Outcome Movement(uint8_t code, bool shift);
  void Recall(bool back);
  Outcome PendingInstruction();

  uint8_t Ch(int i) const { return i >= 1 && i < lineEnd_ ? line_[i] : 0; }
  Place PlaceOf(int index) const;
  void PlaceCursor();
  // Writes `n` bytes shown from line position `index` on; the part above the window's
  // first row is skipped. The line start follows the window's scrolling.
  void PutAt(int index, const uint8_t* bytes, int n);
  void PutBlanksAt(int index, int n);
  void Redisplay();
  void Erase();
  void IncludePrompt();
  void InsertCharacter(uint8_t c);
  void InsertRaw(int at, const ByteString& text);
  void Remove(int at, int count);
  void DeleteSelection();
  void ClearSelection();
  void SelectRange(int anchor, int index);
  void MoveBy(uint8_t code);
  bool WordAtCursor(int* start, int* length) const;
  bool InsertChosenText(int wordStart, int wordLength, ByteString text, bool replaceWord = false);
  void Paste();
  bool PlaceByMouse(uint16_t position, int* index) const;
  void WordDrag(int index);
  bool ErrorPending() const;

  LogoTextWindow* window_ = nullptr;
  ByteString prompt_;
  bool offerChooser_ = false;
  bool recordRecent_ = false;
  std::vector<uint8_t> line_;
  int promptColumn_ = 1;
  int promptRowsAbove_ = 0;  // rows from the prompt's start down to the line's start
  bool editing_ = false;
  bool displaced_ = false;  // output took the prompt and the line off the screen
  std::optional<OutputEnd> outputEnd_;
  int lineStartColumn_ = 1;
  int lineStartRow_ = 1;
  int editIndex_ = 1;
  int lineEnd_ = 1;
  bool selectionActive_ = false;
  int selectionStart_ = 1;
  int selectionEnd_ = 1;
  int selectionAnchor_ = 1;
  int dragWordStart_ = 1;
  int dragWordEnd_ = 1;
  ByteString paste_;
  size_t pastePosition_ = 0;
  CommandHistory history_;
  ByteString pendingInstruction_;
  LineEditorServices services_;
};

LineEditor& TheLineEditor();

}  // namespace tav
