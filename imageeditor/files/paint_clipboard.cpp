/*
 * Moves phases between a PhaseTable and the Qt clipboard. A copy encodes the table with
 * WriteLgwImage and offers those bytes beside a QImage of phase 1; a paste decodes them with
 * ReadLgwBytes, or else builds one phase from a picture. The document versions only pass
 * doc.clipboard on to the table versions. Both directions use up what the table held, so a caller
 * that still needs its phases must keep them elsewhere.
 */
#include "imageeditor/files/paint_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <new>
#include <vector>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/files/paint_files.h"
#include "platform/clipboard_data.h"

namespace tav::paint {
namespace {

constexpr int kLargestSide = 255;

// Null while no QGuiApplication exists, so each user tests the pointer first.
QClipboard* SystemClipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

// Reads the image as a file is read: the reader's checks, the palette's growth and the
// phase limit are those of opening a file; a shape name behind the records is ignored.
bool ReadImageBytes(PhaseTable& buffer, std::vector<uint8_t> bytes, int greatest) {
  if (!ReadLgwBytes(std::move(bytes), buffer, LgwOpenKind::kEdit, greatest, nullptr)) return false;
  // The reader leaves the colours in `stored`. Without a mask both forms have the same pixels, so
  // the bitmap is simply moved to `working`.
  for (int i = 1; i <= buffer.count; ++i) {
    PhaseRecord& r = buffer[i];
    if (r.mask) SplitPhaseRecord(r);
    else r.working = std::move(r.stored);
  }
  return true;
}

}  // namespace

bool CopyImageToClipboard(ImageDocument& doc) { return CopyTableToClipboard(doc.clipboard); }

bool CopyTableToClipboard(PhaseTable& buffer) {
  if (buffer.count < 1) return false;
  QImage picture;
  // Taken before WriteLgwImage, which joins the records into stored form.
  if (buffer[1].working) picture = buffer[1].working->ToImage().convertToFormat(QImage::Format_RGB32);
  std::vector<uint8_t> bytes;
  const bool written = WriteLgwImage(buffer, nullptr, ByteString(), &bytes);
  // Freed before the checks, so the buffer ends empty on failure too.
  FreePhaseTable(buffer);
  QClipboard* clipboard = SystemClipboard();
  if (!written || clipboard == nullptr) return false;
  auto* data = new QMimeData;
  if (!picture.isNull()) data->setImageData(picture);
  data->setData(kLgwMimeType, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<qsizetype>(bytes.size())));
  // The clipboard takes ownership of `data`, so it is not deleted here.
  clipboard->setMimeData(data);
  return true;
}

int LoadFromClipboard(ImageDocument& doc, int greatest) { return LoadTableFromClipboard(doc.clipboard, greatest); }

int LoadTableFromClipboard(PhaseTable& buffer, int greatest) {
  FreePhaseTable(buffer);
  if (greatest < 1 || GdiResourcesLow()) return kPasteNothing;
  // A block the memory cannot copy is one that cannot be read.
  std::optional<std::vector<uint8_t>> block;
  try {
    block = ClipboardBlock(kLgwMimeType);
  } catch (const std::bad_alloc&) {
    return kPasteNothing;
  }
  // A block in the editor's own format decides the result: when it cannot be read, the picture
  // beside it is not tried.
  if (block) {
    if (ReadImageBytes(buffer, std::move(*block), greatest)) return kPasteImage;
    FreePhaseTable(buffer);
    return kPasteNothing;
  }
  const QImage picture = ClipboardPicture();
  if (picture.isNull() || picture.width() < 1 || picture.height() < 1) return kPasteNothing;
  // A 300 x 100 picture becomes 255 x 100 and reports kPasteCutPicture.
  const bool cut = picture.width() > kLargestSide || picture.height() > kLargestSide;
  const QImage part = picture.copy(0, 0, std::min(picture.width(), kLargestSide),
                                   std::min(picture.height(), kLargestSide));
  std::unique_ptr<Bitmap> bitmap = Bitmap::FromImage(part.convertToFormat(QImage::Format_RGB32), BitmapKind::Colour);
  if (!bitmap) return kPasteNothing;
  PhaseRecord& r = buffer[1];
  r = PhaseRecord();
  r.width = bitmap->width();
  r.height = bitmap->height();
  r.working = std::move(bitmap);
  buffer.count = 1;
  return cut ? kPasteCutPicture : kPasteImage;
}

bool ClipboardHasImage() {
  QClipboard* clipboard = SystemClipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  // Only the offered formats are tested, so a paste may still give kPasteNothing.
  return data != nullptr && (data->hasFormat(kLgwMimeType) || data->hasImage());
}

}  // namespace tav::paint
