/*
 * Reads and writes the system clipboard through one accessor, which gives null while there is no
 * application object; each public function checks for that first. Blocks are copied both ways, so
 * the caller's vector shares no memory with the clipboard.
 */
#include "platform/clipboard_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tav {
namespace {

QClipboard* Clipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

std::optional<std::vector<uint8_t>> ClipboardBlock(const char* mimeType) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard) return std::nullopt;
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasFormat(mimeType)) return std::nullopt;
  QByteArray bytes = data->data(mimeType);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool SetClipboardBlock(const char* mimeType, const std::vector<uint8_t>& bytes, bool emptyFirst) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  auto* data = new QMimeData;
  const QMimeData* old = clipboard->mimeData();
  if (!emptyFirst && old) {
    // setMimeData replaces the whole contents, so types that are to stay must be carried over into
    // the new object.
    for (const QString& format : old->formats()) data->setData(format, old->data(format));
    if (old->hasImage()) data->setImageData(old->imageData());
  }
  // Set after the carried-over formats, so the new block wins over an old one of the same type.
  data->setData(mimeType, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  // The clipboard takes ownership of the object.
  clipboard->setMimeData(data);
  return true;
}

QImage ClipboardPicture() {
  QClipboard* clipboard = Clipboard();
  return clipboard ? clipboard->image() : QImage();
}

bool SetClipboardPicture(const QImage& picture) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard || picture.isNull()) return false;
  clipboard->setImage(picture);
  return true;
}

}  // namespace tav
