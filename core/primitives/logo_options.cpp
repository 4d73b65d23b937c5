/*
 * Implements `setlogo` and `logo` on top of one table of options. SetLogoOptions walks a list of
 * name and value pairs, finds each row by its lower-cased name, lets SetOption check and store the
 * value, and then tells the environment; GetLogoOption uses the same lookup and has OptionValue
 * build the answer. Plain byte options share PlainOption for both directions, while the rest have
 * their own cases because they are kept inverted, limited or in another unit's state. The
 * primitive language and the decimal separator can also be set through functions of their own.
 */
#include "core/primitives/logo_options.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/input_checks.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/chooser_commands.h"
#include "core/names/click_input.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/primitives/text_io.h"
#include "core/services/environment_services.h"
#include "core/services/memory_window_services.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/syntax/printer.h"
#include "core/syntax/procedure_definition.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "platform/ini_file.h"

namespace tav {

LogoOptionValues LogoOptions;

namespace {

OptionStateRecord gOptionState;

// Longer names are cut to this many bytes before the lookup. The longest English name,
// "maximagecolourbits", has 18 letters, so a cut name cannot match an English one by accident.
constexpr size_t kOptionNameLimit = 80;

// One option: its localised name's numbered text (0: English only), its English names,
// the range `setlogo` accepts (min > max: not a number), whether `setlogo` knows it.
struct OptionRow {
  LogoOption option;
  uint16_t localText;
  const char* english;
  const char* englishAlso;
  int16_t min;
  int16_t max;
  bool settable;
};

// A settable row with this range must be dealt with in SetOption's first switch, as Picker, Secret
// and Decimal are. Otherwise it would reach GetIntegerInput with a range that holds no number.
constexpr int16_t kNotNumeric = 1;  // min 1 > max 0
// The size must equal the number of rows. A spare element would be zero-filled, and FindOption
// passes `english` to ByteString::Ascii without testing it for null.
constexpr std::array<OptionRow, 35> kOptions = {{
    {LogoOption::Error, kTextOptionError, "error", nullptr, 0, 1, true},
    {LogoOption::Version, kTextOptionVersion, "version", nullptr, 0, 1, true},
    {LogoOption::Help, kTextOptionHelp, "help", nullptr, 0, 1, true},
    {LogoOption::Autopath, kTextOptionAutopath, "autopath", nullptr, 0, 1, true},
    {LogoOption::Highlight, kTextOptionHighlight, "highlight", nullptr, 0, 1, true},
    {LogoOption::Indent, kTextOptionIndent, "indent", nullptr, 0, 1, true},
    {LogoOption::Picker, kTextOptionPicker, "picker", nullptr, kNotNumeric, 0, true},
    {LogoOption::HideProblems, kTextOptionHideProblems, "hideproblems", nullptr, 0, 1, true},
    {LogoOption::CodedSave, kTextOptionCodedSave, "codedsave", nullptr, 0, 1, true},
    {LogoOption::RightClicks, kTextOptionRightClicks, "rightclicks", nullptr, 0, 1, true},
    {LogoOption::FunctionKeys, kTextOptionFunctionKeys, "fkeys", nullptr, 0, 12, true},
    {LogoOption::Primitives, 0, "primitives", nullptr, 0, 1, true},
    {LogoOption::Secret, kTextOptionSecret, "secret", nullptr, kNotNumeric, 0, true},
    {LogoOption::Print, kTextOptionPrint, "print", nullptr, 0, 1, true},
    {LogoOption::Stepping, kTextOptionStepping, "stepping", nullptr, 0, 1, true},
    {LogoOption::Decimal, kTextOptionDecimal, "decimal", nullptr, kNotNumeric, 0, true},
    {LogoOption::Case, kTextOptionCase, "case", nullptr, 0, 1, true},
    {LogoOption::Save16, kTextOptionSave16, "save16", nullptr, 0, 1, true},
    {LogoOption::MaxBmpColourBits, kTextOptionMaxBmpColourBits, "maxbmpcolourbits", "maxbmpcolorbits", -24, 24, true},
    {LogoOption::MaxImageColourBits, kTextOptionMaxImageColourBits, "maximagecolourbits", "maximagecolorbits", -24, 24, true},
    {LogoOption::CompressBmp, kTextOptionCompressBmp, "compressbmp", nullptr, 0, 1, true},
    {LogoOption::KeepPalette, kTextOptionKeepPalette, "keeppalette", nullptr, 0, 1, true},
    {LogoOption::Save, kTextOptionSave, "save", nullptr, 0, 1, true},
    {LogoOption::Sound, kTextOptionSound, "sound", nullptr, 0, 1, true},
    {LogoOption::Beep, kTextOptionBeep, "beep", nullptr, 0, 1, true},
    {LogoOption::Format, kTextOptionFormat, "format", nullptr, 0, 1, true},
    {LogoOption::ShowTurtle, kTextOptionShowTurtle, "showturtle", nullptr, 0, 1, true},
    {LogoOption::Polygon, kTextOptionPolygon, "polygon", nullptr, 0, 1, true},
    {LogoOption::CorrectBmp, 0, "correctbmp", nullptr, 0, 1, true},
    {LogoOption::TrueTypeCharset, 0, "ttcharset", nullptr, 0, 255, true},
    {LogoOption::TryAltFonts, 0, "tryaltfonts", nullptr, 0, 1, true},
    {LogoOption::About, 0, "about", nullptr, kNotNumeric, 0, false},
    {LogoOption::ColourBits, kTextOptionColourBits, "colorbits", "colourbits", kNotNumeric, 0, false},
    {LogoOption::Palette, kTextOptionPalette, "palette", nullptr, kNotNumeric, 0, false},
    {LogoOption::State, 0, "state", nullptr, kNotNumeric, 0, false},
}};

// The bytes of the options that are a byte and nothing more.
uint8_t* PlainOption(LogoOption option) {
  // Both SetOption and OptionValue end here, so a new 0 or 1 option needs a field, a table row and
  // a case below. Null means the value is kept elsewhere or needs converting, and such an option
  // needs its own case in both functions.
  LogoOptionValues& o = LogoOptions;
  switch (option) {
    case LogoOption::Error: return &o.error;
    case LogoOption::Help: return &o.help;
    case LogoOption::Autopath: return &o.autopath;
    case LogoOption::Highlight: return &o.highlight;
    case LogoOption::Indent: return &o.indent;
    case LogoOption::HideProblems: return &o.hideProblems;
    case LogoOption::CodedSave: return &o.codedSave;
    case LogoOption::RightClicks: return &o.rightClicks;
    case LogoOption::FunctionKeys: return &o.functionKeys;
    case LogoOption::Stepping: return &o.stepping;
    case LogoOption::CompressBmp: return &o.compressBmp;
    case LogoOption::KeepPalette: return &o.keepPalette;
    case LogoOption::Save: return &o.save;
    case LogoOption::Sound: return &o.sound;
    case LogoOption::Beep: return &o.beep;
    case LogoOption::ShowTurtle: return &o.showTurtle;
    case LogoOption::Polygon: return &o.polygon;
    case LogoOption::CorrectBmp: return &o.correctBmp;
    case LogoOption::TrueTypeCharset: return &o.trueTypeCharset;
    case LogoOption::TryAltFonts: return &o.tryAltFonts;
    default: return nullptr;
  }
}

ByteString LowerName(Value word) {
  ByteString name = WordText(word).substr(0, kOptionNameLimit);
  for (size_t i = 0; i < name.size(); ++i) name.at(i) = AnsiLowerChar(name[i]);
  return name;
}

// The name must come in lower-cased by LowerName, since the comparison is exact. The first
// matching row wins, and the result points into the constant table, so it stays valid.
const OptionRow* FindOption(const ByteString& name, bool reportersToo) {
  for (const OptionRow& row : kOptions) {
    // For `setlogo` the report-only rows do not exist, so setting "palette" gives the same error
    // as an unknown name.
    if (!row.settable && !reportersToo) continue;
    if (row.localText != 0 && name == ProgramTexts().Text(row.localText)) return &row;
    if (name == ByteString::Ascii(row.english)) return &row;
    if (row.englishAlso != nullptr && name == ByteString::Ascii(row.englishAlso)) return &row;
  }
  return nullptr;
}

// Only adds secrecy: there is no way here to clear the flag, and names left out of the list keep
// theirs. Names ahead of a bad item stay marked.
bool SetSecret(Value list) {
  if (CheckList(list)) return false;
  // An empty list is turned into null so that the loop does not run; the root keeps the current
  // cell alive while the loop body makes its calls.
  for (Root cell(IsEmptyList(list) ? Value() : list); cell.get(); cell = ListNext(cell)) {
    Value item = ListFirst(cell);
    Value record = FindNameOfValue(item);
    if (!record || !GetRef(record, name_record::kProcedure)) {
      SetError(kErrorNoProcedure, item);
      return false;
    }
    uint8_t flags = GetU8(record, name_record::kFlags);
    // A procedure that is already secret is passed over, so it is not marked as removed a second
    // time.
    if (flags & kNameSecret) continue;
    if (ItemVisible(record, WorkspaceItem::Procedure)) MarkItemRemoved(record, WorkspaceItem::Procedure);
    SetU8(record, name_record::kFlags, flags | kNameSecret);
  }
  RefreshMemoryWindow();
  return true;
}

bool SetDecimal(Value v) {
  // The empty list drops the user's choice and goes back to the system's separator, which also
  // clears DecimalSetByUser.
  if (IsEmptyList(v)) {
    ReadDecimalSeparator();
    return true;
  }
  // Exactly one character is needed: "," is accepted, ",," fails here on its length, and "5"
  // passes here but is refused below as a digit.
  if (!IsWord(v) || IsImage(v) || WordLength(v) != 1) {
    SetError(kErrorBadTextLength, v);
    return false;
  }
  uint8_t c = FirstChar(v);
  if (!IsDecimalSeparatorAllowed(c)) {
    SetError(kErrorBadWord, v);
    return false;
  }
  DataOptions.DecimalSeparator = c;
  gOptionState.DecimalSetByUser = true;
  return true;
}

// The sign of the depth is a separate setting, kept as `flag` in ColourDepthFlags. For -8 with
// flag 2, `bits` becomes 8 and bit 1 is set; a later 8 clears that bit and leaves the other
// option's bit alone. `logo` reports only the magnitude, so it answers 8 in both cases.
bool SetColourDepth(Value v, int32_t depth, uint8_t* bits, uint8_t flag) {
  int32_t magnitude = std::abs(depth);
  // The table's range of -24 to 24 also lets through depths such as 0 or 5, which are refused here
  // before anything is stored.
  if (magnitude != 1 && magnitude != 4 && magnitude != 8 && magnitude != 24) {
    SetError(kErrorBadWord, v);
    return false;
  }
  *bits = static_cast<uint8_t>(magnitude);
  gOptionState.ColourDepthFlags = depth < 0 ? (gOptionState.ColourDepthFlags | flag) : (gOptionState.ColourDepthFlags & ~flag);
  return true;
}

// Applies one pair; false with the error set.
bool SetOption(const OptionRow& row, Value valueIn) {
  Root v(valueIn);
  switch (row.option) {
    case LogoOption::Picker:
      if (CheckList(v)) return false;
      SetChooserCommands(v);
      // SetChooserCommands reports failure through ErrorState only, so the result is taken from
      // there.
      return !ErrorState.ErrorCode;
    case LogoOption::Secret: return SetSecret(v);
    case LogoOption::Decimal: return SetDecimal(v);
    case LogoOption::TrueTypeCharset:
      // The empty list stands for the default, 1; any other value goes on to the numeric check
      // against 0 to 255.
      if (IsEmptyList(v)) {
        LogoOptions.trueTypeCharset = 1;
        return true;
      }
      break;
    default: break;
  }
  int32_t n = GetIntegerInput(v, row.min, row.max);
  if (ErrorState.ErrorCode) return false;
  EnvironmentServices& environment = Environment();
  // Cases that return have stored the value themselves. Cases that break have at most adjusted `n`
  // and leave the storing to the PlainOption step at the end.
  switch (row.option) {
    case LogoOption::Version: SetPrimitiveLanguage(static_cast<uint8_t>(n)); return true;
    case LogoOption::Primitives: Definitions.PrimitivesRedefinable = n ? 0 : 1; return true;
    case LogoOption::Print:
      // The value 2 is sticky: the pair is accepted without an error but changes nothing, and
      // `logo` then reports 0.
      if (LogoOptions.print != 2) LogoOptions.print = static_cast<uint8_t>(n);
      return true;
    case LogoOption::Case: DataOptions.CaseFolding = n ? 0 : 1; return true;
    case LogoOption::Format: PrintOutput.FormatOption = static_cast<uint8_t>(n); return true;
    case LogoOption::Save16:
      // A shorthand that sets both depths, to 4 or 8, and leaves the sign flags alone. Reading it
      // back looks at the image depth only, so a later change of the BMP depth does not alter the
      // answer.
      LogoOptions.bmpColourBits = LogoOptions.imageColourBits = n ? 4 : 8;
      return true;
    case LogoOption::MaxBmpColourBits: return SetColourDepth(v, n, &LogoOptions.bmpColourBits, 1);
    case LogoOption::MaxImageColourBits: return SetColourDepth(v, n, &LogoOptions.imageColourBits, 2);
    case LogoOption::FunctionKeys:
      // The range check admits 0 to 12, but only 0, 1 and 12 are ever stored: 7 becomes 1. In
      // run-time mode the next line then forces 12, whatever was asked for.
      if (n >= 2 && n <= 11) n = 1;
      if (environment.RunTimeMode()) n = 12;
      break;
    case LogoOption::RightClicks:
      if (environment.RunTimeMode()) n = 0;
      break;
    default: break;
  }
  if (uint8_t* byte = PlainOption(row.option)) *byte = static_cast<uint8_t>(n);
  return true;
}

// Null is a valid answer: Secret has no value to show, and About opens its box and reports
// nothing.
Value OptionValue(LogoOption option) {
  EnvironmentServices& environment = Environment();
  switch (option) {
    case LogoOption::Version: return IntegerWord(Keywords.PrimitiveLanguage == NameLanguage::Lithuanian ? 1 : 0);
    case LogoOption::Picker: return ChooserCommandsList();
    case LogoOption::Secret: return Value();
    case LogoOption::Primitives: return IntegerWord(Definitions.PrimitivesRedefinable ? 0 : 1);
    case LogoOption::Print: return IntegerWord(LogoOptions.print == 1 ? 1 : 0);
    case LogoOption::Decimal: {
      uint8_t c = DataOptions.DecimalSeparator;
      return MakeWord(&c, 1);
    }
    case LogoOption::Case: return IntegerWord(DataOptions.CaseFolding ? 0 : 1);
    case LogoOption::Format: return IntegerWord(PrintOutput.FormatOption);
    case LogoOption::Save16: return IntegerWord(LogoOptions.imageColourBits == 4 ? 1 : 0);
    case LogoOption::MaxBmpColourBits: return IntegerWord(LogoOptions.bmpColourBits);
    case LogoOption::MaxImageColourBits: return IntegerWord(LogoOptions.imageColourBits);
    case LogoOption::About: environment.ShowAboutBox(); return Value();
    case LogoOption::ColourBits: return IntegerWord(environment.ScreenColourBits());
    case LogoOption::Palette: return IntegerWord(environment.PaletteDisplay() ? 1 : 0);
    // The start status counts only while the program is starting; at other times the answer is 0.
    case LogoOption::State: return IntegerWord(CurrentRunState() == kRunStarting ? gOptionState.StartStatus : 0);
    default: break;
  }
  uint8_t* byte = PlainOption(option);
  return IntegerWord(byte != nullptr ? *byte : 0);
}

}  // namespace

const OptionStateRecord& OptionState() { return gOptionState; }

void SetStartStatus(uint8_t status) { gOptionState.StartStatus = status; }

// The defaults are the member initialisers of LogoOptionValues, so they are changed there.
// StartStatus goes back to 24 here, so SetStartStatus has to be called after this function for its
// value to last.
void ResetLogoOptions() {
  LogoOptions = LogoOptionValues{};
  Definitions.PrimitivesRedefinable = 0;
  gOptionState.ColourDepthFlags = 0;
  gOptionState.StartStatus = 24;
  ReadDecimalSeparator();
}

void SetLogoOptions(Value listIn) {
  Root list(listIn);
  if (IsEmptyList(list)) return;
  if (CheckList(list)) return;
  // Steps two cells at a time. The inner ListNext is known not to be null, because the body has
  // returned already if the value was missing.
  for (Root cell(list.get()); cell.get(); cell = ListNext(ListNext(cell))) {
    Value name = ListFirst(cell);
    if (CheckNameWord(name)) return;
    // An odd list such as [sound 1 beep] fails only at its last name, after sound has been set.
    if (!ListNext(cell)) {
      SetError(kErrorBadListItem, cell);
      return;
    }
    const OptionRow* row = FindOption(LowerName(name), false);
    if (row == nullptr) {
      // The name is fetched again from the rooted cell, as `name` itself is not rooted across the
      // lookup.
      SetError(kErrorBadWord, ListFirst(cell));
      return;
    }
    if (!SetOption(*row, ListFirst(ListNext(cell)))) return;
    // The language switch tells of its own change.
    if (row->option != LogoOption::Version) Environment().OptionChanged(row->option);
  }
  // Reached only when every pair has been applied; an empty list returns earlier and leaves the
  // datum alone.
  SetErrorDatum(Value());
}

// Null comes back both on an error and for options that report nothing, so a caller has to look at
// ErrorState to tell them apart.
Value GetLogoOption(Value nameIn) {
  Root name(nameIn);
  if (CheckNameWord(name)) return Value();
  const OptionRow* row = FindOption(LowerName(name), true);
  if (row == nullptr) {
    SetError(kErrorBadWord, name);
    return Value();
  }
  return OptionValue(row->option);
}

// The names are entered first because that step can refuse, and Keywords changes only once it has
// succeeded. The environment is told even when the language stays the same, but the project is
// marked changed and views are refreshed only on a real switch. Each way out must pop the wait
// cursor pushed at the start.
void SetPrimitiveLanguage(uint8_t language) {
  EnvironmentServices& environment = Environment();
  environment.PushWaitCursor();
  const bool current = Keywords.PrimitiveLanguage == NameLanguage::Lithuanian;
  const bool wanted = language != 0;
  if (wanted && !current && !EnterSecondLanguagePrimitiveNames()) {
    environment.PopWaitCursor();  // refused: nothing changes
    return;
  }
  if (!wanted && current) EnterEnglishPrimitiveNames();
  Keywords.PrimitiveLanguage = wanted ? NameLanguage::Lithuanian : NameLanguage::English;
  environment.OptionChanged(LogoOption::Version);
  if (wanted != current) {
    CurrentProject.WorkspaceChanged = true;  // the project must be saved again
    ClearCodeAreaCache();     // the code areas are the keyword's of the language in force
    MemoryWindow().RefreshAllItemViews();
  }
  environment.PopWaitCursor();
}

uint8_t GetLanguageTag() { return kNameTableTag; }

// Refuses digits, the exponent letters, and the signs, brackets and delimiters of Logo source.
// Zero is refused too, which lets ReadDecimalSeparator use it for an empty setting. Both "." and
// "," are allowed.
bool IsDecimalSeparatorAllowed(uint8_t c) {
  if (c >= '0' && c <= '9') return false;
  switch (c) {
    case 0: case ' ': case '"': case '(': case ')': case '*': case '+': case '-': case '/':
    case ';': case '<': case '=': case '>': case 'E': case '[': case ']': case 'e': case '~':
      return false;
    default:
      return true;
  }
}

void ReadDecimalSeparator() {
  ByteString value = GetProfileString("intl", "sDecimal", ByteString());
  // Only the first byte counts. An empty setting gives 0, which is not allowed, so the separator
  // falls back to ".".
  uint8_t c = value.empty() ? 0 : value[0];
  DataOptions.DecimalSeparator = IsDecimalSeparatorAllowed(c) ? c : '.';
  gOptionState.DecimalSetByUser = false;
}

}  // namespace tav
