#pragma once
// The primitive table: one descriptor for every built-in primitive, with its names, made
// from the rows of core/codes/primitive_rows.inc.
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

#include "core/codes/primitive_codes.h"
#include "platform/byte_string.h"

namespace tav {

inline constexpr size_t kPrimitiveDescriptorCount = 310;

// Default input count of a primitive that takes every value up to the end of its line
// or its closing parenthesis.
inline constexpr uint8_t kOptionalInputs = 254;
// Input-kinds byte of a primitive that the universal chooser cannot offer.
inline constexpr uint8_t kNoChooser = 0xFF;
// The kinds of a primitive's inputs (the Labels of primitive_rows.inc): what the universal
// chooser asks for and how it quotes the answer. Kind n is labelled by numbered text
// kInputKindTextBase + n.
enum InputKind : uint8_t {
  kInputNone = 0,
  kInputName = 1,
  kInputValue = 2,  // a word or a list
  kInputTruth = 3,
  kInputNumber = 4,
  kInputNumberList = 5,
  kInputText = 6,
  kInputMode = 7,
  kInputList = 8,
  kInputFileName = 9,
  kInputCommands = 10,
  kInputFolder = 11,
  kInputWord = 12,
  kInputProperty = 13,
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

}  // namespace tav
