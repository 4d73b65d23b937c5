/*
 * Turns the procedures, variables and property lists of the name tree back into text through the
 * shared PrintOutput state. Its destination bits choose between a readable sentence for the text
 * window and, for variables and property lists, Logo instructions that rebuild them.
 * PrintNamedItems takes inputs from the operand stack and picks the printer by each word's first
 * character, while the three listing functions collect the visible records for a caller to print
 * one by one. Failures stay in ErrorState, so a loop over items has to test it after each one.
 */
#include "core/primitives/source_listing.h"

#include <string>

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/syntax/printer.h"
#include "core/syntax/procedure_definition.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"

namespace tav {

namespace {

// Stays in force from one call to the next, so whoever needs a certain extent must set it before
// printing.
uint8_t gPrintMode = kPrintWholeProcedure;  // SetPrintMode

// The name of a primitive in the language the names are in.
ByteString CurrentName(uint16_t code) { return PrimitiveNameText(code, 1); }

uint8_t Destination() { return PrintOutput.PrintFlags & kPrintDestinationBits; }

// A blank after which the next item starts as if the line were new, so that the
// printer adds no blank of its own.
void Blank() {
  OutputChar(' ');
  PrintOutput.Separator = kSeparatorNone;
}

// A word among the inputs gets a colon, a list is printed as it stands: for the name add with
// inputs a and b, the title word is followed by add :a :b. `record` may also be a plain word, when
// the name has no record yet.
void PrintTitle(Value record, Value inputs) {
  PrintOutput.Separator = kSeparatorNone;
  PrintString(Keywords.ToWord);
  Blank();
  PrintWord(record);
  for (Value cell = IsEmptyList(inputs) ? Value() : inputs; cell; cell = ListNext(cell)) {
    Value input = ListFirst(cell);
    Blank();
    if (IsList(input)) {
      PrintElement(input);
    } else {
      OutputChar(':');
      PrintWord(input);
    }
  }
  NewLine();
}

void PrintBodyLine(Value line) {
  Blank();
  // The layout breaks are wanted for this one line only, so the flags are put back before the next
  // thing prints.
  const uint8_t flags = PrintOutput.PrintFlags;
  PrintOutput.PrintFlags |= kPrintLayoutBreaks;
  PrintListElements(line);
  PrintOutput.PrintFlags = flags;
  NewLine();
}

// Each kind has its own buried flag, so a name can be hidden as a procedure and still be listed as
// a variable.
bool IsVisible(Value record, uint8_t buriedFlag) {
  return BuriedShown() || !(GetU8(record, name_record::kFlags) & buriedFlag);
}

std::vector<Value> RecordsWhere(bool (*listed)(Value record)) {
  std::vector<Value> records;
  WalkNameTree(NameStore.NameTree, [&](Value r) {
    if (listed(r)) records.push_back(r);
  });
  return records;
}

// The word :x prints the variable x, "x prints the property list of x, and a bare x prints the
// procedure.
void PrintNamedItem(Value word) {
  const uint8_t lead = FirstChar(word);
  if (lead == ':' || lead == '"') {
    Root rest(WordButFirst(word));
    if (lead == ':') {
      PrintVariable(rest);
    } else {
      PrintPropertyListNamed(rest);
    }
    return;
  }
  PrintProcedure(word);
}

void PrintAsItIs(Value v) {
  PrintValue(v, true);
  NewLine();
}

bool IsNameItem(Value v) { return IsWord(v) && !IsImage(v); }

}  // namespace

void SetPrintMode(uint8_t mode) { gPrintMode = mode; }
uint8_t CurrentPrintMode() { return gPrintMode; }

// Takes a name word or a name record. The stored text is a list whose first element holds the
// inputs and whose other elements are the body lines.
void PrintProcedure(Value name) {
  if (CheckNameWord(name)) return;
  Value record = FindNameOfValue(name);
  if (IsReservedName(record)) {
    SetError(kErrorPrimitiveHasNoText, name);
    return;
  }
  Value text = record ? GetRef(record, name_record::kProcedure) : Value();
  if (!text) {
    // In this one mode a name without a procedure is no error: its bare title is printed, as the
    // start of a new definition.
    if (gPrintMode != kPrintAlsoNewTitle) {
      SetError(kErrorNoProcedure, name);
      return;
    }
    PrintTitle(record ? record : name, Value());
    return;
  }
  // Printing allocates nothing, so the text stays where it is while it prints.
  PrintTitle(record, ListFirst(text));
  if (gPrintMode == kPrintTitleOnly) return;
  for (Value line = ListNext(text); line; line = ListNext(line)) PrintBodyLine(ListFirst(line));
  if (gPrintMode == kPrintWithoutEnd) return;
  PrintString(Keywords.EndWord);
  NewLine();
  // The second line end leaves an empty line after the procedure.
  NewLine();
}

// The mode set here is not put back afterwards.
void PrintProcedureNamed(const ByteString& name, uint8_t mode) {
  gPrintMode = mode;
  Root word(MakeWord(name));
  PrintProcedure(word);
}

void PrintVariable(Value nameValue) {
  Root name(nameValue);
  // An input that cannot be a name is treated like a name without a value, so both end in the same
  // error.
  Value record = IsNameItem(name) && IsNonEmptyWord(name) ? FindNameOfValue(name) : Value();
  Root value(record ? GetRef(record, name_record::kValue) : Value());
  if (!value.get()) {
    SetError(kErrorNoValue, name);
    return;
  }
  // Drops layout bits left from earlier printing; only the destination survives.
  PrintOutput.PrintFlags &= kPrintDestinationBits;
  PrintOutput.Separator = kSeparatorNone;
  if (Destination() == kPrintToTextWindow) {
    OutputChar(':');
    PrintWord(record);
    PrintString(CopyMessageText(kMessageVariableIs));
    PrintOutput.Separator = kSeparatorNone;
    PrintElement(value);
    NewLine();
    return;
  }
  if (IsImage(value)) {
    uint32_t first = 0, phases = 0;
    // Outside a save file an image variable is passed over silently. When the companion refuses
    // the image nothing is printed either, and an error it set stops the caller.
    if (Destination() != kPrintToSaveFile || !AppendCompanionImage(value, &first, &phases)) return;
    PrintString(CurrentName(kCodeMake));
    Blank();
    PrintQuoted(GetRef(record, name_record::kName));
    Blank();
    PrintString(CurrentName(kCodeLoadImage));
    // With first 4 and phases 2 the instruction ends in "* [4 2].
    PrintString(ByteString::Ascii(" \"* [" + std::to_string(first) + " " + std::to_string(phases) + "]"));
    NewLine();
    return;
  }
  // A list with an image somewhere inside has no textual form here, so it is left out without an
  // error.
  if (ContainsImage(value)) return;
  PrintString(CurrentName(kCodeMake));
  Blank();
  PrintQuoted(GetRef(record, name_record::kName));
  Blank();
  PrintQuoted(value);
  NewLine();
}

void PrintPropertyDefinitions(Value nameValue, Value plist) {
  Root name(nameValue);
  PrintOutput.PrintFlags &= kPrintDestinationBits;
  const bool window = Destination() == kPrintToTextWindow;
  // Holds the cell where each pair starts: for [a 1 b 2 c] the cells of a and b, while c, having
  // no value, sets `lone`.
  RootedList pairs;
  bool lone = false;
  for (Value pair = IsEmptyList(plist) ? Value() : plist; pair; pair = ListNext(ListNext(pair))) {
    if (!ListNext(pair)) {
      lone = true;
      break;
    }
    pairs.push_back(pair);
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    // `pprop` puts each new pair in front, so the instructions name the pairs last
    // first: run again, they give the list in the same order.
    const size_t at = window ? i : pairs.size() - 1 - i;
    PrintOutput.Separator = kSeparatorNone;
    // The search for an image may allocate: the pair is read from the rooted list after it.
    if (!window && ContainsImage(ListFirst(ListNext(pairs[at])))) continue;
    Value pair = pairs[at];
    Value property = ListFirst(pair);
    Value value = ListFirst(ListNext(pair));
    if (window) {
      PrintWord(name);
      Blank();
      PrintElement(property);
      PrintString(CopyMessageText(kMessagePropertyIs));
      PrintOutput.Separator = kSeparatorNone;
      PrintElement(value);
    } else {
      PrintString(CurrentName(kCodePprop));
      Blank();
      PrintQuoted(name);
      Blank();
      PrintQuoted(property);
      Blank();
      PrintQuoted(value);
    }
    NewLine();
  }
  if (lone) {
    PrintOutput.Separator = kSeparatorNone;
    PrintString(CopyMessageText(kMessageMissingPropertyValue));
    NewLine();
  }
}

// A name without a record or without properties prints nothing and sets no error, unlike the
// procedure and variable printers.
void PrintPropertyListNamed(Value name) {
  if (CheckNameWord(name)) return;
  Value record = FindNameOfValue(name);
  if (!record) return;
  Value plist = GetRef(record, name_record::kProperties);
  if (plist) PrintPropertyDefinitions(GetRef(record, name_record::kName), plist);
}

void PrintNamedItems(int count) {
  RootedList items;
  // Popping yields the last input first, so x y z is stored as z y x and the loop below counts
  // down to print in the order given. All inputs are taken before printing starts, so the stack is
  // right even when an error ends the loop early.
  for (int i = 0; i < count; ++i) items.push_back(PopOperand());
  for (int i = count - 1; i >= 0 && !ErrorState.ErrorCode; --i) {
    Root item(items[static_cast<size_t>(i)]);
    if (!IsList(item)) {
      if (IsNameItem(item)) {
        PrintNamedItem(item);
      } else {
        PrintAsItIs(item);
      }
      continue;
    }
    // Lists are opened one level deep: a list inside this one is no name item and is printed as it
    // is.
    for (Root cell(IsEmptyList(item) ? Value() : item.get()); cell.get() && !ErrorState.ErrorCode;
         cell = ListNext(cell)) {
      Root element(ListFirst(cell));
      if (IsNameItem(element)) {
        PrintNamedItem(element);
      } else {
        PrintAsItIs(element);
      }
    }
  }
}

std::vector<Value> ListedProcedures() {
  return RecordsWhere([](Value r) {
    // A secret procedure stays out even while buried names are shown.
    return GetRef(r, name_record::kProcedure) && !(GetU8(r, name_record::kFlags) & kNameSecret) &&
           IsVisible(r, kNameProcedureBuried);
  });
}

std::vector<Value> ListedVariables() {
  return RecordsWhere([](Value r) {
    return GetRef(r, name_record::kValue) && IsVisible(r, kNameVariableBuried);
  });
}

std::vector<Value> ListedPropertyLists() {
  return RecordsWhere([](Value r) {
    return GetRef(r, name_record::kProperties) && IsVisible(r, kNamePropertiesBuried);
  });
}

}  // namespace tav
