/*
 * Makes bitmaps in three pixel formats and reads and writes their pixels. The factories check the
 * size, and for indexed bitmaps the depth and table, before they construct anything, so the other
 * methods branch on the kind and do not test the image again. Colour pixels are handled as 32-bit
 * values; mono and indexed ones go through an index, with a colour first matched to a bit or a
 * table entry. The constructor and destructor keep the count of live objects.
 */
#include "platform/raster/raster_bitmap.h"

#include <atomic>
#include <cstring>

#include "platform/raster/huge_page_pixels.h"

namespace tav {
namespace {

// Bitmaps are made and deleted on the program's thread, but a count is cheap to keep exact.
std::atomic<size_t> liveBitmaps{0};

// Both limits matter: 32767 by 32767 passes the side test, but its 1,073,676,289 pixels exceed the
// 67,108,864 allowed.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide &&
         int64_t{width} * height <= Bitmap::kMaxPixels;
}

QList<QRgb> MonoTable() { return {0xFF000000u, 0xFFFFFFFFu}; }

QList<QRgb> QTableOf(const std::vector<ColorRef>& table) {
  QList<QRgb> out;
  for (ColorRef c : table) out.push_back(PixelOfColour(c));
  return out;
}

// Compares squared distances in red, green and blue, ignoring alpha; the strict comparison gives a
// tie to the lowest index. With a table of black and white, grey 128 is 49152 from black and 48387
// from white, so the answer is 1.
int NearestInTable(const QList<QRgb>& table, QRgb pixel) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < table.size(); ++i) {
    long dr = qRed(table[i]) - qRed(pixel), dg = qGreen(table[i]) - qGreen(pixel), db = qBlue(table[i]) - qBlue(pixel);
    long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

Bitmap::Bitmap(BitmapKind kind, int bits, QImage image) : kind_(kind), bits_(bits), image_(std::move(image)) {
  // Relaxed order is enough because no other data is published through this count.
  liveBitmaps.fetch_add(1, std::memory_order_relaxed);
}

Bitmap::~Bitmap() {
  // Runs while image_ still exists, since members are destroyed after this body; the holder can
  // drop its pointer before the pixels go.
  if (selectedInto_) selectedInto_->ForgetBitmap(this);
  liveBitmaps.fetch_sub(1, std::memory_order_relaxed);
}

size_t Bitmap::LiveCount() { return liveBitmaps.load(std::memory_order_relaxed); }

std::unique_ptr<Bitmap> Bitmap::MakeColour(int width, int height) { return MakeColour(width, height, Rgb(0, 0, 0)); }

std::unique_ptr<Bitmap> Bitmap::MakeColour(int width, int height, ColorRef colour) {
  if (!SizeAllowed(width, height)) return nullptr;
  QImage image = HugePageColourImage(width, height);
  if (image.isNull()) image = QImage(width, height, QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  // QImage leaves new pixel memory uninitialised, so this fill is what gives the bitmap defined
  // contents.
  image.fill(PixelOfColour(colour));
  return std::unique_ptr<Bitmap>(new Bitmap(BitmapKind::Colour, 24, std::move(image)));
}

std::unique_ptr<Bitmap> Bitmap::MakeMono(int width, int height) {
  if (!SizeAllowed(width, height)) return nullptr;
  QImage image(width, height, QImage::Format_Mono);
  if (image.isNull()) return nullptr;
  image.setColorTable(MonoTable());
  image.fill(0);
  return std::unique_ptr<Bitmap>(new Bitmap(BitmapKind::Mono, 1, std::move(image)));
}

std::unique_ptr<Bitmap> Bitmap::MakeIndexed(int bits, int width, int height, const std::vector<ColorRef>& table) {
  if ((bits != 4 && bits != 8) || table.empty() || table.size() > (size_t{1} << bits)) return nullptr;
  if (!SizeAllowed(width, height)) return nullptr;
  // Both depths are stored as one byte per pixel; bits_ still limits the table, to 16 entries for
  // 4 bits and 256 for 8.
  QImage image(width, height, QImage::Format_Indexed8);
  if (image.isNull()) return nullptr;
  image.setColorTable(QTableOf(table));
  image.fill(0);
  return std::unique_ptr<Bitmap>(new Bitmap(BitmapKind::Indexed, bits, std::move(image)));
}

std::unique_ptr<Bitmap> Bitmap::FromImage(const QImage& source, BitmapKind kind) {
  if (source.isNull() || !SizeAllowed(source.width(), source.height())) return nullptr;
  switch (kind) {
    case BitmapKind::Colour: {
      auto bitmap = MakeColour(source.width(), source.height());
      if (!bitmap) return nullptr;
      QImage rgb = source.convertToFormat(QImage::Format_RGB32);
      for (int y = 0; y < rgb.height(); ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        uint32_t* out = bitmap->ColourRow(y);
        for (int x = 0; x < rgb.width(); ++x) out[x] = in[x] | kOpaqueAlpha;
      }
      return bitmap;
    }
    case BitmapKind::Mono: {
      auto bitmap = MakeMono(source.width(), source.height());
      if (!bitmap) return nullptr;
      QImage rgb = source.convertToFormat(QImage::Format_RGB32);
      for (int y = 0; y < rgb.height(); ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        // qGray weighs red, green and blue 11:16:5, so pure green comes to 127 and turns black,
        // while yellow comes to 215 and turns white.
        for (int x = 0; x < rgb.width(); ++x) bitmap->SetPixelIndex(x, y, qGray(in[x]) >= 128 ? 1 : 0);
      }
      return bitmap;
    }
    case BitmapKind::Indexed: {
      if (source.format() != QImage::Format_Indexed8 || source.colorCount() < 1 || source.colorCount() > 256) return nullptr;
      std::vector<ColorRef> table;
      for (QRgb c : source.colorTable()) table.push_back(ColourOfPixel(c));
      // The depth follows the table, not the indices in use: 16 entries make a 4-bit bitmap, 17 an
      // 8-bit one.
      auto bitmap = MakeIndexed(table.size() <= 16 ? 4 : 8, source.width(), source.height(), table);
      if (!bitmap) return nullptr;
      int count = source.colorCount();
      for (int y = 0; y < source.height(); ++y) {
        const uint8_t* in = source.constScanLine(y);
        uint8_t* out = bitmap->Row(y);
        // An index without a table entry becomes 0, which keeps the rule that stored indices lie
        // below the table's size.
        for (int x = 0; x < source.width(); ++x) out[x] = in[x] < count ? in[x] : 0;
      }
      return bitmap;
    }
  }
  return nullptr;
}

std::unique_ptr<Bitmap> Bitmap::Clone() const {
  // copy() duplicates the pixels, where a plain QImage copy would share them. The clone starts
  // unselected, as selectedInto_ is not carried over.
  QImage copy = image_.copy();
  if (copy.isNull()) return nullptr;
  return std::unique_ptr<Bitmap>(new Bitmap(kind_, bits_, std::move(copy)));
}

ColorRef Bitmap::Pixel(int x, int y) const {
  if (!Contains(x, y)) return kInvalidColour;
  if (kind_ == BitmapKind::Colour) return ColourOfPixel(ColourRow(y)[x]);
  return ColourOfPixel(image_.color(PixelIndex(x, y)));
}

void Bitmap::SetPixel(int x, int y, ColorRef colour) {
  if (!Contains(x, y)) return;
  switch (kind_) {
    case BitmapKind::Colour: ColourRow(y)[x] = PixelOfColour(colour); break;
    case BitmapKind::Mono: SetPixelIndex(x, y, MonoBitOfColour(colour) ? 1 : 0); break;
    case BitmapKind::Indexed: SetPixelIndex(x, y, NearestInTable(image_.colorTable(), PixelOfColour(colour))); break;
  }
}

int Bitmap::PixelIndex(int x, int y) const {
  if (!Contains(x, y)) return -1;
  // The leftmost pixel is the high bit: x = 10 reads byte 1 and shifts it right by 5.
  if (kind_ == BitmapKind::Mono) return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
  if (kind_ == BitmapKind::Indexed) return Row(y)[x];
  return -1;
}

void Bitmap::SetPixelIndex(int x, int y, int index) {
  if (!Contains(x, y)) return;
  if (kind_ == BitmapKind::Mono) {
    uint8_t& byte = Row(y)[x >> 3];
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    // Just the low bit of the index counts for mono, so 2 clears the pixel; an indexed bitmap
    // instead ignores an index outside its table.
    byte = (index & 1) ? (byte | bit) : (byte & ~bit);
  } else if (kind_ == BitmapKind::Indexed && index >= 0 && index < image_.colorCount()) {
    Row(y)[x] = static_cast<uint8_t>(index);
  }
}

void Bitmap::Fill(ColorRef colour) {
  switch (kind_) {
    case BitmapKind::Colour: image_.fill(PixelOfColour(colour)); break;
    case BitmapKind::Mono: image_.fill(MonoBitOfColour(colour) ? 1 : 0); break;
    case BitmapKind::Indexed: image_.fill(NearestInTable(image_.colorTable(), PixelOfColour(colour))); break;
  }
}

std::vector<ColorRef> Bitmap::ColourTable() const {
  std::vector<ColorRef> table;
  if (kind_ == BitmapKind::Colour) return table;
  for (QRgb c : image_.colorTable()) table.push_back(ColourOfPixel(c));
  return table;
}

bool Bitmap::SetColourTable(const std::vector<ColorRef>& table) {
  if (kind_ != BitmapKind::Indexed || table.empty() || table.size() > (size_t{1} << bits_)) return false;
  int count = static_cast<int>(table.size());
  // A shorter table would leave some pixels without an entry, so they are reset before the swap.
  // Going from 16 entries to 4 turns index 7 into 0; index 3 stays, though its colour may change.
  if (count < image_.colorCount()) {
    for (int y = 0; y < height(); ++y) {
      uint8_t* row = Row(y);
      for (int x = 0; x < width(); ++x) if (row[x] >= count) row[x] = 0;
    }
  }
  image_.setColorTable(QTableOf(table));
  return true;
}

std::vector<uint8_t> Bitmap::MonoBits() const {
  std::vector<uint8_t> bits;
  if (kind_ != BitmapKind::Mono) return bits;
  // Width 20 gives a stride of 4 bytes, of which 3 are used and the last stays 0. QImage pads its
  // own rows to 32 bits, so the rows are copied one at a time.
  size_t stride = static_cast<size_t>((width() + 15) / 16) * 2;
  bits.assign(stride * static_cast<size_t>(height()), 0);
  size_t used = static_cast<size_t>((width() + 7) / 8);
  for (int y = 0; y < height(); ++y) std::memcpy(&bits[stride * static_cast<size_t>(y)], Row(y), used);
  return bits;
}

bool Bitmap::SetMonoBits(const uint8_t* bits, size_t size) {
  if (kind_ != BitmapKind::Mono || !bits) return false;
  size_t stride = static_cast<size_t>((width() + 15) / 16) * 2;
  size_t used = static_cast<size_t>((width() + 7) / 8);
  for (int y = 0; y < height(); ++y) {
    size_t start = stride * static_cast<size_t>(y);
    // Short input is accepted: at width 20 with 6 bytes, row 0 takes 3 bytes, row 1 the 2 that
    // remain, later rows keep their pixels, and the result is still true.
    if (start >= size) break;
    std::memcpy(Row(y), bits + start, std::min(used, size - start));
  }
  return true;
}

}  // namespace tav
