#pragma once
// MemoryList: the model of the memory window's list of procedures, variables and
// property lists. It holds the entries in their sorted order with their selection, the
// caret, the anchor of a range selection and the first row shown, and it carries out the
// list's side of the workspace refresh: the batch update that keeps the selection in
// place, PutEntry, pruning, removal. It draws nothing and opens no window: the memory
// window passes the hooks that close, lay out and caption the windows open on items.
//
// Invariants:
//   - the entries are always sorted by CompareMemoryEntries (with the case-folding option
//     as it was when they were added); no two entries have the same kind and name;
//   - an entry's record, once set, is a name record (name records never move);
//   - every entry that leaves the list (deleted, pruned, cleared) first has the window
//     open on its item closed through the hook, while it still holds its record;
//   - `SelectedCount` is the number of entries whose selected flag is set.
//
// Speed: adding, finding and deleting an entry cost a binary search and one move of the
// entries after it; a batch update touches every entry a constant number of times.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "workspace/memory_entry.h"

namespace tav {

struct MemoryListHooks {
  // The window open on the entry's item closes (its editor first).
  std::function<void(const MemoryEntry& entry)> closeWindowOf;
  // The item view open on the record's item of the kind is laid out again.
  std::function<void(Value record, uint8_t kind)> refreshView;
  // The window open on the entry's item is told whether its entry is selected.
  std::function<void(const MemoryEntry& entry, bool selected)> syncCaption;
  // The entry text of the active item editor's item; empty when no editor is active.
  std::function<ByteString()> activeEditorEntry;
  // Whether the record names the start procedure.
  std::function<bool(Value record)> isStartProcedure;
  // What the list shows changed (only while redrawing is on).
  std::function<void()> changed;
};

class MemoryList {
 public:
  explicit MemoryList(MemoryListHooks hooks);
  ~MemoryList();

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  const MemoryEntry& Entry(int index) const { return *entries_[index]; }
  // Empty for an index without an entry.
  ByteString EntryTextAt(int index) const;

  // ---- Entries ----
  // Sorted in; the index it got.
  int AddEntry(MemoryEntry entry);
  int AddEntryFromText(const ByteString& text) { return AddEntry(EntryFromText(text)); }
  // The index of the entry whose kind and name are the key's, or -1; a key of at most one
  // character finds nothing.
  int FindMemoryEntry(const ByteString& key) const;
  void SetEntryState(int index, uint8_t state);
  void SetEntryNameRecord(int index, Value record);
  void DeleteEntry(int index);
  // Every entry goes (each closing its window).
  void Clear();

  // ---- Selection and scrolling ----
  bool Selected(int index) const { return Valid(index) && entries_[index]->selected; }
  void SetSelected(int index, bool selected);
  void DeselectAll();
  int SelectedCount() const { return selectedCount_; }
  int FirstSelected() const;
  int CaretIndex() const { return caret_; }
  void SetCaretIndex(int index);
  int AnchorIndex() const { return anchor_; }
  void SetAnchorIndex(int index) { anchor_ = index; }
  // Selects from the anchor to `index` (the others deselected); the caret goes there.
  void SelectRangeTo(int index);
  // Selects `index` alone and puts the caret there; the anchor stays where it was.
  void SelectOnly(int index);
  int TopIndex() const { return top_; }
  void SetTopIndex(int index);
  // The rows the list's window shows; scrolling into view relies on it.
  void SetVisibleRows(int rows);
  int VisibleRows() const { return rows_; }
  void ScrollEntryIntoView(int index);

  // Deselects every entry first when exclusive; finds the entry by its text, scrolls it
  // into view and inverts its selection; then syncs the captions. A text no entry matches
  // leaves nothing selected.
  void SelectMemoryEntry(const ByteString& text, bool exclusive);
  // Sets the state of the entry of the text and selects it alone; its index (0 when
  // there is none).
  int UpdateEntryState(uint8_t state, const ByteString& text);
  void SyncEntryCaptions();
  void SyncEntryCaption(int index, int selected);
  void RefreshEntryCaption(int index);
  // Typing a character: the next entry (after the caret, wrapping round) whose name begins
  // with it, without regard to case, is selected alone; -1 when none is.
  int SelectByFirstLetter(uint8_t c);

  // ---- The workspace refresh ----
  void BeginMemoryListUpdate();
  // Lists the item of the record (kind '1', '2' or '3') when it is not listed; lays out
  // an open variable view when it is.
  void PutEntry(uint8_t kind, Value record);
  // Removes the entry of the item (closing the window first when one is given).
  void RemoveEntry(uint8_t kind, Value record);
  // Removes the entries whose items are gone or hidden and marks the others as seen.
  void PruneMemoryList();
  void EndMemoryListUpdate();
  bool ListChanged() const { return listChanged_; }
  // The list is being updated: what it shows changes only at the end.
  bool RedrawOff() const { return redrawOff_ > 0; }

  // For `ForEachSelectedEntry` and `ForEachEntry`: entries whose state is the filter
  // ('0' for every state) and that have a record, in list order. The action may change
  // the list; entries are visited by their texts, taken before.
  void ForEachSelectedEntry(const std::function<void(const MemoryEntry&)>& action, uint8_t stateFilter);
  void ForEachEntry(const std::function<void(const MemoryEntry&)>& action, uint8_t stateFilter);

 private:
  int LowerBound(const MemoryEntry& key) const;
  void Changed();
  ByteString EntryTextOfItem(uint8_t kind, Value record) const;

  MemoryListHooks hooks_;
  std::vector<std::unique_ptr<MemoryEntry>> entries_;
  int selectedCount_ = 0;
  int caret_ = 0;
  int anchor_ = 0;
  int top_ = 0;
  int rows_ = 1;
  int redrawOff_ = 0;
  bool listChanged_ = false;
  bool pendingChange_ = false;
  // The remembered selection of a batch update.
  int rememberedRow_ = 0;
  ByteString rememberedText_;
  bool remembered_ = false;
};

}  // namespace tav
