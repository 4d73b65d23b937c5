/*
 * Carries out the primitives that read keys, clicks and lines, print, place the text cursor, set
 * prompts and open dialogs. The dispatcher passes each code to one switch, whose cases pop their
 * inputs themselves or give the input count to a helper. Failures travel in the error state: a
 * helper that sets an error returns an empty value or false, and its callers stop there. Line
 * reading shares `PendingReadList`, where `ReadWord` leaves the rest of a line for the next
 * `ReadList` or `ReadWord`, and which `ReadChar` empties.
 */
#include "core/primitives/text_io_primitives.h"

#include <array>
#include <utility>

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_handlers.h"
#include "core/eval/primitive_inputs.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/click_input.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/redirection.h"
#include "core/primitives/text_io.h"
#include "core/services/console.h"
#include "core/services/environment_services.h"
#include "core/services/input_dialogs.h"
#include "core/services/message_poll.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"

namespace tav {
namespace {

constexpr uint8_t kEndOfText = 26;

Value OneCharWord(uint8_t c) { return MakeWord(&c, 1); }

// The mode input of the printing primitives: [] at once, true with the dialog, false
// on the current printer. Error 10 for anything else.
bool PrintMode(Value v, uint8_t* mode) {
  if (IsEmptyList(v)) {
    *mode = 0;
    return true;
  }
  // The mode is written even when the input is no boolean, so callers must go by the result and
  // not by `*mode`.
  bool dialog = GetBoolean(v);
  *mode = dialog ? 1 : 2;
  return !ErrorState.ErrorCode;
}

// --- Reading ---

Value ReadLineFromSource() {
  // The destructor puts the flag back on both returns, so a file being loaded goes on as the
  // command-line input after this read.
  struct KeepFileFlag {
    bool saved = TextIo.InputFromFile;
    ~KeepFileFlag() { TextIo.InputFromFile = saved; }
  } keep;
  TextIo.InputFromFile = false;
  // The rest of an earlier line goes out before a new one is read. The exchange empties the slot
  // in the same step, so the same words cannot be handed out twice.
  if (TextIo.PendingReadList) return std::exchange(TextIo.PendingReadList, Value());
  return ReadSourceLine(kSourceReadList);
}

// Lets messages through until a key waits or a mouse event is queued; false when an
// error or a stop ended the wait.
bool WaitForKeyOrClick() {
  while (!TextKeyPressed() && MouseClickQueue.count == 0) {
    if (PollKeyboard()) return false;
    WaitMilliseconds(10);
  }
  return !ErrorState.ErrorCode;
}

// Only a mouse event ends this wait normally, and it is taken off the queue; a key pressed
// meanwhile stays unread. False means that polling ended the wait.
bool WaitForClick(MouseEvent* event) {
  while (!TakeMouseEvent(event)) {
    if (PollKeyboard()) return false;
    WaitMilliseconds(10);
  }
  return true;
}

// A press in a code area counts when the button is released in the same area.
Value ClickCode(const MouseEvent& press, bool* goOn) {
  *goOn = false;
  Root code(CodeAreaAt(press.x, press.y));  // held while messages are let through
  // Outside a code area the event itself is the answer, as its negated kind: a kind of 3 would
  // give -3. This holds for every kind, not only for presses.
  if (!code.get()) return IntegerWord(-static_cast<int32_t>(press.kind));
  // Inside a code area an event other than a press is passed over, and `goOn` tells the caller to
  // keep waiting. An empty value with `goOn` false means that the wait was ended.
  if (press.kind != kMousePressed) {
    *goOn = true;
    return Value();
  }
  MouseEvent release;
  do {
    if (!WaitForClick(&release)) return Value();
  } while (release.kind != kMouseReleased);
  ClearMouseEvents();
  ClearPressedState();
  // Release at the very same point needs no second lookup. Otherwise the two areas are compared by
  // value, so dragging to another area with an equal code still counts as a click.
  if (release.x != press.x || release.y != press.y) {
    Value other = CodeAreaAt(release.x, release.y);
    if (!other || !ValuesEqual(other, code)) {
      *goOn = true;
      return Value();
    }
  }
  return code;
}

// Without an input the mode is 2. Mode 0 throws away waiting keys and mouse events and returns at
// once without a value; modes 1 and 2 wait for something to report.
Value PrimitiveReadKey(int inputs) {
  int32_t mode = 2;
  if (inputs > 0) {
    PrimitiveInputs in(inputs);
    mode = GetIntegerInput(in[1], 0, 2);
    if (ErrorState.ErrorCode) return Value();
  }
  if (mode == 0) {
    while (TextKeyPressed()) ReadTextKey();
    ClearMouseEvents();
    ClearPressedState();
    return Value();
  }
  for (;;) {
    if (!WaitForKeyOrClick()) return Value();
    MouseEvent event;
    // A queued mouse event is taken before a waiting key, whichever came first.
    if (TakeMouseEvent(&event)) {
      bool goOn = false;
      Value code = ClickCode(event, &goOn);
      if (ErrorState.ErrorCode) return Value();
      if (goOn) continue;
      return code;
    }
    int32_t key = ReadTextKey();
    // A key read as 0 is followed by a second code, which is returned negated to keep it apart
    // from plain characters: 0 and then 59 gives -59.
    if (key == 0) key = -static_cast<int32_t>(ReadTextKey());
    if (ErrorState.ErrorCode) return Value();
    // In mode 1 only the last key of a burst is reported.
    if (mode == 1 && TextKeyPressed()) continue;
    return IntegerWord(key);
  }
}

Value PrimitiveEof() {
  bool end = false;
  if (TextIo.ReadFromMode == kReadFromFile) {
    // Words left over from the last line still count as input, so the end is reported only once
    // they are used up too. With the keyboard as source the answer is false.
    end = !TextIo.PendingReadList && ReadFromFileAtEnd();
  } else if (TextIo.ReadFromMode == kReadFromVariable) {
    end = VariableSourceExhausted();
  }
  return BooleanWord(end);
}

// --- The text window ---

Value PrimitiveSetCursor() {
  PrimitiveInputs in(1);
  Value v = in[1];
  if (!IsList(v) || CountOf(v) != 2) {
    SetError(kErrorNeedsList, v);
    return Value();
  }
  // Both numbers are checked before the cursor moves, so a bad row leaves it where it was. Columns
  // and rows count from 1.
  int32_t column = GetIntegerInput(ListFirst(v), 1, TextColumns());
  if (ErrorState.ErrorCode) return Value();
  int32_t row = GetIntegerInput(ListFirst(ListNext(in[1])), 1, TextRows());
  if (ErrorState.ErrorCode) return Value();
  MoveTextCursor(column, row);
  return Value();
}

Value PrimitiveCursor() {
  // The column goes first, the order in which `PrimitiveSetCursor` reads its list.
  PushOperand(IntegerWord(TextCursorX()));
  PushOperand(IntegerWord(TextCursorY()));
  return MakeList(2);
}

Value PrimitiveSetPrompt() {
  PrimitiveInputs in(1);
  if (CheckNonImageWord(in[1])) return Value();
  // A longer word is cut to `kPromptLimit` characters without an error.
  TextIo.Prompt = WordText(in[1]).substr(0, kPromptLimit);
  return Value();
}

Value PrimitiveSetReadListPrompt() {
  PrimitiveInputs in(1);
  // An image stands for no prompt at all here, while `PrimitiveSetPrompt` refuses it.
  if (IsImage(in[1])) {
    TextIo.ReadListPrompt.clear();
    return Value();
  }
  ByteString text = ValueToString(in[1]);
  if (!ErrorState.ErrorCode) TextIo.ReadListPrompt = text.substr(0, kPromptLimit);
  return Value();
}

// --- Dialogs ---

bool TextOfInput(Value v, ByteString* text) {
  if (IsImage(v)) {
    SetError(kErrorBadWord, v);
    return false;
  }
  *text = ValueToString(v);
  return !ErrorState.ErrorCode;
}

// A layout may stop only after a complete group: position, size, frame style, colours. The input
// box has four colours and so allows 9 items; the message box has two and allows 7. [10 20] sets
// left and top alone, and three items are refused.
bool LayoutCountAllowed(uint16_t code, uint32_t count) {
  static constexpr std::array<uint16_t, 5> kInputBox = {0, 2, 4, 5, 9};
  static constexpr std::array<uint16_t, 5> kBox = {0, 2, 4, 5, 7};
  const auto& allowed = code == kCodeReadListDialog ? kInputBox : kBox;
  for (uint16_t n : allowed)
    if (n == count) return true;
  return false;
}

bool ReadLayout(uint16_t code, Value layout, InputBoxRequest* request) {
  if (CheckList(layout)) return false;
  uint32_t count = CountOf(layout);
  // This check also bounds the loop below: with at most 9 items the last index is 8, and 8 - 5 = 3
  // is the last entry of `colours`.
  if (!LayoutCountAllowed(code, count)) {
    SetError(kErrorBadListItem, layout);
    return false;
  }
  int16_t* geometry[4] = {&request->left, &request->top, &request->width, &request->height};
  int8_t* colours[4] = {&request->dialogBackground, &request->dialogText, &request->editBackground,
                        &request->editText};
  int i = 0;
  // The empty list is a value of its own, not nil, so it is turned into nil here for the loop to
  // end at once.
  Root cell(IsEmptyList(layout) ? Value() : layout);
  for (; cell.get(); cell = ListNext(cell), ++i) {
    Value item = ListFirst(cell);
    if (i < 4) {
      *geometry[i] = static_cast<int16_t>(GetIntegerInput(item, -32768, 32767));
    } else if (i == 4) {
      request->frameStyle = static_cast<uint8_t>(GetIntegerInput(item, 0, 2));
    } else {
      *colours[i - 5] = static_cast<int8_t>(GetIntegerInput(item, 0, 15));
    }
    if (ErrorState.ErrorCode) return false;
  }
  return true;
}

// The inputs are text, caption, layout and default answer. They are read from the last to the
// first, so with several bad ones the error names the last. A message box needs its text and takes
// no default answer.
Value InputDialog(uint16_t code, int inputs) {
  PrimitiveInputs in(inputs);
  bool withAnswer = code == kCodeReadListDialog;
  if (CheckInputCount(inputs, withAnswer ? 0 : 1, withAnswer ? 4 : 3)) return Value();
  InputBoxRequest request;
  request.caption = CopyMessageText(kMessageProgramTitle);
  if (inputs >= 4 && !TextOfInput(in[4], &request.defaultAnswer)) return Value();
  if (inputs >= 3 && !ReadLayout(code, in[3], &request)) return Value();
  if (inputs >= 2 && !TextOfInput(in[2], &request.caption)) return Value();
  if (inputs >= 1) {
    if (IsImage(in[1])) {
      SetError(kErrorBadWord, in[1]);
      return Value();
    }
    request.prompt = PrintToDialogBuffer(in[1]);
  }
  if (!withAnswer) {
    CurrentInputDialogs().RunMessageBox(request);
    return Value();
  }
  // The typed answer goes through the reader like a line of input, so the caller gets parsed items
  // and not raw text.
  return ParseLine(CurrentInputDialogs().RunInputBox(request));
}

// --- Printing ---

Value PrimitivePrintText() {
  PrimitiveInputs in(1);
  uint8_t mode = 0;
  if (!PrintMode(in[1], &mode)) return Value();
  // Unless the print option is 1, a valid input is accepted and nothing is printed.
  if (LogoOptions.print == 1) Environment().PrintTextWindow(mode);
  return Value();
}

// The entry word of one named item: its kind character and its name.
bool MemoryEntry(Value word, RootedList& entries) {
  if (CheckNonImageWord(word)) return false;
  ByteString text = WordText(word);
  uint8_t lead = text.empty() ? 0 : text[0];
  ByteString name = (lead == ':' || lead == '"') ? text.substr(1) : text;
  Value record = LookupName(NameStore.NameTree, name);
  // The kind character is '0' for the start procedure, '1' for another procedure, '2' for a
  // variable and '3' for a property list. The word :size becomes the entry 2size, with its colon
  // dropped.
  uint8_t kind;
  if (lead == ':') {
    if (!record || !GetRef(record, name_record::kValue)) {
      SetError(kErrorNoValue, word);
      return false;
    }
    kind = '2';
  } else if (lead == '"') {
    if (!record || !GetRef(record, name_record::kProperties)) {
      SetError(kErrorNoPropertyList, word);
      return false;
    }
    kind = '3';
  } else {
    if (!record || !GetRef(record, name_record::kProcedure)) {
      SetError(kErrorNoProcedure, word);
      return false;
    }
    kind = Environment().IsStartProcedure(record) ? '0' : '1';
  }
  ByteString entry;
  entry.push_back(kind);
  entry += name;
  entries.push_back(MakeWord(entry));
  return true;
}

Value PrimitivePrintMemory(int inputs) {
  PrimitiveInputs in(inputs);
  if (CheckInputCount(inputs, 1, 255)) return Value();
  uint8_t mode = 0;
  if (!PrintMode(in[1], &mode)) return Value();
  RootedList entries;
  for (int i = 2; i <= inputs; ++i) {
    Value v = in[i];
    if (IsList(v)) {
      for (Root cell(IsEmptyList(v) ? Value() : v); cell.get(); cell = ListNext(cell)) {
        if (!MemoryEntry(ListFirst(cell), entries)) return Value();
      }
    } else if (!MemoryEntry(v, entries)) {
      return Value();
    }
  }
  Root list;
  // Each cell is put in front of the list, so going from the last entry to the first keeps the
  // order given.
  for (size_t i = entries.size(); i-- > 0;) list = NewListCell(0, entries[i], list);
  // The second argument tells a call with the mode alone from one whose name inputs were empty
  // lists; both pass an empty list.
  if (LogoOptions.print == 1) Environment().PrintMemory(mode, inputs > 1, EmptyIfNil(list));
  return Value();
}

Value RunTextIoPrimitive(uint16_t code, int inputs) {
  switch (code) {
    case kCodePrint:
    case kCodeShow:
    case kCodeType:
    case kCodePrintLine:
      PrintPrimitiveInputs(code, inputs);
      return Value();
    case kCodeClearText:
      ClearTextWindow();
      return Value();
    case kCodeReadList: return ReadList();
    case kCodeReadChar: return ReadChar();
    // A queued mouse event counts as well, so true does not promise that a character can be read
    // without waiting.
    case kCodeKeyP: return BooleanWord(TextKeyPressed() || MouseClickQueue.count > 0);
    case kCodeReadWord: return ReadWord();
    case kCodeReadKey: return PrimitiveReadKey(inputs);
    case kCodeSetFormat: {
      int32_t digits = PopIntegerInput(0, 20);
      // The old precision stays when the input is out of range.
      if (!ErrorState.ErrorCode) DataOptions.NumberPrecision = static_cast<uint8_t>(digits);
      return Value();
    }
    case kCodeSetCursor: return PrimitiveSetCursor();
    case kCodeCursor: return PrimitiveCursor();
    case kCodeSetPrompt: return PrimitiveSetPrompt();
    case kCodeSetTc: {
      int32_t attribute = PopIntegerInput(0, 255);
      // An input of 0 selects 240, the attribute that a system reset sets too.
      if (!ErrorState.ErrorCode) SetTextAttribute(static_cast<uint8_t>(attribute == 0 ? 240 : attribute));
      return Value();
    }
    case kCodeReadFrom: {
      // Popping takes the value off the operand stack, so the root keeps it alive while the call
      // works.
      Root input(PopOperand());
      ReadFrom(input);
      return Value();
    }
    case kCodePrintTo: {
      Root input(PopOperand());
      PrintTo(input);
      return Value();
    }
    case kCodeEofP: return PrimitiveEof();
    case kCodeReadListDialog:
    case kCodeMessageBox:
      return InputDialog(code, inputs);
    case kCodePrintMemory: return PrimitivePrintMemory(inputs);
    case kCodePrintText: return PrimitivePrintText();
    case kCodeSetReadListPrompt: return PrimitiveSetReadListPrompt();
    default:
      return UnknownPrimitive(code, inputs);
  }
}

}  // namespace

Value ReadList() {
  if (TextIo.ReadFromMode == kReadFromVariable) return ReadFromVariable(true);
  return EmptyIfNil(ReadLineFromSource());
}

// From the line "a b c" this returns a and leaves [b c] pending. After the last word nothing is
// pending, so the next call reads a new line. An empty line gives the empty word.
Value ReadWord() {
  if (TextIo.ReadFromMode == kReadFromVariable) return ReadFromVariable(false);
  Value line = ReadLineFromSource();
  if (IsEmptyList(line)) {
    TextIo.PendingReadList = Value();
    return EmptyWord;
  }
  TextIo.PendingReadList = ListNext(line);
  return ListFirst(line);
}

Value ReadChar() {
  uint8_t c;
  if (TextIo.ReadFromMode == kReadFromFile) {
    // The byte is held as an int so that the negative end mark differs from byte 255; the end of
    // the file is handed out as character 26.
    int byte = ReadFromFileChar();
    c = byte < 0 ? kEndOfText : static_cast<uint8_t>(byte);
  } else if (TextIo.ReadFromMode == kReadFromVariable) {
    c = ReadCharFromVariable();
  } else {
    c = static_cast<uint8_t>(ReadTextKey());
  }
  // What `ReadWord` had left of a line is dropped, so the next line read starts afresh after this
  // character.
  TextIo.PendingReadList = Value();
  return OneCharWord(c);
}

Value DispatchTextIoPrimitive(uint16_t code, int inputCount) {
  Value result = RunTextIoPrimitive(code, inputCount);
  // This comes after the switch so that one call covers all the codes, whichever case set the
  // error.
  NameFailingPrimitive(code);
  return result;
}

void InstallTextIoPrimitives() { InstallGroupDispatcher(PrimitiveGroup::TextIo, DispatchTextIoPrimitive); }

}  // namespace tav
