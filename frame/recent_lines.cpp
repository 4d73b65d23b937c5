/*
 * Keeps the recent command lines as one bounded string, held in a function-local static that every
 * function here reaches through Text(), so it is constructed on first use.
 */
#include "frame/recent_lines.h"

namespace tav {
namespace {

ByteString& Text() {
  static ByteString text;
  return text;
}

}  // namespace

void InitRecentLines() { Text().clear(); }

void AddRecentLine(const ByteString& line) {
  ByteString& text = Text();
  if (text.size() + line.size() + 2 > kRecentLinesSize) {
    // Drop whole lines until at least length + 2 characters are free.
    size_t needed = line.size() + 2;
    size_t cut = 0;
    bool found = false;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] == 13 && text[i + 1] == 10) {
        cut = i + 2;
        // Counts characters dropped, not room already free: with 990 stored, a 20-character line
        // drops at least 22.
        if (cut >= needed) {
          found = true;
          break;
        }
      }
    }
    text = found ? text.substr(cut) : ByteString();
  }
  text += line.substr(0, kRecentLinesSize - 2);
  text.appendAscii("\r\n");
}

const ByteString& RecentLines() { return Text(); }

void SetRecentLines(const ByteString& text) { Text() = text.substr(0, kRecentLinesSize); }

}  // namespace tav
