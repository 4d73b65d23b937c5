#pragma once
// What the interpreter asks of the memory window (the workspace browser) and of its item
// views. The interpreter tells the window what changed through the change flags of the
// name records (workspace_names.h) and then calls RefreshMemoryWindow, which drives the
// operations below; it never looks into the window itself.
//
// The memory window installs its services when it is made. Until then, and in the
// core's own tests, there is no window: every operation does nothing, so the change
// flags are kept and cleared exactly as they would be with a window that lists nothing.
//
// An item view open on a record is named by the 32-bit reference in the record's view
// field of that kind (0 when none is open); only the memory window knows what it means.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// The kinds of entries of the memory list, as the entry texts begin.
enum MemoryEntryKind : uint8_t {
  kEntryProcedure = '1',
  kEntryVariable = '2',
  kEntryPropertyList = '3',
};

class MemoryWindowServices {
 public:
  virtual ~MemoryWindowServices() = default;

  // A batch update of the list: it stops redrawing and remembers its selection.
  virtual void BeginMemoryListUpdate() {}
  // Lists the item when it is not listed yet; else lays out an open variable view again.
  virtual void PutEntry(MemoryEntryKind kind, Value record) { (void)kind, (void)record; }
  // Removes every entry the current refresh has not put.
  virtual void PruneMemoryWindow() {}
  // Ends the batch: selection restored, redrawing on again.
  virtual void EndMemoryListUpdate() {}
  virtual void RepaintMemoryList(bool erase) { (void)erase; }
  // Empties the list and closes every editor of the window's pane.
  virtual void ClearMemoryWindow() {}
  // The check mark of the window's "show buried" command follows `BuriedShown()` (name_tree.h).
  virtual void CheckShowBuriedItem() {}
  // Lays an open item view out again after its item changed.
  virtual void RefreshItemView(uint32_t view) { (void)view; }
  // Every open item view again: the names they print have changed.
  virtual void RefreshAllItemViews() {}
};

// Installs the window's services and answers the ones they replace; null stands for the
// window that does not exist yet, both ways.
MemoryWindowServices* SetMemoryWindowServices(MemoryWindowServices* services);
MemoryWindowServices& MemoryWindow();

}  // namespace tav
