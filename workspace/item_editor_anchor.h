#pragma once
// What an item editor (workspace/item_editor) asks of the item view it belongs to
// (workspace/item_view), without the view's class: the view makes the editor and hands
// itself on as this face, so the editor includes nothing of the view.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class ItemEditorAnchor {
 public:
  // The item's kind ('1', '2' or '3') and the entry text (kind + name + blank).
  virtual uint8_t Kind() const = 0;
  virtual const ByteString& EntryText() const = 0;
  // The editor goes with the memory window (the program ending): the view forgets it.
  virtual void ClearEditor() = 0;
  // The editor closed: the view forgets it, is set up again (unless the item was erased)
  // and comes to the top.
  virtual void EditorGone() = 0;
  virtual void Refresh() = 0;
  virtual void BringToTop() = 0;

 protected:
  ~ItemEditorAnchor() = default;
};

}  // namespace tav
