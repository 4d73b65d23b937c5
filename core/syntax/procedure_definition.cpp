/*
 * Turns source lines or a ready list into the procedure text of a name record. Reading a
 * definition checks the title first, then collects the body lines on the operand stack, and hands
 * the finished list to the same defining step that direct callers use. That step repeats the input
 * checks and writes to the record only once they have passed. Failures travel through the shared
 * error state, so callers test it or a null record. Links to files, windows and error reports go
 * through an optional table of function pointers.
 */
#include "core/syntax/procedure_definition.h"

#include <algorithm>
#include <string>

#include "core/codes/error_numbers.h"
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
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/services/message_poll.h"
#include "core/syntax/line_source.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"

namespace tav {

DefinitionState Definitions;

namespace {

// Only the pointer is kept, so an installed table must stay alive until another one, or null, is
// installed.
const DefinitionServices* gServices = nullptr;

// Gives null both when no table is installed and when the table leaves this entry null, so callers
// need one test before they call or fall back.
template <class F>
F Service(F DefinitionServices::*member) {
  return gServices ? gServices->*member : nullptr;
}

// The shape of an input list.
struct InputForm {
  int count = 0;          // names, or the default count of the variable form
  bool variable = false;  // one name and a list [n]
};

// The checks every input list passes. `name` is the datum of error 23; it is made only
// then. False with the error set.
bool CheckInputList(Value inputs, const ByteString& name, InputForm* form) {
  // An empty list becomes null here, so the loop is skipped and the form is zero fixed inputs.
  Root cell(IsEmptyList(inputs) ? Value() : inputs);
  int names = 0;
  for (int index = 0; cell.get(); ++index, cell = ListNext(cell)) {
    Value item = ListFirst(cell);
    // Only a list in second and last place makes the variable form: [x [3]] gives count 3 and
    // variable true. A list in another place goes on to the name check like an ordinary item.
    if (IsList(item) && index == 1 && !ListNext(cell)) {
      form->variable = true;
      if (IsEmptyList(item)) {
        form->count = 0;
      } else if (ListNext(item)) {
        SetError(kErrorBadListItem, item);
        return false;
      } else {
        form->count = GetIntegerInput(ListFirst(item), 0, kMaxProcedureInputs);
        // The number comes back as a plain value, so only the error state tells a refused one from
        // a valid count.
        if (ErrorState.ErrorCode) return false;
      }
      return true;
    }
    if (CheckNameWord(item)) return false;
    // The 256th name is refused. The record stores the count in one byte, so a larger limit would
    // not fit there.
    if (++names > kMaxProcedureInputs) {
      SetError(kErrorTooManyInputNames, MakeWord(name));
      return false;
    }
  }
  form->count = names;
  return true;
}

// Compares the code of the name's record, not the spelling, and looks at the first item only, so
// further words after `end` on the line do not matter.
bool IsEndLine(Value line) {
  Value head = ListFirst(line);
  if (!head || !IsWord(head) || IsImage(head)) return false;
  Value record = FindNameOfValue(head);
  return record && GetU16(record, name_record::kCode) == kCodeEnd;
}

// An input name as `to` stores it: a word typed with a colon loses the colon.
Value WithoutColon(Value word) {
  if (!word || TagOf(word) != kTagJoinedWord || GetU8(word, joined_word::kLead) != ':') return word;
  // A colon with nothing after it gives the empty word.
  Value rest = GetRef(word, joined_word::kRest);
  return rest ? WordButFirst(word) : EmptyWord;
}

// Pushes the inputs of the title, from the item after the name up to a comment, and
// answers how many.
int PushTitleInputs(const Root& title) {
  // For the title `box :w :h ; note` this pushes w and h and answers 2. The caller must collect
  // exactly that many operands.
  Root cell(ListNext(title));
  int count = 0;
  for (; cell.get(); cell = ListNext(cell)) {
    Value item = ListFirst(cell);
    if (IsWord(item) && !IsImage(item) && FirstChar(item) == ';') break;
    PushOperand(WithoutColon(item));
    ++count;
  }
  return count;
}

void Announce(Value record) {
  ByteString message = CopyMessageText(kMessageProcedureDefined);
  const ByteString name = GetString(record);
  const size_t mark = message.bytes().find('%');
  // A message text without the % mark still shows the name, at its end.
  if (mark == std::string::npos) {
    message += name;
  } else {
    message = message.substr(0, mark) + name + message.substr(mark + 1);
  }
  // Both print settings are put back after the message, so announcing a definition does not change
  // where or how later output is printed.
  const uint8_t flags = PrintOutput.PrintFlags, destination = PrintOutput.PrintDestination;
  PrintOutput.PrintFlags = 0;
  PrintOutput.PrintDestination = 0;
  PrintString(message);
  NewLine();
  PrintOutput.PrintFlags = flags;
  PrintOutput.PrintDestination = destination;
}

// Clears `DefiningProcedure` however the reading ends, a jump to the catch point included.
struct DefiningScope {
  DefiningScope() { Definitions.DefiningProcedure = true; }
  ~DefiningScope() { Definitions.DefiningProcedure = false; }
};

// Whether the command-line source has run out for good: a file has no more lines.
bool CommandLineSourceEnded() {
  // A source of another type fails the cast and answers false, so an empty line from it never ends
  // a definition.
  auto* file = dynamic_cast<FileLineSource*>(GetLineSource(kSourceCommandLine));
  return file && file->Ended();
}

// The checks of the title line. False with the error set; otherwise the input list has
// been pushed.
bool CheckTitle(const Root& title, InputForm* form) {
  if (IsEmptyList(title)) {
    SetError(kErrorTooFewInputs);
    return false;
  }
  Root nameWord(ListFirst(title));
  if (CheckNonImageWord(nameWord)) return false;
  const ByteString name = GetString(nameWord);
  if (CheckNewName(name)) return false;
  Value record = FindNameOfValue(nameWord);
  if (record && IsReservedName(record)) {
    SetError(kErrorIsPrimitive, nameWord);
    return false;
  }
  // Only a file's or an editor's text may replace an existing procedure through `to`; elsewhere
  // the old one is kept and the error names it.
  if (record && !DefinitionInputFromFile() && GetRef(record, name_record::kProcedure)) {
    SetError(kErrorProcedureExists, nameWord);
    return false;
  }
  // From here on the input list lies on the operand stack, so each failure below must pop it
  // before returning.
  PushOperand(MakeList(PushTitleInputs(title)));
  if (!CheckInputList(PickOperand(0), name, form)) {
    PopOperand();
    return false;
  }
  record = FindNameOfValue(nameWord);
  // A name that carries a primitive code must keep that primitive's input count and form: a title
  // with one input is refused for a primitive of two. Testing it here as well as in
  // DefineProcedure stops the definition before its body is read.
  if (record && GetU16(record, name_record::kCode)) {
    const bool variable = GetU8(record, name_record::kFlags) & kNameVariableInputs;
    if (form->count != GetU8(record, name_record::kInputs) || form->variable != variable) {
      PopOperand();
      SetError(kErrorBadSyntax);
      return false;
    }
  }
  return true;
}

// Reads the lines up to `end`, each pushed as one item; answers how many. Stops at the
// first error that is not reported here.
int ReadBodyLines(bool report) {
  int lines = 0;
  uint32_t lineNumber = 1;  // of the line being read; the title is line 0
  while (Definitions.DefiningProcedure && !ErrorState.ErrorCode) {
    if (report) LetMessagesThrough();
    Root line(ReadCommandLine());
    if (ErrorState.ErrorCode == kErrorStrayCloseBracket && report) {
      ReportDefinitionError();
      ClearError();
      // The dropped line still counts, together with its line breaks, so later errors keep their
      // true line numbers.
      lineNumber += 1 + LineBreaksUpTo(line);
      continue;
    }
    if (ErrorState.ErrorCode) {
      // The number is capped before it is narrowed to 16 bits; otherwise a very long definition
      // would wrap round to a small line number.
      SetErrorLine(static_cast<uint16_t>(std::min<uint32_t>(lineNumber + LineBreaksUpTo(line), 65534)));
      break;
    }
    if (IsEndLine(line)) break;
    // Both conditions are needed: a blank line inside a file belongs to the body, and the last
    // line of a file may still hold text.
    if (CommandLineSourceEnded() && IsEmptyList(line)) break;
    // A line with two line breaks inside it moves the number on by 3, so if it began at 1 the next
    // one is 4.
    lineNumber += 1 + LineBreaksUpTo(line);
    // Lines are pushed only after the error and end tests, so the answer equals the number of
    // operands left for the caller to collect or drop.
    PushOperand(EmptyIfNil(line));
    ++lines;
  }
  return lines;
}

}  // namespace

void InstallDefinitionServices(const DefinitionServices* services) { gServices = services; }

// The editor flag is tested first, so an editor's text counts as file input even when no service
// is installed.
bool DefinitionInputFromFile() {
  if (Definitions.DefinitionFromEditor) return true;
  auto f = Service(&DefinitionServices::inputFromFile);
  return f && f();
}

void StopDefinitionFileInput() {
  if (auto f = Service(&DefinitionServices::stopFileInput)) f();
}

void ReportDefinitionError() {
  if (auto f = Service(&DefinitionServices::reportError)) f();
  ClearError();
}

void RefreshMemoryWindowForDefinition() {
  if (auto f = Service(&DefinitionServices::refreshMemoryWindow)) f();
}

void ClearCodeAreaCacheForDefinition() {
  if (auto f = Service(&DefinitionServices::clearCodeAreaCache)) f();
}

Value BoxTurtleShowing(Value record) {
  auto f = Service(&DefinitionServices::boxTurtleShowing);
  return f ? f(record) : Value();
}

void ActivateMainWindowAfterEdit() {
  if (auto f = Service(&DefinitionServices::activateMainWindow)) f();
}

// Without the service the two output numbers are left unwritten, so they may be read only after a
// true answer.
bool AppendCompanionImage(Value image, uint32_t* firstPhase, uint32_t* phases) {
  auto f = Service(&DefinitionServices::appendCompanionImage);
  return f && f(image, firstPhase, phases);
}

bool IsReservedName(Value record) {
  if (!record) return false;
  const uint16_t code = GetU16(record, name_record::kCode);
  // A primitive name that already has a procedure text passes this test even while primitives are
  // protected, so it can be defined again.
  if (code && !GetRef(record, name_record::kProcedure) && !Definitions.PrimitivesRedefinable) return true;
  if (code == kCodeTo || code == kCodeEnd || code == kCodeDotPrimitives) return true;
  return GetU8(record, name_record::kFlags) & kNameSecret;
}

Value DefineProcedure(const ByteString& name, Value textValue) {
  // Rooted because the steps below allocate while the text is still needed.
  Root text(textValue);
  if (CheckNewName(name)) return Value();
  if (CheckList(text) || CheckNotEmpty(text)) return Value();
  if (!IsList(ListFirst(text))) {
    SetError(kErrorBadListItem, text);
    return Value();
  }
  InputForm form;
  if (!CheckInputList(ListFirst(text), name, &form)) return Value();
  for (Value line = ListNext(text); line; line = ListNext(line)) {
    if (!IsList(ListFirst(line))) {
      SetError(kErrorBadListItem, text);
      return Value();
    }
  }

  // Makes the record if the name has none. The remaining refusals need its code, flags and running
  // state, so they can only follow here.
  Value record = MakeName(name);
  Value nameWord = GetRef(record, name_record::kName);
  const uint8_t flags = GetU8(record, name_record::kFlags);
  const uint16_t code = GetU16(record, name_record::kCode);
  if (IsReservedName(record)) {
    SetError(kErrorIsPrimitive, nameWord);
    return Value();
  }
  if (code && (form.count != GetU8(record, name_record::kInputs) ||
               form.variable != static_cast<bool>(flags & kNameVariableInputs))) {
    SetError(kErrorBadSyntax);
    return Value();
  }
  // A procedure that is running keeps its text; the definition is refused instead of replacing
  // lines in use.
  if (IsProcedureRunning(record)) {
    SetError(kErrorEditProcedureRunning, nameWord);
    return Value();
  }

  const bool hadText = static_cast<bool>(GetRef(record, name_record::kProcedure));
  const bool wasSecret = flags & kNameSecret;
  uint16_t bits = kProcedureChanged;
  // The old change flags must be read before MarkChanged sets the new bits. A name without text
  // that is already marked changed is not marked as new again.
  if ((!hadText && !(ChangeFlagsOf(record) & kProcedureChanged)) || wasSecret) bits |= kNewProcedure;
  MarkChanged(record, bits);
  SetU8(record, name_record::kInputs, static_cast<uint8_t>(form.count));
  SetRef(record, name_record::kProcedure, text);
  // The variable bit is cleared first and set again only for the new form, so a redefinition with
  // fixed inputs does not inherit it.
  uint8_t newFlags = static_cast<uint8_t>(flags & ~(kNameVariableInputs | kNameSecret));
  if (form.variable) newFlags |= kNameVariableInputs;
  SetU8(record, name_record::kFlags, newFlags);
  return record;
}

void ReadToDefinition(Value titleRest, bool report) {
  Root title(EmptyIfNil(titleRest));
  SetErrorText(Keywords.ToWord);
  InputForm form;
  if (!CheckTitle(title, &form)) {
    SetErrorLine(0);
  } else {
    Value record;
    {
      DefiningScope defining;
      const int lines = ReadBodyLines(report);
      if (ErrorState.ErrorCode) {
        // ReadBodyLines has set the line of the error.
        DropOperands(lines + 1);
      } else {
        // The input list was pushed first and so becomes the first item: three body lines give a
        // list of four.
        Root text(MakeList(lines + 1));
        record = DefineProcedure(GetString(ListFirst(title)), text);
        // The name of `define` is looked for through every name, so only a failed
        // definition, whose message shows it, asks for it: a file of thousands of
        // procedures would otherwise walk the names once for each.
        if (!record) {
          SetErrorText(PrimitiveNameText(kCodeDefine, 1));
          SetErrorLine(0);
        }
      }
    }
    // Runs after the scope has closed, so DefiningProcedure is already false when the message is
    // printed.
    if (Definitions.DefinitionsAnnounced && record) Announce(record);
  }
  if (report && ErrorState.ErrorCode) {
    // File input is stopped before the report; without `report` the error stays set for the
    // caller.
    StopDefinitionFileInput();
    ReportDefinitionError();
  }
}

Value NewProcedureTitle(Value recordValue) {
  Root record(recordValue);
  int count = 0;
  bool variable = false;
  if (record.get() && GetU16(record, name_record::kCode)) {
    count = GetU8(record, name_record::kInputs);
    variable = GetU8(record, name_record::kFlags) & kNameVariableInputs;
  }
  if (variable) {
    // For a count of 2 the steps build [2], then [x [2]]. The last MakeList wraps that as the only
    // item, giving a text with an input list and no lines.
    PushOperand(MakeWord(ByteString::Ascii("x")));
    PushOperand(MakeWord(ByteString::Ascii(std::to_string(count))));
    PushOperand(MakeList(1));
    PushOperand(MakeList(2));
  } else if (count == 0) {
    PushOperand(EmptyList);
  } else if (count == 1) {
    PushOperand(MakeWord(ByteString::Ascii("x")));
    PushOperand(MakeList(1));
  } else {
    for (int i = 1; i <= count; ++i) PushOperand(MakeWord(ByteString::Ascii("x" + std::to_string(i))));
    PushOperand(MakeList(count));
  }
  return MakeList(1);
}

}  // namespace tav
