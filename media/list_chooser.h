#pragma once
// ListChooser: the base of the choosers that pick a small number from a list that shows
// each value as a picture. A list chooser has up to four fields, each an edit (the
// number) and a drawn list of the values from low to high, kept in step both ways:
//   - selecting an item writes its value into the field;
//   - a change of the field selects the item of that value, or none;
//   - a double click on an item is Do it, whether or not Do it is enabled.
// Closing takes the fields' texts joined by blanks as the chooser's text; an empty field
// keeps the dialog open. The fields' keystrokes are filtered (filtered_edit.h).
//
// The field numbers: the list of field k is 106 + 4 (k - 1) and its edit two less (104
// for the first, 108 for the second).

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "frame/logo_dialog.h"
#include "media/drawn_list.h"
#include "media/filtered_edit.h"
#include "platform/byte_string.h"

namespace tav {

class ListChooser : public LogoDialog {
 public:
  // A help context of 0 stands for the primitive code.
  ListChooser(LogoWindow* parent, ByteString* text, uint16_t code, std::string_view templateName,
              uint32_t helpContext);

 protected:
  using ItemValue = std::function<int(int index)>;

  // The dialog base's set-up and the chooser buttons.
  void InitButtons();
  // Adds a field: the edit gets the filter and the starting text; the list `columns`
  // columns of the values low to high (each item's value by `itemValue` of its index),
  // drawn by `painter`, item `initialIndex` selected (-1: none).
  void AddListField(int listId, int editId, const ByteString& startText, int low, int high, int columns,
                    int initialIndex, ItemValue itemValue, EditFilter filter, ItemPainter painter);
  // Selects the item whose value is the field's text, none when no item has it.
  void SelectMatchingItem(int field);
  // The field's text set as a user would have typed it: its change rule follows.
  void SetFieldText(int field, const ByteString& text);
  // A change of field k's edit (1-based); the base selects the matching item.
  virtual void FieldChanged(int field);
  // Ends with the code when CanClose agrees.
  void Finish(int code);

  bool CanClose() override;
  void OnControl(int id, int notification) override;

  ByteString* Text() const { return text_; }
  uint16_t Code() const { return code_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  int ItemValueOf(int field, int index) const;

 private:
  struct Field {
    int listId = 0, editId = 0, low = 0, high = 0;
    ItemValue itemValue;
  };
  int FieldOfList(int id) const;
  int FieldOfEdit(int id) const;

  ByteString* text_;
  uint16_t code_;
  uint32_t helpContext_;
  std::vector<Field> fields_;
};

// The filter of a list chooser's field: empty, or a whole number below `limit` that does
// not begin with "0" unless it is "0". With no limit (0), any whole number.
bool SmallNumberText(const ByteString& text, int limit);

}  // namespace tav
