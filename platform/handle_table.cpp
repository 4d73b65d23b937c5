/*
 * Hands out slot indexes as handles, taking the most recently freed one before growing the vector,
 * so slots are emptied but never removed.
 */
#include "platform/handle_table.h"

namespace tav {

HandleTable& HandleTable::Instance() {
  static HandleTable table;
  return table;
}

uint16_t HandleTable::Add(std::unique_ptr<HandleObject> object) {
  uint16_t handle;
  if (!free_.empty()) {
    handle = free_.back();
    free_.pop_back();
  } else {
    // Slot 0 counts in the size, so the last handle given is 65535, at size 65535.
    if (slots_.size() > 0xFFFF) return 0;
    handle = static_cast<uint16_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[handle] = std::move(object);
  ++live_;
  return handle;
}

bool HandleTable::Delete(uint16_t handle) {
  if (handle == 0 || handle >= slots_.size() || !slots_[handle]) return false;
  slots_[handle].reset();
  free_.push_back(handle);
  --live_;
  return true;
}

HandleObject* HandleTable::Get(uint16_t handle) const {
  return handle < slots_.size() ? slots_[handle].get() : nullptr;
}

}  // namespace tav
