#pragma once
// Find and replace in the editor control. Each editor keeps one SearchRecord for its
// life; the find and replace dialogs are filled from it when they open and write it back
// on OK, and find next searches again with what it holds.
//
// A search starts at the end of the selection (or at the caret), looks line by line to
// the end of the text (it never wraps to the top; matches never span lines) and selects
// the first match, the caret at its end, so find next goes on after it. Without match
// case both sides are compared in lower case (the code page's letter case).
//
// Replacing: each match is replaced in place (after a question when "ask each time" is
// set: Yes replaces, No leaves it selected, Cancel stops). With "replace all" the search
// goes on after each match until no match is left, and the end is not reported; holding
// Ctrl+C stops it between two matches. Otherwise a search that finds nothing says so.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class EditorModel;
class LogoWindow;

inline constexpr size_t kSearchTextLimit = 80;
inline constexpr int kFindDialogResource = 32528;
inline constexpr int kReplaceDialogResource = 32529;

struct SearchRecord {
  ByteString findText;     // at most kSearchTextLimit characters
  bool matchCase = false;
  ByteString replacement;  // at most kSearchTextLimit characters
  bool replaceAll = false;
  bool askEachTime = false;
  uint8_t mode = 0;  // 0 after the find dialog, 1 after the replace dialog
};

// The text position of the first match at or after `start` (-1: the selection's end or
// the caret), selected; -1 when there is none or `text` is empty.
long SearchText(EditorModel& e, bool matchCase, const ByteString& text, long start = -1);
// Searches (and replaces) as the record says; questions and notices go over `owner`.
void FindAndReplace(EditorModel& e, const SearchRecord& record, LogoWindow* owner);

}  // namespace tav
