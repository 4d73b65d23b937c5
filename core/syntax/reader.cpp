#include "core/syntax/reader.h"

#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/syntax/line_source.h"

namespace tav {

LineReaderState LineReader;

namespace {

void (*gParseListEndHook)() = nullptr;

// States of the word scanner in Logo mode.
enum class Scan { kEscape, kDecimal, kQuoted, kOperator, kNumber, kFraction, kExponent,
                  kExponentDigits, kWord };

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The character at a 1-based position as the fetch sees it; 0 past the end of the line.
uint8_t CharAt(size_t position) {
  if (position == 0 || position > LineReader.LineBuffer.size()) return kCharEndOfLine;
  uint8_t c = LineReader.LineBuffer[position - 1];
  if (LineReader.LineFromFile) return c < ' ' ? ' ' : c;
  return c;
}

// What may stand between a "~" and the end of the line for the line to continue.
bool BlankAfterTilde(uint8_t c) { return c == ' ' || (c != 0 && c < ' '); }

bool IsDelimiter(uint8_t c) {
  switch (c) {
    case kCharEndOfLine: case kCharContinuation: case ' ': case '"': case '(': case ')':
    case '*': case '+': case '-': case '/': case ';': case '<': case '=': case '>': case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

// Once the word holds the most it can, each further character overwrites its last one.
void AppendTokenChar(uint8_t c) {
  if (LineReader.TokenLength < kTokenLimit) ++LineReader.TokenLength;
  LineReader.TokenBuffer[LineReader.TokenLength - 1] = c == kCharContinuation ? '~' : c;
}

void BeginWord() {
  LineReader.TokenKind = kTokenWord;
  LineReader.TokenStart = 0;
  LineReader.TokenLength = 0;
}

void SkipRestOfLine() {
  LineReader.LinePosition = LineReader.LineBuffer.size() + 1;
  LineReader.CurrentChar = kCharEndOfLine;
}

// The reader's own start of a line its source has filled in.
void BeginLine(uint8_t kind, size_t position, bool continuation) {
  LineReader.CurrentChar = ' ';
  LineReader.LinePosition = position;
  LineReader.InputSourceKind = kind;
  LineReader.ContinuationIndent = 0;
  if (!continuation) NextToken();
}

// The string source: the parsers have put the text into `LineBuffer`. `clear` empties
// it first (a continued string has no further line). In the blank-separated reader
// modes the first character is fetched at once, so that no artificial blank begins the
// first word.
void StartStringSource(bool clear, bool continuation = false) {
  if (clear) LineReader.LineBuffer.clear();
  LineReader.CurrentChar = ' ';
  LineReader.LinePosition = 1;
  LineReader.InputSourceKind = kSourceString;
  LineReader.ContinuationIndent = 0;
  if (LineReader.ReaderMode != kReadLogo) NextChar();
  if (!continuation) NextToken();
}

// The next line of the kind, from its source; an empty line when none is registered.
void FetchLine(uint8_t kind, bool continuation) {
  if (kind == kSourceString) {
    StartStringSource(true, continuation);  // a string has one line: what continues it is empty
    return;
  }
  size_t position = 1;
  if (LineSource* source = GetLineSource(kind)) {
    position = source->NextLine(continuation, LineReader.LinePosition, LineReader.LineBuffer, LineReader.LineFromFile);
  } else {
    LineReader.LineBuffer.clear();
    LineReader.LineFromFile = false;
  }
  BeginLine(kind, position, continuation);
}

void ContinueOnNextLine() {
  FetchLine(LineReader.InputSourceKind, true);
  // The source leaves a blank current, so a line that begins with k blanks gives k + 1.
  LineReader.ContinuationIndent = 0;
  while (LineReader.CurrentChar == ' ') {
    NextChar();
    if (LineReader.ContinuationIndent < kMaxContinuationIndent) ++LineReader.ContinuationIndent;
  }
}

// The part of a word after its first character, in Logo mode.
void ScanWordRest(Scan state) {
  int code = 0;
  for (;;) {
    const uint8_t previous = LineReader.CurrentChar;
    NextChar();
    uint8_t c = LineReader.CurrentChar;
    if (state == Scan::kDecimal) {
      if (IsDigit(c)) {
        int next = code * 10 + (c - '0');
        if (next <= 255) code = next;  // a digit that would pass 255 is dropped
        continue;
      }
      if (code) AppendTokenChar(static_cast<uint8_t>(code));
      state = Scan::kWord;
      // A period ends the code without being part of the word: "\65.5" is "A5".
      if (c == '.' || c == DataOptions.DecimalSeparator) {
        NextChar();
        c = LineReader.CurrentChar;
      }
    }
    if (c == kCharEndOfLine) return;
    switch (state) {
      case Scan::kEscape:
        if (IsDigit(c)) {
          code = c - '0';
          state = Scan::kDecimal;
        } else {
          AppendTokenChar(c);
          state = Scan::kWord;
        }
        continue;
      case Scan::kQuoted:
        if (c == kCharContinuation || c == ' ' || c == '[' || c == ']') return;
        if (c == '\\') {
          state = Scan::kEscape;
        } else {
          AppendTokenChar(c);
          state = Scan::kWord;
        }
        continue;
      case Scan::kOperator:
        if ((previous == '+' || previous == '-') && IsDigit(c)) {
          AppendTokenChar(c);
          state = Scan::kNumber;
          continue;
        }
        if ((previous == '<' && (c == '>' || c == '=')) || (previous == '>' && c == '=')) {
          AppendTokenChar(c);
          NextChar();
        }
        return;
      case Scan::kNumber:
        if (IsDigit(c)) { AppendTokenChar(c); continue; }
        if (c == '.' || c == DataOptions.DecimalSeparator) { AppendTokenChar(c); state = Scan::kFraction; continue; }
        if (c == 'E' || c == 'e') { AppendTokenChar(c); state = Scan::kExponent; continue; }
        break;
      case Scan::kFraction:
        if (IsDigit(c)) { AppendTokenChar(c); continue; }
        if (c == 'E' || c == 'e') { AppendTokenChar(c); state = Scan::kExponent; continue; }
        break;
      case Scan::kExponent:
        if (c == '+' || c == '-' || IsDigit(c)) { AppendTokenChar(c); state = Scan::kExponentDigits; continue; }
        break;
      case Scan::kExponentDigits:
        if (IsDigit(c)) { AppendTokenChar(c); continue; }
        break;
      case Scan::kWord:
      case Scan::kDecimal:
        break;
    }
    // As in a plain word; the number states stay what they are.
    if (IsDelimiter(c)) return;
    if (c == '\\') {
      state = Scan::kEscape;
    } else {
      AppendTokenChar(c);
    }
  }
}

void NextLogoToken() {
  bool sign = LineReader.CurrentChar == ' ' || LineReader.AfterDelimiter;
  LineReader.AfterDelimiter = false;
  for (;;) {
    const uint8_t c = LineReader.CurrentChar;
    if (c == kCharEndOfLine) {
      LineReader.TokenKind = kTokenEnd;
      return;
    }
    if (c == kCharTextBreak || c == ' ') {
      NextChar();
      continue;
    }
    if (c == '[' || c == ']') {
      LineReader.AfterDelimiter = true;
      LineReader.TokenKind = c == '[' ? kTokenOpen : kTokenClose;
      NextChar();
      return;
    }
    if (c == kCharContinuation) {
      ContinueOnNextLine();
      sign = true;
      continue;
    }
    break;
  }

  BeginWord();
  const uint8_t c = LineReader.CurrentChar;
  Scan state = Scan::kWord;
  switch (c) {
    case '\\':
      state = Scan::kEscape;
      break;
    case '"':
      AppendTokenChar(c);
      state = Scan::kQuoted;
      break;
    case '(': case ')': case '*': case '/': case ';': case '=':
      AppendTokenChar(c);
      NextChar();
      return;
    case '<': case '>':
      AppendTokenChar(c);
      state = Scan::kOperator;
      break;
    case '+': case '-':
      AppendTokenChar(c);
      if (!sign) {
        NextChar();
        return;
      }
      state = Scan::kOperator;
      break;
    default:
      AppendTokenChar(c);
      state = IsDigit(c) ? Scan::kNumber : Scan::kWord;
      break;
  }
  ScanWordRest(state);
}

// Modes 1 and 2: words between blanks; mode 2 keeps the blanks that begin a word.
void NextBlankWordToken() {
  const bool keep = LineReader.ReaderMode == kReadBlankWordsKeep;
  // Code 1 and, in mode 1, blanks are skipped. Other control characters end words, and
  // so they are passed over here too: a word cannot begin with one.
  while (LineReader.CurrentChar == kCharTextBreak || (LineReader.CurrentChar == ' ' && !keep) ||
         (LineReader.CurrentChar > kCharTextBreak && LineReader.CurrentChar < ' ')) {
    NextChar();
  }
  const uint8_t c = LineReader.CurrentChar;
  if (c == kCharEndOfLine) {
    LineReader.TokenKind = kTokenEnd;
    return;
  }
  if (c == '[' || c == ']') {
    LineReader.AfterDelimiter = true;
    LineReader.TokenKind = c == '[' ? kTokenOpen : kTokenClose;
    NextChar();
    if (c == ']' && LineReader.CurrentChar == ' ') NextChar();
    return;
  }
  BeginWord();
  bool nonBlank = false;
  for (;;) {
    const uint8_t d = LineReader.CurrentChar;
    if (d < ' ' || d == '[' || d == ']' || (d == ' ' && nonBlank)) break;
    if (d != ' ') nonBlank = true;
    AppendTokenChar(d);
    NextChar();
  }
  if (keep && !nonBlank && LineReader.CurrentChar == kCharEndOfLine) {
    LineReader.TokenKind = kTokenEnd;
    return;
  }
  if (LineReader.CurrentChar == ' ') NextChar();
}

// Mode 3: the rest of the line, without code 1 and trailing blanks.
void NextRestOfLineToken() {
  while (LineReader.CurrentChar == kCharTextBreak || LineReader.CurrentChar == ' ') NextChar();
  if (LineReader.CurrentChar == kCharEndOfLine) {
    LineReader.TokenKind = kTokenEnd;
    return;
  }
  BeginWord();
  int blanks = 0;
  for (;; NextChar()) {
    const uint8_t c = LineReader.CurrentChar;
    if (c == kCharTextBreak) continue;
    if (c < ' ') break;
    if (c == ' ') {
      ++blanks;
      continue;
    }
    for (; blanks > 0; --blanks) AppendTokenChar(' ');
    AppendTokenChar(c);
  }
  SkipRestOfLine();
}

// The joined word of the token; the permanent empty word for an empty token.
Value MakeTokenWord() {
  if (LineReader.TokenLength == 0) return EmptyWord;
  uint8_t lead = 0;
  LineReader.TokenStart = 0;
  if (LineReader.TokenBuffer[0] == '"' || LineReader.TokenBuffer[0] == ':') {
    lead = LineReader.TokenBuffer[0];
    LineReader.TokenStart = 1;
  }
  Value rest = MakeWord(LineReader.TokenBuffer.data() + LineReader.TokenStart, static_cast<uint16_t>(LineReader.TokenLength - LineReader.TokenStart));
  return NewJoinedWord(lead, LineReader.TokenLength, rest);
}

// The list that was built backwards, in reading order, layout bytes kept.
Value TurnRound(Value backwards) {
  Root rest(backwards), out;
  while (rest.get()) {
    Value cell = rest;
    Value item = ListFirst(cell);
    out = NewListCell(GetU8(cell, list_cell::kLayout), item, out);
    rest = ListNext(rest);
  }
  return out;
}

// The mark of a list opened at the start of a continued line: an empty cell that holds
// the layout byte for the list until it is closed. Open lists themselves are never empty
// cells: they are null or a cell with an element.
bool IsLayoutMarker(Value v) { return v && !ListFirst(v); }

}  // namespace

void NextChar() {
  uint8_t c = CharAt(LineReader.LinePosition);
  if (c == '~' && LineReader.ReaderMode == kReadLogo) {
    size_t p = LineReader.LinePosition + 1;
    while (BlankAfterTilde(CharAt(p))) ++p;
    if (CharAt(p) == kCharEndOfLine) {
      c = kCharContinuation;
      LineReader.LinePosition = p - 1;  // the last blank; the advance below passes it
    }
  }
  LineReader.CurrentChar = c;
  if (c != kCharEndOfLine) ++LineReader.LinePosition;
}

void NextToken() {
  switch (LineReader.ReaderMode) {
    case kReadBlankWords:
    case kReadBlankWordsKeep: NextBlankWordToken(); break;
    case kReadRestOfLine: NextRestOfLineToken(); break;
    default: NextLogoToken(); break;
  }
}

Value ParseList() {
  Root result;  // the current level, built backwards
  int depth = 1;
  while (depth > 0) {
    switch (LineReader.TokenKind) {
      case kTokenWord: {
        Value word = MakeTokenWord();
        result = NewListCell(LineReader.ContinuationIndent, word, result);
        LineReader.ContinuationIndent = 0;
        NextToken();
        break;
      }
      case kTokenOpen:
        NextToken();
        PushOperand(result);
        if (LineReader.ContinuationIndent) {
          PushOperand(NewListCell(LineReader.ContinuationIndent, Value(), Value()));
          LineReader.ContinuationIndent = 0;
        }
        result = Value();
        ++depth;
        break;
      default: {  // a close bracket or the end of the line
        const bool close = LineReader.TokenKind == kTokenClose;
        Value list = TurnRound(result);
        if (depth == 1) {
          result = list;
          if (close) SetError(kErrorStrayCloseBracket);
        } else {
          Root closed(EmptyIfNil(list));
          uint8_t layout = 0;
          Value outer = PopOperand();
          if (IsLayoutMarker(outer)) {
            layout = GetU8(outer, list_cell::kLayout);
            outer = PopOperand();
          }
          result = outer;
          result = NewListCell(layout, closed, result);
        }
        if (close) NextToken();
        --depth;
        break;
      }
    }
  }
  // What follows a stray close bracket is dropped.
  while (LineReader.TokenKind != kTokenEnd) NextToken();
  if (gParseListEndHook) gParseListEndHook();
  return result;
}

Value ReadSourceLine(uint8_t kind) {
  FetchLine(kind, false);
  return ParseList();
}

Value ReadCommandLine() { return ReadSourceLine(kSourceCommandLine); }

namespace {

// Reads a text through the string source and puts the reader's line back afterwards,
// also when out of memory leaves the parse.
Value ParseThroughStringSource(ByteString text) {
  struct Restore {
    ByteString line;
    bool fromFile;
    ~Restore() {
      LineReader.LineBuffer = std::move(line);
      LineReader.LineFromFile = fromFile;
    }
  } restore{std::move(LineReader.LineBuffer), LineReader.LineFromFile};
  LineReader.LineFromFile = false;
  LineReader.LineBuffer = std::move(text);
  StartStringSource(false);
  return EmptyIfNil(ParseList());
}

}  // namespace

Value ParseString(const ByteString& text) {
  return ParseThroughStringSource(text.substr(0, kParseStringLimit));
}

Value ParseLine(const ByteString& text) {
  size_t end = 0;
  while (end < text.size() && end < kParseLineLimit && text[end] != 0 && text[end] != '\r') ++end;
  Value list = ParseThroughStringSource(text.substr(0, end));
  LineReader.ReaderMode = kReadLogo;
  return list;
}

Value ParseText(const ByteString& text) {
  ClearError();
  if (text.empty()) return EmptyList;
  Value list = ParseLine(text);
  return ErrorState.ErrorCode ? EmptyList : list;
}

void SetParseListEndHook(void (*hook)()) { gParseListEndHook = hook; }

void ResetReader() {
  LineReader.LineBuffer.clear();
  LineReader.LineFromFile = false;
  LineReader.LinePosition = 1;
  LineReader.CurrentChar = ' ';
  LineReader.InputSourceKind = kSourceCommandLine;
  LineReader.ReaderMode = kReadLogo;
  LineReader.TokenKind = kTokenEnd;
  LineReader.TokenStart = 0;
  LineReader.TokenLength = 0;
  LineReader.AfterDelimiter = false;
  LineReader.ContinuationIndent = 0;
}

}  // namespace tav
