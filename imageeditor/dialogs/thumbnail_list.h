#pragma once
// The lists of small pictures in the editor's dialogs (the pictures of the files in the
// image open dialog, the phases of a file or of the image): items of a fixed size that
// flow down a column and then into the next, the list scrolling sideways. Each item keeps
// its text (a file name, a phase number) as the list's text and shows a picture, and
// optionally a label in a band along its bottom that shows the selection.
//
// The pictures are made by the dialog when it fills the list; painting only copies them.

#include <QImage>
#include <QWidget>

#include "platform/byte_string.h"

namespace tav::paint {

inline constexpr int kThumbnailPlace = 64;

enum class ThumbnailLayout : uint8_t {
  kFileCentred,  // centred over the label, a black line on the right and at the bottom
  kPhaseTopLeft, // at the item's top left corner, no label
};

// Makes the dialog's list control a thumbnail list of items `width` x `height`; the
// label band is `labelHeight` high.
void MakeThumbnailList(QWidget* list, int width, int height, int labelHeight, ThumbnailLayout layout);
void SetThumbnailColumnWidth(QWidget* list, int width);
// The list's height that shows `rows` rows of items with its frame and scroll bar.
int ThumbnailListHeight(QWidget* list, int rows);
void SetThumbnail(QWidget* list, int index, const QImage& picture, const ByteString& label);
// The picture of an item (a null image when it has none).
QImage ThumbnailOf(QWidget* list, int index);
ByteString ThumbnailLabel(QWidget* list, int index);

}  // namespace tav::paint
