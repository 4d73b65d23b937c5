#pragma once
// The image editor's texts: four tables loaded once at start, before any window exists,
// and kept for the whole run. Every text the editor shows is taken from them by table
// and number: R menus, T status-line hints, S dialog texts, P messages and captions.
//
// The tables share one list of entries, filled in the order R, T, S, P; each table
// ends with an empty entry, and an end mark per table says where its entries stop. A
// table of n texts answers its numbers 1..n; any other number answers "***", as does
// every number of a table whose resource was missing.
//
// The stored form of a table: byte 0 is the first value of a running 8-bit key; every
// following byte is a text byte less the key (modulo 256), the key growing by
// kStringKeyStep after each byte, across the ends of texts. Each text ends with a 0, and
// an empty text ends the table. A text is cut to its first 1000 bytes; the key still
// runs over the rest, so the texts after it decode correctly. The build codes the
// tables from resources/tavpaint_texts.txt (tools/paint_text_generator.cpp).
//
// Texts are Windows-1257 bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_string.h"

namespace tav::paint {

inline constexpr uint8_t kStringKeyStep = 0x3B;
// The entries the four tables share, each table with the empty entry that ends it.
inline constexpr int kStringTableEntries = 320;
inline constexpr size_t kLongestText = 1000;

enum class TextTable : int { kR = 0, kT = 1, kS = 2, kP = 3 };

// The stored form of a table as the build coded it into the program; false when the
// program has none of that name ('R', 'T', 'S', 'P').
bool PaintTextResource(char name, const uint8_t** data, size_t* size);

class StringTables {
 public:
  // Loads the four tables; `resource` finds each stored form (the program's own by
  // default). A missing one leaves its table empty.
  using ResourceLookup = bool (*)(char name, const uint8_t** data, size_t* size);
  void Load(ResourceLookup resource = PaintTextResource);

  const ByteString& MenuText(int n) const;
  const ByteString& HintText(int n) const { return TableString(TextTable::kT, n); }
  const ByteString& DialogText(int n) const { return TableString(TextTable::kS, n); }
  const ByteString& MessageText(int n) const { return TableString(TextTable::kP, n); }
  const ByteString& TableString(TextTable table, int n) const;
  // How many texts the table answers.
  int Count(TextTable table) const;

 private:
  void Decode(char name);

  ByteString entries_[kStringTableEntries + 1];
  int count_ = 0;
  int tablesLoaded_ = 0;
  int endMarks_[5] = {0, 0, 0, 0, 0};
};

// The program's tables: decoded from the program's own stored forms the first time they
// are asked for, and the same for the whole run.
const StringTables& Texts();
// Decodes them now (the program's start does, before any window).
void LoadStringTables();

// Shorthands for the program's tables.
inline const ByteString& R(int n) { return Texts().MenuText(n); }
inline const ByteString& T(int n) { return Texts().HintText(n); }
inline const ByteString& S(int n) { return Texts().DialogText(n); }
inline const ByteString& P(int n) { return Texts().MessageText(n); }

// A dialog text cut to 150 characters, as window texts of dialogs are.
ByteString DialogTextCopy(int n);

// Fills a message's "%..." fields in order: %s and %u / %d / %ld take the next text or
// number; "%%" is one "%".
ByteString FormatText(const ByteString& format, std::initializer_list<ByteString> values);

}  // namespace tav::paint
