/*
 * Connects the name loaders to the name tree and answers which record or word stands for a
 * primitive code. The loaders parse the tables and call NameTreeSink, which writes codes and flags
 * into records and drops procedures that a primitive name replaces. Ordinary codes are found by
 * walking the tree for the best match, keywords by looking up their texts. The truth words are
 * cached in gTruth together with the counters and settings their lookup depends on, and renewed
 * when one of these differs.
 */
#include "core/names/primitive_name_records.h"

#include <unordered_map>

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/services/environment_services.h"
#include "core/services/input_dialogs.h"

namespace tav {


namespace {

uint16_t CodeOf(Value r) { return GetU16(r, name_record::kCode); }
uint8_t FlagsOf(Value r) { return GetU8(r, name_record::kFlags); }

class NameTreeSink : public PrimitiveNameSink {
 public:
  Value EnterKeywordName(const ByteString& name) override {
    // Leaves the record's code, flags and procedure alone. Keywords can therefore not be found by
    // code, and KeywordRecord goes by their texts.
    return GetRef(MakeName(name), name_record::kName);
  }

  void EnterPrimitiveName(const ByteString& name, const PrimitiveNameUpdate& u) override {
    Value r = MakeName(name);
    bool spared = false;
    // During an English reload, a name that carried code 300 before and receives 300 again keeps
    // the procedure defined on it. If it receives another code, the procedure goes.
    if (u.spareSameCode) {
      auto it = forgotten_.find(r.raw());
      spared = it != forgotten_.end() && it->second == u.code;
    }
    SetU16(r, name_record::kCode, u.code);
    SetU8(r, name_record::kInputs, u.inputs);
    // Clearing comes last, so a flag present in both masks ends up cleared.
    SetU8(r, name_record::kFlags, static_cast<uint8_t>((FlagsOf(r) | u.setFlags) & ~u.clearFlags));
    if (!GetRef(r, name_record::kProcedure) || spared) return;
    uint8_t flags = FlagsOf(r);
    bool wasBuried = flags & kNameProcedureBuried;
    SetRef(r, name_record::kProcedure, Value());
    SetU8(r, name_record::kFlags, flags & ~(kNameProcedureBuried | kNameSecret));
    // A buried procedure that the listings do not show disappears without a change mark.
    if (wasBuried && !BuriedShown()) return;
    uint16_t change = ChangeFlagsOf(r);
    // A record with both bits set loses both; one with a single bit or none is marked as changed
    // instead.
    if ((change & (kNewProcedure | kProcedureChanged)) == (kNewProcedure | kProcedureChanged)) {
      SetChangeFlags(r, change & ~(kNewProcedure | kProcedureChanged));
    } else {
      MarkChanged(r, kProcedureChanged);
    }
  }

  bool NamesUserProcedure(const ByteString& name) override {
    Value r = LookupName(NameStore.NameTree, name);
    return r && GetRef(r, name_record::kProcedure);
  }

  void ForgetPrimitiveCodes() override {
    // Emptied first, so that codes from an earlier reload cannot spare a procedure in this one.
    forgotten_.clear();
    WalkNameTree(NameStore.NameTree, [this](Value r) {
      // Code 0 marks a name that is no primitive; it is not worth remembering, as a missing entry
      // already means the same.
      if (uint16_t code = CodeOf(r)) forgotten_[r.raw()] = code;
      SetU16(r, name_record::kCode, 0);
      SetU8(r, name_record::kFlags, FlagsOf(r) & ~(kNameSecondLanguage | kNameAbbreviation));
    });
  }

  void RefreshMemoryWindow() override { tav::RefreshMemoryWindow(); }

 private:
  // Records never move, so their references are stable keys.
  std::unordered_map<uint32_t, uint16_t> forgotten_;
};

NameTreeSink& Sink() {
  // One sink serves all calls because it carries `forgotten_`: the library hook runs inside the
  // English reload and reaches this sink again through EnterLibraryPrimitiveNames, where the codes
  // just forgotten must still be known.
  static NameTreeSink sink;
  return sink;
}

bool IsKeywordCode(uint16_t code) { return code >= kCodeFalse && code <= kCodeCodeArea; }

// The walk that chooses the record of a code in a variant.
Value ChooseRecord(uint16_t code, unsigned variant) {
  Value choice;
  WalkNameTree(NameStore.NameTree, [&](Value r) {
    if (CodeOf(r) != code) return;
    // The walk is in ascending order and a later record must be a better fit to replace the
    // choice, so among equals the first name wins.
    if (!choice || NameChoiceReplaces(FlagsOf(choice), FlagsOf(r), variant)) choice = r;
  });
  return choice;
}

Value KeywordRecord(uint16_t code, unsigned variant) {
  // Variant 3 asks for the second name of the code area, which has its own field; there is no
  // fallback to English here.
  if (code == kCodeCodeArea && variant == 3) {
    const ByteString& second = Keywords.KeywordTable.secondCodeAreaName;
    return second.empty() ? Value() : LookupName(NameStore.NameTree, second);
  }
  // Falls through to the English name when the language is not in force, the text is empty or the
  // tree has no such record.
  if ((variant & 1) && Keywords.PrimitiveLanguage == NameLanguage::Lithuanian) {
    const ByteString& text = Keywords.KeywordTable.Slot(code, NameLanguage::Lithuanian);
    if (!text.empty())
      if (Value r = LookupName(NameStore.NameTree, text)) return r;
  }
  const ByteString& english = Keywords.KeywordTable.Slot(code, NameLanguage::English);
  return english.empty() ? Value() : LookupName(NameStore.NameTree, english);
}

NameLoadHooks& InstalledHooks() {
  static NameLoadHooks hooks;
  return hooks;
}

NameLoadHooks HooksWithDefaults() {
  // Works on a copy, so the defaults do not end up among the installed hooks and
  // CurrentNameLoadHooks still shows them as empty.
  NameLoadHooks hooks = InstalledHooks();
  if (!hooks.askYesNo) {
    hooks.askYesNo = [](int text, int caption) {
      // The dialogs are fetched when the question is asked, not when the hook is filled in.
      return CurrentInputDialogs().AskYesNo(text, caption) == kAnswerYes;
    };
  }
  if (!hooks.stopDebugging) hooks.stopDebugging = [] { Environment().StopDebugging(); };
  return hooks;
}

}  // namespace

void SetNameLoadHooks(const NameLoadHooks& hooks) { InstalledHooks() = hooks; }
const NameLoadHooks& CurrentNameLoadHooks() { return InstalledHooks(); }

void EnterLibraryPrimitiveNames(std::span<const ByteString> entries, NameLanguage language,
                                std::span<const PrimitiveDescriptor> table) {
  LoadPrimitiveNames(entries, language, table, Sink());
}

bool LibraryPrimitiveNamesFree(std::span<const ByteString> entries, std::span<const PrimitiveDescriptor> table) {
  return CheckNamesFree(entries, table, Sink());
}

void EnterEnglishPrimitiveNames() { LoadEnglishNames(Sink(), HooksWithDefaults()); }

bool EnterSecondLanguagePrimitiveNames() { return LoadSecondLanguageNames(Sink(), HooksWithDefaults()); }

Value PrimitiveNameRecord(uint16_t code, unsigned variant) {
  if (IsKeywordCode(code)) return KeywordRecord(code, variant);
  return ChooseRecord(code, variant);
}

ByteString PrimitiveNameText(uint16_t code, unsigned variant) {
  // For a keyword the variant plays no part; the language in force decides.
  if (IsKeywordCode(code)) return KeywordText(code, Keywords.PrimitiveLanguage);
  Value r = ChooseRecord(code, variant);
  return r ? GetString(r) : ByteString();
}

Value PrimitiveNameWord(uint16_t code, unsigned variant) {
  Value r = PrimitiveNameRecord(code, variant);
  return r ? GetRef(r, name_record::kName) : EmptyList;
}

bool IsPrimitiveWord(Value v, uint16_t code) {
  if (!IsWord(v) || IsImage(v)) return false;
  // An ordinary primitive is recognised by the code on its record, so any of its names will do,
  // abbreviations included.
  if (!IsKeywordCode(code)) {
    Value r = FindNameOfValue(v);
    return r && CodeOf(r) == code;
  }
  ByteString text = GetString(v);
  // A keyword text that has not been loaded is empty and must match nothing.
  auto same = [&](const ByteString& k) { return !k.empty() && CompareFolded(text, k) == 0; };
  return same(Keywords.KeywordTable.Slot(code, Keywords.PrimitiveLanguage)) ||
         same(Keywords.KeywordTable.Slot(code, NameLanguage::English)) ||
         (code == kCodeCodeArea && same(Keywords.KeywordTable.secondCodeAreaName));
}

Value ListPrimitiveNames(unsigned variant) {
  Root result;
  // Descending, because each name is put in front of the list.
  WalkNameTreeDescending(NameStore.NameTree, [&](Value r) {
    uint16_t code = CodeOf(r);
    if (!code || !ListedPrimitiveCode(code) || !ListedInVariant(FlagsOf(r), variant)) return;
    result = NewListCell(0, GetRef(r, name_record::kName), result);
  });
  return EmptyIfNil(result);
}

namespace truth_detail {

TruthRecords gTruth;

const TruthRecords& RenewTruthRecords() {
  TruthRecords& t = gTruth;
  // The state is noted along with the records. If a record is missing, its null is kept as a valid
  // answer until one of these values changes.
  t.treeChanges = NameStore.NameTreeChanges;
  t.keywordChanges = Keywords.KeywordTableChanges;
  t.folding = DataOptions.CaseFolding;
  t.language = Keywords.PrimitiveLanguage;
  // Variant 1 yields the Lithuanian record only while that language is in force, otherwise the
  // English one.
  t.records[0] = KeywordRecord(kCodeFalse, 1);
  t.records[1] = KeywordRecord(kCodeTrue, 1);
  t.valid = true;
  return t;
}

bool OtherBoolean(Value v) {
  if (IsPrimitiveWord(v, kCodeTrue)) return true;
  if (IsPrimitiveWord(v, kCodeFalse)) return false;
  // The answer false is shared with a real `false`; the error just set is what tells them apart.
  SetError(kErrorNeedsBoolean, v);
  return false;
}

}  // namespace truth_detail

}  // namespace tav
