#pragma once
// The owner-drawn lists of pictures in the image choosers: each item a picture with its
// label in a band along the item's bottom, in columns of one width side by side (a row
// of items that scrolls sideways). The list keeps each item's text (a file name, a
// variable name, a phase number) as its text, and the picture and the label beside it.
//
// The pictures are made from image phases here, in the interpreter's context, on the
// list's white; the list only copies them when it paints, so painting never reads the
// heap.

#include <QImage>
#include <QWidget>

#include "core/heap/value.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

inline constexpr int kPicturePlace = 64;
inline constexpr int kPictureItemExtra = 68;
inline constexpr int kPictureColumnWidth = 70;

enum class PicturePlacement : uint8_t {
  kCentredWithGrid,  // centred in the item, grid lines along its right and bottom edges
  kTopLeft,          // at the item's top left corner, no grid
};

// Makes the dialog's list control a picture list: items `columnWidth` x `itemHeight`,
// flowing into columns; `extended` lets the user select several.
void MakePictureList(QWidget* list, int columnWidth, int itemHeight, int textHeight, PicturePlacement placement,
                     bool extended);
void SetPictureColumnWidth(QWidget* list, int columnWidth);
// The height that shows `rows` rows of items with the list's frame and scroll bar.
int PictureListHeight(QWidget* list, int rows);

// The item's picture and its label (drawn in lower case).
void SetItemPicture(QWidget* list, int index, const QImage& picture, const ByteString& label);
// Whether the labels show the selection (otherwise every band looks unselected).
void SetLabelsSelectable(QWidget* list, bool selectable);
// The list of cursor previews: the list, its items and their bands light grey, so that
// the parts of a cursor that invert the screen or leave it show; the bands one row
// taller.
void SetCursorBackground(QWidget* list);

// Selection of several items.
int SelectedCount(QWidget* list);
bool ItemSelected(QWidget* list, int index);
void SelectAllItems(QWidget* list);

// The phase as a picture on white: drawn through its mask when it has one, scaled so
// that its longer side is 64 when it is longer.
QImage PhaseThumbnail(Value phase);
// The phase at its full width and at most 64 pixels high, drawn through its mask.
QImage PhaseStripPicture(Value phase);
// A cursor's two planes (AND, then XOR) drawn over the light grey of the cursor previews.
QImage CursorPreviewPicture(const Bitmap& andPlane, const Bitmap& xorPlane);

}  // namespace tav
