#include "core/names/primitive_table.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/text_codec.h"

namespace tav {
namespace {

struct PrimitiveRow {
  uint16_t code;
  uint8_t defaultInputs;
  PrimitiveKind kind;
  uint8_t inputKinds;
  // Names separated by blanks, the full name first; Lithuanian ones written in UTF-8 and
  // turned into Windows-1257 bytes once, when the names are first asked for.
  std::string_view english;
  std::string_view lithuanian;
};

constexpr uint8_t InputLabels(InputKind first, InputKind second) {
  return static_cast<uint8_t>(first << 4 | second);
}
// A row's chooser labels by the kinds' short names: Labels(Name, Value) is kInputName
// in the high nibble and kInputValue in the low one.
#define Labels(first, second) InputLabels(kInput##first, kInput##second)

constexpr PrimitiveRow kRows[] = {
#define TAV_PRIMITIVE(name, code, inputs, kind, labels, group, cls, english, lithuanian) \
  {code, inputs, PrimitiveKind::kind, labels, english, lithuanian},
#define TAV_CODE(...)
#include "core/codes/primitive_rows.inc"
#undef TAV_PRIMITIVE
#undef TAV_CODE
#undef Labels
};

constexpr size_t kRowCount = std::size(kRows);
static_assert(kRowCount == kPrimitiveDescriptorCount);

constexpr bool CodesAscendAndStayInRange() {
  uint16_t previous = 0;
  for (const PrimitiveRow& row : kRows) {
    if (row.code <= previous || row.code < kFirstPrimitiveCode || row.code > kLastBuiltInCode) {
      return false;
    }
    previous = row.code;
  }
  return true;
}
static_assert(CodesAscendAndStayInRange());

constexpr std::array<PrimitiveDescriptor, kRowCount> MakeDescriptors() {
  std::array<PrimitiveDescriptor, kRowCount> out{};
  for (size_t i = 0; i < kRowCount; ++i) {
    out[i] = {kRows[i].code, kRows[i].defaultInputs, kRows[i].kind, kRows[i].inputKinds};
  }
  return out;
}
constexpr std::array<PrimitiveDescriptor, kRowCount> kDescriptors = MakeDescriptors();

// Row of each code 0..327, -1 for a code without descriptor.
constexpr std::array<int16_t, kFirstLibraryCode> MakeRowIndex() {
  std::array<int16_t, kFirstLibraryCode> index{};
  index.fill(-1);
  for (size_t i = 0; i < kRowCount; ++i) index[kRows[i].code] = static_cast<int16_t>(i);
  return index;
}
constexpr std::array<int16_t, kFirstLibraryCode> kRowIndex = MakeRowIndex();

std::vector<ByteString> SplitNames(std::string_view utf8) {
  std::vector<ByteString> names;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find(' ', start);
    if (end == std::string_view::npos) end = utf8.size();
    bool lossless = false;
    names.push_back(FromUtf8(utf8.substr(start, end - start), '?', &lossless));
    // Every letter of the table exists in Windows-1257; a name that lost one would be a
    // name nobody can type.
    if (!lossless) std::abort();
    start = end + 1;
  }
  return names;
}

struct NameLists {
  std::array<std::vector<ByteString>, kRowCount> english;
  std::array<std::vector<ByteString>, kRowCount> lithuanian;
};

const NameLists& Names() {
  static const NameLists lists = [] {
    NameLists built;
    for (size_t i = 0; i < kRowCount; ++i) {
      built.english[i] = SplitNames(kRows[i].english);
      built.lithuanian[i] = SplitNames(kRows[i].lithuanian);
    }
    return built;
  }();
  return lists;
}

}  // namespace

std::span<const PrimitiveDescriptor> PrimitiveTable() { return kDescriptors; }

const PrimitiveDescriptor* FindPrimitiveDescriptor(uint16_t code) {
  if (code >= kRowIndex.size() || kRowIndex[code] < 0) return nullptr;
  return &kDescriptors[static_cast<size_t>(kRowIndex[code])];
}

uint8_t GetPrimitiveInputKinds(uint16_t code) {
  const PrimitiveDescriptor* descriptor = FindPrimitiveDescriptor(code);
  return descriptor ? descriptor->inputKinds : 0;
}

const std::vector<ByteString>& BuiltInPrimitiveNames(uint16_t code, NameLanguage language) {
  static const std::vector<ByteString> kNone;
  if (code >= kRowIndex.size() || kRowIndex[code] < 0) return kNone;
  auto row = static_cast<size_t>(kRowIndex[code]);
  return language == NameLanguage::English ? Names().english[row] : Names().lithuanian[row];
}

}  // namespace tav
