#include "tests/core/heap_fixture.h"

#include "core/data/lists.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"

namespace tav::testing {
namespace {

// Pushes the elements of one list level on the operand stack, then makes the list, so
// that the list is built from the back as the heap requires.
Value ParseItem(const std::string& s, size_t& i);

Value ParseList(const std::string& s, size_t& i) {
  ++i;  // '['
  int n = 0;
  for (;;) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size() || s[i] == ']') break;
    PushOperand(ParseItem(s, i));
    ++n;
  }
  ++i;  // ']'
  return MakeList(n);
}

Value ParseItem(const std::string& s, size_t& i) {
  if (s[i] == '[') return ParseList(s, i);
  size_t start = i;
  while (i < s.size() && s[i] != ' ' && s[i] != '[' && s[i] != ']') ++i;
  return MakeWord(ByteString(s.substr(start, i - start)));
}

}  // namespace

Value BuildValue(const std::string& notation) {
  size_t i = 0;
  return ParseItem(notation, i);
}

std::string DescribeValue(Value v) {
  if (IsWord(v)) return WordText(v).bytes();
  std::string out = "[";
  if (!IsEmptyList(v)) {
    for (Value c = v; c; c = ListNext(c)) {
      if (out.size() > 1) out += ' ';
      out += DescribeValue(ListFirst(c));
    }
  }
  return out + "]";
}

}  // namespace tav::testing
