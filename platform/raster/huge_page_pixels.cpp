#include "platform/raster/huge_page_pixels.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace tav {
namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kPageBytes = 4096;
// The mapping begins with its length, for the unmapping; the pixels follow. The allocator
// keeps as much before a block it maps, so the mapping is as long as its would be.
constexpr size_t kHeaderBytes = 16;

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

void UnmapPixels(void* mapping) { munmap(mapping, *static_cast<size_t*>(mapping)); }

}  // namespace

QImage HugePageColourImage(int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  const size_t bytesPerLine = static_cast<size_t>(width) * 4;
  const size_t wanted = kHeaderBytes + bytesPerLine * static_cast<size_t>(height);
  size_t length = RoundUp(wanted, kPageBytes);
  if (length < kHugePageBytes && kHugePageBytes - length <= kHugePageBytes / 16) length = kHugePageBytes;
  if (length < kHugePageBytes) return QImage();

  void* room = mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) return QImage();
  auto* start = static_cast<uint8_t*>(room);
  const size_t lead = RoundUp(reinterpret_cast<uintptr_t>(start), kHugePageBytes) - reinterpret_cast<uintptr_t>(start);
  uint8_t* mapping = start + lead;
  if (lead > 0) munmap(start, lead);
  munmap(mapping + length, kHugePageBytes - lead);
  madvise(mapping, length, MADV_HUGEPAGE);
  *reinterpret_cast<size_t*>(mapping) = length;
  QImage image(mapping + kHeaderBytes, width, height, static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32,
               UnmapPixels, mapping);
  if (image.isNull()) munmap(mapping, length);
  return image;
}

}  // namespace tav
