/*
 * Serves a primitive code by looking up its routine in an array indexed by code and running it
 * with the number of inputs given. The array is filled once, on first use, from the rows below and
 * from the tables of the word and list, arithmetic and date parts. Routines work on the shared
 * operand stack and error state, and the dispatcher attaches the failing code after the routine
 * returns. Some routines here only forward to the image, sound and desktop services.
 */
#include "core/primitives/data_primitives.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/primitives/arithmetic_primitives.h"
#include "core/primitives/date_primitives.h"
#include "core/primitives/word_list_primitives.h"
#include "core/services/desktop_services.h"
#include "core/services/image_services.h"
#include "core/services/sound_services.h"
#include "core/syntax/printer.h"

namespace tav {
namespace {

constexpr size_t kFormatNameLimit = 128;

// The heap statistics, printed as `print` prints.
Value HeapStatistics(int) {
  std::string dump = HeapDump();
  size_t start = 0;
  // Only text ended by a newline is printed, so the last line of the dump needs one as well.
  for (size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
    PrintString(ByteString(dump.substr(start, end - start)));
    NewLine();
  }
  return Value();
}

Value Nothing(int) { return Value(); }

Value CleanMemory(int) {
  BigClean();
  return Value();
}

Value SystemMetrics(int) {
  Value v = PopOperand();
  if (!IsNonEmptyWord(v)) {
    SetError(kErrorBadWord, v);
    return Value();
  }
  NumberRecord n;
  // A word that reads as a whole number asks for that metric directly. One such as 2.5 falls
  // through to the names, matches none and ends as a bad word.
  if (WordToNumber(v, n) && n.IsWhole()) return IntegerWord(Desktop().systemMetric(n.whole));
  ByteString text = GetString(v), name;
  // Upper-casing first lets `cxfont` and `CxFont` both match.
  for (size_t i = 0; i < text.size(); ++i) name.push_back(AnsiUpperChar(text[i]));
  int width = 0, height = 0;
  Desktop().fixedFontCell(width, height);
  if (name == ByteString::Ascii("CXFONT")) return IntegerWord(width);
  if (name == ByteString::Ascii("CYFONT")) return IntegerWord(height);
  if (name == ByteString::Ascii("CYSPEEDBAR")) return IntegerWord(Desktop().speedBarHeight());
  SetError(kErrorBadWord, v);
  return Value();
}

Value ClipboardFormats(int) {
  std::vector<ClipboardFormat> formats;
  // A clipboard that cannot be listed answers the empty list and sets no error here.
  if (!Desktop().clipboardFormats(formats)) return EmptyList;
  for (const ClipboardFormat& f : formats) {
    // A format without a name is given by its number. Exactly one operand is pushed for each
    // format, which is the count MakeList is told below.
    PushOperand(f.name.empty() ? IntegerWord(f.number) : MakeWord(f.name.substr(0, kFormatNameLimit)));
  }
  return MakeList(static_cast<int>(formats.size()));
}

Value Image(int inputs) { return ImageCommand(inputs); }

Value Sound(int inputs) {
  SoundPrimitive(inputs);
  return Value();
}

Value Wait(int) {
  WaitPrimitive();
  return Value();
}

Value Play(int inputs) {
  PlayPrimitive(inputs);
  return Value();
}

Value PlayWave(int inputs) {
  PlayWavePrimitive(inputs);
  return Value();
}

constexpr DataPrimitiveEntry kOwnTable[] = {
    {kCodeImage, Image}, {kCodeSound, Sound}, {kCodeWait, Wait}, {kCodePlay, Play},
    {kCodePlayWave, PlayWave}, {kCodeDotMem, HeapStatistics}, {kCodeDoNothing, Nothing},
    {kCodeDotCleanMem, CleanMemory}, {kCodeSystemMetrics, SystemMetrics},
    {kCodeClipboard, ClipboardFormats},
};

using Runner = Value (*)(int inputs);

// Every code of the group to its routine; null for the codes not served here.
const std::array<Runner, kCodeTableSize>& Runners() {
  static const std::array<Runner, kCodeTableSize> runners = [] {
    // The braces set each entry to null, which is how the dispatcher recognises a code that no
    // table serves.
    std::array<Runner, kCodeTableSize> r{};
    for (auto table : {std::span<const DataPrimitiveEntry>(kOwnTable), WordListPrimitiveTable(),
                       ArithmeticPrimitiveTable(), DatePrimitiveTable()}) {
      // Codes are not checked against the array's size, so a new row must keep its code below
      // kCodeTableSize. If two tables held the same code, the later one would win.
      for (const DataPrimitiveEntry& e : table) r[e.code] = e.run;
    }
    return r;
  }();
  return runners;
}

}  // namespace

Value DispatchDataPrimitive(uint16_t code, int inputCount) {
  // The range test has to come before the lookup, since the code can be any 16-bit number.
  Runner run = code < kCodeTableSize ? Runners()[code] : nullptr;
  if (!run) {
    WriteUnknownPrimitiveLine();
    return Value();
  }
  Value result = run(inputCount);
  NameFailingPrimitive(code);
  return result;
}

void InstallDataPrimitives() { InstallGroupDispatcher(PrimitiveGroup::Data, DispatchDataPrimitive); }

}  // namespace tav
