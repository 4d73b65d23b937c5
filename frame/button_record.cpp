/*
 * Translates between a button's record and the Logo list that describes it: a caption or picture,
 * then instructions, then place and size. ButtonToList leaves out trailing parts that are not
 * needed, and ReadButtonList changes only the fields its list gives, so the caller fills in
 * defaults beforehand. A failed read sets the error and may leave the record half changed.
 */
#include "frame/button_record.h"

#include <set>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "frame/button_pictures.h"

namespace tav {
namespace {

// Counts from 0 and gives null past the end, so an empty list has a null first item.
Value Item(Value list, int n) {
  Value cell = IsEmptyList(list) ? Value() : list;
  while (cell && n-- > 0) cell = ListNext(cell);
  return cell ? ListFirst(cell) : Value();
}

int ItemCount(Value list) { return IsEmptyList(list) ? 0 : static_cast<int>(CountOf(list)); }

// Text read back into a list; a text the reader refuses gives the empty list.
Value TextAsList(const ByteString& text) {
  Value list = ParseText(text);
  ClearError();
  return list;
}

// The printed form of a value, at most `limit` characters; error 5122 with `datum`.
bool PrintedText(Value v, size_t limit, Value datum, ByteString* text) {
  Root keep(datum);
  *text = ValueToString(v);
  if (ErrorState.ErrorCode != 0) return false;
  if (text->size() > limit) {
    SetError(kErrorBadTextLength, keep);
    return false;
  }
  return true;
}

bool ReadGeometry(Value geometry, Value whole, ButtonEditRecord* record) {
  if (ItemCount(geometry) > 4) {
    SetError(kErrorBadListItem, whole);
    return false;
  }
  int16_t* fields[] = {&record->left, &record->top, &record->width, &record->height};
  // A shorter list sets only the leading fields: [10 20] changes left and top and keeps the width
  // and height already in the record.
  for (int i = 0; i < ItemCount(geometry); ++i) {
    int32_t n = GetIntegerInput(Item(geometry, i), -kButtonPlaceLimit, kButtonPlaceLimit);
    if (ErrorState.ErrorCode != 0) return false;
    *fields[i] = static_cast<int16_t>(n);
  }
  return true;
}

}  // namespace

Value ButtonToList(const ButtonEditRecord& record) {
  if (record.IsDefault()) return EmptyList;
  Root first(record.picture ? record.picture : TextAsList(record.caption));
  ByteString instructions = record.instructions;
  // ReadButtonList ends non-empty instructions with a carriage return; it is dropped here so that
  // it does not show up in the list.
  if (!instructions.empty() && instructions.back() == '\r') instructions.pop_back();
  // The shortest form, the caption's words alone: `Save all` becomes [Save all], which
  // ReadButtonList takes back as a caption.
  if (!record.picture && instructions.empty() && !record.placed && IsListOfWords(first)) return first;
  int items = 1;
  PushOperand(first);
  if (!instructions.empty() || record.placed) {
    // With a place but no instructions, an empty list fills the second position so that the
    // geometry stays third.
    PushOperand(instructions.empty() ? EmptyList : TextAsList(instructions));
    ++items;
  }
  if (record.placed) {
    const bool hidden = record.Hidden();
    for (int16_t n : {record.left, record.top, record.width, record.height})
      PushOperand(IntegerWord(hidden ? 0 : n));
    PushOperand(MakeList(4));
    ++items;
  }
  return MakeList(items);
}

bool ReadButtonList(Value item, Value whole, ButtonEditRecord* record) {
  Root button(item), all(whole);
  Root picture;
  Value first = Item(button, 0);
  bool wholeIsCaption = false;
  // Must come before the test for a list of words, which [:pic] would pass as well.
  if (IsNonEmptyWord(first) && !IsImage(first) && (GetString(first)[0] == '"' || GetString(first)[0] == ':')) {
    ByteString source = GetString(first);
    // Only the quote goes. The colon stays because MakeButtonPicture knows a variable by it.
    if (source[0] == '"') source = source.substr(1);
    Value read;
    if (!MakeButtonPicture(source, {}, &read)) return false;
    picture = read;
  } else if (IsListOfWords(button)) {
    wholeIsCaption = true;
    if (!PrintedText(button, kMaxButtonCaption, button, &record->caption)) return false;
  } else if (IsImage(first)) {
    if (ImagePhaseCount(first) == 0) {
      SetError(kErrorEmptyImage, first);
      return false;
    }
    Value faces = first;
    if (!MakeButtonPicture(ByteString(), {}, &faces)) return false;
    picture = faces;
  } else {
    if (!PrintedText(first, kMaxButtonCaption, button, &record->caption)) return false;
  }
  if (picture.get()) {
    Value phase = ImagePhase(picture, 0);
    const PhaseFields f = ReadPhaseFields(phase);
    // The picture's size is set before the geometry is read, so a given size wins: a 32 by 32
    // picture with [10 20] stays 32 by 32, with [10 20 60 40] it becomes 60 by 40.
    record->width = f.width;
    record->height = f.height;
    record->caption.clear();
    record->picture = picture;
  }
  // Here the items are the caption's words, so the second word of [Save all now] must not be read
  // as instructions.
  if (wholeIsCaption) return true;
  const int count = ItemCount(button);
  if (count > 3) {
    SetError(kErrorBadListItem, all);
    return false;
  }
  if (count >= 2) {
    Value instructions = Item(button, 1);
    if (CheckList(instructions)) return false;
    ByteString text;
    if (!PrintedText(instructions, kMaxButtonInstructions, instructions, &text)) return false;
    // Added after the length check, so the stored text can be one character longer than
    // kMaxButtonInstructions.
    if (!text.empty()) text.push_back('\r');
    record->instructions = text;
  }
  if (count == 3) {
    Value geometry = Item(button, 2);
    if (CheckList(geometry)) return false;
    if (!ReadGeometry(geometry, all, record)) return false;
  }
  return true;
}

}  // namespace tav
