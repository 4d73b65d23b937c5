// Codes the program's numbered texts, error records and menu templates into the table the
// interpreter serves them from (core/texts/text_table.h), as a C++ source with one byte array.
//
//   text_table_generator <texts.txt> <cited.txt> <out.cpp> [<names.h>]
//
// The names file holds one constant for each text that its line names ("as kTextName"
// for the text's number, "as kMessageName" for the number of a message text, counted
// from 400), so that the program asks for a text by name and never by bare number.
//
// The texts file is UTF-8; every character must exist in Windows-1257, the program's code
// page, or the build fails. The cited file lists the texts, error records and menus the
// program asks for by number or name; one that the texts file lacks fails the build too.
// The format of both files is described at the top of resources/numbered_texts.txt.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/texts/text_table.h"
#include "platform/text_codec.h"

namespace {

using tav::ByteString;

// Texts that the error reporter copies into its 141-character working text.
constexpr size_t kTemplateLength = 141;
// Every text passes through a 256-byte text buffer.
constexpr size_t kTextLength = 255;
constexpr int kErrorTitleFirst = 800;
constexpr int kErrorTitleLast = 800 + 255;
constexpr int kRecordCountText = 600;
constexpr int kFallbackText = 601;

struct Failure {
  std::string where;
  std::string what;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Failure{where, what}; }

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Reads one UTF-8 code point; false for a malformed sequence.
bool NextCodePoint(const std::string& s, size_t& i, char32_t& cp) {
  auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) {
    cp = b0;
    return true;
  }
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return false;
  cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Line {
 public:
  Line(std::string text, std::string where) : text_(std::move(text)), where_(std::move(where)) {}

  const std::string& where() const { return where_; }
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  std::string Word() {
    SkipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != '"' && text_[pos_] != '=') ++pos_;
    return text_.substr(start, pos_ - start);
  }
  void Expect(char c) {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != c) Fail(where_, std::string("expected '") + c + "'");
    ++pos_;
  }
  // A quoted string, converted to the program's code page.
  ByteString Quoted() {
    Expect('"');
    ByteString out;
    while (true) {
      if (pos_ >= text_.size()) Fail(where_, "unterminated string");
      char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c == '\\') {
        ++pos_;
        if (pos_ >= text_.size()) Fail(where_, "unterminated escape");
        char e = text_[pos_++];
        switch (e) {
          case '"': out.push_back('"'); break;
          case '\\': out.push_back('\\'); break;
          case 'n': out.push_back('\n'); break;
          case 'r': out.push_back('\r'); break;
          case 't': out.push_back('\t'); break;
          case 'x': {
            int hi = pos_ < text_.size() ? HexDigit(text_[pos_]) : -1;
            int lo = pos_ + 1 < text_.size() ? HexDigit(text_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0) Fail(where_, "\\x needs two hexadecimal digits");
            pos_ += 2;
            if (hi == 0 && lo == 0) Fail(where_, "a text cannot hold the byte 0");
            out.push_back(static_cast<uint8_t>(hi * 16 + lo));
            break;
          }
          default: Fail(where_, std::string("unknown escape \\") + e);
        }
        continue;
      }
      char32_t cp = 0;
      if (!NextCodePoint(text_, pos_, cp)) Fail(where_, "malformed UTF-8");
      if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) Fail(where_, "control character in a text; write it as an escape");
      uint8_t byte = 0;
      if (!tav::ByteOfCodePoint(cp, &byte)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        Fail(where_, std::string("character ") + hex + " does not exist in Windows-1257");
      }
      out.push_back(byte);
    }
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) ++pos_;
  }
  std::string text_;
  std::string where_;
  size_t pos_ = 0;
};

int Number(const std::string& word, const std::string& where, int max) {
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 6) {
    Fail(where, "expected a number, found '" + word + "'");
  }
  int value = std::stoi(word);
  if (value > max) Fail(where, "number " + word + " is out of range");
  return value;
}

struct ErrorClass {
  std::optional<ByteString> message;
  std::map<int, ByteString> details;
  std::string where;
};

struct Source {
  std::map<int, std::pair<ByteString, std::string>> texts;  // number -> text, where
  std::map<int, ErrorClass> errors;
  std::vector<std::pair<std::string, tav::Menu>> menus;
  std::map<std::string, std::string> menu_where;
  std::map<std::string, int> names;  // name -> the number the program asks for
};

constexpr int kMessageTextFirst = 400;
constexpr int kMessageTextLast = 799;

// An "as kName" after a text (a text may carry a name of each kind): kText... names the text's number, kMessage... the number
// of a message text (400 + n names n).
void ReadName(Line& line, int number, const std::string& where, Source& source) {
  if (line.Word() != "as") Fail(where, "expected 'as' and a name after the string");
  std::string name = line.Word();
  int value = number;
  if (name.rfind("kMessage", 0) == 0) {
    if (number < kMessageTextFirst || number > kMessageTextLast) Fail(where, "a kMessage name needs a text from 400 to 799");
    value = number - kMessageTextFirst;
  } else if (name.rfind("kText", 0) != 0) {
    Fail(where, "a text's name begins with kText or kMessage");
  }
  if (name.size() <= 5) Fail(where, "a text's name needs a word after its prefix");
  if (source.names.count(name)) Fail(where, "the name " + name + " is given twice");
  source.names[name] = value;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool IsComment(const std::string& trimmed) { return trimmed.empty() || trimmed[0] == '#'; }

uint16_t Flags(Line& line) {
  uint16_t flags = 0;
  while (!line.AtEnd()) {
    std::string word = line.Word();
    if (word == "grayed") {
      flags |= tav::kMenuGrayed;
    } else if (word == "disabled") {
      flags |= tav::kMenuDisabled;
    } else if (word == "checked") {
      flags |= tav::kMenuChecked;
    } else {
      Fail(line.where(), "unknown menu flag '" + word + "'");
    }
  }
  return flags;
}

// Reads menu items up to the "end" that closes them.
void ReadItems(const std::vector<std::string>& lines, size_t& index, const std::string& path,
               std::vector<tav::MenuItem>& items) {
  while (index < lines.size()) {
    std::string where = path + ":" + std::to_string(index + 1);
    std::string trimmed = Trim(lines[index++]);
    if (IsComment(trimmed)) continue;
    Line line(trimmed, where);
    std::string keyword = line.Word();
    if (keyword == "end") {
      if (!line.AtEnd()) Fail(where, "unexpected text after 'end'");
      return;
    }
    tav::MenuItem item;
    if (keyword == "separator") {
      item.flags = tav::kMenuSeparator;
      if (!line.AtEnd()) Fail(where, "unexpected text after 'separator'");
    } else if (keyword == "item") {
      item.command = static_cast<uint16_t>(Number(line.Word(), where, 65535));
      item.text = line.Quoted();
      item.flags = Flags(line);
    } else if (keyword == "popup") {
      item.text = line.Quoted();
      item.flags = static_cast<uint16_t>(Flags(line) | tav::kMenuPopup);
      ReadItems(lines, index, path, item.items);
    } else {
      Fail(where, "expected 'item', 'popup', 'separator' or 'end', found '" + keyword + "'");
    }
    if (item.text.size() > kTextLength) Fail(where, "menu text longer than 255 characters");
    items.push_back(std::move(item));
  }
  Fail(path, "a menu or popup is not closed with 'end'");
}

Source ReadSource(const std::string& path) {
  Source source;
  std::vector<std::string> lines = ReadLines(path);
  size_t index = 0;
  while (index < lines.size()) {
    std::string where = path + ":" + std::to_string(index + 1);
    std::string trimmed = Trim(lines[index++]);
    if (IsComment(trimmed)) continue;
    Line line(trimmed, where);
    std::string first = line.Word();
    if (first == "menu") {
      std::string name = line.Word();
      if (name.empty() || name.size() > tav::kMenuNameLength) Fail(where, "a menu needs a name of 1 to 30 characters");
      if (!line.AtEnd()) Fail(where, "unexpected text after the menu's name");
      std::string folded;
      for (char c : name) folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (source.menu_where.count(folded)) Fail(where, "menu " + name + " is defined twice");
      source.menu_where[folded] = where;
      tav::Menu menu;
      ReadItems(lines, index, path, menu.items);
      source.menus.emplace_back(name, std::move(menu));
    } else if (first == "error") {
      std::string id = line.Word();
      size_t dot = id.find('.');
      int cls = Number(id.substr(0, dot), where, 255);
      line.Expect('=');
      ByteString text = line.Quoted();
      if (!line.AtEnd()) Fail(where, "unexpected text after the string");
      if (!text.empty() && text[0] == '@') Fail(where, "an error text cannot begin with '@', which closes a record");
      ErrorClass& entry = source.errors[cls];
      if (dot == std::string::npos) {
        if (entry.message) Fail(where, "error " + id + " is defined twice");
        entry.message = text;
        entry.where = where;
      } else {
        int detail = Number(id.substr(dot + 1), where, 255);
        if (entry.details.count(detail)) Fail(where, "error " + id + " is defined twice");
        entry.details[detail] = text;
      }
    } else {
      int number = Number(first, where, 65534);
      line.Expect('=');
      ByteString text = line.Quoted();
      while (!line.AtEnd()) ReadName(line, number, where, source);
      if (source.texts.count(number)) Fail(where, "text " + first + " is defined twice");
      source.texts[number] = {text, where};
    }
  }
  return source;
}

// Every '#' of a message template must start one of the reporter's escapes.
void CheckTemplate(const ByteString& text, const std::string& where) {
  if (text.size() > kTemplateLength) Fail(where, "message template longer than 141 characters");
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '#') continue;
    std::string escapes = "HhabcpPLN";
    if (i + 1 >= text.size() || escapes.find(static_cast<char>(text[i + 1])) == std::string::npos) {
      Fail(where, "'#' must be followed by one of H h a b c p P L N");
    }
    ++i;
  }
}

// Lays the error records out from text 601 and gives the number of the last one.
int AddErrorRecords(Source& source, std::map<int, ByteString>& texts) {
  auto fallback = source.errors.find(0);
  if (fallback == source.errors.end() || !fallback->second.message) Fail("errors", "error 0, the record of classes without one, is missing");
  int number = kFallbackText;
  auto put = [&](const ByteString& text) { texts[number++] = text; };
  put(*fallback->second.message);
  put(ByteString::Ascii("@"));
  int last_class = source.errors.rbegin()->first;
  for (int cls = 1; cls <= last_class; ++cls) {
    auto it = source.errors.find(cls);
    if (it != source.errors.end()) {
      const ErrorClass& entry = it->second;
      if (!entry.message) Fail("errors", "error " + std::to_string(cls) + " has details but no message");
      CheckTemplate(*entry.message, entry.where);
      put(*entry.message);
      int expected = 0;
      for (const auto& [detail, text] : entry.details) {
        if (detail != expected) Fail(entry.where, "error " + std::to_string(cls) + " lacks detail " + std::to_string(expected));
        CheckTemplate(text, entry.where);
        put(text);
        ++expected;
      }
    }
    put(ByteString::Ascii("@"));
  }
  return number - 1;
}

void CheckCited(const std::string& path, const std::map<int, ByteString>& texts, const Source& source) {
  std::vector<std::string> lines = ReadLines(path);
  for (size_t index = 0; index < lines.size(); ++index) {
    std::string where = path + ":" + std::to_string(index + 1);
    std::string trimmed = Trim(lines[index]);
    if (IsComment(trimmed)) continue;
    std::istringstream in(trimmed);
    std::string kind, id;
    in >> kind >> id;
    auto range = [&](const std::string& written, int max) {
      size_t dash = written.find('-');
      int a = Number(written.substr(0, dash), where, max);
      int b = dash == std::string::npos ? a : Number(written.substr(dash + 1), where, max);
      if (b < a) Fail(where, "empty range " + written);
      return std::pair<int, int>(a, b);
    };
    if (kind == "text") {
      auto [a, b] = range(id, 65534);
      for (int n = a; n <= b; ++n) {
        if (!texts.count(n)) Fail(where, "text " + std::to_string(n) + " is cited but has no text");
      }
    } else if (kind == "error") {
      size_t dot = id.find('.');
      int cls = Number(id.substr(0, dot), where, 255);
      auto it = source.errors.find(cls);
      if (it == source.errors.end() || !it->second.message) Fail(where, "error " + std::to_string(cls) + " is cited but has no record");
      if (dot != std::string::npos) {
        auto [a, b] = range(id.substr(dot + 1), 255);
        for (int d = a; d <= b; ++d) {
          if (!it->second.details.count(d)) Fail(where, "error " + std::to_string(cls) + "." + std::to_string(d) + " is cited but has no detail text");
        }
      }
    } else if (kind == "menu") {
      std::string folded;
      for (char c : id) folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!source.menu_where.count(folded)) Fail(where, "menu " + id + " is cited but not defined");
    } else {
      Fail(where, "expected 'text', 'error' or 'menu'");
    }
  }
}

void WriteSource(const std::string& path, const std::vector<uint8_t>& block) {
  std::ostringstream out;
  out << "// Generated by tools/text_table_generator.cpp from resources/numbered_texts.txt.\n"
         "// Do not edit: change the texts file and rebuild.\n\n"
         "#include \"core/texts/text_table_data.h\"\n\n"
         "namespace tav {\n\n"
         "extern const uint8_t kBuiltInTextTable[] = {";
  for (size_t i = 0; i < block.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    char hex[8];
    std::snprintf(hex, sizeof hex, " 0x%02X,", block[i]);
    out << hex;
  }
  out << "\n};\n\nextern const size_t kBuiltInTextTableSize = " << block.size() << ";\n\n}  // namespace tav\n";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  if (!file) Fail(path, "cannot be written");
}

void WriteNames(const std::string& path, const std::map<std::string, int>& names) {
  std::ostringstream out;
  out << "#pragma once\n"
         "// Generated by tools/text_table_generator.cpp from resources/numbered_texts.txt.\n"
         "// Do not edit: name a text there with \"as kTextName\" (its number, for Text and\n"
         "// GetText) or \"as kMessageName\" (a message text's number, for CopyMessageText).\n\n"
         "namespace tav {\n\n";
  for (const auto& [name, value] : names) out << "inline constexpr int " << name << " = " << value << ";\n";
  out << "\n}  // namespace tav\n";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  if (!file) Fail(path, "cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: text_table_generator <texts.txt> <cited.txt> <out.cpp> [<names.h>]\n";
    return 2;
  }
  try {
    Source source = ReadSource(argv[1]);
    std::map<int, ByteString> texts;
    for (const auto& [number, entry] : source.texts) {
      const auto& [text, where] = entry;
      if (text.size() > kTextLength) Fail(where, "text longer than 255 characters");
      if (!text.empty() && text[0] == 0xFF) Fail(where, "a text cannot begin with the byte 255, which marks an absent text");
      if (number >= kErrorTitleFirst && number <= kErrorTitleLast) CheckTemplate(text, where);
      texts[number] = text;
    }
    std::map<int, ByteString> records;
    int last = AddErrorRecords(source, records);
    for (const auto& [number, text] : records) {
      if (texts.count(number)) Fail(source.texts[number].second, "text " + std::to_string(number) + " lies among the error records (601 to " + std::to_string(last) + ")");
      texts[number] = text;
    }
    if (texts.count(kRecordCountText)) Fail(source.texts[kRecordCountText].second, "text 600 holds the error-record count and is made by the generator");
    // The records proper start at 603; text 600 counts them.
    texts[kRecordCountText] = ByteString::Ascii(std::to_string(last - (kFallbackText + 1)));

    CheckCited(argv[2], texts, source);

    tav::TextTableBuilder builder;
    for (const auto& [number, text] : texts) {
      if (!builder.AddText(static_cast<uint16_t>(number), text)) Fail(argv[1], "text " + std::to_string(number) + " cannot be stored");
    }
    for (const auto& [name, menu] : source.menus) {
      if (!builder.AddMenu(name, menu)) Fail(argv[1], "menu " + name + " cannot be stored");
    }
    WriteSource(argv[3], builder.Build());
    if (argc == 5) WriteNames(argv[4], source.names);
  } catch (const Failure& failure) {
    std::cerr << failure.where << ": error: " << failure.what << "\n";
    std::remove(argv[3]);
    if (argc == 5) std::remove(argv[4]);
    return 1;
  }
  return 0;
}
