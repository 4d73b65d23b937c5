/*
 * Keeps number fields and drawn lists in step and turns the fields into the dialog's answer. A
 * derived chooser calls InitButtons and then AddListField for each field; after that OnControl
 * sorts the notices. A new selection writes its value through SetFieldText, a typed change goes
 * straight to FieldChanged, and the base rule there selects the matching item. Finish ends the
 * dialog only when CanClose has rebuilt the caller's text from every field.
 */
#include "media/list_chooser.h"

#include <QWidget>
#include <string>

#include "frame/main_commands.h"
#include "media/chooser_frame.h"
#include "platform/dialog_view.h"

namespace tav {

bool SmallNumberText(const ByteString& text, int limit) {
  if (text.empty()) return true;
  if (text.size() >= 2 && text[0] == '0') return false;
  long long value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Digits beyond this size are still checked but no longer added, so a long number cannot
    // overflow. With limit 16, "15" passes, "16" fails here and "07" failed at the leading zero.
    if (value < 100000000) value = value * 10 + (text[i] - '0');
  }
  return limit == 0 || value < limit;
}

ListChooser::ListChooser(LogoWindow* parent, ByteString* text, uint16_t code, std::string_view templateName,
                         uint32_t helpContext)
    : LogoDialog(parent, templateName), text_(text), code_(code), helpContext_(helpContext != 0 ? helpContext : code) {}

void ListChooser::InitButtons() {
  LogoDialog::SetupWindow();
  SetupChooserButtons(*this);
}

void ListChooser::AddListField(int listId, int editId, const ByteString& startText, int low, int high, int columns,
                               int initialIndex, ItemValue itemValue, EditFilter filter, ItemPainter painter) {
  // The field goes in first: SetFieldText below finds it by its 1-based number, which is
  // FieldCount() after the push.
  fields_.push_back({listId, editId, low, high, itemValue});
  platform::DialogView* view = View();
  AttachFilteredEdit(view, editId, std::move(filter));
  *text_ = startText;
  view->ClearItems(listId);
  for (int i = low; i <= high; ++i) view->AddItem(listId, ByteString::Ascii(std::to_string(itemValue(i - low))));
  MakeDrawnList(view->Control(listId), high - low + 1, columns, std::move(painter));
  if (initialIndex != -1) SelectDrawnItem(view->Control(listId), initialIndex);
  // This runs the virtual FieldChanged during set-up, so an override needs its own state ready
  // before AddListField. The match of the text also decides the final selection, whatever
  // initialIndex was.
  SetFieldText(FieldCount(), *text_);
}

int ListChooser::ItemValueOf(int field, int index) const {
  const Field& f = fields_[static_cast<size_t>(field - 1)];
  return f.itemValue(index);
}

void ListChooser::SelectMatchingItem(int field) {
  const Field& f = fields_[static_cast<size_t>(field - 1)];
  const ByteString text = ItemText(f.editId, 255);
  platform::DialogView* view = View();
  int match = -1;
  for (int i = 0; i <= f.high - f.low; ++i) {
    // Texts are compared, not numbers: "05" selects nothing although an item may have the value 5.
    if (ByteString::Ascii(std::to_string(f.itemValue(i))) == text) {
      match = i;
      break;
    }
  }
  if (match != view->Selection(f.listId)) SelectDrawnItem(view->Control(f.listId), match);
}

void ListChooser::SetFieldText(int field, const ByteString& text) {
  SetItemText(fields_[static_cast<size_t>(field - 1)].editId, text);
  FieldChanged(field);
}

void ListChooser::FieldChanged(int field) { SelectMatchingItem(field); }

void ListChooser::Finish(int code) {
  if (CanClose()) EndDialog(code);
}

// Fields "3" and "12" give "3 12". An empty field stops the joining, and a chooser without fields
// cannot close this way.
bool ListChooser::CanClose() {
  text_->clear();
  for (const Field& f : fields_) {
    const ByteString part = ItemText(f.editId, 29);
    if (part.empty()) return false;
    if (!text_->empty()) text_->push_back(' ');
    *text_ += part;
  }
  return !text_->empty();
}

int ListChooser::FieldOfList(int id) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].listId == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

int ListChooser::FieldOfEdit(int id) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].editId == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

void ListChooser::OnControl(int id, int notification) {
  // Field numbers start at 1, so 0 can mean that the control is no list of ours.
  if (const int field = FieldOfList(id)) {
    if (notification == platform::kLbnSelChange) {
      const int selected = View()->Selection(id);
      if (selected >= 0) SetFieldText(field, ByteString::Ascii(std::to_string(ItemValueOf(field, selected))));
      return;
    }
    if (notification == platform::kLbnDblClk) {
      Finish(kChooserDoItButton);
      return;
    }
  }
  if (const int field = FieldOfEdit(id); field != 0 && notification == platform::kEnChange) {
    FieldChanged(field);
    return;
  }
  if (notification == platform::kBnClicked && id == kChooserDoItButton) {
    Finish(kChooserDoItButton);
    return;
  }
  if (notification == platform::kBnClicked && id == kChooserHelpButton) {
    ShowHelpContext(helpContext_);
    return;
  }
  LogoDialog::OnControl(id, notification);
}

}  // namespace tav
