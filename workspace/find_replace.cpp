/*
 * Searches the text line by line and drives find, replace and replace all on top of that search.
 * SearchText selects what it finds, and FindAndReplace relies on that selection both for the
 * replacement and for where the next round starts.
 */
#include "workspace/find_replace.h"

#include <string_view>

#include "core/services/environment_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/message_boxes.h"
#include "platform/letter_case.h"
#include "platform/virtual_keys.h"
#include "workspace/editor_environment.h"
#include "workspace/editor_model.h"

namespace tav {
namespace {


// Changes byte for byte and keeps the length, so a position found in the lowered copy is valid in
// the original.
ByteString Lower(const ByteString& text) {
  ByteString out = text;
  for (size_t i = 0; i < out.size(); ++i) out.at(i) = LowerLetter1257(out[i]);
  return out;
}

// Keeps the hourglass up while a search runs, whichever way it ends.
}  // namespace

long SearchText(EditorModel& e, bool matchCase, const ByteString& text, long start) {
  // The line being edited must be stored first, since the search reads the buffer.
  if (!e.HasText() || !e.StoreCurrentLine()) return -1;
  if (text.empty()) return -1;
  WaitCursor wait;
  TextBuffer& buffer = e.Buffer();
  TextPos from = 0;
  if (start >= 1) {
    from = static_cast<TextPos>(start);
  } else {
    // Starting at the end of the selection makes a repeated search move past the match just found.
    from = e.hasSelection ? e.PositionOf(e.selection.end) : e.CaretPosition();
  }
  const ByteString pattern = matchCase ? text : Lower(text);
  // With a line starting at 100 and from at 107 the search begins in column 7; a match at column
  // 12 is position 112, and a pattern of 3 selects 112 to 115.
  TextPos line = buffer.LineStartOf(from);
  size_t column = from - line;
  for (;;) {
    const ByteString lineText = buffer.LineText(line);
    const ByteString haystack = matchCase ? lineText : Lower(lineText);
    // The column can lie beyond the line's text when the start falls within its line break; that
    // line is then passed over.
    const size_t found = column <= haystack.size() ? haystack.view().find(pattern.view(), column) : std::string_view::npos;
    if (found != std::string_view::npos) {
      const TextPos at = line + static_cast<TextPos>(found);
      e.SelectRange(at, at + static_cast<TextPos>(pattern.size()));
      return static_cast<long>(at);
    }
    if (!buffer.NextLine(line)) return -1;
    column = 0;
  }
}

void FindAndReplace(EditorModel& e, const SearchRecord& record, LogoWindow* owner) {
  EditorEnvironment& env = TheEditorEnvironment();
  const bool replacing = record.mode == 1;
  const bool all = replacing && record.replaceAll;
  for (;;) {
    if (SearchText(e, record.matchCase, record.findText) == -1) {
      // Replace all ends this way when no match is left, so it gives no notice.
      if (!all) {
        env.showNotice(owner, FormatWithName(CopyMessageText(kMessageTextNotFound), record.findText),
                       CopyMessageText(kMessageSearchCaption));
      }
      return;
    }
    if (replacing) {
      int answer = kEditorAnswerYes;
      if (record.askEachTime) {
        answer = env.askYesNoCancel(owner, CopyMessageText(kMessageReplaceHereQuestion), CopyMessageText(kMessageReplaceCaption));
        if (answer == kEditorAnswerCancel) return;
      }
      // After a No the match stays selected, and replace all goes on behind it.
      if (answer == kEditorAnswerYes && !e.InsertAtCaret(record.replacement)) return;
    }
    if (!all) return;
    // Holding Ctrl+C stops a replace all between two matches.
    if (env.keyDown(platform::kVkControl) && env.keyDown('C')) return;
  }
}

}  // namespace tav
