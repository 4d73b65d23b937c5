#pragma once
// Numbered texts: almost every text the program shows is taken by number from the coded
// table built into the program (text_table.h), and its menus are built from templates
// in the same table, by name. The table is the program's only store of texts and menus:
// a number it does not hold gives the empty text, a name it does not hold gives no menu.
//
// GetText hands out a text in one of three 256-byte buffers used in turn, so a text stays
// valid until three further calls. Message text n is text 400 + n, n taken as a byte;
// error title n is text 800 + n; text 600 holds the number of error-record texts, which
// follow from 601: 601 and 602 are the record used when a class has none, and from 603
// each class's record is its message template, its detail texts by detail number and a
// closing text that begins with an at-sign. Texts 900 to 916 name the input kinds of the
// primitives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "core/texts/text_table.h"
#include "platform/byte_string.h"

namespace tav {

inline constexpr uint16_t kMessageTextBase = 400;
inline constexpr uint16_t kErrorRecordCountText = 600;
inline constexpr uint16_t kFirstErrorRecordText = 601;
inline constexpr uint16_t kErrorTitleBase = 800;
inline constexpr uint16_t kInputKindTextBase = 900;
inline constexpr int kInputKindCount = 17;
inline constexpr size_t kTextBufferSize = 256;
inline constexpr size_t kWindowTextLength = 50;

// The message template of an error and its detail text, if it has one.
struct ErrorRecord {
  ByteString message;
  std::optional<ByteString> detail;
  friend bool operator==(const ErrorRecord&, const ErrorRecord&) = default;
};

// Extension libraries may supply an error's title or record before the table does; each
// answers true when it supplied one.
using LibraryErrorTitleFn = std::function<bool(uint8_t kind, ByteString& title)>;
using LibraryErrorRecordFn = std::function<bool(uint16_t code, ErrorRecord& record)>;

class NumberedTexts {
 public:
  // Indexes the table (InitStringBlob) and reads the message texts (InitMessageTexts).
  explicit NumberedTexts(TextTable table);

  // The text copied into the buffer (at most size - 1 bytes and a 0); its length, 0 and
  // an empty buffer when the table does not hold the number.
  size_t LoadBlobString(uint16_t number, uint8_t* buffer, size_t size) const;
  // The menu of that name (without regard to case); none when the table has no such menu,
  // which the callers treat as their own failure.
  std::optional<Menu> LoadBlobMenu(std::string_view name) const;

  // A 0-terminated text in the next of the three buffers.
  const uint8_t* GetText(uint16_t number);
  // The same text as a value, without taking a buffer.
  ByteString Text(uint16_t number) const;
  const uint8_t* GetMessageText(int n);
  // Message text n as a string of at most 255 characters.
  ByteString CopyMessageText(int n) const;
  // What a window's text becomes when it is set from the number: at most 50 characters.
  ByteString WindowTextFromId(uint16_t number) const;

  // Title of the message kind: the libraries' first, else text 800 + kind.
  ByteString GetErrorTitle(uint8_t kind) const;
  // Record of an error code (low byte the class, high byte the detail): the libraries'
  // first, else the class's record in the table; a class without one gets the record of
  // text 601 without detail.
  ErrorRecord GetErrorRecord(uint16_t code) const;

  // Reads the error-record count from text 600 (0 when it is no number) and the input-kind
  // texts, a text that begins with an at-sign giving none.
  void InitMessageTexts();
  int ErrorRecordCount() const { return error_record_count_; }
  const std::optional<ByteString>& InputKindText(int kind) const { return input_kind_texts_.at(kind); }

  void SetLibraryHooks(LibraryErrorTitleFn title, LibraryErrorRecordFn record);

 private:
  bool BeginsWithAt(uint16_t number) const;

  TextTable table_;
  std::array<std::array<uint8_t, kTextBufferSize>, 3> buffers_{};
  int next_text_buffer_ = 0;
  int error_record_count_ = 0;
  std::array<std::optional<ByteString>, kInputKindCount> input_kind_texts_;
  LibraryErrorTitleFn library_title_;
  LibraryErrorRecordFn library_record_;
};

// The program's own texts, from the table generated at build time. Made on first use, so
// any unit may ask for a text at any time; the start-up calls below only make that
// moment explicit.
NumberedTexts& ProgramTexts();
void InitStringBlob();
void InitMessageTexts();

size_t LoadBlobString(uint16_t number, uint8_t* buffer, size_t size);
std::optional<Menu> LoadBlobMenu(std::string_view name);
const uint8_t* GetText(uint16_t number);
const uint8_t* GetMessageText(int n);
ByteString CopyMessageText(int n);
ByteString WindowTextFromId(uint16_t number);
ByteString GetErrorTitle(uint8_t kind);
ErrorRecord GetErrorRecord(uint16_t code);

}  // namespace tav
