#include "platform/raster/raster_blit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace tav {
namespace {

// Products of coordinates and lengths can pass 64 bits for absurd requests.
using Wide = __int128;

struct Interval {
  int64_t a = 0, b = 0;  // source indices [a, b), absolute
};

// Source intervals of the target indices [from, to) of an axis of targetLength.
std::vector<Interval> AxisMap(int64_t from, int64_t to, int64_t targetLength, int64_t sourceStart,
                              int64_t sourceLength, bool flip, bool combine) {
  std::vector<Interval> map;
  map.reserve(static_cast<size_t>(to - from));
  for (int64_t j = from; j < to; ++j) {
    int64_t a, b;
    if (sourceLength == targetLength) {
      a = j;
      b = j + 1;
    } else if (combine && sourceLength > targetLength) {
      a = static_cast<int64_t>(Wide(j) * sourceLength / targetLength);
      b = static_cast<int64_t>(Wide(j + 1) * sourceLength / targetLength);
    } else {
      a = static_cast<int64_t>((2 * Wide(j) + 1) * sourceLength / (2 * Wide(targetLength)));
      b = a + 1;
    }
    if (flip) {
      int64_t t = sourceLength - b;
      b = sourceLength - a;
      a = t;
    }
    map.push_back({sourceStart + a, sourceStart + b});
  }
  return map;
}

// Cuts every interval to [0, limit) and answers the run of target indices left non-empty
// (intervals move monotonically, so that run is contiguous).
std::pair<int64_t, int64_t> ValidRun(std::vector<Interval>& map, int64_t limit) {
  int64_t first = -1, end = -1;
  for (size_t j = 0; j < map.size(); ++j) {
    map[j].a = std::max<int64_t>(map[j].a, 0);
    map[j].b = std::min<int64_t>(map[j].b, limit);
    if (map[j].a < map[j].b) {
      if (first < 0) first = static_cast<int64_t>(j);
      end = static_cast<int64_t>(j) + 1;
    }
  }
  if (first < 0) return {0, 0};
  return {first, end};
}

// The 8 values of each byte of a monochrome row (the leftmost pixel in the high bit) for
// the values of its black and white pixels. Tables are kept for the last two pairs asked
// for (a picture's mask takes black and white, a monochrome picture the target's colours)
// and the older one is made again for another pair; the pixels' values depend on nothing
// else, so a kept table is never stale.
using MonoByteTable = std::array<std::array<uint32_t, 8>, 256>;
const MonoByteTable& MonoByteValues(uint32_t black, uint32_t white) {
  struct Kept {
    uint32_t black = 0, white = 0;
    bool made = false;
    MonoByteTable values;
  };
  thread_local Kept kept[2];
  thread_local int last = 0;
  for (int i : {last, 1 - last}) {
    if (kept[i].made && kept[i].black == black && kept[i].white == white) {
      last = i;
      return kept[i].values;
    }
  }
  last = 1 - last;
  Kept& k = kept[last];
  const uint32_t flip = white ^ black;
  for (unsigned v = 0; v < 256; ++v)
    for (unsigned bit = 0; bit < 8; ++bit) k.values[v][bit] = black ^ (flip & (0u - ((v >> (7 - bit)) & 1u)));
  k.black = black;
  k.white = white;
  k.made = true;
  return k.values;
}

class RowConverter {
 public:
  RowConverter(const Bitmap& source, const Bitmap& target, const BlitRequest& request)
      : source_(source), targetMono_(target.IsMono()) {
    sourceBack_ = PixelOfColour(request.sourceBackground) & 0x00FFFFFF;
    text_ = PixelOfColour(request.targetColours.text);
    back_ = PixelOfColour(request.targetColours.background);
    if (source.kind() == BitmapKind::Indexed)
      for (ColorRef c : source.ColourTable()) table_.push_back(PixelOfColour(c));
    if (source.IsMono()) {
      white_ = targetMono_ ? 0xFFFFFFFFu : back_;
      black_ = targetMono_ ? 0u : text_;
    }
  }

  // The source's own row from pixel x when it needs no conversion (a colour row into a
  // colour target), else null.
  const uint32_t* DirectRow(int y, int x) const {
    return source_.IsColour() && !targetMono_ ? source_.ColourRow(y) + x : nullptr;
  }

  // A monochrome source's table of byte values.
  const MonoByteTable& MonoTable() const { return MonoByteValues(black_, white_); }
  // Target values, by the source's table, of a monochrome source's pixels from the byte
  // bits[0] to the byte bits[bytes - 1], whose pixels after the last one wanted are taken as
  // black (they may lie past the row's end): 8 values a byte into out.
  static void MonoBytes(const MonoByteTable& values, const uint8_t* bits, int bytes, uint8_t lastMask, uint32_t* out) {
    for (int k = 0; k + 1 < bytes; ++k, out += 8) std::memcpy(out, values[bits[k]].data(), sizeof values[0]);
    std::memcpy(out, values[bits[bytes - 1] & lastMask].data(), sizeof values[0]);
  }

  // Target values of source pixels [x, x + n) of row y (all inside the source).
  void Row(int y, int x, int n, uint32_t* out) const {
    switch (source_.kind()) {
      case BitmapKind::Colour: {
        const uint32_t* row = source_.ColourRow(y) + x;
        if (!targetMono_) std::memcpy(out, row, static_cast<size_t>(n) * sizeof(uint32_t));
        else for (int i = 0; i < n; ++i) out[i] = FromColour(row[i]);
        break;
      }
      case BitmapKind::Mono: {
        const uint8_t* row = source_.Row(y);
        int i = 0;
        // Up to the first whole byte one by one, then a byte's 8 pixels at a time, from the
        // table of byte values.
        for (; i < n && ((x + i) & 7) != 0; ++i) out[i] = MonoBit(row, x + i) ? white_ : black_;
        if (i + 8 <= n) {
          const MonoByteTable& values = MonoTable();
          for (; i + 8 <= n; i += 8) std::memcpy(out + i, values[row[(x + i) >> 3]].data(), sizeof values[0]);
        }
        for (; i < n; ++i) out[i] = MonoBit(row, x + i) ? white_ : black_;
        break;
      }
      case BitmapKind::Indexed: {
        const uint8_t* row = source_.Row(y) + x;
        for (int i = 0; i < n; ++i) {
          uint32_t pixel = row[i] < table_.size() ? table_[row[i]] : kOpaqueAlpha;
          out[i] = targetMono_ ? FromColour(pixel) : pixel;
        }
        break;
      }
    }
  }

 private:
  static bool MonoBit(const uint8_t* row, int px) { return (row[px >> 3] >> (7 - (px & 7))) & 1; }
  uint32_t FromColour(uint32_t pixel) const { return (pixel & 0x00FFFFFF) == sourceBack_ ? 0xFFFFFFFFu : 0u; }

  const Bitmap& source_;
  bool targetMono_;
  uint32_t sourceBack_, text_, back_;
  // A monochrome source's values for its white and black pixels (a byte's 8 at a time come
  // from MonoByteValues of the two).
  uint32_t white_ = 0, black_ = 0;
  std::vector<uint32_t> table_;
};

// The target pixels a blit of the source's own size, neither stretched nor mirrored,
// writes: every one takes the source pixel at the same offset, so no axis maps are needed.
// Turtles and stamps draw their phases this way, many thousands of times a second.
struct OneToOne {
  int left = 0, top = 0, right = 0, bottom = 0;
  // The source pixel of the target's (left, top).
  int sourceLeft = 0, sourceTop = 0;
  bool IsEmpty() const { return left >= right || top >= bottom; }
  bool SamePixels(const OneToOne& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

bool IsOneToOne(const BlitRequest& request) {
  return request.width > 0 && request.height > 0 && request.width == request.sourceWidth &&
         request.height == request.sourceHeight;
}

OneToOne OneToOneArea(const RasterTarget& target, const Bitmap& source, const BlitRequest& request) {
  const RasterRect& box = target.ClipBox();
  const int64_t left = std::max<int64_t>({int64_t{request.x}, int64_t{box.left}, int64_t{request.x} - request.sourceX});
  const int64_t right = std::min<int64_t>({int64_t{request.x} + request.width, int64_t{box.right},
                                           int64_t{request.x} - request.sourceX + source.width()});
  const int64_t top = std::max<int64_t>({int64_t{request.y}, int64_t{box.top}, int64_t{request.y} - request.sourceY});
  const int64_t bottom = std::min<int64_t>({int64_t{request.y} + request.height, int64_t{box.bottom},
                                            int64_t{request.y} - request.sourceY + source.height()});
  if (left >= right || top >= bottom) return {};
  // Inside the clip box, so every value fits an int.
  OneToOne area;
  area.left = static_cast<int>(left);
  area.top = static_cast<int>(top);
  area.right = static_cast<int>(right);
  area.bottom = static_cast<int>(bottom);
  area.sourceLeft = static_cast<int>(left - request.x + request.sourceX);
  area.sourceTop = static_cast<int>(top - request.y + request.sourceY);
  return area;
}

// Lines for converted source rows, kept from blit to blit: one for each source of a pass.
std::vector<uint32_t>& LineBuffer(int which) {
  thread_local std::vector<uint32_t> lines[2];
  return lines[which];
}

// A source's rows in the target's form, read in place where they need no conversion.
class SourceRows {
 public:
  SourceRows(const Bitmap& source, const Bitmap& target, const BlitRequest& request, const OneToOne& area,
             std::vector<uint32_t>& line)
      : convert_(source, target, request), area_(area), line_(line) {
    const int n = area.right - area.left;
    // Rows read in place, and monochrome rows, are found from the first one and the
    // bitmap's row length.
    stride_ = source.BytesPerLine();
    direct_ = reinterpret_cast<const uint8_t*>(convert_.DirectRow(area.sourceTop, area.sourceLeft));
    if (source.IsMono()) {
      // Whole bytes, from the one holding the first pixel to the one holding the last.
      mono_ = source.Row(area.sourceTop) + (area.sourceLeft >> 3);
      monoShift_ = area.sourceLeft & 7;
      monoBytes_ = (monoShift_ + n + 7) >> 3;
      monoLastMask_ = static_cast<uint8_t>(0xFF00u >> (((monoShift_ + n - 1) & 7) + 1));
      monoTable_ = &convert_.MonoTable();
    }
    const size_t room = mono_ ? static_cast<size_t>(monoBytes_) * 8 : static_cast<size_t>(n);
    if (line_.size() < room) line_.resize(room);
  }
  // The first row and the row length when rows are read in place, else null.
  const uint8_t* DirectRows() const { return direct_; }
  ptrdiff_t Stride() const { return stride_; }
  [[gnu::always_inline]] const uint32_t* Row(int targetY) {
    if (direct_) return reinterpret_cast<const uint32_t*>(direct_ + static_cast<ptrdiff_t>(targetY - area_.top) * stride_);
    return Converted(targetY);
  }

 private:
  [[gnu::noinline]] const uint32_t* Converted(int targetY) {
    const ptrdiff_t offset = static_cast<ptrdiff_t>(targetY - area_.top) * stride_;
    if (mono_) {
      RowConverter::MonoBytes(*monoTable_, mono_ + offset, monoBytes_, monoLastMask_, line_.data());
      return line_.data() + monoShift_;
    }
    const int y = targetY - area_.top + area_.sourceTop;
    convert_.Row(y, area_.sourceLeft, area_.right - area_.left, line_.data());
    return line_.data();
  }

  RowConverter convert_;
  OneToOne area_;
  std::vector<uint32_t>& line_;
  const uint8_t* direct_ = nullptr;
  const uint8_t* mono_ = nullptr;
  const MonoByteTable* monoTable_ = nullptr;
  int monoShift_ = 0, monoBytes_ = 0;
  uint8_t monoLastMask_ = 0;
  ptrdiff_t stride_ = 0;
};

RasterRect RectOf(const OneToOne& area) { return {area.left, area.top, area.right, area.bottom}; }

void BlitOneToOne(RasterTarget& target, const Bitmap& source, const BlitRequest& request) {
  const OneToOne area = OneToOneArea(target, source, request);
  if (area.IsEmpty()) return;
  SourceRows rows(source, target.bitmap(), request, area, LineBuffer(0));
  const Rop3Row kernel = Rop3Kernel(request.rop);
  if (kernel == Rop3Kernel(0xCC) && !request.pattern && target.InsideOneColourRect(RectOf(area))) {
    // A plain copy inside the one clip rectangle (a part of the paper onto the window).
    if (rows.DirectRows()) {
      target.CopyRowsInside(RectOf(area), rows.DirectRows(), rows.Stride());
      return;
    }
    const int n = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y) target.CopySpanInside(y, area.left, n, rows.Row(y));
    return;
  }
  for (int y = area.top; y < area.bottom; ++y)
    target.BlitSpan(y, area.left, area.right, rows.Row(y), request.pattern, kernel);
}

}  // namespace

void BlitTwice(RasterTarget& target, const Bitmap& first, const BlitRequest& firstRequest, const Bitmap& second,
               const BlitRequest& secondRequest) {
  if (!target.Drawable()) return;
  if (IsOneToOne(firstRequest) && IsOneToOne(secondRequest) && !Rop3UsesPattern(firstRequest.rop) &&
      !Rop3UsesPattern(secondRequest.rop)) {
    const OneToOne area = OneToOneArea(target, first, firstRequest);
    if (area.IsEmpty()) {
      BlitOneToOne(target, second, secondRequest);
      return;
    }
    const OneToOne secondArea = OneToOneArea(target, second, secondRequest);
    if (area.SamePixels(secondArea)) {
      // Each blit's row y reads only row y of the target: the two can go row by row.
      SourceRows firstRows(first, target.bitmap(), firstRequest, area, LineBuffer(0));
      SourceRows secondRows(second, target.bitmap(), secondRequest, secondArea, LineBuffer(1));
      const Rop3Row firstKernel = Rop3Kernel(firstRequest.rop), secondKernel = Rop3Kernel(secondRequest.rop);
      if (target.InsideOneColourRect(RectOf(area))) {
        const Rop3PairRow kernels = Rop3PairKernel(firstRequest.rop, secondRequest.rop);
        const int n = area.right - area.left;
        for (int y = area.top; y < area.bottom; ++y)
          target.BlitSpanTwiceInside(y, area.left, n, firstRows.Row(y), secondRows.Row(y), kernels);
        return;
      }
      for (int y = area.top; y < area.bottom; ++y)
        target.BlitSpanTwice(y, area.left, area.right, firstRows.Row(y), firstKernel, secondRows.Row(y), secondKernel);
      return;
    }
  }
  Blit(target, first, firstRequest);
  Blit(target, second, secondRequest);
}

void Blit(RasterTarget& target, const Bitmap& source, const BlitRequest& request) {
  if (!target.Drawable()) return;
  if (IsOneToOne(request)) {
    BlitOneToOne(target, source, request);
    return;
  }
  int64_t x = request.x, y = request.y, w = request.width, h = request.height;
  int64_t sx = request.sourceX, sy = request.sourceY, sw = request.sourceWidth, sh = request.sourceHeight;
  bool flipX = false, flipY = false;
  if (w < 0) { x += w; w = -w; flipX = !flipX; }
  if (h < 0) { y += h; h = -h; flipY = !flipY; }
  if (sw < 0) { sx += sw; sw = -sw; flipX = !flipX; }
  if (sh < 0) { sy += sh; sh = -sh; flipY = !flipY; }
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return;

  // Only the target pixels inside the clip box need mapping.
  const RasterRect& box = target.ClipBox();
  int64_t j0 = std::max<int64_t>(0, box.left - x), j1 = std::min<int64_t>(w, box.right - x);
  int64_t i0 = std::max<int64_t>(0, box.top - y), i1 = std::min<int64_t>(h, box.bottom - y);
  if (j0 >= j1 || i0 >= i1) return;

  bool combine = request.stretchMode == kBlackOnWhite || request.stretchMode == kWhiteOnBlack;
  bool useAnd = request.stretchMode == kBlackOnWhite;
  std::vector<Interval> columns = AxisMap(j0, j1, w, sx, sw, flipX, combine);
  std::vector<Interval> rows = AxisMap(i0, i1, h, sy, sh, flipY, combine);
  auto [cFirst, cEnd] = ValidRun(columns, source.width());
  auto [rFirst, rEnd] = ValidRun(rows, source.height());
  if (cFirst >= cEnd || rFirst >= rEnd) return;

  RowConverter convert(source, target.bitmap(), request);
  Rop3Row kernel = Rop3Kernel(request.rop);
  int64_t n = cEnd - cFirst;
  int64_t srcLo = std::min(columns[static_cast<size_t>(cFirst)].a, columns[static_cast<size_t>(cEnd - 1)].a);
  int64_t srcHi = std::max(columns[static_cast<size_t>(cFirst)].b, columns[static_cast<size_t>(cEnd - 1)].b);
  std::vector<uint32_t> sourceRow(static_cast<size_t>(srcHi - srcLo)), line(static_cast<size_t>(n)),
      merged(static_cast<size_t>(n));
  bool direct = sw == w && !flipX;
  int targetX = static_cast<int>(x + j0 + cFirst);

  for (int64_t i = rFirst; i < rEnd; ++i) {
    const Interval& rowSpan = rows[static_cast<size_t>(i)];
    for (int64_t r = rowSpan.a; r < rowSpan.b; ++r) {
      uint32_t* out = r == rowSpan.a ? merged.data() : line.data();
      if (direct) {
        convert.Row(static_cast<int>(r), static_cast<int>(columns[static_cast<size_t>(cFirst)].a), static_cast<int>(n), out);
      } else {
        convert.Row(static_cast<int>(r), static_cast<int>(srcLo), static_cast<int>(srcHi - srcLo), sourceRow.data());
        for (int64_t j = 0; j < n; ++j) {
          const Interval& c = columns[static_cast<size_t>(cFirst + j)];
          uint32_t v = sourceRow[static_cast<size_t>(c.a - srcLo)];
          for (int64_t k = c.a + 1; k < c.b; ++k) {
            uint32_t u = sourceRow[static_cast<size_t>(k - srcLo)];
            v = useAnd ? (v & u) : (v | u);
          }
          out[j] = v;
        }
      }
      if (r != rowSpan.a)
        for (int64_t j = 0; j < n; ++j)
          merged[static_cast<size_t>(j)] = useAnd ? (merged[static_cast<size_t>(j)] & line[static_cast<size_t>(j)])
                                                  : (merged[static_cast<size_t>(j)] | line[static_cast<size_t>(j)]);
    }
    target.BlitSpan(static_cast<int>(y + i0 + i), targetX, targetX + static_cast<int>(n), merged.data(),
                    request.pattern, kernel);
  }
}

std::unique_ptr<Bitmap> CopyOfRect(const Bitmap& source, const RasterRect& rect, int* offsetX, int* offsetY) {
  RasterRect r = rect.Normalized().Intersected({0, 0, source.width(), source.height()});
  if (r.IsEmpty()) return nullptr;
  std::unique_ptr<Bitmap> copy;
  switch (source.kind()) {
    case BitmapKind::Colour: copy = Bitmap::MakeColour(r.Width(), r.Height()); break;
    case BitmapKind::Mono: copy = Bitmap::MakeMono(r.Width(), r.Height()); break;
    case BitmapKind::Indexed: copy = Bitmap::MakeIndexed(source.BitsPerPixel(), r.Width(), r.Height(), source.ColourTable()); break;
  }
  if (!copy) return nullptr;
  for (int yy = r.top; yy < r.bottom; ++yy) {
    if (source.kind() == BitmapKind::Mono) {
      for (int xx = r.left; xx < r.right; ++xx) copy->SetPixelIndex(xx - r.left, yy - r.top, source.PixelIndex(xx, yy));
    } else {
      int bytes = source.kind() == BitmapKind::Colour ? 4 : 1;
      std::memcpy(copy->Row(yy - r.top), source.Row(yy) + r.left * bytes, static_cast<size_t>(r.Width() * bytes));
    }
  }
  *offsetX = r.left;
  *offsetY = r.top;
  return copy;
}

}  // namespace tav
