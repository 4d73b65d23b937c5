/*
 * Turns edited text back into a workspace item by letting the interpreter's reader take it as
 * command input. StoreItemText clears the error state, then either leaves a procedure to
 * StoreProcedure or reads the text as one list and sets a variable or property list from it.
 * EditorInput holds the lines and redirects the reader for as long as it lives. The reader reports
 * failure through the shared error state, so that is checked after a read before going on.
 */
#include "workspace/item_store.h"

#include <vector>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/property_lists.h"
#include "core/names/workspace_names.h"
#include "core/syntax/line_source.h"
#include "core/syntax/procedure_definition.h"
#include "core/syntax/reader.h"

namespace tav {
namespace {

// The text's lines without their breaks (a lone CR or LF ends a line too).
std::vector<ByteString> LinesOf(const ByteString& text) {
  std::vector<ByteString> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = text[i];
    if (c == 13 || c == 10) {
      // CR LF counts as one break, so line numbers match the editor's lines.
      if (c == 13 && i + 1 < text.size() && text[i + 1] == 10) ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

// The whole text as one line: every line break a blank.
ByteString OneLine(const ByteString& text) {
  ByteString line = text;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == 13 || line[i] == 10) line.at(i) = ' ';
  }
  return line;
}

// The editor's text as the command-line source, and what the reading changes, put back
// however the store ends.
class EditorInput {
 public:
  explicit EditorInput(std::vector<ByteString> lines)
      : lines_(std::move(lines)),
        source_([this](ByteString* line) {
          if (next_ >= lines_.size()) return false;
          *line = lines_[next_++];
          return true;
        }),
        scope_(kSourceCommandLine, &source_),
        announced_(Definitions.DefinitionsAnnounced),
        fromEditor_(Definitions.DefinitionFromEditor) {
    Definitions.DefinitionsAnnounced = false;
    Definitions.DefinitionFromEditor = true;
  }
  ~EditorInput() {
    Definitions.DefinitionsAnnounced = announced_;
    Definitions.DefinitionFromEditor = fromEditor_;
  }
  EditorInput(const EditorInput&) = delete;
  EditorInput& operator=(const EditorInput&) = delete;

  bool Ended() const { return source_.Ended(); }
  // The lines handed out so far.
  size_t Taken() const { return next_; }

 private:
  // The order matters: members are destroyed in reverse, so scope_ ends before the source it was
  // given, and lines_ and next_ outlive the callback that uses them.
  std::vector<ByteString> lines_;
  size_t next_ = 0;
  FileLineSource source_;
  ScopedLineSource scope_;
  bool announced_;
  bool fromEditor_;
};

// Reads lines until one is not empty or the text ends; the empty list for none.
Value FirstLine(EditorInput& input) {
  for (;;) {
    Value line = ReadCommandLine();
    if (ErrorState.ErrorCode) return Value();
    if (line && !IsEmptyList(line)) return line;
    if (input.Ended()) return EmptyList;
  }
}

// Compares the primitive's code, not the spelling, so any name whose record carries that code is
// accepted.
bool IsToWord(Value item) {
  if (!IsWord(item) || IsImage(item)) return false;
  Value record = FindNameOfValue(item);
  return record && GetU16(record, name_record::kCode) == kCodeTo;
}

StoreOutcome StoreProcedure(const ByteString& itemName, const ByteString& text, const EraseQuestion& askErase) {
  StoreOutcome out;
  EditorInput input(LinesOf(text));
  Root line(FirstLine(input));
  // Index of the line last handed out: if two blank lines precede the title, three are taken and
  // titleLine is 2.
  const int titleLine = input.Taken() > 0 ? static_cast<int>(input.Taken()) - 1 : 0;
  if (ErrorState.ErrorCode) {
    SetErrorText(itemName);
    out.result = StoreResult::kFailed;
    out.errorLine = titleLine;
    return out;
  }
  if (IsEmptyList(line)) {
    // Without a callback the answer is 7 (No), which falls to the default: the outcome says stored
    // and the procedure stays as it was.
    switch (askErase ? askErase() : 7) {
      case 6: {
        Value record = LookupName(NameStore.NameTree, itemName);
        if (record && GetRef(record, name_record::kProcedure)) RemoveProcedureItem(record);
        out.itemErased = true;
        return out;
      }
      case 2: out.result = StoreResult::kCancelled; return out;
      default: return out;
    }
  }
  Root first(ListFirst(line));
  if (!IsToWord(first)) {
    SetError(kErrorNotATitle, first);
    SetErrorText(itemName);
    out.result = StoreResult::kFailed;
    out.errorLine = titleLine;
    return out;
  }
  Root rest(ListNext(line));
  Value name = ListFirst(rest);
  // Copied before the definition is read, so that an error can name the new procedure; the item's
  // own name stands in when no plain word follows "to".
  const ByteString shownName = name && IsWord(name) && !IsImage(name) ? GetString(name) : itemName;
  ReadToDefinition(rest, false);
  if (ErrorState.ErrorCode) {
    SetErrorText(shownName);
    out.result = StoreResult::kFailed;
    out.messageKind = kKindDefinitionError;
    // ErrorLine is taken as an offset from the title, with 65535 for no line: titleLine 2 and
    // ErrorLine 3 give 5.
    out.errorLine = titleLine + (ErrorState.ErrorLine == 65535 ? 0 : ErrorState.ErrorLine);
    return out;
  }
  RefreshMemoryWindow();
  return out;
}

}  // namespace

StoreOutcome StoreItemText(uint8_t kind, const ByteString& itemName, const ByteString& text,
                           const EraseQuestion& askErase) {
  ClearError();
  if (kind != '2' && kind != '3') return StoreProcedure(itemName, text, askErase);
  StoreOutcome out;
  Root line;
  {
    // The inner block puts the reader's source back before anything is stored.
    EditorInput input({OneLine(text)});
    line = ReadCommandLine();
  }
  if (ErrorState.ErrorCode) {
    SetErrorText(itemName);
    out.result = StoreResult::kFailed;
    return out;
  }
  line = EmptyIfNil(line);
  const bool single = !IsEmptyList(line) && !ListNext(line);
  if (kind == '2') {
    // The text 5 gives the word 5; both a b and [a b] give the list [a b].
    Root value(IsEmptyList(line) ? EmptyWord : single ? ListFirst(line) : line.get());
    SetVariable(itemName, value);
    return out;
  }
  // A lone list is unwrapped, but a lone word stays a list of one, which SetPropertyList then has
  // to judge.
  Root value(single && IsList(ListFirst(line)) ? ListFirst(line) : line.get());
  SetPropertyList(itemName, value);
  if (ErrorState.ErrorCode) {
    SetErrorText(PrimitiveNameText(kCodePprop, 0));
    out.result = StoreResult::kFailed;
    return out;
  }
  Value record = LookupName(NameStore.NameTree, itemName);
  // No properties left after the store means the item is gone, which the caller learns through
  // itemErased.
  if (!record || !GetRef(record, name_record::kProperties)) {
    if (record) MarkChanged(record, kPropertiesChanged);
    out.itemErased = true;
    RefreshMemoryWindow();
  }
  return out;
}

}  // namespace tav
