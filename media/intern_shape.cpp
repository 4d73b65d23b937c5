#include "media/intern_shape.h"

#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"

namespace tav {
namespace {

constexpr const char* kInternShape = "intern.shape";

// A value that left the listing: one the memory window never showed leaves no trace.
void ForgetListedValue(Value record) {
  if (ItemVisible(record, WorkspaceItem::Variable)) MarkItemRemoved(record, WorkspaceItem::Variable);
}

void SetFlags(Value record, uint8_t flags) { SetU8(record, name_record::kFlags, flags); }
uint8_t FlagsOf(Value record) { return GetU8(record, name_record::kFlags); }

}  // namespace

void MoveImageToInternShape(ByteString* name, bool store) {
  Value record = LookupName(NameStore.NameTree, *name);
  if (!record) return;
  Root image(GetRef(record, name_record::kValue));
  if (!image.get() || !IsImage(image)) return;
  SetRef(record, name_record::kValue, Value());
  ForgetListedValue(record);
  SetFlags(record, FlagsOf(record) & ~kNameVariableBuried);
  if (!store) return;
  const ByteString intern = ByteString::Ascii(kInternShape);
  SetVariable(intern, image);
  Value kept = LookupName(NameStore.NameTree, intern);
  if (!(FlagsOf(kept) & kNameVariableBuried)) {
    SetFlags(kept, FlagsOf(kept) | kNameVariableBuried);
    // Buried, it leaves the listing unless buried names are shown.
    if (!BuriedShown()) MarkItemRemoved(kept, WorkspaceItem::Variable);
  }
  *name = ByteString::Ascii(":") + intern;
}

}  // namespace tav
