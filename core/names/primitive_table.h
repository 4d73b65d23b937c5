#pragma once
// The primitive table: one descriptor for every built-in primitive, with its names.
//
// Invariants: the table holds exactly 310 descriptors, one per code, every code in
// 3..327; codes 0, 1, 2 (internal), 118, 119 (the unary signs), 286..296 (evaluator
// frames), 302, 303 (extension-library handling) and 328 up (the libraries' own codes)
// have none. The English and Windows-1257 Lithuanian names of a code come from the same
// row as its descriptor, so the two can never drift apart.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

inline constexpr uint16_t kFirstPrimitiveCode = 3;
inline constexpr uint16_t kLastBuiltInCode = 327;
// Codes from here up belong to the primitives of extension libraries.
inline constexpr uint16_t kFirstLibraryCode = 328;
inline constexpr size_t kPrimitiveDescriptorCount = 310;

// Default input count of a primitive that takes every value up to the end of its line
// or its closing parenthesis.
inline constexpr uint8_t kOptionalInputs = 254;
// Input-kinds byte of a primitive that the universal chooser cannot offer.
inline constexpr uint8_t kNoChooser = 0xFF;

enum class PrimitiveKind : uint8_t {
  Keyword = 0,    // false, true, toplevel, codearea: names only, never called
  Fixed = 1,      // a fixed number of inputs
  Variable = 2,   // any number of inputs when the call is written in parentheses
};

struct PrimitiveDescriptor {
  uint16_t code;
  uint8_t defaultInputs;  // entered into the name record; kOptionalInputs for optional
  PrimitiveKind kind;
  // kNoChooser, or the chooser label numbers of the first input (high nibble) and the
  // second input (low nibble).
  uint8_t inputKinds;
};

enum class NameLanguage : uint8_t { English = 0, Lithuanian = 1 };

// All 310 descriptors.
std::span<const PrimitiveDescriptor> PrimitiveTable();

// The descriptor of `code`, or null when the code has none.
const PrimitiveDescriptor* FindPrimitiveDescriptor(uint16_t code);

// The input-kinds byte of `code`; 0 for a code without descriptor.
uint8_t GetPrimitiveInputKinds(uint16_t code);

// The names of `code` in one language as Windows-1257 bytes, the full name first and
// its abbreviations after it; empty when the code has no name in that language.
const std::vector<ByteString>& BuiltInPrimitiveNames(uint16_t code, NameLanguage language);

// The evaluator's token class of a primitive code (0 = a user procedure, class 8).
// Codes of extension libraries have class 8. Inline: the evaluator asks it of every token.
inline uint8_t ClassOfCode(uint16_t code) {
  switch (code) {
    case 1: return 0;                      // never produced
    case 2: return 1;                      // a literal value
    case 280: case 281: case 282:
    case 283: case 284: case 285: return 2;  // comparisons
    case 274: case 275: return 3;          // + and -
    case 118: case 119: return 4;          // unary minus and plus
    case 276: case 277: return 5;          // * and /
    case 278: return 6;                    // (
    case 279: return 7;                    // )
    // A comparison after the input of these belongs to the input: print 1 < 2.
    case 3: case 4: case 69: case 70: case 71:
    case 258: case 272: case 273: case 324: return 9;
    case 286: return 13;                   // end of expression
    case 287: return 14;                   // end of line
    case 288: case 289: case 290: case 291: case 292:
    case 293: case 294: case 295: case 296: return 15;  // start of a line, frames
    default: return 8;                     // procedures, other primitives, libraries
  }
}

}  // namespace tav
