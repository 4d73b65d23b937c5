#pragma once
// ButtonEditRecord: one user button as it is read, edited, saved and applied, and its
// Logo list form, which `setbuttons` reads and `buttons` writes.
//
// List form of one button:
//   - a default button (no caption, instructions or picture, its own place and size) is
//     the empty list;
//   - otherwise the first item is the caption read as a list, or the picture (an image of
//     one or two phases: up and pressed); then the instructions read as a list, when
//     there are any; then, when the place or size is not the default or the button is
//     hidden, the instructions item (the empty list for none) and [left top width height]
//     ([0 0 0 0] for a hidden button);
//   - a button of a caption of words only and nothing else is that caption's list itself:
//     [Forward] rather than [[Forward]].
// `setbuttons` also takes, as the first item, a word naming an .lgw file ("file) or an
// image variable (:name) for the picture (frame/button_pictures.h).
//
// The picture is a Logo value: whoever holds a record across an allocation roots it.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

inline constexpr int kButtonCount = 30;
inline constexpr size_t kMaxButtonCaption = 30;
// Characters of instructions, before the CR that ends them.
inline constexpr size_t kMaxButtonInstructions = 64;
// A left or top that is the button's own default place.
inline constexpr int16_t kDefaultButtonPlace = -32768;
inline constexpr int kButtonPlaceLimit = 32767;

struct ButtonEditRecord {
  ByteString caption;
  ByteString instructions;  // empty, or the text and a CR
  Value picture;            // an image of one or two phases, or null
  bool placed = false;      // the four numbers below apply
  int16_t left = kDefaultButtonPlace, top = kDefaultButtonPlace, width = 0, height = 0;

  // Hidden: placed with width and height 0.
  bool Hidden() const { return placed && width == 0 && height == 0; }
  bool IsDefault() const { return caption.empty() && instructions.empty() && !picture && !placed; }
};

// The list form of the record. Allocates.
Value ButtonToList(const ButtonEditRecord& record);

// Reads one button's list as `setbuttons` takes it into the record, which holds the
// defaults on entry (placed, default place, the default size). False with the error set
// (1538 an item that must be a list, 3074 too many items, 5122 a caption or
// instructions too long, 6146 an empty image, 6 a number out of range, or the error of
// the picture's file or variable). `whole` is the datum of 3074. Allocates.
bool ReadButtonList(Value item, Value whole, ButtonEditRecord* record);

}  // namespace tav
