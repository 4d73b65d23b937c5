/*
 * Redirects reading and printing for `readfrom` and `printto`. ReadFrom and PrintTo close the
 * previous redirection, open the new one and record it in TextIo's modes; the read functions and
 * PrintPrimitiveInputs then work on the open source or target. Files and clipboard text share one
 * source object and one sink object, while a variable is looked up by name at each use and read
 * through two indexes. Printed file text is kept only when the sink is closed, so a failure to
 * save shows up at that point.
 */
#include "core/primitives/redirection.h"

#include <memory>
#include <utility>
#include <string>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/text_io_state.h"
#include "core/services/console.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "platform/host_path.h"
#include "platform/safe_save.h"
#include "platform/text_file.h"

namespace tav {
namespace {

// Marks the end in either index of gVariable. It must be tested before an index is used or counted
// up, as adding one to it would wrap to 0 and start the source again.
constexpr uint16_t kExhausted = 65535;
// 16,777,216, the limit passed when the clipboard's text is fetched.
constexpr size_t kClipboardTextLimit = 1u << 24;

// Not owned. Until a service is installed, `printto` refuses variable names.
const PrintBoxService* gBoxService = nullptr;

// The readfrom source: a text file, or the clipboard's text read at opening. A file's
// lines may end with CR LF, LF or a lone CR, as the editors of other systems write them.
class ReadSource {
 public:
  bool OpenFile(const std::string& path) { return file_.Open(path, true); }
  void OpenText(ByteString text) {
    text_ = std::move(text);
    inMemory_ = true;
  }
  bool AtEnd() { return inMemory_ ? position_ >= text_.size() : file_.AtEnd(); }
  int ReadByte() {
    if (!inMemory_) return file_.ReadByte();
    // Bytes come back as 0 to 255, so -1 cannot be mistaken for data.
    return position_ < text_.size() ? text_[position_++] : -1;
  }
  bool ReadLine(ByteString* line, size_t limit) {
    if (!inMemory_) return file_.ReadLine(line, limit);
    // False means nothing was left, not an empty line: "ab\r\ncd" gives "ab", then "cd", then
    // false.
    if (position_ >= text_.size()) return false;
    line->clear();
    // A line longer than `limit` comes back in pieces, the next call going on where this one
    // stopped.
    while (position_ < text_.size() && line->size() < limit) {
      uint8_t c = text_[position_++];
      if (c == '\n') return true;
      // CR LF is taken as one line end; in clipboard text a CR without LF stays in the line as a
      // character.
      if (c == '\r' && position_ < text_.size() && text_[position_] == '\n') {
        ++position_;
        return true;
      }
      line->push_back(c);
    }
    return true;
  }

 private:
  TextFileReader file_;
  ByteString text_;
  size_t position_ = 0;
  bool inMemory_ = false;
};

// The printto sink: a file saved in place when it is closed, or the clipboard's text.
class WriteSink {
 public:
  explicit WriteSink(ByteString givenName) : givenName_(std::move(givenName)) {}
  bool OpenFile(const std::string& path) { return file_.Open(path); }
  void OpenClipboard() { toClipboard_ = true; }
  void Put(uint8_t c) {
    if (toClipboard_) {
      text_.push_back(c);
    } else {
      file_.Write(&c, 1);
    }
  }
  // False when what was printed could not be kept.
  bool Close() {
    if (!toClipboard_) return file_.Commit();
    // Nothing printed leaves the clipboard as it was.
    return text_.empty() || PutClipboardText(text_);
  }
  // The name as the user gave it, without the completed extension, for the error datum when
  // closing fails.
  const ByteString& givenName() const { return givenName_; }

 private:
  ByteString givenName_;
  SafeSaveFile file_;
  ByteString text_;
  bool toClipboard_ = false;
};

std::unique_ptr<ReadSource> gReadFile;
std::unique_ptr<WriteSink> gPrintFile;

// `item` counts the items of the variable's value and `word` the elements inside the current item.
// The value is not copied, so changes made between two reads are seen by the next one.
struct VariableSource {
  ByteString name;
  uint16_t item = 0;
  uint16_t word = 0;
} gVariable;

ByteString gBoxName;  // the box variable of `printto`

// A NUL would end the host name early, before the extension the completion looks for.
bool HasNul(const ByteString& name) { return name.view().find('\0') != std::string_view::npos; }

// A name completed with ".lgo" when its last component has no extension, as a host path.
std::string CompletedPath(const ByteString& name) {
  // Only dots after the last separator count. In "c:\my.dir\prog" the last component starts at
  // index 10 and has none, so ".lgo" is added; "prog.txt" stays as it is.
  ByteString completed = name;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') start = i + 1;
  bool hasExtension = false;
  for (size_t i = start; i < name.size(); ++i) hasExtension = hasExtension || name[i] == '.';
  if (!hasExtension) completed.appendAscii(".lgo");
  return HostPath(completed);
}

ByteString Upper(const ByteString& text) {
  ByteString out;
  for (size_t i = 0; i < text.size(); ++i) out.push_back(AnsiUpperChar(text[i]));
  return out;
}

void CloseReadFile() { gReadFile.reset(); }

// False when the file could not be kept; its name is then the error's datum.
bool ClosePrintFile() {
  if (!gPrintFile) return true;
  // The sink is taken out of the global and the print hook removed before closing, so nothing can
  // be printed into a file that is being saved. The local pointer keeps the name alive for the
  // error.
  std::unique_ptr<WriteSink> sink = std::move(gPrintFile);
  SetPrintToFileSink(nullptr);
  if (sink->Close()) return true;
  SetError(kErrorCannotCreateFile, MakeWord(sink->givenName()));
  return false;
}

Value SourceValue() { return GlobalValue(gVariable.name); }

// The n-th cell (from 0) of a list, null past its end.
Value NthCell(Value list, uint32_t n) {
  // The empty list is turned into null first, so that it is not stepped through as a cell.
  Value c = IsEmptyList(list) ? Value() : list;
  while (c && n-- > 0) c = ListNext(c);
  return c;
}

// The raw item at the current item index, null past the end (the source is then
// exhausted).
Value CurrentItem(Value value) {
  // A value that is not a list behaves as a source with one item, the value itself.
  if (!IsList(value)) return gVariable.item == 0 ? value : Value();
  Value cell = NthCell(value, gVariable.item);
  return cell ? ListFirst(cell) : Value();
}

uint32_t ItemCount(Value item) { return IsList(item) ? CountOf(item) : 1; }

void PrintWithFlags(uint16_t code, int inputs) {
  PrintOutput.PrintDestination = TextIo.PrintToMode;
  if (code == kCodePrintLine) {
    if (inputs == 0) {
      NewLine();
    } else {
      PrintOutput.PrintFlags = kPrintOnePerLine;
      PrintInputs(inputs, false, false);
      PrintOutput.PrintFlags = 0;
    }
  } else {
    PrintInputs(inputs, code == kCodeShow, code != kCodeType);
  }
  PrintOutput.PrintDestination = 0;
}

// The text of a box variable as a list of lines.
Value BoxLines(Value value) {
  // No value or an empty one gives no lines, a list is taken as the lines themselves, and a word
  // becomes a single line.
  if (!value || IsEmptyValue(value)) return EmptyList;
  if (IsList(value)) return value;
  return NewListCell(0, value, Value());
}

void PrintIntoBox(Value recordValue, uint16_t code, int inputs) {
  Root record(recordValue);
  SetU8(record, name_record::kFlags, GetU8(record, name_record::kFlags) | kNameShownInBox);
  Root old(GetRef(record, name_record::kValue));
  Root text(BoxLines(old));
  Root line;
  // The inputs come from the operand stack. `show` keeps them as a list, while the other codes
  // join them into a sentence.
  if (inputs > 0) line = code == kCodeShow ? MakeList(inputs) : MakeSentence(inputs);
  bool typed = TextIo.PrintToMode == kPrintToBoxTyped;
  // After `type`, printing an empty line adds nothing; it only ends the open line, through the
  // mode set further down.
  if (inputs > 0 && !(typed && IsEmptyList(line))) {
    if (typed && !IsEmptyList(text)) {
      // The line `type` began goes on: its items and the new ones make one line.
      Value lastCell = NthCell(text, CountOf(text) - 1);
      // With the text [[a b]] left open by `type`, a new "c" makes the sentence [a b c]. The old
      // last line is then cut off and the joined one appended, giving [[a b c]].
      PushOperand(ListFirst(lastCell));
      PushOperand(line);
      line = MakeSentence(2);
      text = CopyAllButLast(text);
    }
    if (code == kCodePrintLine) {
      // Here each item of the sentence becomes a line of its own, unlike the branch below, where
      // the whole sentence is one line.
      if (!IsEmptyList(line)) text = IsEmptyList(text) ? line.get() : AppendLists(text, line);
    } else {
      Root one(NewListCell(0, line, Value()));
      text = IsEmptyList(text) ? one.get() : AppendLists(text, one);
    }
  }
  // Only `type` leaves the last line open for the next print to continue.
  TextIo.PrintToMode = code == kCodeType ? kPrintToBoxTyped : kPrintToBox;
  bool sameSource = TextIo.ReadFromMode == kReadFromVariable && gVariable.name == gBoxName;
  while (CountOf(EmptyIfNil(text)) > kBoxVariableLineLimit) {
    text = ListNext(text);
    // The oldest lines are dropped from the front. If the same variable is being read, its index
    // moves back with them: item 5 becomes 4 when one line goes. Index 0 and the end mark stay
    // put.
    if (sameSource && gVariable.item != 0 && gVariable.item != kExhausted) --gVariable.item;
  }
  // Compares identity, not contents, so the variable is not written when no line was added or
  // dropped.
  if (text.get() != old.get()) SetVariableRecord(record, EmptyIfNil(text));
}

}  // namespace

void InstallPrintBoxService(const PrintBoxService* service) { gBoxService = service; }

// The English word works in any case and whatever the text in use, next to the localised name.
bool IsClipboardName(const ByteString& name) {
  ByteString upper = Upper(name);
  return upper == ByteString::Ascii("CLIPBOARD") || upper == Upper(CopyMessageText(kMessageClipboardName));
}

void ReadFrom(Value inputValue) {
  Root input(inputValue);
  bool close = IsEmptyList(input);
  if (TextIo.ReadFromMode != kReadFromKeyboard || gReadFile || close) {
    CloseReadFile();
    if (close) {
      TextIo.ReadFromMode = kReadFromKeyboard;
      return;
    }
  }
  // Set before the checks, so that a refused name leaves reading at the keyboard, the old source
  // being closed already.
  TextIo.ReadFromMode = kReadFromKeyboard;
  if (CheckNameWord(input)) return;
  ByteString name = WordText(input);
  if (HasNul(name)) {
    SetError(kErrorCannotOpenFile, input);
    return;
  }
  if (name[0] == ':') {
    // Reading ":text" takes "text" from its first item. Whether the variable exists is found out
    // only at the first read.
    gVariable = {name.substr(1, kVariableSourceNameLimit), 0, 0};
    TextIo.ReadFromMode = kReadFromVariable;
    return;
  }
  auto source = std::make_unique<ReadSource>();
  if (IsClipboardName(name)) {
    source->OpenText(GetClipboardText(kClipboardTextLimit));
  } else if (!source->OpenFile(CompletedPath(name))) {
    SetError(kErrorCannotOpenFile, input);
    return;
  }
  // The source becomes the global one only after it has opened, so a failed open leaves none
  // behind.
  gReadFile = std::move(source);
  TextIo.ReadFromMode = kReadFromFile;
  TextIo.PendingReadList = Value();
}

void PrintTo(Value inputValue) {
  Root input(inputValue);
  bool close = IsEmptyList(input);
  if (TextIo.PrintToMode != kPrintToWindow || gPrintFile || close) {
    bool kept = ClosePrintFile();
    // If the earlier file could not be kept, the new target is not opened, and the error names the
    // earlier file.
    if (close || !kept) {
      TextIo.PrintToMode = kPrintToWindow;
      return;
    }
  }
  TextIo.PrintToMode = kPrintToWindow;
  if (CheckNameWord(input)) return;
  ByteString name = WordText(input);
  if (HasNul(name)) {
    SetError(kErrorCannotCreateFile, input);
    return;
  }
  if (name[0] == ':') {
    ByteString box = name.substr(1, kVariableSourceNameLimit);
    // Both a missing service and a refused box end in this error, with printing already back at
    // the window.
    if (gBoxService == nullptr || !gBoxService->showPrintBox(box)) {
      SetError(kErrorNoSuchTurtle, MakeWord(box));
      return;
    }
    gBoxName = box;
    TextIo.PrintToMode = kPrintToBox;
    return;
  }
  auto sink = std::make_unique<WriteSink>(name);
  if (IsClipboardName(name)) {
    sink->OpenClipboard();
  } else if (!sink->OpenFile(CompletedPath(name))) {
    SetError(kErrorCannotCreateFile, input);
    return;
  }
  gPrintFile = std::move(sink);
  // The hook captures nothing and reaches the sink through the global, which is why it tests the
  // pointer on each byte.
  SetPrintToFileSink([](uint8_t c) {
    if (gPrintFile) gPrintFile->Put(c);
  });
  TextIo.PrintToMode = kPrintToFile;
}

// Printing falls back to the window even when the save failed; printing into a box is left as it
// is.
bool KeepPrintToFile() {
  bool kept = ClosePrintFile();
  if (TextIo.PrintToMode == kPrintToFile) TextIo.PrintToMode = kPrintToWindow;
  return kept;
}

void CloseRedirections() {
  // The result is not used here; a failed save remains visible in ErrorState, and the remaining
  // steps still run.
  ClosePrintFile();
  TextIo.PrintToMode = kPrintToWindow;
  CloseReadFile();
  TextIo.ReadFromMode = kReadFromKeyboard;
}

bool ReadFromFileOpen() { return static_cast<bool>(gReadFile); }
// With no source open the answer is true, so a loop that reads until the end stops at once.
bool ReadFromFileAtEnd() { return !gReadFile || gReadFile->AtEnd(); }

// Tabs turn into spaces in lines only; ReadFromFileChar hands them out unchanged.
bool ReadFromFileLine(ByteString* line) {
  if (!gReadFile || !gReadFile->ReadLine(line, kReadFromLineLimit)) return false;
  for (size_t i = 0; i < line->size(); ++i)
    if ((*line)[i] == '\t') line->at(i) = ' ';
  return true;
}

int ReadFromFileChar() { return gReadFile ? gReadFile->ReadByte() : -1; }

// Reads a whole item or a single element. Element reads of [[a b] c] give a, b and c, then the
// empty list for good. Both kinds share the indexes, so after reading a, a whole-item read gives
// the rest, [b].
Value ReadFromVariable(bool wholeItem) {
  Value value = SourceValue();
  // A variable that has lost its value ends the redirection, and later reads use the keyboard.
  if (!value) {
    TextIo.ReadFromMode = kReadFromKeyboard;
    return EmptyList;
  }
  for (;;) {
    if (gVariable.item == kExhausted) return EmptyList;
    Value item = CurrentItem(value);
    if (!item) {
      gVariable.item = kExhausted;
      return EmptyList;
    }
    // An index at the item's end moves on to the next item.
    if (gVariable.word == kExhausted || (gVariable.word != 0 && gVariable.word >= ItemCount(item))) {
      ++gVariable.item;
      gVariable.word = 0;
      continue;
    }
    if (wholeItem) {
      ++gVariable.item;
      // Takes the position inside the item and resets it for the next one, which `item` already
      // points at.
      uint16_t word = std::exchange(gVariable.word, 0);
      if (!IsList(item)) return NewListCell(0, item, Value());
      return EmptyIfNil(NthCell(item, word));
    }
    if (IsList(item)) {
      Value cell = NthCell(item, gVariable.word);
      if (!cell) {
        // Only an empty item gets here, with `word` at 0. It answers one empty list, and the mark
        // makes the next call move on.
        gVariable.word = kExhausted;
        return EmptyList;
      }
      ++gVariable.word;
      return ListFirst(cell);
    }
    ++gVariable.word;
    return item;
  }
}

// Gives one character for each item and then skips the rest of it: [abc [x y]] gives "a", then
// "[". An empty item gives a space, and 26 stands for the end.
uint8_t ReadCharFromVariable() {
  Value value = SourceValue();
  if (!value) {
    TextIo.ReadFromMode = kReadFromKeyboard;
    return 26;
  }
  if (gVariable.item == kExhausted) return 26;
  Value item = CurrentItem(value);
  if (!item) {
    gVariable.item = kExhausted;
    return 26;
  }
  ++gVariable.item;
  gVariable.word = 0;
  if (IsImage(item)) return '{';
  if (IsNonEmptyList(item)) return '[';
  if (IsNonEmptyWord(item)) return FirstChar(item);
  return ' ';
}

// Looks without moving either index, so it can be asked between reads.
bool VariableSourceExhausted() {
  if (gVariable.item == kExhausted) return true;
  Value value = SourceValue();
  return !value || !CurrentItem(value);
}

void PrintPrimitiveInputs(uint16_t code, int inputs) {
  if (TextIo.PrintToMode == kPrintToBox || TextIo.PrintToMode == kPrintToBoxTyped) {
    Value record = LookupName(NameStore.NameTree, gBoxName);
    if (record && gBoxService != nullptr && gBoxService->showsBox(gBoxName)) {
      PrintIntoBox(record, code, inputs);
      return;
    }
    // The variable or its box is gone, so this output and what follows go to the window.
    TextIo.PrintToMode = kPrintToWindow;
  }
  PrintWithFlags(code, inputs);
}

}  // namespace tav
