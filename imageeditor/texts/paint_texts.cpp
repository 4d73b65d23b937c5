/*
 * Decodes the editor's texts into one array and answers lookups from it by table and number. Load
 * fills the array and the end marks together, and the lookups depend on both. Texts wraps this in
 * a static, so the first caller pays for the decoding and LoadStringTables merely chooses when
 * that happens.
 */
#include "imageeditor/texts/paint_texts.h"

#include <string>

namespace tav::paint {
namespace {

const ByteString& Missing() {
  static const ByteString kMissing = ByteString::Ascii("***");
  return kMissing;
}

}  // namespace

void StringTables::Load(ResourceLookup resource) {
  for (ByteString& e : entries_) e.clear();
  count_ = 0;
  tablesLoaded_ = 0;
  endMarks_[0] = 0;
  for (char name : {'R', 'T', 'S', 'P'}) {
    ++tablesLoaded_;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (resource != nullptr && resource(name, &data, &size) && data != nullptr && size > 0) {
      // Decoding: the key runs on over every stored byte, across the texts' ends.
      uint8_t key = data[0];
      size_t position = 1;
      for (;;) {
        std::string text;
        bool ended = false;
        while (position < size) {
          const uint8_t byte = static_cast<uint8_t>(data[position++] + key);
          key = static_cast<uint8_t>(key + kStringKeyStep);
          if (byte == 0) {
            ended = true;
            break;
          }
          if (text.size() < kLongestText) text.push_back(static_cast<char>(byte));
        }
        // A table cut short ends where its bytes do; more texts than entries are dropped.
        if (count_ < kStringTableEntries) entries_[++count_] = ByteString(text);
        if (text.empty() || !ended) break;
      }
    }
    // Written even when the resource is missing: the mark then equals the one before it, and the
    // lookups find nothing between the two.
    endMarks_[tablesLoaded_] = count_;
  }
}

const ByteString& StringTables::MenuText(int n) const {
  if (n >= 1 && n < endMarks_[1]) return entries_[n];
  return Missing();
}

// With 3 texts in R and 2 in T the first marks are 0, 4 and 7. T's number 2 is then entry 6, while
// number 3 would reach the empty entry 7 and is refused.
const ByteString& StringTables::TableString(TextTable table, int n) const {
  const int k = static_cast<int>(table);
  if (k == 0) return MenuText(n);
  const int start = endMarks_[k];
  if (n + start <= start || n + start >= endMarks_[k + 1]) return Missing();
  return entries_[n + start];
}

int StringTables::Count(TextTable table) const {
  const int k = static_cast<int>(table);
  return endMarks_[k + 1] > endMarks_[k] ? endMarks_[k + 1] - endMarks_[k] - 1 : 0;
}

const StringTables& Texts() {
  static const StringTables tables = [] {
    StringTables loaded;
    loaded.Load();
    return loaded;
  }();
  return tables;
}

void LoadStringTables() { Texts(); }

ByteString DialogTextCopy(int n) { return S(n).substr(0, 150); }

// Digits and l inside a field are skipped, so %03d with the value 7 gives 7, not 007. A field with
// no value left yields nothing, and a % that starts no known field is copied as it is.
ByteString FormatText(const ByteString& format, std::initializer_list<ByteString> values) {
  ByteString out;
  auto next = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const uint8_t c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out.push_back(c);
      continue;
    }
    if (format[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && (format[j] == 'l' || (format[j] >= '0' && format[j] <= '9'))) ++j;
    if (j < format.size() && (format[j] == 's' || format[j] == 'u' || format[j] == 'd' || format[j] == 'i')) {
      if (next != values.end()) out += *next++;
      i = j;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace tav::paint
