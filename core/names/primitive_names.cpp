/*
 * Packs the built-in primitive names into compact entries, parses such entries again and feeds the
 * names one by one to a sink. LoadEnglishNames forgets all codes and starts afresh, while
 * LoadSecondLanguageNames adds the Lithuanian names after checking for procedures they would
 * replace. Both go through LoadPrimitiveNames and LoadOneName, which keep the keyword texts and
 * the last loaded code in `Keywords`. InitPrimitiveNames must run first, as it registers the
 * toplevel word as a root. The remaining functions choose and filter names by language and
 * abbreviation.
 */
#include "core/names/primitive_names.h"

#include <cstdlib>

#include "core/heap/roots.h"
#include "platform/text_codec.h"

namespace tav {

KeywordState Keywords;

namespace {

// Set while the English names are entered again, so that library names entered in the
// same reload follow the same spare rule as the built-in ones.
bool ReloadingEnglish = false;

const char kGreetingUtf8[] =
    "„Tavrelius Logo“ sistemos versija @\r\n"
    "Sveiki! Jūs pradedate dirbti su „Tavrelius Logo“ sistema\r\n";

// Limits the texts kept in `Keywords`; the sink is given the name uncut.
ByteString Cut(const ByteString& text, size_t capacity) {
  return text.size() <= capacity ? text : text.substr(0, capacity);
}

const PrimitiveDescriptor* FindIn(std::span<const PrimitiveDescriptor> table, uint16_t code) {
  // The built-in table is indexed by its codes, which it holds once each.
  const std::span<const PrimitiveDescriptor> builtIn = PrimitiveTable();
  if (table.data() == builtIn.data() && table.size() == builtIn.size()) return FindPrimitiveDescriptor(code);
  // Other tables are searched in order, so the first descriptor of a repeated code counts.
  for (const PrimitiveDescriptor& descriptor : table) {
    if (descriptor.code == code) return &descriptor;
  }
  return nullptr;
}

bool IsKeywordCode(uint16_t code) { return code >= kCodeFalse && code <= kCodeCodeArea; }

void AppendName(ByteString& entry, uint16_t code, const ByteString& name) {
  // Code 65 is written as the one byte 65, code 300 as the bytes 0 and 44. The leading zero is the
  // mark of the long form, so code 0 itself cannot be written, and 511 is the highest code that
  // fits.
  if (code >= 256) {
    entry.push_back(0);
    entry.push_back(static_cast<uint8_t>(code - 256));
  } else {
    entry.push_back(static_cast<uint8_t>(code));
  }
  entry.append(name);
  entry.push_back(' ');
}

// Fills each entry with as many whole names as fit, in code order.
std::vector<ByteString> PackEntries(NameLanguage language) {
  std::vector<ByteString> entries;
  ByteString entry;
  for (const PrimitiveDescriptor& descriptor : PrimitiveTable()) {
    // All names of a code are written one after another. LoadOneName relies on this to recognise
    // abbreviations, even when an entry boundary falls between them.
    for (const ByteString& name : BuiltInPrimitiveNames(descriptor.code, language)) {
      ByteString one;
      AppendName(one, descriptor.code, name);
      if (entry.size() + one.size() > kNameEntryCapacity) {
        entries.push_back(entry);
        entry.clear();
      }
      entry.append(one);
    }
  }
  if (!entry.empty()) entries.push_back(entry);
  return entries;
}

}  // namespace

const NameTables& BuiltInNameTables() {
  // Built at the first call and kept, so references to the tables stay valid afterwards.
  static const NameTables tables = [] {
    NameTables built;
    built.tag = kNameTableTag;
    bool lossless = false;
    built.greeting = FromUtf8(kGreetingUtf8, '?', &lossless);
    // A greeting with characters the system's encoding cannot hold stops the program instead of
    // being shown with question marks.
    if (!lossless) std::abort();
    built.english = PackEntries(NameLanguage::English);
    built.lithuanian = PackEntries(NameLanguage::Lithuanian);
    return built;
  }();
  return tables;
}

ByteString GetWelcomeText() { return BuiltInNameTables().greeting; }

std::vector<NameTableName> ParseNameEntry(const ByteString& entry) {
  std::vector<NameTableName> names;
  size_t i = 0;
  while (i < entry.size()) {
    // The code is taken before any blank is looked for, so code 32 is not mistaken for a
    // separator. The bytes 0, 44, f, d, blank give code 300 and the name "fd"; a code followed
    // directly by a blank gives an empty name, which the loaders skip.
    uint16_t code = entry[i++];
    if (code == 0) {
      // An entry that ends after the zero mark has no code to give.
      if (i >= entry.size()) break;
      code = static_cast<uint16_t>(256 + entry[i++]);
    }
    size_t start = i;
    while (i < entry.size() && entry[i] != ' ') ++i;
    names.push_back({code, entry.substr(start, i - start)});
    // The last name may lack its blank; the entry then simply ends.
    if (i < entry.size()) ++i;  // the blank
  }
  return names;
}

void InitPrimitiveNames() {
  Keywords.KeywordTable = KeywordTexts{};
  // Counted up, not reset, so that anyone comparing the counter notices the emptied table.
  ++Keywords.KeywordTableChanges;
  Keywords.LastLoadedCode = 0;
  // These stand in until a load brings names for the two codes.
  Keywords.ToWord = ByteString::Ascii("#to#");
  Keywords.EndWord = ByteString::Ascii("#end#");
  Keywords.ToplevelWord = Value();
  ReloadingEnglish = false;
  PushRoot(&Keywords.ToplevelWord);
}

void LoadOneName(uint16_t code, const ByteString& name, NameLanguage language,
                 std::span<const PrimitiveDescriptor> table, PrimitiveNameSink& sink) {
  if (name.empty()) return;
  const PrimitiveDescriptor* descriptor = FindIn(table, code);
  if (descriptor == nullptr) return;
  // Each later name of the code overwrites the word, so the last one loaded is in force.
  if (code == kCodeTo) Keywords.ToWord = Cut(name, kPrimitiveWordCapacity);
  if (code == kCodeEnd) Keywords.EndWord = Cut(name, kPrimitiveWordCapacity);

  if (descriptor->kind == PrimitiveKind::Keyword) {
    // Only the four keyword codes have texts to keep; a library descriptor that calls
    // another code a keyword has nowhere to put its name.
    if (!IsKeywordCode(code)) return;
    Value word = sink.EnterKeywordName(name);
    ByteString& slot = Keywords.KeywordTable.Slot(code, language);
    // The code area can have two Lithuanian names: the first moves to `secondCodeAreaName` when
    // the next one arrives, and the slot holds the later one.
    if (code == kCodeCodeArea && language == NameLanguage::Lithuanian && !slot.empty()) {
      Keywords.KeywordTable.secondCodeAreaName = slot;
    }
    slot = Cut(name, kPrimitiveWordCapacity);
    // Cached truth words compare this counter and are looked up again after it moves.
    ++Keywords.KeywordTableChanges;
    if (code == kCodeTopLevel) Keywords.ToplevelWord = word;
    return;
  }

  PrimitiveNameUpdate update{code, descriptor->defaultInputs, 0, 0, ReloadingEnglish};
  // A name that follows another of the same code is its abbreviation: with codes 70, 70, 71 only
  // the second name gets the flag. Keywords return above and do not touch the last code.
  if (code == Keywords.LastLoadedCode) {
    update.setFlags |= kNameAbbreviation;
  } else {
    Keywords.LastLoadedCode = code;
  }
  if (language == NameLanguage::Lithuanian) update.setFlags |= kNameSecondLanguage;
  if (descriptor->kind == PrimitiveKind::Variable) {
    update.setFlags |= kNameVariableInputs;
  } else {
    // The record may have been used before, so the flag has to be cleared explicitly.
    update.clearFlags |= kNameVariableInputs;
  }
  sink.EnterPrimitiveName(name, update);
}

void LoadPrimitiveNames(std::span<const ByteString> entries, NameLanguage language,
                        std::span<const PrimitiveDescriptor> table, PrimitiveNameSink& sink) {
  // Otherwise the first name of this load would count as an abbreviation if the previous load
  // ended with the same code.
  Keywords.LastLoadedCode = 0;
  for (const ByteString& entry : entries) {
    for (const NameTableName& name : ParseNameEntry(entry)) {
      LoadOneName(name.code, name.name, language, table, sink);
    }
  }
  sink.RefreshMemoryWindow();
}

void LoadEnglishNames(PrimitiveNameSink& sink, const NameLoadHooks& hooks) {
  Keywords.ToplevelWord = Value();
  // Must come before the names are entered: the sink remembers the old codes here, and the spare
  // rule compares the new ones with them.
  sink.ForgetPrimitiveCodes();
  ReloadingEnglish = true;
  LoadPrimitiveNames(BuiltInNameTables().english, NameLanguage::English, PrimitiveTable(), sink);
  if (hooks.enterLibraryNames) hooks.enterLibraryNames();
  // Reset only after the library hook, whose names belong to the same reload.
  ReloadingEnglish = false;
}

bool LoadSecondLanguageNames(PrimitiveNameSink& sink, const NameLoadHooks& hooks) {
  const std::vector<ByteString>& entries = BuiltInNameTables().lithuanian;
  // The libraries are asked only if the built-in names are free, and a clash in either leads to
  // the same single question.
  bool free = CheckNamesFree(entries, PrimitiveTable(), sink) &&
              (!hooks.libraryNamesFree || hooks.libraryNamesFree());
  if (!free) {
    // Without a hook to ask, the answer counts as no. A refusal returns before the debugger is
    // stopped or any name is entered.
    bool yes = hooks.askYesNo && hooks.askYesNo(kReplaceProceduresText, kReplaceProceduresCaption);
    if (!yes) return false;
  }
  // Comes before the load, which may take away procedures.
  if (hooks.stopDebugging) hooks.stopDebugging();
  LoadPrimitiveNames(entries, NameLanguage::Lithuanian, PrimitiveTable(), sink);
  if (hooks.enterLibrarySecondNames) hooks.enterLibrarySecondNames();
  return true;
}

bool CheckNamesFree(std::span<const ByteString> entries, std::span<const PrimitiveDescriptor> table,
                    PrimitiveNameSink& sink) {
  for (const ByteString& entry : entries) {
    for (const NameTableName& name : ParseNameEntry(entry)) {
      if (name.name.empty()) continue;
      const PrimitiveDescriptor* descriptor = FindIn(table, name.code);
      // A name that loading would ignore, or a keyword's, replaces no procedure.
      if (descriptor == nullptr || descriptor->kind == PrimitiveKind::Keyword) continue;
      if (sink.NamesUserProcedure(name.name)) return false;
    }
  }
  return true;
}

bool NameChoiceReplaces(uint8_t choiceFlags, uint8_t laterFlags, unsigned variant) {
  bool wantSecond = (variant & 1) != 0;
  bool wantShort = (variant & 2) != 0;
  bool choiceSecond = (choiceFlags & kNameSecondLanguage) != 0;
  bool choiceShort = (choiceFlags & kNameAbbreviation) != 0;
  bool laterSecond = (laterFlags & kNameSecondLanguage) != 0;
  bool laterShort = (laterFlags & kNameAbbreviation) != 0;
  // A choice that fits in both respects is final.
  if (choiceSecond == wantSecond && choiceShort == wantShort) return false;
  // Language outweighs length. For variant 3, an English full name gives way to an English
  // abbreviation, that to a Lithuanian full name, and that to a Lithuanian abbreviation, which
  // then stays.
  if (choiceSecond != wantSecond && laterSecond == wantSecond) return true;
  return choiceShort != wantShort && laterShort == wantShort &&
         (laterSecond == wantSecond || laterSecond == choiceSecond);
}

const ByteString& KeywordText(uint16_t code, NameLanguage current) {
  // Static because the function answers a reference, which must outlive the call.
  static const ByteString kNone;
  if (!IsKeywordCode(code)) return kNone;
  const ByteString& own = Keywords.KeywordTable.Slot(code, current);
  return own.empty() ? Keywords.KeywordTable.Slot(code, NameLanguage::English) : own;
}

bool ListedPrimitiveCode(uint16_t code) {
  // Leaves out the codes up to kCodeLiteral, among them 0, and those from kCodePlus to
  // kFrameWaitUntil, both ends included.
  return code > kCodeLiteral && (code < kCodePlus || code > kFrameWaitUntil);
}

bool ListedInVariant(uint8_t flags, unsigned variant) {
  // A bit that is not set demands nothing: variant 0 lets every name through, second-language ones
  // too, and variant 3 requires both flags. NameChoiceReplaces differs, as a clear bit there
  // prefers names without the flag.
  if ((variant & 1) && !(flags & kNameSecondLanguage)) return false;
  if ((variant & 2) && !(flags & kNameAbbreviation)) return false;
  return true;
}

}  // namespace tav
