#pragma once
// Primitive names: the built-in name tables, the keyword texts, and the entering of
// primitive names into the name tree.
//
// A name table is a list of entries of at most 123 bytes. An entry is a run of names:
// each name is its code as one byte (or a 0 byte and a byte b for code 256 + b), its
// characters and one blank. Within one load, a name whose code equals the code of the
// name entered just before it is an abbreviation of that name. Extension libraries hand
// in tables in the same format, so one loader serves both.
//
// Loading never touches a name record itself: it works through `PrimitiveNameSink`,
// which the name tree implements, and through `NameLoadHooks` for the libraries, the
// question box and the debugger. Of the loading state, `ToplevelWord` is a heap
// reference, a permanent root.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/codes/primitive_codes.h"
#include "core/heap/value.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_table.h"
#include "platform/byte_string.h"

namespace tav {

// The letter that begins the primitive-name tables; project files record it.
inline constexpr uint8_t kNameTableTag = 'v';
inline constexpr size_t kNameEntryCapacity = 123;
// Keyword texts, `ToWord` and `EndWord` hold at most this many characters.
inline constexpr size_t kPrimitiveWordCapacity = 30;

// Numbered texts of the question asked before Lithuanian names replace procedures.
inline constexpr int kReplaceProceduresText = 485;
inline constexpr int kReplaceProceduresCaption = 484;

struct NameTables {
  uint8_t tag;
  ByteString greeting;  // "@" marks where the version goes
  std::vector<ByteString> english;
  std::vector<ByteString> lithuanian;
};

// The built-in tables, packed from the primitive table (28 English, 35 Lithuanian
// entries).
const NameTables& BuiltInNameTables();
ByteString GetWelcomeText();

struct NameTableName {
  uint16_t code;
  ByteString name;
  friend bool operator==(const NameTableName&, const NameTableName&) = default;
};

// The names of one entry in order. A truncated last name is taken as far as it goes;
// a 0 byte at the very end (a code without its second byte) is dropped.
std::vector<NameTableName> ParseNameEntry(const ByteString& entry);

// What entering one primitive name does to its record.
struct PrimitiveNameUpdate {
  uint16_t code;
  uint8_t inputs;      // the descriptor's default inputs
  uint8_t setFlags;    // of kNameVariableInputs, kNameSecondLanguage, kNameAbbreviation
  uint8_t clearFlags;  // kNameVariableInputs for a fixed number of inputs
  // Set while the English names are entered again (and during start-up, when no record
  // has a code yet): a record that carried `code` before its codes were forgotten keeps
  // its procedure.
  bool spareSameCode;
};

// The name tree and the workspace, as loading names needs them.
class PrimitiveNameSink {
 public:
  virtual ~PrimitiveNameSink() = default;
  // Finds or makes the record of the name; gives the record's name word.
  virtual Value EnterKeywordName(const ByteString& name) = 0;
  // Finds or makes the record of the name and gives it the update's code and inputs,
  // sets and clears its flags. When the record had a procedure text (and is not spared,
  // see `spareSameCode`), the procedure is removed: its text becomes null and the flags
  // 0x02 (buried) and 0x40 (secret) are cleared. If buried names are not shown and it
  // was buried, that is all. Otherwise, when its change flags held both 0x20 and 0x02 (a
  // new procedure the memory window never showed) both are cleared; else 0x02 is set and
  // the memory window is marked dirty.
  virtual void EnterPrimitiveName(const ByteString& name, const PrimitiveNameUpdate& update) = 0;
  // Whether the name already names a user procedure.
  virtual bool NamesUserProcedure(const ByteString& name) = 0;
  // Every record loses its primitive code and the flags 0x10 and 0x20; the codes the
  // records carried are kept for the spare rule until the next call.
  virtual void ForgetPrimitiveCodes() = 0;
  virtual void RefreshMemoryWindow() = 0;
};

// The neighbours of the language switch. An empty hook does nothing; an empty
// `askYesNo` answers No and an empty `libraryNamesFree` answers yes.
struct NameLoadHooks {
  std::function<void()> enterLibraryNames;         // every library's English names
  std::function<bool()> libraryNamesFree;          // false when a library objects
  std::function<void()> enterLibrarySecondNames;   // every library's Lithuanian names
  std::function<bool(int text, int caption)> askYesNo;  // true for Yes
  std::function<void()> stopDebugging;
};

// Texts of the keyword codes 267..270, empty until their names are loaded.
struct KeywordTexts {
  std::array<std::array<ByteString, 4>, 2> text;  // [language][code - 267]
  // A second Lithuanian name of code 270: the text that was there when another one
  // came.
  ByteString secondCodeAreaName;

  ByteString& Slot(uint16_t code, NameLanguage language) {
    return text[static_cast<size_t>(language)][code - kCodeFalse];
  }
  const ByteString& Slot(uint16_t code, NameLanguage language) const {
    return text[static_cast<size_t>(language)][code - kCodeFalse];
  }
};

// The keyword texts and what the loaders of names saw last, one record that this unit
// keeps and a test sets back whole (`Keywords = KeywordState{}`). `ToplevelWord` is a
// root.
struct KeywordState {
  KeywordTexts KeywordTable;
  // Grows whenever the loaders set up or write `KeywordTable`.
  uint64_t KeywordTableChanges = 0;
  uint16_t LastLoadedCode = 0;  // code of the name entered last in the current load
  ByteString ToWord = ByteString::Ascii("#to#");    // the last name entered for `to`
  ByteString EndWord = ByteString::Ascii("#end#");  // the last name entered for `end`
  Value ToplevelWord;  // name word of the last name entered for `toplevel`
  // The language of the primitive names in force: English, or Lithuanian beside English.
  // The option that switches the language (core/primitives/logo_options.h) sets it after
  // the loaders of primitive_name_records.h entered the names.
  NameLanguage PrimitiveLanguage = NameLanguage::English;
};
extern KeywordState Keywords;

// Unit start: empty keyword texts, "#to#" and "#end#", no toplevel word; registers
// `ToplevelWord` as a root.
void InitPrimitiveNames();

// Enters one name of `code` (a name of a code `table` lacks is ignored).
void LoadOneName(uint16_t code, const ByteString& name, NameLanguage language,
                 std::span<const PrimitiveDescriptor> table, PrimitiveNameSink& sink);
// Enters every name of every entry, then brings the memory window up to date.
void LoadPrimitiveNames(std::span<const ByteString> entries, NameLanguage language,
                        std::span<const PrimitiveDescriptor> table, PrimitiveNameSink& sink);
// At start-up and when the second language is switched off: forgets every primitive
// code, enters the English names, then lets the libraries enter theirs.
void LoadEnglishNames(PrimitiveNameSink& sink, const NameLoadHooks& hooks);
// Switching the second language on. False when a Lithuanian name would replace a user
// procedure or a library objects and the user does not answer Yes; nothing is loaded
// then.
bool LoadSecondLanguageNames(PrimitiveNameSink& sink, const NameLoadHooks& hooks);
// False when a name of a non-keyword code of the entries already names a user procedure.
bool CheckNamesFree(std::span<const ByteString> entries, std::span<const PrimitiveDescriptor> table,
                    PrimitiveNameSink& sink);

// Choosing the name of a code in a variant (bit 0 second language, bit 1 abbreviation):
// the records with the code are walked in ascending order, the first is the choice, and
// each later one replaces it when this says so.
bool NameChoiceReplaces(uint8_t choiceFlags, uint8_t laterFlags, unsigned variant);
// The text of keyword code 267..270 that generated Logo text uses: the current language's
// when that slot is filled, else the English one.
const ByteString& KeywordText(uint16_t code, NameLanguage current);
// Whether a code's names belong in the list of primitive names (not the operators and
// internal codes), and whether a record's flags fit the list's variant.
bool ListedPrimitiveCode(uint16_t code);
bool ListedInVariant(uint8_t flags, unsigned variant);

}  // namespace tav
