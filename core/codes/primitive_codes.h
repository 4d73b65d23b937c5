#pragma once
// Every code of the interpreter by name, with its group and token class, all made from
// the rows of primitive_rows.inc: a primitive is added there, in one line, and its code,
// group and class follow from it.
//
// Invariants: every code 0..328 has exactly one row (a static assertion); the codes from
// 328 up belong to the extension libraries, which bring their own. The group of a code
// says whose dispatcher runs it; `Inline` codes the evaluator carries out itself (the
// control primitives, the keywords, the codes of its own tokens and frames).

#include <array>
#include <cstddef>
#include <cstdint>

namespace tav {

enum PrimitiveCode : uint16_t {
#define TAV_PRIMITIVE(name, code, ...) name = code,
#define TAV_CODE(name, code, ...) name = code,
#include "core/codes/primitive_rows.inc"
#undef TAV_PRIMITIVE
#undef TAV_CODE
};

inline constexpr uint16_t kFirstPrimitiveCode = kCodeMake;
inline constexpr uint16_t kLastBuiltInCode = kCodeGetBox;
// One slot for every code below the libraries' and the first of theirs.
inline constexpr size_t kCodeTableSize = kFirstLibraryCode + 1;

enum class PrimitiveGroup : uint8_t {
  Workspace,  // workspace primitives
  File,       // file and system primitives
  Video,      // video primitives
  TextIo,     // text input and output
  Turtle,     // turtle primitives
  Data,       // words, lists, arithmetic, sound and image operations
  Library,    // primitives handed to extension libraries
  Inline,     // carried out by the evaluator itself
};

enum class PrimitiveKind : uint8_t {
  Keyword = 0,    // false, true, toplevel, codearea: names only, never called
  Fixed = 1,      // a fixed number of inputs
  Variable = 2,   // any number of inputs when the call is written in parentheses
};

// The evaluator's token classes.
enum TokenClass : uint8_t {
  kClassNone = 0,
  kClassLiteral = 1,
  kClassCompare = 2,
  kClassAdd = 3,
  kClassUnary = 4,
  kClassMultiply = 5,
  kClassOpen = 6,
  kClassClose = 7,
  kClassCall = 8,
  // A comparison after the input of these belongs to the input: print 1 < 2.
  kClassCommand = 9,
  kClassComplete = 10,
  kClassParenCall = 11,
  kClassParenCommand = 12,
  kClassEndOfExpression = 13,
  kClassEndOfLine = 14,
  kClassFrame = 15,
};

namespace code_rows {

struct CodeRow {
  uint16_t code;
  PrimitiveGroup group;
  TokenClass tokenClass;
  bool control;  // a primitive that the evaluator carries out itself
};

constexpr bool IsControl(PrimitiveGroup group, PrimitiveKind kind) {
  return group == PrimitiveGroup::Inline && kind != PrimitiveKind::Keyword;
}

inline constexpr CodeRow kRows[] = {
#define TAV_PRIMITIVE(name, code, inputs, kind, labels, group, cls, ...) \
  {code, PrimitiveGroup::group, kClass##cls, IsControl(PrimitiveGroup::group, PrimitiveKind::kind)},
#define TAV_CODE(name, code, group, cls) {code, PrimitiveGroup::group, kClass##cls, false},
#include "core/codes/primitive_rows.inc"
#undef TAV_PRIMITIVE
#undef TAV_CODE
};

constexpr bool EveryCodeOnce() {
  std::array<int, kCodeTableSize> seen{};
  for (const CodeRow& row : kRows) {
    if (row.code >= kCodeTableSize) return false;
    ++seen[row.code];
  }
  for (int count : seen) {
    if (count != 1) return false;
  }
  return true;
}
static_assert(EveryCodeOnce(), "every code 0..328 needs exactly one row");

constexpr std::array<PrimitiveGroup, kCodeTableSize> MakeGroups() {
  std::array<PrimitiveGroup, kCodeTableSize> groups{};
  for (const CodeRow& row : kRows) groups[row.code] = row.group;
  return groups;
}

constexpr std::array<TokenClass, kCodeTableSize> MakeClasses() {
  std::array<TokenClass, kCodeTableSize> classes{};
  for (const CodeRow& row : kRows) classes[row.code] = row.tokenClass;
  return classes;
}

constexpr std::array<bool, kCodeTableSize> MakeControls() {
  std::array<bool, kCodeTableSize> controls{};
  for (const CodeRow& row : kRows) controls[row.code] = row.control;
  return controls;
}

inline constexpr std::array<PrimitiveGroup, kCodeTableSize> kGroups = MakeGroups();
inline constexpr std::array<TokenClass, kCodeTableSize> kClasses = MakeClasses();
inline constexpr std::array<bool, kCodeTableSize> kControls = MakeControls();

}  // namespace code_rows

// The group of a code; codes above the table are the libraries'.
constexpr PrimitiveGroup GroupOfCode(uint16_t code) {
  return code < kCodeTableSize ? code_rows::kGroups[code] : PrimitiveGroup::Library;
}

// The evaluator's token class of a code; codes of extension libraries are calls.
// Inline: the evaluator asks it of every token.
constexpr uint8_t ClassOfCode(uint16_t code) {
  return code < kCodeTableSize ? uint8_t{code_rows::kClasses[code]} : uint8_t{kClassCall};
}

// A primitive of the group `Inline` that is no keyword: the evaluator carries it out
// itself (run, repeat, if, catch, ask, each, ...).
constexpr bool IsControlCode(uint16_t code) { return code < kCodeTableSize && code_rows::kControls[code]; }

}  // namespace tav
