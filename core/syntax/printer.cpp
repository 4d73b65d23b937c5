#include "core/syntax/printer.h"

#include <string>
#include <utility>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/word_runs.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/text_output.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"

namespace tav {

PrinterState PrintOutput;

namespace {

CharSink gSaveFile;
CharSink gPrintToFile;
BoxVariablePrinter gBoxVariablePrinter = nullptr;

bool Quoting() { return PrintOutput.PrintFlags & kPrintQuoting; }

void OutputAscii(std::string_view text) {
  for (char c : text) OutputChar(static_cast<uint8_t>(c));
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The characters the reader would take as a delimiter, an operator or an escape.
bool IsSpecial(uint8_t c) {
  switch (c) {
    case 0: case ' ': case '"': case '(': case ')': case '*': case '+': case '-': case '/':
    case ';': case '<': case '=': case '>': case '[': case '\\': case ']': case '~':
      return true;
    default:
      return false;
  }
}

// One character of a word as the word printer sees it: a text character, a leading
// character of a joined word, or a character of a number's or an image's text, which is
// written as it is.
enum class Part : uint8_t { kText, kLead, kLiteral };
struct WordChar {
  uint8_t c;
  Part part;
};

// Every character of a word in order. Does not allocate.
std::vector<WordChar> WordChars(Value v) {
  std::vector<WordChar> out;
  bool afterLead = false;
  size_t skip = 0;  // characters of rests still to pass over (core/data/word_runs.h)
  auto put = [&](uint8_t c, Part part) {
    if (skip) {
      --skip;
      return;
    }
    out.push_back({c, part});
  };
  while (v) {
    switch (TagOf(v)) {
      case kTagNameRecord:
        v = GetRef(v, name_record::kName);
        continue;
      case kTagJoinedWord: {
        if (uint8_t lead = GetU8(v, joined_word::kLead)) {
          put(lead, Part::kLead);
          afterLead = true;
        }
        if (TextRun run; JoinedTextRun(v, run)) {
          for (uint16_t i = 0; i < run.size; ++i) put(run.data[i], Part::kText);
          return out;
        }
        skip += SkippedOfRest(v);
        v = GetRef(v, joined_word::kRest);
        continue;
      }
      case kTagWord: {
        const uint8_t subtype = GetU8(v, word_node::kSubtype);
        ByteString literal;
        if (subtype == kWordText) {
          const uint16_t n = GetU16(v, word_node::kLength);
          const uint8_t* p = CellPtr(v) + word_node::kData;
          for (uint16_t i = 0; i < n; ++i) put(p[i], Part::kText);
        } else if (subtype >= kWordImage) {
          literal = ByteString::Ascii("{") + CopyMessageText(kMessageImageLabel);
          literal.appendAscii(std::to_string(subtype - kWordImage)).appendAscii("}");
        } else {
          // Saved files keep every digit unless the option asks for the set precision.
          const bool formatted = !afterLead && (!Quoting() || PrintOutput.FormatOption);
          literal = NumberToText(v, formatted);
        }
        for (size_t i = 0; i < literal.size(); ++i) put(literal[i], Part::kLiteral);
        return out;
      }
      default:
        InternalError(kInternalBadWordCell);
    }
  }
  return out;
}

// The quoted form of a word: a backslash before each character that the reader would
// otherwise take for a delimiter, an operator, an escape or a continuation. An operator
// that makes up the whole word stays bare, so "+" reads back as the word +.
class QuotedWriter {
 public:
  enum class State { kStart, kAfterQuote, kMiddle, kHeld };

  QuotedWriter(ByteString& out, State start) : out_(out), state_(start) {}

  void Write(const std::vector<WordChar>& chars) {
    for (size_t i = 0; i < chars.size(); ++i) {
      const WordChar& w = chars[i];
      if (w.part == Part::kText) {
        Text(w.c, i + 1 == chars.size());
      } else if (w.part == Part::kLead) {
        Lead(w.c);
      } else {
        FlushHeld();
        Bare(w.c);
        state_ = State::kMiddle;
      }
    }
    Finish();
  }

 private:
  void Lead(uint8_t c) {
    if (c == '"' && state_ == State::kStart) {
      out_ += c;
      state_ = State::kAfterQuote;
      return;
    }
    FlushHeld();
    if (c == '"') {
      Escaped(c);
    } else {
      Bare(c);
    }
    state_ = State::kMiddle;
  }

  void Text(uint8_t c, bool last) {
    switch (state_) {
      case State::kStart:
        if (IsSpecial(c)) {
          held_ = c;
          state_ = State::kHeld;
          return;
        }
        Plain(c);
        break;
      case State::kAfterQuote:
        // The reader ends a quoted word only at a blank or a bracket; a backslash, and a
        // "~" that might end the line, must be escaped; control characters would read
        // as blanks from a file.
        if (c == ' ' || c == '[' || c == '\\' || c == ']' || c == '~') {
          Escaped(c);
        } else if (c != 0 && c < ' ') {
          Code(c);
        } else {
          Bare(c);
        }
        break;
      case State::kMiddle:
        if (IsSpecial(c)) {
          Escaped(c);
        } else {
          Plain(c);
        }
        break;
      case State::kHeld:
        if (IsSpecial(c)) {
          // "<>", "<=" and ">=" are one token, but only as the whole word.
          const bool pair = (held_ == '<' && (c == '>' || c == '=')) || (held_ == '>' && c == '=');
          if (pair && last) {
            Bare(held_);
            Bare(c);
          } else {
            Escaped(held_);
            Escaped(c);
          }
        } else {
          // A sign before a digit begins a signed number, after the blank or bracket
          // that stands before every word.
          if ((held_ == '+' || held_ == '-') && IsDigit(c)) {
            Bare(held_);
          } else {
            Escaped(held_);
          }
          Plain(c);
        }
        break;
    }
    state_ = State::kMiddle;
  }

  void FlushHeld() {
    if (state_ != State::kHeld) return;
    Escaped(held_);
    state_ = State::kMiddle;
  }

  void Finish() {
    if (state_ == State::kHeld) {
      const uint8_t c = held_;
      if (c == ' ' || c == '[' || c == ']' || c == '~' || c == '\\') {
        Escaped(c);
      } else {
        Bare(c);
      }
    } else if (state_ == State::kStart) {
      // The empty word: an escape of code 0 reads back as a word with no characters.
      out_.appendAscii("\\0");
    }
  }

  // Characters above the blank as they are, control characters by their code.
  void Plain(uint8_t c) {
    if (c > ' ') {
      Bare(c);
    } else {
      Code(c);
    }
  }

  void Bare(uint8_t c) {
    // A digit or period straight after a code would be read as part of it; the reader
    // drops one period there.
    if (afterCode_ && (IsDigit(c) || c == '.' || c == ',' || c == DataOptions.DecimalSeparator)) out_ += '.';
    afterCode_ = false;
    out_ += c;
  }

  void Escaped(uint8_t c) {
    out_ += '\\';
    out_ += c;
    afterCode_ = false;
  }

  void Code(uint8_t c) {
    out_ += '\\';
    out_.appendAscii(std::to_string(c));
    afterCode_ = true;
  }

  ByteString& out_;
  State state_;
  uint8_t held_ = 0;
  bool afterCode_ = false;
};

ByteString WordOutput(const std::vector<WordChar>& chars, bool quoting, QuotedWriter::State start) {
  ByteString out;
  if (!quoting) {
    for (const WordChar& w : chars) out += w.c;
    return out;
  }
  QuotedWriter(out, start).Write(chars);
  return out;
}

// The text is made before anything is written, so no reference is held over output.
ByteString WordTextFor(Value v, QuotedWriter::State start) {
  return WordOutput(WordChars(v), Quoting(), start);
}

void WriteWord(Value v, QuotedWriter::State start) { PrintString(WordTextFor(v, start)); }

void CrLf() {
  OutputChar('\r');
  OutputChar('\n');
}

// The line break the reader recorded in a cell's layout byte, and its indentation.
void LayoutBreak(uint8_t layout) {
  OutputAscii(" ~");
  CrLf();
  for (int i = 1; i < layout; ++i) OutputChar(' ');
  PrintOutput.Separator = kSeparatorNone;
}

void WidthBreak() {
  if (!(PrintOutput.PrintFlags & kPrintNoWidthMark)) OutputAscii(" ~");
  CrLf();
  OutputChar(' ');
  PrintOutput.Separator = kSeparatorNone;
}

void CheckWidth() {
  if (PrintOutput.LineWidth && PrintOutput.Column > PrintOutput.LineWidth) WidthBreak();
}

[[noreturn]] void BadItem(Value v) {
  WriteAscii("<" + std::to_string(TagOf(v)) + ">");
  InternalError(kInternalBadItemCell);
}

void WordItem(Value v) {
  const ByteString text = WordTextFor(v, QuotedWriter::State::kStart);
  if (PrintOutput.Separator != kSeparatorNone) OutputChar(' ');
  PrintOutput.Separator = kSeparatorWord;
  PrintString(text);
}

// Opens a list item: a level for its cells, its separator and "[".
void OpenList(Value list, RootedList& open) {
  open.push_back(IsEmptyList(list) ? Value() : list);
  if (PrintOutput.Separator == kSeparatorWord) OutputChar(' ');
  PrintOutput.Separator = kSeparatorNone;
  CheckWidth();
  OutputChar('[');
}

// The items of a list and, when `bracketed`, the brackets around them. Lists inside wait
// in `open` while their items are printed: the next cell of each open level.
void PrintLevels(Value list, bool bracketed) {
  RootedList open;
  Root item;
  bool afterOpen = bracketed;  // the last thing written is a level's "["
  if (bracketed) {
    OpenList(list, open);
  } else {
    open.push_back(IsEmptyList(list) ? Value() : list);
  }
  while (!open.empty()) {
    const size_t top = open.size() - 1;
    const Value cell = open[top];
    if (!cell || PrintOutput.OutputLimit == 1) {
      open.pop_back();
      if (bracketed || !open.empty()) {
        OutputChar(']');
        PrintOutput.Separator = kSeparatorList;
      }
      afterOpen = false;
      continue;
    }
    const uint8_t layout = (PrintOutput.PrintFlags & kPrintLayoutBreaks) ? GetU8(cell, list_cell::kLayout) : 0;
    item = ListFirst(cell);
    open.at(top) = ListNext(cell);
    const bool first = afterOpen;
    afterOpen = false;
    if (IsList(item) && first && layout) {
      // The reader gives a break that follows "[" to the cell of that list, but one just
      // before a "[" that follows another "[" to the outer list: so the break of a list
      // that begins its list is written inside its bracket.
      OpenList(item, open);
      LayoutBreak(layout);
      afterOpen = true;
      continue;
    }
    if (layout) LayoutBreak(layout);
    CheckWidth();
    if (IsList(item)) {
      OpenList(item, open);
      afterOpen = true;
    } else if (IsWord(item)) {
      WordItem(item);
    } else {
      BadItem(item);
    }
  }
}

// PrintValue; true when the output limit cut the text.
bool PrintValueCut(Value v, bool withBrackets) {
  Root value(v);
  PrintOutput.Separator = kSeparatorNone;
  PrintOutput.Column = 0;
  const uint8_t destination = PrintOutput.PrintFlags & kPrintDestinationBits;
  if (destination == kPrintToTextWindow || destination == kPrintToCapture) PrintOutput.LineWidth = 0;

  if (withBrackets || !IsList(value)) {
    PrintElement(value);
    if (PrintOutput.PrintFlags & kPrintOnePerLine) NewLine();
  } else if (!(PrintOutput.PrintFlags & kPrintOnePerLine)) {
    PrintListElements(value);
  } else if (IsEmptyList(value)) {
    NewLine();
  } else {
    for (Root cell(value.get()); cell.get(); cell = ListNext(cell)) {
      Value element = ListFirst(cell);
      if (IsList(element)) {
        PrintListElements(element);
      } else {
        PrintElement(element);
      }
      NewLine();
    }
  }

  const bool cut = PrintOutput.OutputLimit == 1;
  if (cut) {
    PrintOutput.OutputLimit = 0;
    OutputAscii(" ...");
  }
  PrintOutput.OutputLimit = 0;
  return cut;
}

}  // namespace

void PrintBuffer::Put(uint8_t c) {
  if (text_.size() < kPrintBufferLimit) {
    text_.push_back(c);
  } else {
    text_.at(kPrintBufferLimit - 1) = c;
  }
}

CharSink SetSaveFileSink(CharSink sink) { return std::exchange(gSaveFile, std::move(sink)); }
CharSink SetPrintToFileSink(CharSink sink) { return std::exchange(gPrintToFile, std::move(sink)); }
void SetBoxVariablePrinter(BoxVariablePrinter printer) { gBoxVariablePrinter = printer; }

void OutputChar(uint8_t c) {
  if (PrintOutput.OutputLimit == 1) return;
  if (PrintOutput.OutputLimit) --PrintOutput.OutputLimit;
  switch (PrintOutput.PrintFlags & kPrintDestinationBits) {
    case kPrintToTextWindow:
      if (PrintOutput.PrintDestination == 1 && gPrintToFile) {
        gPrintToFile(c);
      } else {
        WriteText(ByteString(&c, 1));
      }
      break;
    case kPrintToCapture:
    case kPrintToCaptureQuoted:
      if (PrintOutput.CaptureText.size() < kCaptureLimit) PrintOutput.CaptureText.push_back(c);
      break;
    case kPrintToSaveFile:
      if (gSaveFile) gSaveFile(c);
      break;
    case kPrintToDialogBuffer:
      PrintOutput.DialogBuffer.Put(c);
      break;
    default:
      PrintOutput.BoxBuffer.Put(c);
      break;
  }
  PrintOutput.Column = (c == '\r' || c == '\n') ? 0 : static_cast<uint16_t>(PrintOutput.Column + 1);
}

void NewLine() {
  CrLf();
  PrintOutput.Separator = kSeparatorNone;
}

void PrintString(const ByteString& s) {
  for (size_t i = 0; i < s.size(); ++i) OutputChar(s[i]);
}

void PrintPChar(const uint8_t* text) {
  for (; *text; ++text) OutputChar(*text);
}

void PrintWord(Value v) { WriteWord(v, QuotedWriter::State::kStart); }

void PrintListElements(Value list) { PrintLevels(list, false); }

void PrintElement(Value v) {
  if (!v) return;
  if (IsList(v)) {
    PrintLevels(v, true);
  } else if (IsWord(v)) {
    WordItem(v);
  } else {
    BadItem(v);
  }
}

void PrintValue(Value v, bool withBrackets) { PrintValueCut(v, withBrackets); }

void PrintQuoted(Value v) {
  const uint8_t destination = PrintOutput.PrintFlags & kPrintDestinationBits;
  if (destination < kPrintToSaveFile || !IsWord(v) || IsNumber(v)) {
    PrintElement(v);
    return;
  }
  const ByteString text = WordTextFor(v, QuotedWriter::State::kAfterQuote);
  if (PrintOutput.Separator != kSeparatorNone) OutputChar(' ');
  PrintOutput.Separator = kSeparatorWord;
  OutputChar('"');
  PrintString(text);
}

void PrintPropertyList(Value plist) {
  if (IsEmptyList(plist)) return;
  Root pair(plist);
  while (pair.get() && ListNext(pair)) {
    PrintOutput.Separator = kSeparatorNone;
    PrintOutput.LineWidth = kPropertyListLineWidth;
    PrintOutput.Column = 0;
    PrintElement(ListFirst(pair));
    PrintElement(ListFirst(ListNext(pair)));
    pair = ListNext(ListNext(pair));
    if (pair.get() && ListNext(pair)) NewLine();
  }
}

void PrintInputs(int n, bool withBrackets, bool lineBreak) {
  if ((PrintOutput.PrintDestination == 2 || PrintOutput.PrintDestination == 3) && gBoxVariablePrinter) {
    gBoxVariablePrinter(n, withBrackets, lineBreak);
    return;
  }
  for (int i = n - 1; i >= 0; --i) {
    PrintValue(PickOperand(i), withBrackets);
    if (lineBreak && i > 0) OutputChar(' ');
  }
  if (lineBreak) NewLine();
  DropOperands(n);
}

void CaptureOutput() {
  PrintOutput.PrintFlags = kPrintToCapture;
  PrintOutput.CaptureText.clear();
  PrintOutput.LineWidth = 0;
}

ByteString EndCaptureOutput() {
  if (PrintOutput.CaptureText.size() == kCaptureLimit) PrintOutput.CaptureText.pop_back();
  ByteString text = std::move(PrintOutput.CaptureText);
  PrintOutput.CaptureText.clear();
  PrintOutput.PrintFlags = 0;
  return text;
}

ByteString ValueToString(Value v) {
  Root value(v);
  CaptureOutput();
  PrintOutput.OutputLimit = kValueStringLimit;
  const bool cut = PrintValueCut(value, false);
  ByteString text = EndCaptureOutput();
  if (cut) SetError(kErrorBadTextLength, value);
  return text;
}

ByteString PrintToDialogBuffer(Value v) {
  Root value(v);
  PrintOutput.DialogBuffer.Clear();
  PrintOutput.PrintFlags = kPrintToDialogBuffer;
  PrintOutput.LineWidth = 0;
  PrintValue(value, false);
  PrintOutput.PrintFlags = 0;
  return PrintOutput.DialogBuffer.Text();
}

ByteString QuotedWordText(const ByteString& text) {
  std::vector<WordChar> chars;
  chars.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) chars.push_back({text[i], Part::kText});
  ByteString out = ByteString::Ascii("\"");
  QuotedWriter(out, QuotedWriter::State::kAfterQuote).Write(chars);
  return out;
}

void ResetPrinter() {
  PrintOutput.PrintFlags = 0;
  PrintOutput.PrintDestination = 0;
  PrintOutput.Column = 0;
  PrintOutput.LineWidth = 0;
  PrintOutput.OutputLimit = 0;
  PrintOutput.Separator = kSeparatorNone;
  PrintOutput.FormatOption = 0;
  PrintOutput.CaptureText.clear();
}

}  // namespace tav
