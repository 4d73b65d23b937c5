/*
 * Runs one group of primitives: RunWorkspacePrimitive switches on the code, and the handlers take
 * their inputs from the operand stack, find name records in the name tree, and read or change the
 * value, procedure or property list held there. An item exists while its field in the record is
 * non-null; burying sets a flag bit on the record and leaves the item in place. One global setting
 * says whether buried items are shown, and it decides whether a change of the flag also hides or
 * shows the item. Errors travel through ErrorState, while the returned value is null for commands
 * and failures alike.
 */
#include "core/primitives/workspace_primitives.h"

#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/number_arith.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_handlers.h"
#include "core/eval/primitive_inputs.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/click_input.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/property_lists.h"
#include "core/names/workspace_names.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/system_reset.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/environment_services.h"
#include "core/services/memory_window_services.h"
#include "core/services/turtle_selection.h"
#include "core/syntax/printer.h"

namespace tav {
namespace {


void PrintPairs(Value nameWord, Value plist) {
  Root name(nameWord);
  PrintWord(name);
  OutputChar(' ');
  PrintPropertyList(plist);
  NewLine();
}

// Not null at any time: SetPropertyListPrinter turns null into PrintPairs, so ListPropertyLists
// calls it without a test.
PropertyListPrinter gPropertyListPrinter = PrintPairs;

uint8_t FlagsOf(Value r) { return GetU8(r, name_record::kFlags); }
void SetFlags(Value r, uint8_t flags) { SetU8(r, name_record::kFlags, flags); }
Value NameWordOf(Value r) { return GetRef(r, name_record::kName); }

// There is no default label, so a compiler can warn when a new kind of item lacks a case; until it
// gets one, it would be treated as a property list.
unsigned FieldOf(WorkspaceItem item) {
  switch (item) {
    case WorkspaceItem::Procedure: return name_record::kProcedure;
    case WorkspaceItem::Variable: return name_record::kValue;
    case WorkspaceItem::Properties: break;
  }
  return name_record::kProperties;
}

// Must pair each kind with the same item as FieldOf, since callers test the field through Has and
// then act on this bit.
uint8_t BuriedFlagOf(WorkspaceItem item) {
  switch (item) {
    case WorkspaceItem::Procedure: return kNameProcedureBuried;
    case WorkspaceItem::Variable: return kNameVariableBuried;
    case WorkspaceItem::Properties: break;
  }
  return kNamePropertiesBuried;
}

bool Has(Value r, WorkspaceItem item) { return static_cast<bool>(GetRef(r, FieldOf(item))); }

// Bury (true) or unbury one item of the workspace.
void SetItemBuried(const ByteString& name, WorkspaceItem item, bool bury) {
  Value r = LookupName(NameStore.NameTree, name);
  // A name without a record and a record without this item are the same failure; only the error
  // number depends on the kind.
  if (!r || !Has(r, item)) {
    uint16_t error = item == WorkspaceItem::Procedure  ? kErrorNoProcedure
                     : item == WorkspaceItem::Variable ? kErrorNoValue
                                                       : kErrorNoPropertyList;
    SetError(error, MissingItemDatum(r, name));
    return;
  }
  uint8_t flags = FlagsOf(r);
  // A secret procedure is passed over without an error, so BuryAll can run across it and go on.
  if (item == WorkspaceItem::Procedure && (flags & kNameSecret)) return;
  uint8_t bit = BuriedFlagOf(item);
  // An item already in the wanted state causes no repaint and no mark.
  if (static_cast<bool>(flags & bit) == bury) return;
  // With flags 5 and bit 4, unburying gives 5 & ~4 = 1, so the other flags on the record survive.
  SetFlags(r, bury ? (flags | bit) : (flags & ~bit));
  // While buried items are shown, burying does not change which items are visible, so a repaint is
  // enough. Otherwise the item has to leave or rejoin the visible ones.
  if (BuriedShown()) {
    MemoryWindowFlags.MemoryWindowRepaint = true;  // only the look of the entry changes
  } else if (bury) {
    MarkItemHidden(r, item);
  } else {
    MarkItemShown(r, item);
  }
}

void ForEachItemKind(const std::function<void(WorkspaceItem)>& f) {
  f(WorkspaceItem::Procedure);
  f(WorkspaceItem::Variable);
  f(WorkspaceItem::Properties);
}

// --- Primitives ---

// The record of a name input, null when there is none; false with the error set when
// the input is no name.
bool NameInput(Value word, Value* record) {
  // CheckNameWord answers true for a bad name, the reverse of this function. A true result here
  // still allows a null record, which callers must test.
  if (CheckNameWord(word)) return false;
  *record = FindNameOfValue(word);
  return true;
}

// Serves both `make` and `name`, which hand over their inputs in opposite order.
Value Make(Value nameWord, Value value) {
  if (CheckNameWord(nameWord)) return Value();
  // A name the evaluator found in the procedure text arrives as its record.
  if (IsNameRecord(nameWord)) {
    SetVariableRecord(nameWord, value);
  } else {
    SetVariable(GetString(nameWord), value);
  }
  return Value();
}

Value Thing() {
  PrimitiveInputs in(1);
  Value record;
  if (!NameInput(in[1], &record)) return Value();
  Value value = record ? GetRef(record, name_record::kValue) : Value();
  // An unknown name and a name that has only a procedure or property list end in the same error,
  // with the input word as its datum.
  if (!value) SetError(kErrorNoValue, in[1]);
  return value;
}

// An unknown name is an ordinary false here, not an error; only an input that is no name fails.
Value NameTest(uint16_t code) {
  PrimitiveInputs in(1);
  Value record;
  if (!NameInput(in[1], &record)) return Value();
  bool yes = false;
  if (record) {
    switch (code) {
      case kCodeNameP: yes = static_cast<bool>(GetRef(record, name_record::kValue)); break;
      case kCodeDefinedP: yes = static_cast<bool>(GetRef(record, name_record::kProcedure)); break;
      // Reached for kCodePrimitiveP. A record whose code is 0 belongs to a name that is no
      // primitive.
      default: yes = GetU16(record, name_record::kCode) != 0; break;
    }
  }
  return BooleanWord(yes);
}

// Turns the error number of the arithmetic into the error state; 0 means success. A floating-point
// error goes to the catch point, the others are reported by the true result.
bool Failed(int error) {
  if (error == 0) return false;
  SetError(static_cast<uint16_t>(error));
  if (error == kErrorFloatingPoint) JumpToCatchPoint();
  return true;
}

// The arithmetic leaves its result in `a`: with a variable of 7 and a step of 3, `dec` starts from
// a = 7, b = 3 and stores 4. Without a second input the step stays 1. The variable is written
// last, so an input that is no number or a failed calculation leaves it as it was.
Value Increment(uint16_t code, int inputs) {
  PrimitiveInputs in(inputs);
  if (CheckInputCount(inputs, 1, 2)) return Value();
  Value record;
  if (!NameInput(in[1], &record)) return Value();
  Value value = record ? GetRef(record, name_record::kValue) : Value();
  if (!value) {
    SetError(kErrorNoValue, in[1]);
    return Value();
  }
  NumberRecord a, b = NumberRecord::Whole(1);
  if (!GetNumberInput(value, a)) return Value();
  if (inputs == 2 && !GetNumberInput(in[2], b)) return Value();
  if (Failed(code == kCodeInc ? AddNumbers(a, b) : SubtractNumbers(a, b))) return Value();
  // Until the record refers to the new number nothing else does, so the Root keeps it alive.
  Root result(NumberWord(a));
  SetVariableRecord(record, result);
  return Value();
}

Value GetPropertyPrimitive() {
  PrimitiveInputs in(2);
  Value record;
  if (!NameInput(in[1], &record) || CheckNameWord(in[2])) return Value();
  // A name without a record has no properties, which gives the empty list and no error.
  if (!record) return EmptyList;
  return GetProperty(GetRef(record, name_record::kProperties), in[2]);
}

Value PropertyListPrimitive() {
  PrimitiveInputs in(1);
  Value record;
  if (!NameInput(in[1], &record)) return Value();
  return record ? EmptyIfNil(GetRef(record, name_record::kProperties)) : EmptyList;
}

Value PutPropertyPrimitive() {
  PrimitiveInputs in(3);
  if (CheckNameWord(in[1])) return Value();
  PutProperty(GetString(in[1]), in[2], in[3]);
  return Value();
}

Value RemovePropertyPrimitive() {
  PrimitiveInputs in(2);
  // Both words are checked before anything is removed.
  if (CheckNameWord(in[1]) || CheckNameWord(in[2])) return Value();
  RemoveProperty(GetString(in[1]), in[2]);
  return Value();
}

Value SetPropertyListPrimitive() {
  PrimitiveInputs in(2);
  if (CheckNameWord(in[1])) return Value();
  SetPropertyList(GetString(in[1]), in[2]);
  return Value();
}

// Works in two passes, collecting first and printing afterwards, so that the installed printer
// does not run in the middle of the tree walk.
Value ListPropertyLists() {
  std::vector<Value> records;  // records never move, so they may be held across printing
  WalkNameTree(NameStore.NameTree, [&](Value r) {
    if (GetRef(r, name_record::kProperties) && ItemVisible(r, WorkspaceItem::Properties)) records.push_back(r);
  });
  for (Value r : records) {
    if (ErrorState.ErrorCode) break;
    // Read again from the record and not kept from the first pass: the promise not to move covers
    // records only, and the list may be gone by the time its turn comes.
    Value plist = GetRef(r, name_record::kProperties);
    if (plist) gPropertyListPrinter(NameWordOf(r), plist);
  }
  return Value();
}

Value BuryAll() {
  WalkNameTree(NameStore.NameTree, [](Value r) {
    ForEachItemKind([r](WorkspaceItem item) {
      // The Has test keeps SetItemBuried from raising its missing-item error for the kinds a name
      // does not have.
      if (Has(r, item)) SetItemBuried(GetString(r), item, true);
    });
  });
  return Value();
}

// Without an input the window is asked to close with `ask` true. An input that is no boolean sets
// an error and the window stays open.
Value Bye(int inputs) {
  bool ask = true;
  if (inputs > 0) {
    PrimitiveInputs in(inputs);
    ask = GetBoolean(in[1]);
    if (ErrorState.ErrorCode) return Value();
  }
  Environment().CloseMainWindow(ask);
  return Value();
}

// A code that is neither erase nor bury is handled as unbury, so callers must pass only these
// three.
Value NamedItems(uint16_t code, int inputs) {
  if (code == kCodeErase) {
    ForEachNamedItem(inputs, EraseProcedure, EraseVariable, ErasePropertyList);
  } else {
    bool bury = code == kCodeBury;
    ForEachNamedItem(
        inputs, [bury](const ByteString& n) { SetItemBuried(n, WorkspaceItem::Procedure, bury); },
        [bury](const ByteString& n) { SetItemBuried(n, WorkspaceItem::Variable, bury); },
        [bury](const ByteString& n) { SetItemBuried(n, WorkspaceItem::Properties, bury); });
  }
  return Value();
}

Value RunWorkspacePrimitive(uint16_t code, int inputs) {
  switch (code) {
    case kCodeMake: {
      PrimitiveInputs in(2);
      return Make(in[1], in[2]);
    }
    case kCodeSetLogo: {
      PrimitiveInputs in(1);
      SetLogoOptions(in[1]);
      return Value();
    }
    case kCodeErase:
    case kCodeBury:
    case kCodeUnbury:
      return NamedItems(code, inputs);
    case kCodeErall:
      ResetSystem(true);
      return Value();
    case kCodeGprop: return GetPropertyPrimitive();
    case kCodeName: {
      PrimitiveInputs in(2);
      // The value comes first here: `name 5 "x` does what `make "x 5` does.
      return Make(in[2], in[1]);
    }
    case kCodeNameP:
    case kCodeDefinedP:
    case kCodePrimitiveP:
      return NameTest(code);
    case kCodePlist: return PropertyListPrimitive();
    case kCodePprop: return PutPropertyPrimitive();
    case kCodeRemprop: return RemovePropertyPrimitive();
    case kCodePps: return ListPropertyLists();
    case kCodeInc:
    case kCodeDec:
      return Increment(code, inputs);
    case kCodeThing: return Thing();
    case kCodeBye: return Bye(inputs);
    case kCodeProcs: return EmptyIfNil(ListWorkspaceNames(4));
    case kCodeNames: return EmptyIfNil(ListWorkspaceNames(5));
    case kCodeProps: return EmptyIfNil(ListWorkspaceNames(6));
    case kCodeBuryAll: return BuryAll();
    case kCodeBuried: {
      // Each call receives the result of the one before it, so kinds 3, 2 and 1 end up in a single
      // list. The Root holds the partial list during the last call.
      Root variablesAndLists(ListWorkspaceNames(2, ListWorkspaceNames(3)));
      return EmptyIfNil(ListWorkspaceNames(1, variablesAndLists));
    }
    case kCodeSetBury: {
      PrimitiveInputs in(1);
      bool show = GetBoolean(in[1]);
      // GetBoolean returns a value even when it fails, so the error state has to be tested before
      // the setting is touched.
      if (!ErrorState.ErrorCode) SetShowBuried(show);
      return Value();
    }
    case kCodeSetPlist: return SetPropertyListPrimitive();
    case kCodeLogo: {
      PrimitiveInputs in(1);
      return GetLogoOption(in[1]);
    }
    default:
      return UnknownPrimitive(code, inputs);
  }
}

}  // namespace

void ForEachNamedItem(int count, const NamedItemCallback& procedure, const NamedItemCallback& variable,
                      const NamedItemCallback& properties, bool printNonWords) {
  auto one = [&](Value word) {
    // A list inside a list also ends up here, since only one level is opened below.
    if (!IsWord(word) || IsImage(word)) {
      if (!printNonWords) {
        SetError(kErrorNeedsPlainWord, word);
        return;
      }
      PrintValue(word, true);
      NewLine();
      return;
    }
    ByteString text = WordText(word);
    // The first byte picks the callback: `:x` gives variable("x"), `"x` gives properties("x") and
    // `x` gives procedure("x"). An empty word has lead 0 and goes to the procedure callback with
    // an empty name.
    uint8_t lead = text.empty() ? 0 : text[0];
    if (lead == ':') {
      variable(text.substr(1));
    } else if (lead == '"') {
      properties(text.substr(1));
    } else {
      procedure(text);
    }
  };
  // Operand 0 is the top of the stack and thus the last input, so counting down gives input order:
  // for three inputs k is 2, 1, 0. The operands stay on the stack while the callbacks run and are
  // dropped once at the end, after an error too.
  for (int k = count - 1; k >= 0 && !ErrorState.ErrorCode; --k) {
    Value v = PickOperand(k);
    if (!IsList(v)) {
      one(v);
      continue;
    }
    // An empty list starts with a null cell, so the body does not run. The cell is rooted because
    // the callbacks may allocate.
    for (Root cell(IsEmptyList(v) ? Value() : v); cell.get() && !ErrorState.ErrorCode; cell = ListNext(cell)) {
      one(ListFirst(cell));
    }
  }
  DropOperands(count);
}

void SetShowBuried(bool show) {
  if (show == BuriedShown()) return;
  WalkNameTree(NameStore.NameTree, [show](Value r) {
    uint8_t flags = FlagsOf(r);
    ForEachItemKind([&](WorkspaceItem item) {
      // Items that are missing or not buried look the same under both settings and need no mark.
      if (!Has(r, item) || !(flags & BuriedFlagOf(item))) return;
      // The setting leaves secret procedures alone, just as SetItemBuried does.
      if (item == WorkspaceItem::Procedure && (flags & kNameSecret)) return;
      if (show) {
        MarkItemShown(r, item);
      } else {
        MarkItemHidden(r, item);
      }
    });
  });
  SetBuriedShown(show);
  MemoryWindow().CheckShowBuriedItem();
}

// A buried variable still counts as content, while a property list counts only when visible. The
// walk only ever clears the flag, so the order of the records does not matter.
bool IsWorkspaceEmpty() {
  bool empty = true;
  WalkNameTree(NameStore.NameTree, [&](Value r) {
    if (GetRef(r, name_record::kValue)) empty = false;
    if (GetRef(r, name_record::kProcedure) && !(FlagsOf(r) & kNameSecret)) empty = false;
    if (GetRef(r, name_record::kProperties) && ItemVisible(r, WorkspaceItem::Properties)) empty = false;
  });
  return empty;
}

// A buried bit alone is not enough: the item must exist too, so a bit on an empty field is
// ignored.
bool HasBuriedItems() {
  bool any = false;
  WalkNameTree(NameStore.NameTree, [&](Value r) {
    uint8_t flags = FlagsOf(r);
    if (GetRef(r, name_record::kProcedure) && (flags & kNameProcedureBuried) && !(flags & kNameSecret)) any = true;
    if (GetRef(r, name_record::kValue) && (flags & kNameVariableBuried)) any = true;
    if (GetRef(r, name_record::kProperties) && (flags & kNamePropertiesBuried)) any = true;
  });
  return any;
}

void SetPropertyListPrinter(PropertyListPrinter printer) {
  gPropertyListPrinter = printer != nullptr ? printer : PrintPairs;
}

// Handlers may return early from any point without naming themselves, because every run passes
// through here and the code is supplied afterwards.
Value DispatchWorkspacePrimitive(uint16_t code, int inputCount) {
  Value result = RunWorkspacePrimitive(code, inputCount);
  NameFailingPrimitive(code);
  return result;
}

void InstallWorkspacePrimitives() {
  InstallGroupDispatcher(PrimitiveGroup::Workspace, DispatchWorkspacePrimitive);
}

}  // namespace tav
