#pragma once
// The options of `setlogo` and `logo`: one table of named options (each accepted by its
// English name and by its localised name, a numbered text compared as it is stored), the
// values they keep, the language of the primitive names and the decimal separator.
//
// Invariants:
// - `setlogo` applies its pairs one by one, so an error stops the list at that pair with
//   the earlier pairs applied; a value outside an option's range changes nothing.
// - The option "primitives" is kept inverted as `PrimitivesRedefinable` (of the procedure
//   definitions, procedure_definition.h), "case" as
//   `DataOptions.CaseFolding`, "decimal" as `DataOptions.DecimalSeparator`, "format" as `FormatOption`, "version"
//   as `Keywords.PrimitiveLanguage`; everything else lives in `LogoOptions`.
// - The decimal separator is never a character the reader gives a meaning of its own.

#include <cstdint>

#include "core/codes/error_numbers.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

enum class LogoOption : uint8_t {
  Error, Version, Help, Autopath, Highlight, Indent, Picker, HideProblems, CodedSave,
  RightClicks, FunctionKeys, Primitives, Secret, Print, Stepping, Decimal, Case, Save16,
  MaxBmpColourBits, MaxImageColourBits, CompressBmp, KeepPalette, Save, Sound, Beep,
  Format, ShowTurtle, Polygon, CorrectBmp, TrueTypeCharset, TryAltFonts,
  // Reported by `logo` only.
  About, ColourBits, Palette, State,
};

struct LogoOptionValues {
  uint8_t error = 0;  // the error dialogs' mode
  uint8_t help = 0;
  uint8_t autopath = 0;
  uint8_t highlight = 1;
  uint8_t indent = 1;
  uint8_t hideProblems = 1;
  uint8_t codedSave = 0;
  uint8_t rightClicks = 1;
  uint8_t functionKeys = 1;  // 0, 1 or 12
  uint8_t print = 1;         // 2: no usable printer; `setlogo` cannot change it then
  uint8_t stepping = 0;
  uint8_t bmpColourBits = 24;
  uint8_t imageColourBits = 4;
  uint8_t compressBmp = 0;
  uint8_t keepPalette = 0;
  uint8_t save = 1;
  uint8_t sound = 1;
  uint8_t beep = 1;
  uint8_t showTurtle = 0;
  uint8_t polygon = 0;
  uint8_t correctBmp = 0;
  uint8_t trueTypeCharset = 1;
  uint8_t tryAltFonts = 1;
};
extern LogoOptionValues LogoOptions;

// What the option primitives keep besides the options, one record of this unit's.
struct OptionStateRecord {
  // Bit 0: "maxbmpcolourbits" was last set negative; bit 1: "maximagecolourbits" was.
  // The writers of BMP and image files read them.
  uint8_t ColourDepthFlags = 0;
  bool DecimalSetByUser = false;
  // What `logo "state` reports while the program is starting: 24 at start, 8 after a
  // reset.
  uint8_t StartStatus = 24;
};
const OptionStateRecord& OptionState();
// What `logo "state` reports from now on while the program starts (the reset's 8).
void SetStartStatus(uint8_t status);

// Errors of `setlogo`.

// Start-up and tests: every option at its default, the decimal separator from WIN.INI.
void ResetLogoOptions();

// `setlogo`: a list of option names and values. Allocates.
void SetLogoOptions(Value list);
// `logo`: the value of one option; null for an option that reports nothing. Allocates.
Value GetLogoOption(Value name);

// English only (0) or English and Lithuanian names (1).
void SetPrimitiveLanguage(uint8_t language);
uint8_t GetLanguageTag();
// `DataOptions.DecimalSeparator` from the key "sDecimal" of the section "intl" of WIN.INI.
void ReadDecimalSeparator();
// Whether the reader leaves the character alone, so it can be the decimal separator.
bool IsDecimalSeparatorAllowed(uint8_t c);

}  // namespace tav
