/*
 * Carries out requests that reach the interpreter as plain records. TavServiceA to TavServiceG
 * only forward to the functions above them, and each of those opens a ServiceScope before it
 * touches interpreter state, so the error state and registered roots are current while it works
 * and are handed back when it returns. The record services then choose a case by the service
 * number, read the inputs from the record and write the answer into it; a number without a case
 * changes nothing in the record. Raw references become Values on the way in and turn back on the
 * way out, and most short texts cross as a length byte followed by the characters.
 */
#include "core/libraries/library_services.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/eval/error_report.h"
#include "core/heap/error_state.h"
#include "core/eval/evaluator.h"
#include "core/codes/error_numbers.h"
#include "core/data/image_words.h"
#include "core/heap/internal_error.h"
#include "core/libraries/library_calls.h"
#include "core/services/library_host.h"
#include "core/primitives/logo_options.h"
#include "core/services/message_poll.h"
#include "core/names/name_tree.h"
#include "core/data/number_arith.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "core/data/numbers.h"
#include "core/eval/primitive_handlers.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_table.h"
#include "core/syntax/printer.h"
#include "core/heap/stacks.h"
#include "core/primitives/system_reset.h"
#include "core/primitives/text_io.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/names/workspace_names.h"
#include "core/primitives/workspace_primitives.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

Value V(TavValue raw) { return Value::FromRaw(raw); }
TavValue Raw(Value v) { return v.raw(); }

// The first byte gives the length, so the bytes 3, 'a', 'b', 'c' yield "abc"; no terminator is
// looked for.
ByteString FromCounted(const uint8_t* text) { return ByteString(text + 1, text[0]); }

void ToCounted(const ByteString& text, uint8_t* out) {
  // A length byte can state at most 255, so a longer text is cut there. The buffer needs room for
  // 256 bytes, and no terminating zero is written.
  size_t n = text.size() < 255 ? text.size() : 255;
  out[0] = static_cast<uint8_t>(n);
  std::memcpy(out + 1, text.data(), n);
}

// ---- A and B: names ------------------------------------------------------------------

std::vector<ByteString> EntriesOf(const TavNameEntry* entries, uint16_t count) {
  std::vector<ByteString> out;
  // A null table counts as empty whatever the count says.
  for (uint16_t i = 0; entries != nullptr && i < count; ++i) {
    // A stated length beyond the text field is cut to the field's size, so the copy stays inside
    // the entry.
    size_t n = entries[i].length < sizeof entries[i].text ? entries[i].length : sizeof entries[i].text;
    out.emplace_back(entries[i].text, n);
  }
  return out;
}

std::vector<PrimitiveDescriptor> DescriptorsOf(const TavPrimitiveDescriptor* table, uint16_t count) {
  std::vector<PrimitiveDescriptor> out;
  for (uint16_t i = 0; table != nullptr && i < count; ++i) {
    // Only 0, 1 and 2 pass unchanged; a larger kind, such as 7, is entered as 1, so the cast below
    // gets one of these three values.
    uint8_t kind = table[i].kind <= 2 ? table[i].kind : 1;
    out.push_back({table[i].code, table[i].defaultInputs, static_cast<PrimitiveKind>(kind), table[i].inputKinds});
  }
  return out;
}

void DefineNames(const TavNameEntry* entries, uint16_t entryCount, uint8_t language,
                 const TavPrimitiveDescriptor* descriptors, uint16_t descriptorCount) {
  ServiceScope scope;
  std::vector<ByteString> e = EntriesOf(entries, entryCount);
  std::vector<PrimitiveDescriptor> d = DescriptorsOf(descriptors, descriptorCount);
  // Any language value other than TAV_LITHUANIAN counts as English.
  EnterLibraryPrimitiveNames(e, language == TAV_LITHUANIAN ? NameLanguage::Lithuanian : NameLanguage::English, d);
}

TavBool CheckNames(const TavNameEntry* entries, uint16_t entryCount, const TavPrimitiveDescriptor* descriptors,
                   uint16_t descriptorCount) {
  ServiceScope scope;
  // The tables are converted just as in DefineNames, with the same cuts and replaced kinds, so the
  // check judges what would really be entered.
  std::vector<ByteString> e = EntriesOf(entries, entryCount);
  std::vector<PrimitiveDescriptor> d = DescriptorsOf(descriptors, descriptorCount);
  return LibraryPrimitiveNamesFree(e, d) ? 1 : 0;
}

// ---- C: calling a primitive ------------------------------------------------------------

// A library's code goes the evaluator's way, through the library group's dispatcher that
// the table of bound libraries (extension_libraries.h) installs.
TavValue CallPrimitive(uint16_t code, uint8_t inputCount) {
  ServiceScope scope;
  // Codes below kFirstLibraryCode index the handler table directly, and the rest go to the library
  // dispatcher. Only the number of inputs is passed on; the inputs themselves are not among the
  // arguments.
  Value result = code < kFirstLibraryCode ? PrimitiveHandlerTable[code](code, inputCount)
                                          : RunLibraryPrimitive(code, inputCount);
  return Raw(result);
}

// ---- D: names --------------------------------------------------------------------------

// Calls a library's operation for each named item.
NamedItemCallback ItemOperation(TavItemOperation operation) {
  // The callback returned is never empty: a null operation gives one that does nothing, so the
  // walk over the items can call all three without a test.
  return [operation](const ByteString& name) {
    if (operation == nullptr) return;
    uint8_t counted[256];
    ToCounted(name, counted);
    // The operation is library code called from inside a service, so the crossing is reversed for
    // just this call. The scope closes before the walk goes on, which brings back any error the
    // operation set and the new values of registered variables. The counted name lives in a local
    // buffer and is gone after the call, so an operation that wants to keep it must copy it.
    LibraryCallScope call;
    operation(counted);
  };
}

void Names(TavNameServiceRecord* r) {
  ServiceScope scope;
  switch (r->service) {
    case TAV_NAME_FIND_NAME: r->result = Raw(FindNameOfValue(V(r->value))); break;
    case TAV_NAME_INTERN_WORD: r->result = Raw(InternWord(V(r->value))); break;
    case TAV_NAME_FIND_BY_STRING: r->result = Raw(LookupName(NameStore.NameTree, FromCounted(r->name))); break;
    case TAV_NAME_FIND_BY_PCHAR:
      // A null C string is answered with a zero result and no lookup.
      r->result = r->cName != nullptr ? Raw(LookupName(NameStore.NameTree, ByteString(std::string(r->cName)))) : 0;
      break;
    case TAV_NAME_INTERN_NAME: r->result = Raw(InternName(FromCounted(r->name))); break;
    case TAV_NAME_SET_VARIABLE: {
      ByteString name = FromCounted(r->name);
      SetVariable(name, V(r->value));
      // The record is looked up after the setting, so the answer is what the tree then holds under
      // that name.
      r->result = Raw(LookupName(NameStore.NameTree, name));
      break;
    }
    case TAV_NAME_FOR_EACH_NAMED_ITEM:
      ForEachNamedItem(r->args.items.count, ItemOperation(r->args.items.procedure),
                       ItemOperation(r->args.items.variable), ItemOperation(r->args.items.properties),
                       r->args.items.printNonWords != 0);
      break;
    case TAV_NAME_RESET_SYSTEM: ResetSystem(true); break;
    case TAV_NAME_WORKSPACE_EMPTY: r->booleanResult = IsWorkspaceEmpty() ? 1 : 0; break;
    case TAV_NAME_PRIMITIVE_RECORD:
      r->result = Raw(PrimitiveNameRecord(r->args.primitive.code, r->args.primitive.variant));
      break;
    case TAV_NAME_IS_PRIMITIVE_WORD:
      r->booleanResult = IsPrimitiveWord(V(r->value), r->args.primitive.code) ? 1 : 0;
      break;
    case TAV_NAME_PRIMITIVE_TEXT:
      ToCounted(PrimitiveNameText(r->args.primitive.code, r->args.primitive.variant), r->resultText);
      break;
    case TAV_NAME_REFRESH_MEMORY_WINDOW: RefreshMemoryWindow(); break;
    default: break;
  }
}

// ---- E: memory and stacks ----------------------------------------------------------------

void Memory(TavMemoryServiceRecord* r) {
  ServiceScope scope;
  switch (r->service) {
    // This case and the fatal error below have no break: they rely on the called function not
    // returning, since control would otherwise run on into the next case.
    case TAV_MEMORY_INTERNAL_ERROR: InternalError(r->args.number);
    case TAV_MEMORY_REGISTER_ROOT: RegisterLibraryRoot(r->args.root); break;
    case TAV_MEMORY_RELEASE_ROOTS: ReleaseLibraryRoots(r->args.count); break;
    case TAV_MEMORY_FATAL_ERROR: FatalError(ToUtf8(ProgramTexts().Text(kTextProgramFailed)));
    case TAV_MEMORY_PUSH_OPERAND: PushOperand(V(r->args.value)); break;
    // The popped value leaves the operand stack here, so a library that needs it across a later
    // collection must keep it in a registered variable.
    case TAV_MEMORY_POP_OPERAND: r->result = Raw(PopOperand()); break;
    case TAV_MEMORY_PICK_OPERAND: r->result = Raw(PickOperand(r->args.depth)); break;
    case TAV_MEMORY_PUSH_OPERATOR: {
      const auto& f = r->args.frame;
      PushOperator(f.code, f.frameClass, f.inputs, f.gathered, V(f.subject));
      break;
    }
    case TAV_MEMORY_DROP_OPERATOR: DropOperator(); break;
    case TAV_MEMORY_PUSH_OPERATOR_FULL: {
      const auto& a = r->args.fullFrame;
      // The frame is copied field by field, so the record's layout need not match FullFrame. Five
      // of the fields are references and are converted: subject, savedLines, bindings, savedStack
      // and savedValue.
      FullFrame f;
      f.code = a.code;
      f.cls = a.frameClass;
      f.wanted = a.wanted;
      f.gathered = a.gathered;
      f.subject = V(a.subject);
      f.savedLines = V(a.savedLines);
      f.bindings = V(a.bindings);
      f.savedStack = V(a.savedStack);
      f.count = a.count;
      f.counter = a.counter;
      f.savedPrevClass = a.savedPreviousClass;
      f.savedCode = a.savedCode;
      f.savedClass = a.savedClass;
      f.savedInputs = a.savedInputs;
      f.savedValue = V(a.savedValue);
      PushOperatorFull(f);
      break;
    }
    // When the scope closes, only registered variables receive current references from their
    // shadows. A raw reference that the library keeps elsewhere is not updated.
    case TAV_MEMORY_FULL_COLLECTION: BigClean(); break;
    case TAV_MEMORY_NEW_SAVED_BINDING: {
      const auto& a = r->args.binding;
      r->result = Raw(NewSavedBinding(a.flags, V(a.nameRecord), V(a.oldValue), V(a.next)));
      break;
    }
    case TAV_MEMORY_NEW_LIST_CELL: {
      const auto& a = r->args.listCell;
      r->result = Raw(NewListCell(a.layout, V(a.element), V(a.next)));
      break;
    }
    case TAV_MEMORY_NEW_WORD_NODE:
      r->result = Raw(NewWordNode(r->args.wordNode.subtype, r->args.wordNode.capacity));
      break;
    case TAV_MEMORY_NEW_JOINED_WORD: {
      const auto& a = r->args.joinedWord;
      r->result = Raw(NewJoinedWord(a.lead, a.length, V(a.rest)));
      break;
    }
    case TAV_MEMORY_COPY_DEFAULT_TURTLE: r->result = Raw(CurrentLibraryTurtles().copyDefaultTurtle()); break;
    case TAV_MEMORY_NEW_PHASE:
      r->result = Raw(NewPhase(r->args.phase.colourBitmap, r->args.phase.maskBitmap));
      break;
    case TAV_MEMORY_NEW_NAME_RECORD: r->result = Raw(NewNameRecord()); break;
    default: break;
  }
}

// ---- F: words and numbers ------------------------------------------------------------------

void StoreNumber(const NumberRecord& n, TavNumber* out) {
  // The packed form begins with the kind byte and the number's other bytes follow it. Here and in
  // LoadNumber, kNumberRecordBytes must therefore be at least one more than the size of
  // TavNumber's byte field.
  std::array<uint8_t, kNumberRecordBytes> bytes = PackNumberRecord(n);
  out->kind = bytes[0];
  std::memcpy(out->bytes, bytes.data() + 1, sizeof out->bytes);
}

NumberRecord LoadNumber(const TavNumber& n) {
  uint8_t bytes[kNumberRecordBytes];
  bytes[0] = n.kind;
  std::memcpy(bytes + 1, n.bytes, sizeof n.bytes);
  return UnpackNumberRecord(bytes);
}

// Only the sign of the comparison is kept: 7 becomes 1 and -3 becomes -1. A bare cast to 16 bits
// could turn 65536 into 0, which would read as equal.
int16_t Compared(int c) { return static_cast<int16_t>(c < 0 ? -1 : c > 0 ? 1 : 0); }

// The services that read the characters of their words; a value that is no word is
// refused with error 2050 before any character is read.
bool WordsGiven(const TavWordServiceRecord* r) {
  auto word = [&](TavValue v) {
    if (IsWord(V(v))) return true;
    SetError(kErrorNeedsPlainWord, V(v));
    return false;
  };
  switch (r->service) {
    case TAV_WORD_COMPARE_EXACT:
    case TAV_WORD_COMPARE:
    // The second word is tested only if the first passes, so with two bad values the error names
    // the first.
    case TAV_WORD_COMPARE_TEXTS_OF: return word(r->first) && word(r->second);
    case TAV_WORD_COMPARE_TEXT_WORD: return word(r->second);
    case TAV_WORD_COMPARE_WORD_TEXT:
    case TAV_WORD_SUBSTRING:
    case TAV_WORD_FIRST_CHAR:
    case TAV_WORD_BUT_FIRST:
    case TAV_WORD_HEAD:
    case TAV_WORD_LENGTH:
    case TAV_WORD_TEXT: return word(r->first);
    case TAV_WORD_NUMBER_TEXT:
      // This service asks for more than a word: the value must be a number word, and it has an
      // error of its own.
      if (IsNumberWord(V(r->first))) return true;
      SetError(kErrorNeedsNumber, V(r->first));
      return false;
    // The remaining services either take no word from the record or pass the value on without a
    // test here.
    default: return true;
  }
}

void Words(TavWordServiceRecord* r) {
  ServiceScope scope;
  Value first = V(r->first);
  if (!WordsGiven(r)) {
    // These are the fields in which the checked services give their answers. Clearing them keeps
    // an answer from an earlier use of the same record from being taken for a new one; a zero
    // length byte makes resultText the empty text.
    r->result = 0;
    r->resultText[0] = 0;
    r->comparison = 0;
    r->lengthResult = 0;
    r->charResult = 0;
    return;
  }
  switch (r->service) {
    case TAV_WORD_FOLD_CHAR: r->foldedChar = FoldChar(r->args.character); break;
    case TAV_WORD_COMPARE_EXACT: r->comparison = Compared(CompareWordsExact(first, V(r->second))); break;
    case TAV_WORD_COMPARE: r->comparison = Compared(CompareWords(first, V(r->second))); break;
    case TAV_WORD_COMPARE_TEXTS_OF: r->comparison = Compared(CompareWordTexts(first, V(r->second))); break;
    case TAV_WORD_COMPARE_TEXT_WORD:
      r->comparison = Compared(CompareTextWithWord(FromCounted(r->firstText), V(r->second)));
      break;
    case TAV_WORD_COMPARE_WORD_TEXT:
      r->comparison = Compared(CompareWordWithText(first, FromCounted(r->secondText)));
      break;
    case TAV_WORD_COMPARE_TEXTS:
      r->comparison = Compared(CompareFolded(FromCounted(r->firstText), FromCounted(r->secondText)));
      break;
    case TAV_WORD_COMPARE_BUFFERS:
      // A null buffer is compared as an empty one, whatever its length field says. The first
      // length comes from args and the second from the record's shared length field.
      r->comparison = Compared(CompareBuffers(r->firstBuffer, r->firstBuffer ? r->args.firstLength : 0,
                                              r->secondBuffer, r->secondBuffer ? r->length : 0));
      break;
    case TAV_WORD_SUBSTRING: r->result = Raw(Substring(first, r->args.start, r->length, r->keepLead != 0)); break;
    case TAV_WORD_FIRST_CHAR: r->charResult = FirstChar(first); break;
    case TAV_WORD_BUT_FIRST: r->result = Raw(WordButFirst(first)); break;
    case TAV_WORD_HEAD: r->result = Raw(WordHead(first, r->length)); break;
    case TAV_WORD_LENGTH: r->lengthResult = WordLength(first); break;
    case TAV_WORD_TEXT: ToCounted(GetString(first), r->resultText); break;
    case TAV_WORD_MAKE:
      // With a null buffer the length is ignored and the word is made from an empty text.
      r->result = Raw(r->firstBuffer != nullptr ? MakeWord(r->firstBuffer, r->length) : MakeWord(ByteString()));
      break;
    case TAV_WORD_TO_NUMBER: {
      NumberRecord n;
      bool ok = WordToNumber(first, n);
      r->booleanResult = ok ? 1 : 0;
      // When the value is no number, numberResult keeps its old content, so booleanResult has to
      // be read first.
      if (ok) StoreNumber(n, &r->numberResult);
      break;
    }
    case TAV_WORD_NUMBER_WORD: r->result = Raw(NumberWord(LoadNumber(r->args.number))); break;
    case TAV_WORD_BOOLEAN_WORD: r->result = Raw(BooleanWord(r->args.boolean != 0)); break;
    case TAV_WORD_READ_BOOLEAN: r->booleanResult = GetBoolean(first) ? 1 : 0; break;
    case TAV_WORD_IS_NUMBER: r->booleanResult = IsNumber(first) ? 1 : 0; break;
    case TAV_WORD_NUMBER_TO_INTEGER: {
      // The preset 0 gives integerResult a definite value even if the conversion fails without
      // storing one. A failure is reported through the error state, without a datum.
      int32_t value = 0;
      if (NumberToLongint(LoadNumber(r->args.number), value) != 0) SetError(kErrorNumberTooLarge);
      r->integerResult = value;
      break;
    }
    // The flag is handed on inverted: a zero boolean in the record reaches NumberToText as true.
    case TAV_WORD_NUMBER_TEXT: ToCounted(NumberToText(first, r->args.boolean == 0), r->resultText); break;
    default: break;
  }
}

// ---- G: the environment ----------------------------------------------------------------------

// Whether `count` bytes at the heap address lie in the used part of a region.
bool HeapBytesReadable(Value address, unsigned count) {
  auto inside = [&](const std::vector<RegionInfo>& regions) {
    for (const RegionInfo& region : regions)
      if (region.selector == address.selector()) return address.offset() + count <= region.used;
    return false;
  };
  // Selector 0 is refused before any region is searched. Cell regions are tried first, then name
  // regions.
  return address.selector() != 0 && (inside(CellRegionInfo()) || inside(NameRegionInfo()));
}

uint8_t* HeapBytes(TavValue address) { return RawCellPtr(address); }

// The texts handed out stay valid until the next such call.
struct HandedTexts {
  // Each kind of text has its own string, so handing out a title leaves an earlier message pointer
  // valid. Message and detail must be separate because one call returns both.
  std::string message, detail, title, version;
};
HandedTexts& Handed() {
  static HandedTexts texts;
  return texts;
}

const char* HandOut(std::string& keep, const ByteString& text) {
  // The assignment may move the string's storage, so a pointer handed out earlier from the same
  // string must no longer be used. The size is given explicitly, but a reader of the C string
  // stops at the first zero byte.
  keep.assign(reinterpret_cast<const char*>(text.data()), text.size());
  return keep.c_str();
}

void Environment(TavEnvironmentServiceRecord* r) {
  ServiceScope scope;
  LibraryHost& host = CurrentLibraryHost();
  switch (r->service) {
    case TAV_ENVIRONMENT_TOP_FRAME: r->result = Raw(gHeap.stacks.opStack); break;
    case TAV_ENVIRONMENT_DATA_SEGMENT: r->wordResult = 0; break;
    case TAV_ENVIRONMENT_MAIN_WINDOW: r->pointerResult = host.MainWindowObject(); break;
    case TAV_ENVIRONMENT_MAIN_WINDOW_HANDLE: r->handleResult = host.WindowHandle(host.MainWindowObject()); break;
    case TAV_ENVIRONMENT_MEMORY_WINDOW_HANDLE: r->handleResult = host.MemoryWindowHandle(); break;
    // Opening the scope has just loaded the error state from the error block, so a code that the
    // library wrote into the block itself is seen here too.
    case TAV_ENVIRONMENT_GET_ERROR: r->wordResult = ErrorState.ErrorCode; break;
    case TAV_ENVIRONMENT_SET_ERROR: SetError(r->args.error.code, V(r->args.error.datum)); break;
    case TAV_ENVIRONMENT_PEEK: {
      unsigned n = r->args.peek.count < 4 ? r->args.peek.count : 4;
      // The answer is cleared first: an unreadable address gives zeros, and a count of 2 leaves
      // the bytes after the second at zero. Counts above 4 are treated as 4.
      std::memset(r->bytes, 0, sizeof r->bytes);
      if (HeapBytesReadable(V(r->args.peek.address), n)) std::memcpy(r->bytes, HeapBytes(r->args.peek.address), n);
      break;
    }
    case TAV_ENVIRONMENT_POKE: {
      unsigned n = r->args.peek.count < 4 ? r->args.peek.count : 4;
      // A range that is not wholly inside the used part of a region is not written at all, and no
      // error is set.
      if (HeapBytesReadable(V(r->args.peek.address), n)) {
        std::memcpy(HeapBytes(r->args.peek.address), r->args.peek.bytes, n);
        // The bytes were changed directly and not through a cell function, so the heap is told
        // afterwards, and only when something was written.
        NoteCellsWritten(V(r->args.peek.address));
      }
      break;
    }
    // The list returned here in lockList is the value that the matching unlock takes from
    // args.lockList.
    case TAV_ENVIRONMENT_MODAL_LOCK_ON: r->lockList = host.ModalLockOn(host.WindowOfHandle(r->args.keepWindow)); break;
    case TAV_ENVIRONMENT_MODAL_LOCK_OFF: host.ModalLockOff(r->args.lockList); break;
    case TAV_ENVIRONMENT_INTERFACE_VERSION: r->wordResult = TAV_INTERFACE_VERSION; break;
    case TAV_ENVIRONMENT_LET_MESSAGES_THROUGH: LetMessagesThrough(); break;
    case TAV_ENVIRONMENT_APPLICATION: r->pointerResult = host.ApplicationObject(); break;
    // The answer goes into args.primitive, the same field that the setting service reads, and not
    // into one of the result fields.
    case TAV_ENVIRONMENT_GET_ERROR_PRIMITIVE: r->args.primitive = ErrorState.ErrorPrimitive; break;
    case TAV_ENVIRONMENT_SET_ERROR_PRIMITIVE: SetErrorPrimitive(r->args.primitive); break;
    case TAV_ENVIRONMENT_RUN_LIST: RunList(r->args.run.kind, V(r->args.run.list)); break;
    case TAV_ENVIRONMENT_TURTLE_LIST: r->pointerResult = CurrentLibraryTurtles().turtleList; break;
    case TAV_ENVIRONMENT_ACTIVE_TURTLES: r->pointerResult = CurrentLibraryTurtles().activeChain; break;
    case TAV_ENVIRONMENT_DEFAULT_TURTLE: r->pointerResult = CurrentLibraryTurtles().defaultTurtle; break;
    // This is the address of the interpreter's own variable and not a copy of its value, so later
    // changes to the tree's root show through the pointer.
    case TAV_ENVIRONMENT_NAME_TREE: r->pointerResult = &NameStore.NameTree; break;
    case TAV_ENVIRONMENT_ERROR_BLOCK: r->pointerResult = ProgramErrorBlock().data(); break;
    case TAV_ENVIRONMENT_VERSION_TEXT:
      // The cast only fits the record's pointer type. The characters belong to the string kept in
      // Handed, and the library must neither change nor free them.
      r->pointerResult = const_cast<char*>(HandOut(Handed().version, GetVersionText()));
      break;
    case TAV_ENVIRONMENT_LANGUAGE_TAG: r->wordResult = GetLanguageTag(); break;
    case TAV_ENVIRONMENT_REPORT_ERROR: {
      const auto& a = r->args.report;
      ReportErrorTo(a.destination, static_cast<LogoWindow*>(a.window), a.error, a.kind, a.primitive);
      break;
    }
    case TAV_ENVIRONMENT_ERROR_RECORD: {
      // The record is a local that ends with this case, so its texts are copied into lasting
      // strings before their addresses are given out. An error without a detail gives a null
      // pointer, which differs from an empty text.
      ErrorRecord record = GetErrorRecord(r->args.errorRecord.code);
      r->args.errorRecord.message = HandOut(Handed().message, record.message);
      r->args.errorRecord.detail = record.detail ? HandOut(Handed().detail, *record.detail) : nullptr;
      break;
    }
    case TAV_ENVIRONMENT_ERROR_TITLE:
      // The number is narrowed to one byte, so 257 would ask for title 1.
      r->args.errorTitle.title = HandOut(Handed().title, GetErrorTitle(static_cast<uint8_t>(r->args.errorTitle.number)));
      break;
    default: break;
  }
}

extern "C" {
// These functions sit in an unnamed namespace, so a library reaches them through the pointers in
// the table below and not by name.
void TavServiceA(const TavNameEntry* e, uint16_t n, uint8_t l, const TavPrimitiveDescriptor* d, uint16_t m) {
  DefineNames(e, n, l, d, m);
}
TavBool TavServiceB(const TavNameEntry* e, uint16_t n, const TavPrimitiveDescriptor* d, uint16_t m) {
  return CheckNames(e, n, d, m);
}
TavValue TavServiceC(uint16_t code, uint8_t count) { return CallPrimitive(code, count); }
void TavServiceD(TavNameServiceRecord* r) { Names(r); }
void TavServiceE(TavMemoryServiceRecord* r) { Memory(r); }
void TavServiceF(TavWordServiceRecord* r) { Words(r); }
void TavServiceG(TavEnvironmentServiceRecord* r) { Environment(r); }
}

}  // namespace

const LibraryServices& TheLibraryServices() {
  // The initialisers go by position, so A to G must stay in the order of the fields in
  // LibraryServices. The table is filled once, and callers share it by reference.
  static const LibraryServices services{TavServiceA, TavServiceB, TavServiceC, TavServiceD,
                                        TavServiceE, TavServiceF, TavServiceG};
  return services;
}

}  // namespace tav
