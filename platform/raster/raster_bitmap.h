#pragma once
// Bitmap: the pixels of the raster engine, owned by exactly one object and never implicitly
// shared with another QImage (copies are deep, made on purpose).
// - Colour bitmaps are QImage RGB32 and every pixel's alpha byte is 0xFF.
// - Monochrome bitmaps are QImage Mono with the table {black, white}: bit 0 is black, 1 white.
// - Indexed bitmaps (4 or 8 bits) are QImage Indexed8 with their own colour table of at most
//   2^bits entries and every index below the table's size; they carry pictures to and from
//   files and the clipboard and are sources of blits, never targets of drawing.
// A bitmap is selected into at most one device context at a time; destroying it deselects it.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/handle_table.h"
#include "platform/raster/raster_colour.h"

namespace tav {

class Bitmap;
class DeviceContext;

// What a bitmap sees of the device context it is selected into (raster_device.h): a
// bitmap that is destroyed tells it, so the context never draws on freed pixels.
class BitmapHolder {
 public:
  virtual void ForgetBitmap(Bitmap* bitmap) = 0;

 protected:
  ~BitmapHolder() = default;
};

enum class BitmapKind { Mono, Colour, Indexed };

class Bitmap : public HandleObject {
 public:
  // The largest side and pixel count a bitmap may have; larger requests make nothing.
  static constexpr int kMaxSide = 32767;
  static constexpr int64_t kMaxPixels = int64_t{1} << 26;

  // New bitmaps are black (index 0 for indexed ones). nullptr for a size that is not
  // positive or too large, a bad depth or table, or when memory runs out.
  static std::unique_ptr<Bitmap> MakeColour(int width, int height);
  // A colour bitmap of one colour throughout, its pixels written once.
  static std::unique_ptr<Bitmap> MakeColour(int width, int height, ColorRef colour);
  static std::unique_ptr<Bitmap> MakeMono(int width, int height);
  static std::unique_ptr<Bitmap> MakeIndexed(int bits, int width, int height, const std::vector<ColorRef>& table);
  // A deep copy of an image as a bitmap of the kind: colour drops alpha, mono takes pixels
  // of grey level 128 and up as white, indexed keeps an 8-bit image's table (others fail).
  static std::unique_ptr<Bitmap> FromImage(const QImage& image, BitmapKind kind);
  std::unique_ptr<Bitmap> Clone() const;
  // The bitmaps that exist now, for the programs' diagnostics.
  static size_t LiveCount();

  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap() override;

  BitmapKind kind() const { return kind_; }
  bool IsMono() const { return kind_ == BitmapKind::Mono; }
  bool IsColour() const { return kind_ == BitmapKind::Colour; }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  // Bits per pixel as the system reports them: 1, 4, 8, or 24 for colour bitmaps.
  int BitsPerPixel() const { return bits_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

  // The pixel's colour (table colour for mono and indexed); kInvalidColour outside.
  ColorRef Pixel(int x, int y) const;
  // Colour: the RGB; mono: the nearer of black and white; indexed: the nearest table entry.
  void SetPixel(int x, int y, ColorRef colour);
  // The bit of a mono bitmap or the index of an indexed one; -1 outside or for colour.
  int PixelIndex(int x, int y) const;
  void SetPixelIndex(int x, int y, int index);
  void Fill(ColorRef colour);

  // Rows for direct work. Writers of colour rows keep the alpha byte 0xFF.
  uint32_t* ColourRow(int y) { return reinterpret_cast<uint32_t*>(image_.scanLine(y)); }
  const uint32_t* ColourRow(int y) const { return reinterpret_cast<const uint32_t*>(image_.constScanLine(y)); }
  uint8_t* Row(int y) { return image_.scanLine(y); }
  const uint8_t* Row(int y) const { return image_.constScanLine(y); }
  int BytesPerLine() const { return static_cast<int>(image_.bytesPerLine()); }

  // Mono: {black, white}; indexed: its table; colour: empty.
  std::vector<ColorRef> ColourTable() const;
  // Indexed only: a table of 1..2^bits entries; indices beyond the new table become 0.
  bool SetColourTable(const std::vector<ColorRef>& table);

  // Mono rows packed as the system packs bitmap bits: each row padded to 16 bits, the
  // leftmost pixel in the high bit, 1 white. Setting takes as many bytes as are given.
  std::vector<uint8_t> MonoBits() const;
  bool SetMonoBits(const uint8_t* bits, size_t size);

  // A deep copy of the pixels: RGB32, Mono or Indexed8.
  QImage ToImage() const { return image_.copy(); }
  // For drawing to the screen; never keep a copy of it (that would share the pixels).
  const QImage& image() const { return image_; }

 private:
  friend class DeviceContext;
  Bitmap(BitmapKind kind, int bits, QImage image);

  BitmapKind kind_;
  int bits_;
  QImage image_;
  BitmapHolder* selectedInto_ = nullptr;
};

}  // namespace tav
