#pragma once
// ByteString: text in the program's code page, Windows-1257, one byte per character.
// The interpreter, its files and its tables only ever see these bytes; conversion to
// Unicode happens in text_codec at the boundary to Qt, the clipboard and host paths.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

class ByteString {
 public:
  static constexpr size_t npos = std::string::npos;

  ByteString() = default;
  // The bytes are taken as they stand: they already are Windows-1257.
  explicit ByteString(std::string bytes) : bytes_(std::move(bytes)) {}
  ByteString(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
  // For literals of the program's own ASCII texts.
  static ByteString Ascii(std::string_view ascii) { return ByteString(std::string(ascii)); }

  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  uint8_t operator[](size_t i) const { return static_cast<uint8_t>(bytes_[i]); }
  uint8_t& at(size_t i) { return reinterpret_cast<uint8_t&>(bytes_[i]); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(bytes_.data()); }
  uint8_t back() const { return static_cast<uint8_t>(bytes_.back()); }

  void push_back(uint8_t c) { bytes_.push_back(static_cast<char>(c)); }
  void pop_back() { bytes_.pop_back(); }
  void clear() { bytes_.clear(); }
  void resize(size_t n, uint8_t fill = 0) { bytes_.resize(n, static_cast<char>(fill)); }
  void reserve(size_t n) { bytes_.reserve(n); }
  ByteString& append(const ByteString& other) { bytes_ += other.bytes_; return *this; }
  ByteString& append(const uint8_t* data, size_t n) { bytes_.append(reinterpret_cast<const char*>(data), n); return *this; }
  ByteString& appendAscii(std::string_view ascii) { bytes_ += ascii; return *this; }
  ByteString& operator+=(const ByteString& other) { return append(other); }
  ByteString& operator+=(uint8_t c) { push_back(c); return *this; }
  ByteString substr(size_t pos, size_t n = std::string::npos) const { return ByteString(bytes_.substr(pos, n)); }

  // The raw bytes, for files and byte-exact formats.
  const std::string& bytes() const { return bytes_; }
  std::string_view view() const { return bytes_; }

  friend bool operator==(const ByteString&, const ByteString&) = default;
  friend auto operator<=>(const ByteString& a, const ByteString& b) {
    return std::basic_string_view<unsigned char>(a.data(), a.size()) <=>
           std::basic_string_view<unsigned char>(b.data(), b.size());
  }
  friend ByteString operator+(ByteString a, const ByteString& b) { return a += b; }

 private:
  std::string bytes_;
};

}  // namespace tav
