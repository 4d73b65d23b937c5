/*
 * Holds the memory list's entries in sorted order, with their selection, caret, anchor and scroll
 * position, and brings them in line with the workspace. A refresh is framed by
 * BeginMemoryListUpdate, which remembers the selected entry and holds back redraws, and
 * EndMemoryListUpdate, which settles the selection and lets the redraw through; entries are put,
 * removed and pruned in between. Searches are binary, so entries must stay in the order of
 * CompareMemoryEntries under the current case-folding option. Windows and drawing are reached only
 * through the hooks, which may be unset.
 */
#include "workspace/memory_list.h"

#include <algorithm>

#include "core/data/char_case.h"
#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/data/words.h"

namespace tav {
namespace {

bool Folding() { return DataOptions.CaseFolding != 0; }

// The bits of a record's change flags that say the item of an entry's kind changed and
// that the current refresh has seen it.
uint16_t ChangeBitOf(uint8_t kind) {
  switch (kind) {
    case kKindVariable: return kValueChanged;
    case kKindPropertyList: return kPropertiesChanged;
    default: return kProcedureChanged;
  }
}

uint16_t HandledBitOf(uint8_t kind) {
  switch (kind) {
    case kKindVariable: return kVariableHandled;
    case kKindPropertyList: return kPropertiesHandled;
    default: return kProcedureHandled;
  }
}

// Whether the entry's item is gone, or hidden from the list.
bool ItemGone(const MemoryEntry& entry) {
  const Value r = entry.Record();
  const uint8_t flags = GetU8(r, name_record::kFlags);
  const bool buriedHidden = (flags & BuriedMaskOf(entry.kind)) && !BuriedShown();
  switch (entry.kind) {
    case kKindVariable:
      // Tested first, so that the flag keeps a variable listed even when it has no value or is
      // buried while buried names are hidden.
      if (ChangeFlagsOf(r) & kKeepVariableListed) return false;
      return !GetRef(r, name_record::kValue) || buriedHidden;
    case kKindPropertyList:
      return !GetRef(r, name_record::kProperties) || buriedHidden;
    default:
      return !GetRef(r, name_record::kProcedure) || buriedHidden || (flags & kNameSecret);
  }
}

int CompareTexts(const ByteString& a, const ByteString& b) {
  return CompareBuffers(a.data(), a.size(), b.data(), b.size());
}

}  // namespace

MemoryList::MemoryList(MemoryListHooks hooks) : hooks_(std::move(hooks)) {}

MemoryList::~MemoryList() = default;

ByteString MemoryList::EntryTextAt(int index) const { return Valid(index) ? EntryText(*entries_[index]) : ByteString(); }

// While redrawOff_ is above zero a change is only noted, so any number of changes leads to a
// single hook call once the count is back at zero.
void MemoryList::Changed() {
  if (redrawOff_ > 0) {
    pendingChange_ = true;
  } else if (hooks_.changed) {
    hooks_.changed();
  }
}

// ---- Entries ---------------------------------------------------------------------------

int MemoryList::LowerBound(const MemoryEntry& key) const {
  const bool folding = Folding();
  // Gives the index where the key belongs, which is Count() when all entries sort before it; the
  // entry there need not match.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [folding](const std::unique_ptr<MemoryEntry>& e, const MemoryEntry& k) {
                               return CompareMemoryEntries(*e, k, folding) < 0;
                             });
  return static_cast<int>(it - entries_.begin());
}

int MemoryList::AddEntry(MemoryEntry entry) {
  const bool folding = Folding();
  auto it = std::upper_bound(entries_.begin(), entries_.end(), entry,
                             [folding](const MemoryEntry& k, const std::unique_ptr<MemoryEntry>& e) {
                               return CompareMemoryEntries(k, *e, folding) < 0;
                             });
  const int index = static_cast<int>(it - entries_.begin());
  const bool selected = entry.selected;
  entries_.insert(it, std::make_unique<MemoryEntry>(std::move(entry)));
  if (selected) ++selectedCount_;
  // Caret and anchor move along with their entries: with the caret at 3, an insertion at 2 makes
  // it 4. In a list that was empty they stay at 0, on the new entry.
  if (caret_ >= index && Count() > 1) ++caret_;
  if (anchor_ >= index && Count() > 1) ++anchor_;
  Changed();
  return index;
}

int MemoryList::FindMemoryEntry(const ByteString& key) const {
  // A single character is a kind without a name, so it cannot match.
  if (key.size() <= 1) return -1;
  const MemoryEntry k = KeyFromText(key);
  const int index = LowerBound(k);
  // The state takes no part in the comparison, so a text taken before a window was opened or
  // closed still finds its entry.
  if (index < Count() && CompareMemoryEntries(*entries_[index], k, Folding()) == 0) return index;
  return -1;
}

void MemoryList::SetEntryState(int index, uint8_t state) {
  if (!Valid(index) || entries_[index]->state == state) return;
  entries_[index]->state = state;
  Changed();
}

void MemoryList::SetEntryNameRecord(int index, Value record) {
  if (Valid(index)) entries_[index]->record = record.raw();
}

void MemoryList::DeleteEntry(int index) {
  if (!Valid(index)) return;
  // The window goes first, while the entry still names its item.
  if (entries_[index]->record != 0 && hooks_.closeWindowOf) hooks_.closeWindowOf(*entries_[index]);
  // Closing the window may have changed the list.
  if (!Valid(index)) return;
  if (entries_[index]->selected) --selectedCount_;
  entries_.erase(entries_.begin() + index);
  // With five entries and the caret at 4, deleting entry 4 leaves four and moves the caret to 3,
  // the new last one; deleting entry 1 also gives 3, where the caret's entry now lies. The max
  // keeps 0 for an emptied list.
  if (caret_ > index || caret_ >= Count()) caret_ = std::max(0, caret_ - 1);
  if (anchor_ > index || anchor_ >= Count()) anchor_ = std::max(0, anchor_ - 1);
  top_ = std::clamp(top_, 0, std::max(0, Count() - 1));
  Changed();
}

// Works through DeleteEntry so that the items' windows are closed and the selection count stays
// right.
void MemoryList::Clear() {
  while (!entries_.empty()) DeleteEntry(Count() - 1);
  caret_ = anchor_ = top_ = 0;
}

// ---- Selection -------------------------------------------------------------------------

void MemoryList::SetSelected(int index, bool selected) {
  // An unchanged flag must not get past this line, or selectedCount_ would drift from the number
  // of selected entries.
  if (!Valid(index) || entries_[index]->selected == selected) return;
  entries_[index]->selected = selected;
  selectedCount_ += selected ? 1 : -1;
  Changed();
}

void MemoryList::DeselectAll() {
  // Also protects the clamp below, whose range would be invalid in an empty list: a selected entry
  // means that Count() is at least 1.
  if (selectedCount_ == 0) return;
  // While the selection is a single entry (as refreshes leave it), it lies at the caret
  // or close by, so the scan usually stops at once.
  for (int i = std::clamp(caret_, 0, Count() - 1); selectedCount_ > 0 && i < Count(); ++i) SetSelected(i, false);
  for (int i = 0; selectedCount_ > 0 && i < Count(); ++i) SetSelected(i, false);
}

int MemoryList::FirstSelected() const {
  if (selectedCount_ == 0) return -1;
  for (int i = 0; i < Count(); ++i) {
    if (entries_[i]->selected) return i;
  }
  return -1;
}

void MemoryList::SetCaretIndex(int index) {
  if (Count() == 0) {
    caret_ = 0;
    return;
  }
  caret_ = std::clamp(index, 0, Count() - 1);
  Changed();
}

void MemoryList::SelectOnly(int index) {
  DeselectAll();
  SetSelected(index, true);
  SetCaretIndex(index);
}

void MemoryList::SelectRangeTo(int index) {
  if (!Valid(index)) return;
  // The anchor stays where it is, so later calls stretch from the same end: with the anchor at 2,
  // index 5 selects 2 to 5, and index 1 after that selects 1 to 2.
  const int low = std::min(anchor_, index), high = std::max(anchor_, index);
  for (int i = 0; i < Count(); ++i) SetSelected(i, i >= low && i <= high);
  SetCaretIndex(index);
}

void MemoryList::SetTopIndex(int index) {
  // As a list box scrolls: no further than to show the last page full.
  const int top = std::clamp(index, 0, std::max(0, Count() - rows_));
  if (top == top_) return;
  top_ = top;
  Changed();
}

void MemoryList::SetVisibleRows(int rows) {
  rows_ = std::max(1, rows);
  // A list that grew shows the rows above its top again rather than empty rows below.
  SetTopIndex(top_);
}

void MemoryList::ScrollEntryIntoView(int index) {
  // Scrolls no further than needed: with 5 rows, entry 12 below the page gives top 8 and becomes
  // the last row, while an entry above the page becomes the first.
  if (index >= top_ + rows_) {
    SetTopIndex(index - rows_ + 1);
  } else if (index < top_) {
    SetTopIndex(index);
  }
}

void MemoryList::SelectMemoryEntry(const ByteString& text, bool exclusive) {
  if (exclusive) DeselectAll();
  const int index = FindMemoryEntry(text);
  if (index >= 0) {
    ScrollEntryIntoView(index);
    // This is a toggle. After an exclusive call has cleared the selection it always selects;
    // otherwise a second call for the same entry deselects it.
    SetSelected(index, !entries_[index]->selected);
    caret_ = anchor_ = index;
  }
  SyncEntryCaptions();
}

int MemoryList::UpdateEntryState(uint8_t state, const ByteString& text) {
  // Holds the redraw back so that the new state and selection show together. As this is a count
  // and not a flag, a call inside a refresh leaves the redraw to EndMemoryListUpdate.
  ++redrawOff_;
  const int index = FindMemoryEntry(text);
  if (index >= 0) SetEntryState(index, state);
  SelectMemoryEntry(text, true);
  --redrawOff_;
  if (redrawOff_ == 0 && pendingChange_) {
    pendingChange_ = false;
    Changed();
  }
  // A text that is not found gives 0 as well, the same as the first entry.
  return std::max(index, 0);
}

void MemoryList::SyncEntryCaptions() {
  for (int i = 0; i < Count(); ++i) SyncEntryCaption(i, entries_[i]->selected ? 1 : 0);
}

void MemoryList::SyncEntryCaption(int index, int selected) {
  if (selected < 0 || !Valid(index)) return;
  MemoryEntry& entry = *entries_[index];
  if (entry.captionActive == (selected != 0)) return;
  entry.captionActive = selected != 0;
  if (entry.record != 0 && hooks_.syncCaption) hooks_.syncCaption(entry, selected != 0);
}

void MemoryList::RefreshEntryCaption(int index) {
  if (!Valid(index)) return;
  MemoryEntry& entry = *entries_[index];
  if (!entry.captionActive || entry.record == 0) return;
  // Cleared first, or SyncEntryCaption would take the caption as already told and not call the
  // hook.
  entry.captionActive = false;
  SyncEntryCaption(index, 1);
}

int MemoryList::SelectByFirstLetter(uint8_t c) {
  const uint8_t wanted = FoldChar(c);
  // Begins after the caret and ends on the caret's own entry, so repeated presses go round: with 5
  // entries and the caret at 3 the order is 4, 0, 1, 2, 3. An empty list never enters the loop,
  // which avoids a modulo by zero.
  for (int step = 1; step <= Count(); ++step) {
    const int i = (caret_ + step) % Count();
    const MemoryEntry& entry = *entries_[i];
    if (!entry.name.empty() && FoldChar(entry.name[0]) == wanted) {
      SelectMemoryEntry(EntryText(entry), true);
      return i;
    }
  }
  return -1;
}

// ---- The workspace refresh -------------------------------------------------------------

void MemoryList::BeginMemoryListUpdate() {
  listChanged_ = false;
  ++redrawOff_;
  const int first = FirstSelected();
  remembered_ = first >= 0;
  if (remembered_) {
    // The row on the page and the text are kept instead of the index, which additions and
    // deletions may shift before the refresh ends.
    rememberedRow_ = first - top_;
    rememberedText_ = EntryText(*entries_[first]);
  }
}

ByteString MemoryList::EntryTextOfItem(uint8_t kind, Value record) const {
  MemoryEntry entry;
  entry.kind = kind;
  // The start procedure is listed under its own kind, so its key must carry that kind or the
  // search would miss the entry.
  if (kind == kKindProcedure && hooks_.isStartProcedure && hooks_.isStartProcedure(record)) {
    entry.kind = kKindStartProcedure;
  }
  entry.name = GetString(GetRef(record, name_record::kName));
  return EntryKey(entry);
}

void MemoryList::PutEntry(uint8_t kind, Value record) {
  const ByteString key = EntryTextOfItem(kind, record);
  const int index = FindMemoryEntry(key);
  if (index < 0) {
    // A new item becomes the only selected one; when a refresh adds several, the last added holds
    // the selection until EndMemoryListUpdate settles it.
    DeselectAll();
    MemoryEntry entry = KeyFromText(key);
    entry.state = kStateNoWindow;
    entry.record = record.raw();
    entry.selected = true;
    caret_ = anchor_ = AddEntry(std::move(entry));
  } else if (kind == kKindVariable && GetU32(record, name_record::kVariableWindow) != 0 && hooks_.refreshView) {
    hooks_.refreshView(record, kind);
  }
  listChanged_ = true;
}

void MemoryList::RemoveEntry(uint8_t kind, Value record) {
  const int index = FindMemoryEntry(EntryTextOfItem(kind, record));
  if (index < 0) return;
  DeleteEntry(index);
  listChanged_ = true;
}

void MemoryList::PruneMemoryList() {
  // The index moves on only past an entry that stays, since a deletion brings the next entry to
  // the same index.
  for (int i = 0; i < Count();) {
    const MemoryEntry& entry = *entries_[i];
    if (entry.record == 0) {
      DeleteEntry(i);
      continue;
    }
    const Value r = entry.Record();
    const uint8_t kind = entry.kind;
    // Marked before the test below, so that an item dropped from the list also counts as seen by
    // this refresh.
    SetChangeFlags(r, ChangeFlagsOf(r) | HandledBitOf(kind));
    if (ItemGone(entry)) {
      DeleteEntry(i);
      listChanged_ = true;
      continue;
    }
    if ((ChangeFlagsOf(r) & ChangeBitOf(kind)) && hooks_.refreshView) hooks_.refreshView(r, kind);
    ++i;
  }
}

void MemoryList::EndMemoryListUpdate() {
  if (listChanged_) {
    DeselectAll();
    const ByteString editor = hooks_.activeEditorEntry ? hooks_.activeEditorEntry() : ByteString();
    // The active editor's entry goes before the remembered selection.
    if (!editor.empty()) {
      SelectMemoryEntry(editor, true);
    } else if (Count() > 0) {
      int position = 0;
      if (remembered_) {
        // Stands when all entries sort before the remembered one, so that the selection falls on
        // the last entry.
        position = Count() - 1;
        for (int i = 0; i < Count(); ++i) {
          // Finds the remembered entry or the one that took its place: when "1B 1" is gone from
          // between "1A 1" and "1C 1", the search stops at "1C 1", index 1.
          if (CompareTexts(EntryText(*entries_[i]), rememberedText_) >= 0) {
            position = i;
            break;
          }
        }
      }
      // Puts the entry on the row the old selection had: row 2 and position 11 give top 9.
      // SetTopIndex then limits this to the last full page.
      SetTopIndex(std::max(0, position - (remembered_ ? rememberedRow_ : 0)));
      SetSelected(position, true);
      caret_ = anchor_ = position;
    }
    SyncEntryCaptions();
  }
  remembered_ = false;
  rememberedText_.clear();
  redrawOff_ = std::max(0, redrawOff_ - 1);
  if (redrawOff_ == 0 && pendingChange_) {
    pendingChange_ = false;
    Changed();
  }
}

void MemoryList::ForEachSelectedEntry(const std::function<void(const MemoryEntry&)>& action, uint8_t stateFilter) {
  // The action may change the list, so the texts are copied first and each entry is looked up
  // again just before its turn; one that has gone is passed over. An action must not use its
  // reference after causing that entry to be deleted.
  std::vector<ByteString> texts;
  for (const auto& e : entries_) {
    if (e->selected && e->record != 0 && (stateFilter == '0' || e->state == stateFilter)) texts.push_back(EntryText(*e));
  }
  for (const ByteString& text : texts) {
    const int index = FindMemoryEntry(text);
    if (index >= 0) action(*entries_[index]);
  }
}

void MemoryList::ForEachEntry(const std::function<void(const MemoryEntry&)>& action, uint8_t stateFilter) {
  // Copied first for the same reason as in ForEachSelectedEntry; here the selection does not
  // matter.
  std::vector<ByteString> texts;
  for (const auto& e : entries_) {
    if (e->record != 0 && (stateFilter == '0' || e->state == stateFilter)) texts.push_back(EntryText(*e));
  }
  for (const ByteString& text : texts) {
    const int index = FindMemoryEntry(text);
    if (index >= 0) action(*entries_[index]);
  }
}

}  // namespace tav
