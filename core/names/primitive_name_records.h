#pragma once
// The primitive names in the name tree: entering them through the loaders of
// primitive_names.h, choosing the name of a code in a variant, the truth words.
//
// A variant's bit 0 asks for the second language (while it is switched on), bit 1 for an
// abbreviation.

#include <cstdint>
#include <span>

#include "core/data/values.h"
#include "core/heap/value.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_names.h"
#include "core/names/primitive_table.h"
#include "platform/byte_string.h"

namespace tav {

// Start-up and switching the second language off: every record forgets its code and the
// English names are entered again. Allocates.
void EnterEnglishPrimitiveNames();
// Switching the second language on; false when it was refused (nothing loaded then).
// When Lithuanian names would replace procedures, the user is asked first.
bool EnterSecondLanguagePrimitiveNames();
// The neighbours both loads call: the libraries' names. A hook left empty takes its
// default: the question is the yes/no question of the dialogs (input_dialogs.h), the
// debugger is stopped through the environment (environment_services.h). After either
// load the memory window is brought up to date.
void SetNameLoadHooks(const NameLoadHooks& hooks);
const NameLoadHooks& CurrentNameLoadHooks();

// An extension library's own names with its own descriptors, entered like the built-in
// ones (a name of a code without a descriptor is ignored), and the check before its
// Lithuanian names are entered. Allocates.
void EnterLibraryPrimitiveNames(std::span<const ByteString> entries, NameLanguage language,
                                std::span<const PrimitiveDescriptor> table);
bool LibraryPrimitiveNamesFree(std::span<const ByteString> entries, std::span<const PrimitiveDescriptor> table);

ByteString PrimitiveNameText(uint16_t code, unsigned variant);
Value PrimitiveNameRecord(uint16_t code, unsigned variant);
// The name word of a code's record in a variant, or the empty list when it has none.
Value PrimitiveNameWord(uint16_t code, unsigned variant);
bool IsPrimitiveWord(Value v, uint16_t code);
// Every primitive name of the tree in ascending order (not the operators and internal
// codes); bit 0 of the variant keeps only second-language names, bit 1 only
// abbreviations. Allocates.
Value ListPrimitiveNames(unsigned variant);

namespace truth_detail {
// The records of `true` and `false` in force, looked up again only when what a lookup
// depends on changed: the tree, case folding, the language and the keywords' texts.
struct TruthRecords {
  uint64_t treeChanges = 0, keywordChanges = 0;
  uint8_t folding = 0;
  NameLanguage language = NameLanguage::English;
  Value records[2];  // false, true; records never move
  bool valid = false;
};
extern TruthRecords gTruth;
// Looks the records up again.
const TruthRecords& RenewTruthRecords();
// GetBoolean for a value that is neither record.
bool OtherBoolean(Value v);

inline const TruthRecords& CurrentTruthRecords() {
  const TruthRecords& t = gTruth;
  if (t.valid && t.treeChanges == NameStore.NameTreeChanges && t.keywordChanges == Keywords.KeywordTableChanges &&
      t.folding == DataOptions.CaseFolding && t.language == Keywords.PrimitiveLanguage)
    return t;
  return RenewTruthRecords();
}
}  // namespace truth_detail

// The record of `true` or `false` in the language in force.
inline Value BooleanWord(bool b) {
  Value r = truth_detail::CurrentTruthRecords().records[b ? 1 : 0];
  return r ? r : EmptyList;
}
// True for `true`, false for `false` (either language, case folded); anything else sets
// error 10 with the value as datum and answers false.
inline bool GetBoolean(Value v) {
  // The records that BooleanWord gives are the words of their own truth.
  const truth_detail::TruthRecords& truth = truth_detail::CurrentTruthRecords();
  if (v && v == truth.records[1]) return true;
  if (v && v == truth.records[0]) return false;
  return truth_detail::OtherBoolean(v);
}

}  // namespace tav
