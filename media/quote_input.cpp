/*
 * Turns what a user typed into Logo source text: a bracketed list, a quoted word or the text as it
 * is. QuoteInput lets the first character decide before the kind of input does, so typed brackets,
 * parentheses or a leading colon win. Text whose brackets or parentheses do not balance becomes
 * empty.
 */
#include "media/quote_input.h"

#include "core/names/primitive_table.h"
#include "media/chooser_frame.h"

namespace tav {
namespace {

bool Balanced(const ByteString& text, uint8_t open, uint8_t close) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == open) ++depth;
    else if (text[i] == close) --depth;
  }
  return depth == 0;
}

// From `start` on, a backslash before every delimiter that is not escaped already (a
// backslash escapes the character after it).
ByteString EscapeFrom(const ByteString& text, size_t start) {
  ByteString out = text.substr(0, start);
  for (size_t i = start; i < text.size(); ++i) {
    const uint8_t c = text[i];
    if (c == '\\') {
      out.push_back(c);
      if (i + 1 < text.size()) out.push_back(text[++i]);
      continue;
    }
    if (IsChooserDelimiter(c)) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

ByteString Bracketed(const ByteString& text) {
  if (!Balanced(text, '[', ']')) return ByteString();
  ByteString out = ByteString::Ascii("[");
  out += text;
  out.push_back(']');
  return out;
}

// An unescaped blank from the third character on.
bool HasBlankAfterSecond(const ByteString& text) {
  for (size_t i = 2; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text[i] == ' ') return true;
  }
  return false;
}

// Needs a text that is not empty, which QuoteInput ensures. A text that starts with a digit is
// returned unquoted.
ByteString QuotedWord(const ByteString& text) {
  if (text[0] >= '0' && text[0] <= '9') return text;
  ByteString word = text;
  if (word[0] != '"') {
    word = ByteString::Ascii("\"");
    word += text;
  }
  if (word.size() == 1) return word;
  // Escaping starts after the first character, which is handled below, unless that is a backslash:
  // then it starts there, to keep the pair together.
  word = EscapeFrom(word, word[1] == '\\' ? 1 : 2);
  // A typed ]a has become "]a by now and leaves as "\]a.
  if (word[1] == ' ' || word[1] == '[' || word[1] == ']') {
    ByteString out = ByteString::Ascii("\"\\");
    out += word.substr(1);
    return out;
  }
  return word;
}

}  // namespace

bool IsChooserDelimiter(uint8_t c) {
  switch (c) {
    case 0:
    case ' ':
    case '"':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '~': return true;
    default: return false;
  }
}

ByteString QuoteInput(const ByteString& typed, int kind) {
  ByteString text = typed;
  // The text ends at its first zero byte.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 0) {
      text.resize(i);
      break;
    }
  }
  if (text.empty()) return text;
  ByteString out;
  if (text[0] == '[') {
    out = Balanced(text, '[', ']') ? text : ByteString();
  } else if (text[0] == '(') {
    out = Balanced(text, '(', ')') ? text : ByteString();
  } else if (text[0] == ':' && text.size() > 1) {
    out = EscapeFrom(text, 1);
  } else if (kind == kInputNumberList || kind == kInputList || kind == kInputCommands) {
    out = Bracketed(text);
  } else if (kind == kInputNumber || kind == kInputMode) {
    out = text;
  } else if (kind == kInputValue && text[0] != '"' && HasBlankAfterSecond(text)) {
    out = Bracketed(text);
  } else {
    out = QuotedWord(text);
  }
  return ChooserText(out);
}

}  // namespace tav
