#include "imageeditor/files/icon_resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace tav::paint {
namespace {

constexpr int kSide = 32;
constexpr int kLargestIconSide = 256;
constexpr uint16_t kResourceIcon = 3;
constexpr uint16_t kResourceGroupIcon = 14;
// More entries than any real file has are refused rather than walked.
constexpr uint32_t kMaxDirectoryEntries = 4096;
constexpr uint32_t kMaxGroupEntries = 256;

// Where the parts of an icon image lie, by its header: the header of 40 to 124 bytes, the
// table, the colour (XOR) rows and the mask (AND) rows, bottom row first.
struct IconLayout {
  int width = 0, height = 0;
  uint32_t bits = 0, tableEntries = 0;
  uint64_t table = 0, xorStart = 0, xorRow = 0, andStart = 0, andRow = 0;
  uint64_t End() const { return andStart + andRow * static_cast<uint64_t>(height); }
};

constexpr uint64_t kLongestIconHeader = 124;

// The layout of the image the bytes begin with, which need not all be there yet; none
// when its header is no icon image's that the decoder takes.
std::optional<IconLayout> IconLayoutOf(const uint8_t* data, size_t size) {
  if (size < 40) return std::nullopt;
  const uint32_t headerSize = LoadU32(data);
  if (headerSize < 40 || headerSize > kLongestIconHeader || headerSize > size) return std::nullopt;
  IconLayout l;
  l.width = static_cast<int32_t>(LoadU32(data + 4));
  const int32_t doubled = static_cast<int32_t>(LoadU32(data + 8));
  l.bits = LoadU16(data + 14);
  const uint32_t compression = LoadU32(data + 16), used = LoadU32(data + 32);
  if (l.width < 1 || l.width > kLargestIconSide || doubled < 2 || doubled > 2 * kLargestIconSide) return std::nullopt;
  if (compression != 0 || (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24 && l.bits != 32)) return std::nullopt;
  l.height = doubled / 2;
  if (l.bits <= 8) {
    l.tableEntries = used == 0 ? (1u << l.bits) : used;
    if (l.tableEntries > (1u << l.bits)) return std::nullopt;
  }
  l.table = headerSize;
  l.xorStart = l.table + uint64_t{l.tableEntries} * 4;
  l.xorRow = (uint64_t{static_cast<uint32_t>(l.width)} * l.bits + 31) / 32 * 4;
  l.andRow = (uint64_t{static_cast<uint32_t>(l.width)} + 31) / 32 * 4;
  l.andStart = l.xorStart + l.xorRow * static_cast<uint64_t>(l.height);
  return l;
}

// Bounds-checked little-endian reads of the file where its structures are: the file is
// never held whole, so its size costs nothing and only the parts read are read. Fields
// come through a block of the file read at a time, as directories lie close together.
class Bytes {
 public:
  explicit Bytes(BinaryFile& file) : file_(file), size_(file.Size()) {}
  uint64_t size() const { return size_; }
  bool Has(uint64_t at, uint64_t n) const { return at <= size_ && n <= size_ - at; }
  std::optional<uint32_t> U8(uint64_t at) const { return Field(at, 1); }
  std::optional<uint32_t> U16(uint64_t at) const { return Field(at, 2); }
  std::optional<uint32_t> U32(uint64_t at) const { return Field(at, 4); }
  // The `n` bytes at `at`; false when they are not all there.
  bool Read(uint64_t at, uint64_t n, std::vector<uint8_t>* out) const {
    if (!Has(at, n)) return false;
    out->resize(static_cast<size_t>(n));
    file_.Seek(at);
    return file_.ReadExact(out->data(), out->size());
  }

 private:
  static constexpr uint64_t kBlock = 4096;

  std::optional<uint32_t> Field(uint64_t at, int n) const {
    if (!Has(at, static_cast<uint64_t>(n))) return std::nullopt;
    if (!blockRead_ || at < blockAt_ || at + n > blockAt_ + block_.size()) {
      // Two blocks' worth from the block of `at`, so that no field runs past it.
      blockAt_ = at / kBlock * kBlock;
      block_.resize(static_cast<size_t>(std::min(2 * kBlock, size_ - blockAt_)));
      file_.Seek(blockAt_);
      blockRead_ = file_.ReadExact(block_.data(), block_.size());
      if (!blockRead_) return std::nullopt;
    }
    const uint8_t* b = block_.data() + (at - blockAt_);
    uint32_t value = 0;
    for (int i = n; i-- > 0;) value = (value << 8) | b[i];
    return value;
  }

  BinaryFile& file_;
  uint64_t size_;
  mutable std::vector<uint8_t> block_;
  mutable uint64_t blockAt_ = 0;
  mutable bool blockRead_ = false;
};

// A picture of an icon as its directory describes it, for choosing among the sizes.
struct Candidate {
  int width = 0, height = 0, bits = 0;
  uint64_t offset = 0, size = 0;
};

// The picture nearest 32 x 32, the deepest of equal ones, first; then the others.
std::vector<Candidate> Ranked(std::vector<Candidate> c) {
  std::stable_sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) {
    const int da = std::abs(a.width - kSide) + std::abs(a.height - kSide);
    const int db = std::abs(b.width - kSide) + std::abs(b.height - kSide);
    if (da != db) return da < db;
    return a.bits > b.bits;
  });
  return c;
}

// Of each picture its header is read first, then only the bytes that header says it takes.
bool DecodeFirst(const Bytes& file, const std::vector<Candidate>& candidates, IconPicture* icon) {
  std::vector<uint8_t> image;
  for (const Candidate& c : Ranked(candidates)) {
    if (!file.Has(c.offset, c.size) || !file.Read(c.offset, std::min(c.size, kLongestIconHeader), &image)) continue;
    const std::optional<IconLayout> layout = IconLayoutOf(image.data(), image.size());
    if (!layout || layout->End() > c.size || !file.Read(c.offset, layout->End(), &image)) continue;
    if (DecodeIconImage(image.data(), image.size(), icon)) return true;
  }
  return false;
}

std::vector<IconPicture> ReadIcoFile(const Bytes& file) {
  std::vector<IconPicture> icons;
  const auto count = file.U16(4);
  if (!count || *count == 0 || !file.Has(6, uint64_t{*count} * 16)) return icons;
  std::vector<Candidate> candidates;
  for (uint32_t i = 0; i < *count; ++i) {
    const uint64_t e = 6 + uint64_t{i} * 16;
    Candidate c;
    c.width = *file.U8(e) == 0 ? kLargestIconSide : static_cast<int>(*file.U8(e));
    c.height = *file.U8(e + 1) == 0 ? kLargestIconSide : static_cast<int>(*file.U8(e + 1));
    c.bits = static_cast<int>(*file.U16(e + 6));
    c.size = *file.U32(e + 8);
    c.offset = *file.U32(e + 12);
    candidates.push_back(c);
  }
  IconPicture icon;
  if (DecodeFirst(file, candidates, &icon)) icons.push_back(std::move(icon));
  return icons;
}

// The pictures of one icon group (GRPICONDIR), through `find`, which gives the bytes of
// the icon resource of an id.
template <typename Find>
bool ReadGroup(const Bytes& file, uint64_t at, uint64_t size, Find find, IconPicture* icon) {
  if (!file.Has(at, size) || size < 6) return false;
  const uint32_t count = *file.U16(at + 4);
  if (count > kMaxGroupEntries || uint64_t{count} * 14 > size - 6) return false;
  std::vector<Candidate> candidates;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t e = at + 6 + uint64_t{i} * 14;
    Candidate c;
    c.width = *file.U8(e) == 0 ? kLargestIconSide : static_cast<int>(*file.U8(e));
    c.height = *file.U8(e + 1) == 0 ? kLargestIconSide : static_cast<int>(*file.U8(e + 1));
    c.bits = static_cast<int>(*file.U16(e + 6));
    if (!find(*file.U16(e + 12), &c.offset, &c.size)) continue;
    candidates.push_back(c);
  }
  return DecodeFirst(file, candidates, icon);
}

// The NE form: a resource table of type blocks, each a list of resources.
std::vector<IconPicture> ReadNeIcons(const Bytes& file, uint64_t header, int limit) {
  std::vector<IconPicture> icons;
  const auto tableOffset = file.U16(header + 0x24);
  if (!tableOffset) return icons;
  const uint64_t table = header + *tableOffset;
  const auto shift = file.U16(table);
  if (!shift || *shift > 16) return icons;
  struct Resource {
    uint16_t type, id;
    uint64_t offset, size;
  };
  std::vector<Resource> resources;
  uint64_t p = table + 2;
  for (uint32_t blocks = 0; blocks < kMaxDirectoryEntries; ++blocks) {
    const auto type = file.U16(p);
    if (!type) return icons;
    if (*type == 0) break;
    const auto count = file.U16(p + 2);
    if (!count || !file.Has(p + 8, uint64_t{*count} * 12)) return icons;
    for (uint32_t i = 0; i < *count; ++i) {
      const uint64_t e = p + 8 + uint64_t{i} * 12;
      const uint64_t offset = uint64_t{*file.U16(e)} << *shift;
      // The length counts whole alignment units: the last one may run past the file's end.
      const uint64_t length = uint64_t{*file.U16(e + 2)} << *shift;
      const uint64_t size = offset < file.size() ? std::min<uint64_t>(length, file.size() - offset) : 0;
      resources.push_back({static_cast<uint16_t>(*type & 0x7FFF), static_cast<uint16_t>(*file.U16(e + 6)), offset, size});
    }
    p += 8 + uint64_t{*count} * 12;
  }
  std::map<uint32_t, const Resource*> pictures;
  for (const Resource& r : resources)
    if (r.type == kResourceIcon) pictures.emplace(r.id & 0x7FFF, &r);
  auto find = [&](uint32_t id, uint64_t* offset, uint64_t* size) {
    auto it = pictures.find(id);
    if (it == pictures.end()) return false;
    *offset = it->second->offset;
    *size = it->second->size;
    return true;
  };
  for (const Resource& r : resources) {
    if (r.type != kResourceGroupIcon || static_cast<int>(icons.size()) >= limit) continue;
    IconPicture icon;
    if (!ReadGroup(file, r.offset, r.size, find, &icon)) return {};
    icons.push_back(std::move(icon));
  }
  return icons;
}

// The PE form: a tree of resource directories (type, name, language) in a section.
class PeResources {
 public:
  PeResources(const Bytes& file, uint64_t header) : file_(file) {
    const auto sections = file.U16(header + 6);
    const auto optionalSize = file.U16(header + 20);
    const uint64_t optional = header + 24;
    const auto magic = file.U16(optional);
    if (!sections || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B)) return;
    const uint64_t dirs = optional + (*magic == 0x10B ? 96 : 112);
    const auto dirCount = file.U32(dirs - 4);
    if (!dirCount || *dirCount < 3 || dirs + 24 > optional + *optionalSize) return;
    const auto rva = file.U32(dirs + 16);
    if (!rva || *rva == 0) return;
    const uint64_t table = optional + *optionalSize;
    if (!file.Has(table, uint64_t{*sections} * 40)) return;
    for (uint32_t i = 0; i < *sections; ++i) {
      const uint64_t s = table + uint64_t{i} * 40;
      sections_.push_back({*file.U32(s + 12), std::max(*file.U32(s + 8), *file.U32(s + 16)), *file.U32(s + 20)});
    }
    base_ = Map(*rva, 16);
  }

  bool ok() const { return base_.has_value(); }

  // The entries of the directory at `offset` (from the resource base): (id or name, target).
  std::vector<std::pair<uint32_t, uint32_t>> Entries(uint32_t offset) const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    const uint64_t at = *base_ + offset;
    const auto named = file_.U16(at + 12), ids = file_.U16(at + 14);
    if (!named || !ids) return out;
    const uint32_t n = *named + *ids;
    if (n > kMaxDirectoryEntries || !file_.Has(at + 16, uint64_t{n} * 8)) return out;
    for (uint32_t i = 0; i < n; ++i) out.emplace_back(*file_.U32(at + 16 + i * 8), *file_.U32(at + 20 + i * 8));
    return out;
  }

  // The bytes of the first language of a name's directory.
  bool Data(uint32_t nameTarget, uint64_t* offset, uint64_t* size) const {
    if (!(nameTarget & 0x80000000u)) return false;
    auto languages = Entries(nameTarget & 0x7FFFFFFF);
    if (languages.empty() || (languages[0].second & 0x80000000u)) return false;
    const uint64_t entry = *base_ + languages[0].second;
    const auto rva = file_.U32(entry), length = file_.U32(entry + 4);
    if (!rva || !length) return false;
    const auto mapped = Map(*rva, *length);
    if (!mapped) return false;
    *offset = *mapped;
    *size = *length;
    return true;
  }

  // The name directory of a type, or 0.
  uint32_t TypeDirectory(uint32_t type) const {
    for (auto [id, target] : Entries(0))
      if (id == type && (target & 0x80000000u)) return target & 0x7FFFFFFF;
    return 0;
  }

 private:
  struct Section {
    uint32_t rva, size, raw;
  };
  std::optional<uint64_t> Map(uint32_t rva, uint64_t length) const {
    for (const Section& s : sections_)
      if (rva >= s.rva && rva - s.rva < s.size) {
        const uint64_t at = uint64_t{s.raw} + (rva - s.rva);
        if (file_.Has(at, length)) return at;
      }
    return std::nullopt;
  }

  const Bytes& file_;
  std::vector<Section> sections_;
  std::optional<uint64_t> base_;
};

std::vector<IconPicture> ReadPeIcons(const Bytes& file, uint64_t header, int limit) {
  std::vector<IconPicture> icons;
  PeResources resources(file, header);
  if (!resources.ok()) return icons;
  const uint32_t groups = resources.TypeDirectory(kResourceGroupIcon);
  const uint32_t pictures = resources.TypeDirectory(kResourceIcon);
  if (groups == 0 || pictures == 0) return icons;
  std::map<uint32_t, uint32_t> pictureNames;
  for (auto [name, target] : resources.Entries(pictures)) pictureNames.emplace(name, target);
  auto find = [&](uint32_t id, uint64_t* offset, uint64_t* size) {
    auto it = pictureNames.find(id);
    return it != pictureNames.end() && resources.Data(it->second, offset, size);
  };
  for (auto [name, target] : resources.Entries(groups)) {
    if (static_cast<int>(icons.size()) >= limit) break;
    uint64_t offset = 0, size = 0;
    IconPicture icon;
    if (!resources.Data(target, &offset, &size) || !ReadGroup(file, offset, size, find, &icon)) return {};
    icons.push_back(std::move(icon));
  }
  return icons;
}

}  // namespace

bool DecodeIconImage(const uint8_t* data, size_t size, IconPicture* icon) {
  const std::optional<IconLayout> layout = IconLayoutOf(data, size);
  if (!layout || layout->End() > size) return false;
  const int width = layout->width, height = layout->height;
  const uint32_t bits = layout->bits, tableEntries = layout->tableEntries;
  const uint64_t table = layout->table, xorStart = layout->xorStart, xorRow = layout->xorRow;
  const uint64_t andStart = layout->andStart, andRow = layout->andRow;

  auto sourcePixel = [&](int x, int y, uint32_t* rgb, bool* transparent) {
    const uint64_t row = xorStart + xorRow * (height - 1 - y);
    uint32_t index = 0;
    switch (bits) {
      case 1: index = (data[row + x / 8] >> (7 - x % 8)) & 1; break;
      case 4: index = (data[row + x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
      case 8: index = data[row + x]; break;
      default: {
        const uint8_t* p = data + row + static_cast<uint64_t>(x) * (bits / 8);
        *rgb = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      }
    }
    if (bits <= 8) {
      if (index >= tableEntries) *rgb = 0;
      else {
        const uint8_t* q = data + table + index * 4;
        *rgb = (uint32_t{q[2]} << 16) | (uint32_t{q[1]} << 8) | q[0];
      }
    }
    const uint64_t andAt = andStart + andRow * (height - 1 - y);
    *transparent = ((data[andAt + x / 8] >> (7 - x % 8)) & 1) != 0;
  };

  std::unique_ptr<Bitmap> colour = Bitmap::MakeColour(kSide, kSide);
  std::unique_ptr<Bitmap> mask = Bitmap::MakeMono(kSide, kSide);
  if (!colour || !mask) return false;
  for (int y = 0; y < kSide; ++y) {
    uint32_t* out = colour->ColourRow(y);
    for (int x = 0; x < kSide; ++x) {
      uint32_t rgb = 0;
      bool transparent = false;
      sourcePixel(x * width / kSide, y * height / kSide, &rgb, &transparent);
      // Drawn on white: the AND mask keeps the white where it is set, then XOR.
      out[x] = kOpaqueAlpha | ((transparent ? 0xFFFFFFu : 0u) ^ rgb);
      mask->SetPixelIndex(x, y, transparent ? 1 : 0);
    }
  }
  icon->colour = std::move(colour);
  icon->mask = std::move(mask);
  return true;
}

std::vector<IconPicture> ReadIcons(const std::vector<uint8_t>& bytes, int limit) {
  BinaryFile file(bytes);
  return ReadIcons(file, limit);
}

std::vector<IconPicture> ReadIcons(BinaryFile& source, int limit) {
  const Bytes file(source);
  if (limit <= 0) return {};
  const auto first = file.U16(0);
  if (!first) return {};
  if (*first == 0 && file.U16(2) == std::optional<uint32_t>(1)) return ReadIcoFile(file);
  if (*first != 0x5A4D) return {};  // "MZ"
  const auto header = file.U32(0x3C);
  if (!header) return {};
  const auto signature = file.U16(*header);
  if (signature == std::optional<uint32_t>(0x454E)) return ReadNeIcons(file, *header, limit);  // "NE"
  if (signature == std::optional<uint32_t>(0x4550) && file.U16(uint64_t{*header} + 2) == std::optional<uint32_t>(0))
    return ReadPeIcons(file, *header, limit);  // "PE\0\0"
  return {};
}

}  // namespace tav::paint
