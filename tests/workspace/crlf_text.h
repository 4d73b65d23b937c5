#pragma once
// Texts in the editors' tests write line breaks as "\n"; the editors hold CR LF.

#include <string>

namespace tav::testing {

inline std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tav::testing
