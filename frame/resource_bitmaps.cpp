#include "frame/resource_bitmaps.h"

#include <cctype>

namespace tav {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

const BitmapRecord* FindResourceBitmap(std::string_view name) {
  for (size_t i = 0; i < resource_data::kBitmapCount; ++i) {
    if (SameName(resource_data::kBitmaps[i].name, name)) return &resource_data::kBitmaps[i];
  }
  return nullptr;
}

QImage LoadResourceBitmap(std::string_view name) {
  const BitmapRecord* record = FindResourceBitmap(name);
  if (record == nullptr) return QImage();
  QImage image(record->width, record->height, QImage::Format_RGB32);
  // With no memory left for the pixels the image is null, as for a name not found.
  if (image.isNull()) return image;
  // The record's fields are read once: a store through a row could otherwise be taken
  // for a change of them, and read again for every pixel.
  const int width = record->width, height = record->height;
  const auto* in = reinterpret_cast<const unsigned char*>(record->pixels);
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = 0; y < height; ++y, in += width) {
    auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
    for (int x = 0; x < width; ++x) line[x] = 0xFF000000u | resource_data::kBitmapPalette[in[x] & 0x7F];
  }
  return image;
}

}  // namespace tav
