// Procedure calls: binding inputs to their names for the time of a call (dynamic scope,
// the previous values saved in the procedure frame's chain), running the text line by
// line, tail calls that reuse the running frame, and the end of every frame that runs a
// list.

#include "core/codes/error_numbers.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/debug_run.h"
#include "core/eval/eval_internal.h"
#include "core/eval/higher_order.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/services/message_poll.h"
#include "core/services/turtle_selection.h"

namespace tav {
namespace {

Value ProcedureText(Value record) { return GetRef(record, name_record::kProcedure); }

// The record an input name of a procedure text stands for.
Value LookUpInputRecord(Value name) {
  if (IsNameRecord(name)) return name;
  if (FirstChar(name) == ':') {
    Root rest(WordButFirst(name));
    return InternWord(rest);
  }
  return InternWord(name);
}

// The records that input names stood for lately, by the name word's cell. A cell stays
// where it is while its region does, and the record a name stands for stays the same
// while the name tree and case folding do; an entry holds only while all three do. Only
// names looked up without allocating are kept: those without a leading colon whose
// record exists. So calls find their records without a lookup, and allocate, keep and
// collect exactly what they did with one.
struct InputRecordEntry {
  uint32_t word = 0, regionEnds = 0;
  uint64_t treeChanges = 0;
  uint8_t folding = 0;
  Value record;
};
InputRecordEntry gInputRecords[256];

Value InputRecord(Value name) {
  if (!name || IsNameRecord(name)) return LookUpInputRecord(name);
  InputRecordEntry& e = gInputRecords[(name.raw() * 2654435761u) >> 24];
  if (e.word == name.raw() && e.regionEnds == RegionEnds(name.selector()) &&
      e.treeChanges == NameStore.NameTreeChanges && e.folding == DataOptions.CaseFolding)
    return e.record;
  uint64_t treeBefore = NameStore.NameTreeChanges, collectionsBefore = CollectionCount();
  Root word(name);
  Value record = LookUpInputRecord(word);
  if (NameStore.NameTreeChanges == treeBefore && CollectionCount() == collectionsBefore && FirstChar(word) != ':')
    e = {word.get().raw(), RegionEnds(word.get().selector()), treeBefore, DataOptions.CaseFolding, record};
  return record;
}

// The record InputRecord would give, when it is known without a lookup (a record in the
// text, or the entry above); null otherwise.
Value KnownInputRecord(Value name) {
  if (!name) return Value();
  if (IsNameRecord(name)) return name;
  const InputRecordEntry& e = gInputRecords[(name.raw() * 2654435761u) >> 24];
  if (e.word == name.raw() && e.regionEnds == RegionEnds(name.selector()) &&
      e.treeChanges == NameStore.NameTreeChanges && e.folding == DataOptions.CaseFolding)
    return e.record;
  return Value();
}

// At most this many input records are gathered for bindings made at once.
constexpr int kAtOnce = 8;

// The records of the input names from `names` (only the first for a procedure of variable
// inputs) when every one is known without a lookup and there are at most kAtOnce: their
// count; -1 otherwise.
[[gnu::always_inline]] inline int KnownInputRecords(Value names, bool variable, Value (&records)[kAtOnce]) {
  int count = 0;
  for (Value c = names; c; c = variable ? Value() : ListNext(c)) {
    Value name = count < kAtOnce ? KnownInputRecord(ListFirst(c)) : Value();
    if (!name) return -1;
    records[count++] = name;
  }
  return count;
}

// The change bits a binding gives: new-and-listed-for-the-binding when the variable had
// no value and was not kept listed.
void MarkBound(Value record) {
  uint16_t flags = ChangeFlagsOf(record);
  bool hadValue = static_cast<bool>(GetRef(record, name_record::kValue));
  uint16_t bits = (!hadValue && !(flags & kKeepVariableListed)) ? 0x19 : 0x09;
  SetChangeFlags(record, flags | bits);
  MemoryWindowFlags.MemoryWindowDirty = true;
}

// A box on the screen shows the variable only while its record carries the mark.
void UpdateBoxOf(Value record) {
  if (GetU8(record, name_record::kFlags) & kNameShownInBox) UpdateVariableBox(record);
}

[[gnu::always_inline]] inline void GiveTopValue(Value record) {
  MarkBound(record);
  SetRef(record, name_record::kValue, PopOperand());
  UpdateBoxOf(record);
}

// The first cell of a procedure's list of input names; null when it has none.
Value FirstInputName(Value text) {
  Value names = ListFirst(text);
  return IsEmptyList(names) ? Value() : names;
}

bool TailCallAllowed(EvalLevel& L, Value call) {
  if (!L.record->tailCalls || gHeap.stacks.procedureDepth <= 0) return false;
  if (L.tokenCode != kCodeEndOfLine || !IsEmptyList(L.lines)) return false;
  Value f = FNext(call);
  while (f && FCode(f) == kFrameChosen && FLimit(f) == 0 && FSavedCode(f) == kCodeEndOfLine &&
         IsEmptyList(FSavedLines(f)))
    f = FNext(FNext(f));
  return f && FCode(f) == kFrameLine;
}

void StartBody(EvalLevel& L, Value record) {
  L.lines = ListNext(ProcedureText(record));
  L.position = Value();
  L.prevClass = kClassEndOfLine;
  L.testState = kNoTest;
}

Next TailCall(EvalLevel& L, Value newRecord) {
  Root record(newRecord);
  while (FCode(gHeap.stacks.opStack) != kFrameProcedure) DropOperator();
  Value proc = gHeap.stacks.opStack;
  Root names(FirstInputName(ProcedureText(record)));
  bool variable = GetU8(record, name_record::kFlags) & kNameVariableInputs;
  // When every input name's record is known without a lookup, the new bindings' cells
  // are taken at once, where the bindings made one by one would lie, if that needs no
  // collection; nothing allocates then until they are filled. The root stack needs the
  // room NewSavedBinding would check with the old value below rooted.
  Value records[kAtOnce];
  const int count = KnownInputRecords(names, variable, records);
  Value cells;
  if (count > 0 && gHeap.roots.depth + 1 + 3 <= kRootStackSize)
    cells = AllocateCellsWithoutCollecting(uint32_t(count) * saved_binding::kSize);
  for (int made = 0; names.get(); names = variable ? Value() : ListNext(names), ++made) {
    Value name = cells ? records[made] : InputRecord(ListFirst(names));  // records never move
    Value prev, found;
    for (Value b = FBindings(gHeap.stacks.opStack); b; prev = b, b = GetRef(b, saved_binding::kNext)) {
      if (GetRef(b, saved_binding::kName) == name) {
        found = b;
        break;
      }
    }
    Value old;
    uint8_t flags;
    if (found) {
      old = GetRef(found, saved_binding::kOldValue);
      flags = GetU8(found, saved_binding::kSavedFlags);
      Value after = GetRef(found, saved_binding::kNext);
      if (prev) {
        SetRef(prev, saved_binding::kNext, after);
      } else {
        SetFBindings(gHeap.stacks.opStack, after);
      }
    } else {
      old = GetRef(name, name_record::kValue);
      flags = static_cast<uint8_t>(ChangeFlagsOf(name));
    }
    Value binding;
    if (cells) {
      // Nothing allocates here: the old value needs no root, and the room for one was checked.
      binding = FillSavedBinding(Value::FromRaw(cells.raw() + uint32_t(made) * saved_binding::kSize), flags, name,
                                 old, FBindings(gHeap.stacks.opStack));
    } else {
      Root oldValue(old);
      binding = NewSavedBinding(flags, name, oldValue, FBindings(gHeap.stacks.opStack));
    }
    SetU8(binding, saved_binding::kFresh, 1);
    SetFBindings(gHeap.stacks.opStack, binding);
  }
  for (Value b = FBindings(gHeap.stacks.opStack); b && GetU8(b, saved_binding::kFresh);
       b = GetRef(b, saved_binding::kNext)) {
    GiveTopValue(GetRef(b, saved_binding::kName));
    SetU8(b, saved_binding::kFresh, 0);
  }
  MemoryWindowFlags.MemoryWindowDirty = true;
  proc = gHeap.stacks.opStack;
  Value call = FNext(proc);
  if (FLimit(proc)) NoOutputError(L, FSubject(call));
  SetRef(call, frame::kSubject, record);
  if (L.record->traceCalls) TraceCall(record);
  StartBody(L, record);
  return Next::kToken;
}

}  // namespace

Value InnermostProcedureFrame() {
  for (Value f = gHeap.stacks.opStack; f; f = FNext(f))
    if (FCode(f) == kFrameProcedure || FCode(f) == kFrameBottom) return f;
  return Value();
}

Next CompleteProcedureCall(EvalLevel& L) {
  if (PollKeyboard()) RaiseError();
  Value call = gHeap.stacks.opStack;
  Root record(FSubject(call));
  Value text = ProcedureText(record);
  if (!text) RaiseError(kErrorNoProcedure, SubjectName(record));
  bool variable = GetU8(record, name_record::kFlags) & kNameVariableInputs;
  int count = FInputs(call);
  if (variable) {
    PushOperand(MakeList(count));
    SetFGathered(gHeap.stacks.opStack, 1);
    SetFCollected(gHeap.stacks.opStack, 0);
  } else {
    if (count < FWanted(call)) RaiseError(kErrorTooFewInputs);
    if (count > FWanted(call)) RaiseError(kErrorTooManyInputs);
  }
  if (TailCallAllowed(L, gHeap.stacks.opStack)) return TailCall(L, record);

  // The input names, walked once: all of them, or the first for a variable-input one.
  // When every record is known without a lookup, nothing can allocate between the
  // bindings, and they are made at once when that needs no collection.
  Value records[kAtOnce], oldValues[kAtOnce];
  uint8_t savedFlags[kAtOnce];
  const int known = KnownInputRecords(FirstInputName(ProcedureText(record)), variable, records);
  const bool allKnown = known >= 0;
  for (int i = 0; i < known; ++i) {
    savedFlags[i] = static_cast<uint8_t>(ChangeFlagsOf(records[i]));
    oldValues[i] = GetRef(records[i], name_record::kValue);
  }
  Root chain;
  if (allKnown && known) chain = NewSavedBindingsWithoutCollecting(known, savedFlags, records, oldValues, Value());
  if (!allKnown || (known && !chain.get())) {
    Root names(FirstInputName(ProcedureText(record)));
    while (names.get()) {
      Value name = InputRecord(ListFirst(names));  // records never move
      chain = NewSavedBinding(static_cast<uint8_t>(ChangeFlagsOf(name)), name,
                              GetRef(name, name_record::kValue), chain);
      names = variable ? Value() : ListNext(names);
    }
  }
  for (Value b = chain; b; b = GetRef(b, saved_binding::kNext)) GiveTopValue(GetRef(b, saved_binding::kName));

  Value below = FNext(gHeap.stacks.opStack);
  FullFrame f;
  f.code = kFrameProcedure;
  f.cls = kClassFrame;
  f.wanted = below && FLimit(below) ? 1 : 0;
  f.bindings = chain;
  f.savedStack = gHeap.stacks.stack;
  f.count = L.testState;
  SaveReadingState(L, f);
  PushOperatorFull(f);
  if (L.record->traceCalls) TraceCall(record);
  StartBody(L, record);
  return Next::kToken;
}

void UndoBindings(Value procFrame) {
  for (Value b = FBindings(procFrame); b; b = GetRef(b, saved_binding::kNext)) {
    Value record = GetRef(b, saved_binding::kName);
    SetRef(record, name_record::kValue, GetRef(b, saved_binding::kOldValue));
    uint16_t current = ChangeFlagsOf(record);
    uint8_t saved = GetU8(b, saved_binding::kSavedFlags);
    uint16_t flags = static_cast<uint16_t>((current & ~0x19) | (saved & 0x19) | 0x01);
    if ((saved & 0x11) == 0x11 && (current & 0x11) != 0x11) flags &= ~0x10;
    SetChangeFlags(record, flags);
    MemoryWindowFlags.MemoryWindowDirty = true;
    UpdateBoxOf(record);
  }
  SetFBindings(procFrame, Value());
}

void BindLocal(Value name) {
  Root record(name);
  Value proc = InnermostProcedureFrame();
  for (Value b = FBindings(proc); b; b = GetRef(b, saved_binding::kNext))
    if (GetRef(b, saved_binding::kName) == record.get()) {
      proc = Value();
      break;
    }
  if (proc) {
    Value binding = NewSavedBinding(static_cast<uint8_t>(ChangeFlagsOf(record)), record,
                                    GetRef(record, name_record::kValue), FBindings(InnermostProcedureFrame()));
    SetFBindings(InnermostProcedureFrame(), binding);
  }
  MarkBound(record);
  SetRef(record, name_record::kValue, Value());
  UpdateVariableBox(record);
}

Next EndListFrame(EvalLevel& L) {
  Value f = gHeap.stacks.opStack;
  uint16_t code = FCode(f);
  if (code == kFrameRun) {
    if (PollKeyboard()) RaiseError();
    if (FBindings(gHeap.stacks.opStack) && NextIteration(L)) return Next::kToken;
    EraseGeneratedProcedures(gHeap.stacks.opStack);
    f = gHeap.stacks.opStack;
  }
  FoldInputs(f);
  if (code == kFrameCatch) SetFBindings(f, Value());
  if (code == kFrameAsk) PopTellLevel();
  int results = FInputs(f);
  if (code == kFrameProcedure && L.record->traceCalls) TraceExit(FSubject(FNext(f)));
  RestoreReadingState(L, f);
  if (code == kFrameProcedure) {
    L.testState = static_cast<uint8_t>(FCount(f) & 0xFF);
    UndoBindings(f);
  }
  L.tokenValue = PopListFrame();
  Root subject(FSubject(gHeap.stacks.opStack));
  DropPlainFrame();
  DeliverResult(L, results > 0, subject);
  return L.tokenClass == kClassNone ? Next::kToken : Next::kLookAgain;
}

}  // namespace tav
