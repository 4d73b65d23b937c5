/*
 * Answers requests for texts and menus by looking them up in a coded table, and cuts each text to
 * the length its use allows. Error titles and records are asked of the library hooks first and
 * taken from the table when no hook supplies one. The error-record count and the input-kind texts
 * are read once at construction and kept, and the record search relies on that count. The free
 * functions at the end forward to one shared instance.
 */
#include "core/texts/numbered_texts.h"

#include <algorithm>

#include "core/texts/text_table_data.h"

namespace tav {
namespace {

constexpr uint8_t kAtSign = '@';
constexpr size_t kMessageTextLength = 255;

// The mask wraps n into 0 to 255, so -1 asks for text 655 and 256 for text 400.
uint16_t MessageTextNumber(int n) { return static_cast<uint16_t>(kMessageTextBase + (n & 0xFF)); }

ByteString Cut(ByteString text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// A count is written as plain decimal digits; anything else counts as no number.
int ParseCount(const ByteString& text) {
  // Five digits keep the value at 99999 or below, so the sum cannot overflow. One character that
  // is no digit makes the whole count 0.
  if (text.empty() || text.size() > 5) return 0;
  int value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

// The table must be in place before the body runs, because the message texts are read from it.
NumberedTexts::NumberedTexts(TextTable table) : table_(std::move(table)) { InitMessageTexts(); }

size_t NumberedTexts::LoadBlobString(uint16_t number, uint8_t* buffer, size_t size) const {
  if (size == 0) return 0;
  if (std::optional<size_t> length = table_.CopyText(number, buffer, size)) return *length;
  buffer[0] = 0;
  return 0;
}

std::optional<Menu> NumberedTexts::LoadBlobMenu(std::string_view name) const { return table_.MenuNamed(name); }

const uint8_t* NumberedTexts::GetText(uint16_t number) {
  std::array<uint8_t, kTextBufferSize>& buffer = buffers_[next_text_buffer_];
  next_text_buffer_ = (next_text_buffer_ + 1) % static_cast<int>(buffers_.size());
  LoadBlobString(number, buffer.data(), buffer.size());
  return buffer.data();
}

ByteString NumberedTexts::Text(uint16_t number) const {
  return Cut(table_.Text(number).value_or(ByteString()), kTextBufferSize - 1);
}

const uint8_t* NumberedTexts::GetMessageText(int n) { return GetText(MessageTextNumber(n)); }

ByteString NumberedTexts::CopyMessageText(int n) const { return Cut(Text(MessageTextNumber(n)), kMessageTextLength); }

ByteString NumberedTexts::WindowTextFromId(uint16_t number) const { return Cut(Text(number), kWindowTextLength); }

ByteString NumberedTexts::GetErrorTitle(uint8_t kind) const {
  ByteString title;
  if (library_title_ && library_title_(kind, title)) return title;
  return Text(static_cast<uint16_t>(kErrorTitleBase + kind));
}

bool NumberedTexts::BeginsWithAt(uint16_t number) const {
  std::optional<ByteString> text = table_.Text(number);
  return text && !text->empty() && (*text)[0] == kAtSign;
}

ErrorRecord NumberedTexts::GetErrorRecord(uint16_t code) const {
  ErrorRecord record;
  if (library_record_ && library_record_(code, record)) return record;

  // Each class's record is a run of texts closed by one that begins with an at-sign, so
  // record n begins after the (n - 1)th such text from 603 on.
  auto text_at = [](int i) { return static_cast<uint16_t>(kFirstErrorRecordText + i); };
  int n = code & 0xFF;
  int detail = code >> 8;
  int i = 2;
  // Each closing text passed uses up one class, which leaves i on the message of record n. If
  // class 1 takes texts 603 to 606, the last being its closing text, class 2 stops at i = 6, text
  // 607. The count ends the search for a class beyond the table.
  while (n > 1 && i <= error_record_count_) {
    if (BeginsWithAt(text_at(i))) --n;
    ++i;
  }
  // Either the records ran out, or the class has only a closing text. Both fall back to text 601,
  // and the detail number, which belonged to the class, is dropped.
  if (n > 1 || BeginsWithAt(text_at(i))) {
    i = 0;
    detail = 0;
  }
  record.message = Text(text_at(i));
  // Detail 0 is the text after the message, so detail + 1 steps are needed. The closing text stops
  // the walk, so a detail number that is too large cannot run into the next class; a lone at-sign
  // there means no detail.
  for (int k = detail + 1; k > 0 && !BeginsWithAt(text_at(i)); --k) ++i;
  ByteString detail_text = Text(text_at(i));
  if (detail_text.size() != 1 || detail_text[0] != kAtSign) record.detail = std::move(detail_text);
  return record;
}

void NumberedTexts::InitMessageTexts() {
  error_record_count_ = ParseCount(Text(kErrorRecordCountText));
  for (int kind = 0; kind < kInputKindCount; ++kind) {
    ByteString text = Text(static_cast<uint16_t>(kInputKindTextBase + kind));
    if (!text.empty() && text[0] == kAtSign) {
      input_kind_texts_[kind].reset();
    } else {
      input_kind_texts_[kind] = std::move(text);
    }
  }
}

void NumberedTexts::SetLibraryHooks(LibraryErrorTitleFn title, LibraryErrorRecordFn record) {
  library_title_ = std::move(title);
  library_record_ = std::move(record);
}

// The instance is built on the first call, which also reads the message texts. All callers share
// its three GetText buffers.
NumberedTexts& ProgramTexts() {
  static NumberedTexts texts(TextTable(std::span<const uint8_t>(kBuiltInTextTable, kBuiltInTextTableSize)));
  return texts;
}

void InitStringBlob() { ProgramTexts(); }
void InitMessageTexts() { ProgramTexts().InitMessageTexts(); }

size_t LoadBlobString(uint16_t number, uint8_t* buffer, size_t size) {
  return ProgramTexts().LoadBlobString(number, buffer, size);
}
std::optional<Menu> LoadBlobMenu(std::string_view name) { return ProgramTexts().LoadBlobMenu(name); }
const uint8_t* GetText(uint16_t number) { return ProgramTexts().GetText(number); }
const uint8_t* GetMessageText(int n) { return ProgramTexts().GetMessageText(n); }
ByteString CopyMessageText(int n) { return ProgramTexts().CopyMessageText(n); }
ByteString WindowTextFromId(uint16_t number) { return ProgramTexts().WindowTextFromId(number); }
ByteString GetErrorTitle(uint8_t kind) { return ProgramTexts().GetErrorTitle(kind); }
ErrorRecord GetErrorRecord(uint16_t code) { return ProgramTexts().GetErrorRecord(code); }

}  // namespace tav
