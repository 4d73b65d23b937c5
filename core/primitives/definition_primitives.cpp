#include "core/primitives/definition_primitives.h"

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/error_recovery.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/source_listing.h"
#include "core/services/editor_services.h"
#include "core/syntax/printer.h"
#include "core/syntax/procedure_definition.h"

namespace tav {
namespace {

// A failure of the primitive `code`: it is recorded as the failing primitive.
Value Failed(uint16_t code) {
  SetPrimitiveError(ErrorState.ErrorCode, code, ErrorState.ErrorDatum);
  return Value();
}

// A variable to edit: one without a value (that is not kept listed anyway) gets the
// empty word, so that it has something to edit. Answers the turtle whose box shows it,
// when the box editor is the one to open.
Value PrepareVariable(Value record) {
  const uint16_t flags = ChangeFlagsOf(record);
  if (!GetRef(record, name_record::kValue) && !(flags & kKeepVariableListed)) {
    SetVariableRecord(record, EmptyWord);
    RefreshMemoryWindowForDefinition();
  } else if (MemoryWindowFlags.MemoryWindowDirty && (ChangeFlagsOf(record) & (kValueChanged | kKeepVariableListed))) {
    RefreshMemoryWindowForDefinition();
  }
  if (IsImage(GetRef(record, name_record::kValue))) return Value();
  return BoxTurtleShowing(record);
}

void PreparePropertyList(Value record) {
  if (GetRef(record, name_record::kProperties)) return;
  SetRef(record, name_record::kProperties, EmptyList);
  MarkChanged(record, kPropertiesChanged | kNewProperties);
  ClearCodeAreaCacheForDefinition();
  RefreshMemoryWindowForDefinition();
}

// A procedure to edit: a name without one gets an empty procedure with the inputs a
// primitive of that name takes. Answers the record, or null with the error set.
Value PrepareProcedure(Value name) {
  const ByteString text = GetString(name);
  if (CheckNewName(text)) return Value();
  Value record = FindNameOfValue(name);
  if (IsReservedName(record)) {
    SetError(kErrorIsPrimitive, name);
    return Value();
  }
  if (record && IsProcedureRunning(record)) {
    SetError(kErrorEditProcedureRunning, name);
    return Value();
  }
  if (record && GetRef(record, name_record::kProcedure)) return record;
  record = MakeName(text);
  Root title(NewProcedureTitle(record));
  record = DefineProcedure(text, title);
  if (record) RefreshMemoryWindowForDefinition();
  return record;
}

// Prepares the named item and opens its editor; the error state tells how it went.
void EditItem(Value inputValue, int phase) {
  Root input(inputValue), name(inputValue);
  if (IsList(name) && !IsEmptyList(name) && !ListNext(name)) name = ListFirst(name);
  if (CheckNameWord(name)) return;
  const uint8_t lead = FirstChar(name);
  uint8_t kind = kEditProcedure;
  Value record;
  if (lead == ':' || lead == '"') {
    Root rest(WordButFirst(name));
    if (CheckNameWord(rest)) return;
    record = InternWord(rest);
    if (lead == ':') {
      kind = kEditVariable;
      if (Value turtle = PrepareVariable(record)) {
        EditTextBox(record, turtle);
        return;
      }
    } else {
      kind = kEditPropertyList;
      PreparePropertyList(record);
    }
  } else {
    record = PrepareProcedure(name);
  }
  if (ErrorState.ErrorCode || !record) return;
  if (!EditNamedItem(record, GetString(record), kind, static_cast<uint16_t>(phase), true) && !ErrorState.ErrorCode)
    SetError(kErrorCannotEdit, input);
}

}  // namespace

bool IsDefinitionPrimitive(uint16_t code) {
  switch (code) {
    case kCodeDefine: case kCodeText: case kCodeEdit:
    case kCodeTo: case kCodeEnd: case kCodePots:
    case kCodePo:
      return true;
    default:
      return false;
  }
}

Value DispatchDefinitionPrimitive(uint16_t code, int inputCount) {
  switch (code) {
    case kCodeDefine: return PrimitiveDefine(code, inputCount);
    case kCodeText: return PrimitiveText(code, inputCount);
    case kCodeEdit: return PrimitiveEdit(code, inputCount);
    case kCodeTo: return PrimitiveTo(code, inputCount);
    case kCodeEnd: return PrimitiveEnd(code, inputCount);
    case kCodePots: return PrimitivePots(code, inputCount);
    case kCodePo: return PrimitivePo(code, inputCount);
    default: return UnknownPrimitive(code, inputCount);
  }
}

Value PrimitiveDefine(uint16_t code, int inputCount) {
  (void)inputCount;
  Root text(PopOperand());
  Value name = PopOperand();
  if (CheckNonImageWord(name)) return Failed(code);
  DefineProcedure(GetString(name), EmptyIfNil(text));
  return ErrorState.ErrorCode ? Failed(code) : Value();
}

Value PrimitiveText(uint16_t code, int inputCount) {
  (void)inputCount;
  Value name = PopOperand();
  if (CheckNonImageWord(name)) return Failed(code);
  Value record = FindNameOfValue(name);
  if (!record || (GetU8(record, name_record::kFlags) & kNameSecret)) return EmptyList;
  return EmptyIfNil(GetRef(record, name_record::kProcedure));
}

Value PrimitiveEdit(uint16_t code, int inputCount) {
  if (CheckInputCount(inputCount, 1, 2)) {
    DropOperands(inputCount);
    ActivateMainWindowAfterEdit();
    return Failed(code);
  }
  int phase = 0;
  if (inputCount == 2) {
    phase = PopIntegerInput(0, kLastEditPhase);
    if (ErrorState.ErrorCode) {
      PopOperand();
      ActivateMainWindowAfterEdit();
      return Failed(code);
    }
  }
  Root input(PopOperand());
  if (DefinitionInputFromFile()) {
    SetError(kErrorEditWhileLoading);
  } else {
    EditItem(input, phase);
    // Inside a procedure the program goes on once the editor has closed, with what it
    // stored (or the error it left).
    if (!ErrorState.ErrorCode && gHeap.stacks.procedureDepth > 0) WaitForItemEditor();
  }
  if (ErrorState.ErrorCode) {
    ActivateMainWindowAfterEdit();
    return Failed(code);
  }
  return Value();
}

Value PrimitiveTo(uint16_t code, int inputCount) {
  DropOperands(inputCount);
  SetPrimitiveError(kErrorToInList, code);
  return Value();
}

Value PrimitiveEnd(uint16_t code, int inputCount) {
  DropOperands(inputCount);
  SetPrimitiveError(kErrorEndOutsideDefinition, code);
  SetErrorText(CurrentCallName(false));
  return Value();
}

Value PrimitivePots(uint16_t code, int inputCount) {
  DropOperands(inputCount);
  PrintOutput.LineWidth = 0;
  SetPrintMode(kPrintTitleOnly);
  for (Value record : ListedProcedures()) {
    PrintProcedure(record);
    if (ErrorState.ErrorCode) break;
  }
  SetPrintMode(kPrintWholeProcedure);
  return ErrorState.ErrorCode ? Failed(code) : Value();
}

Value PrimitivePo(uint16_t code, int inputCount) {
  SetPrintMode(kPrintWholeProcedure);
  PrintOutput.LineWidth = 0;
  PrintNamedItems(inputCount);
  return ErrorState.ErrorCode ? Failed(code) : Value();
}

}  // namespace tav
