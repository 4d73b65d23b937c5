/*
 * Builds icon files byte by byte in growable vectors, so the tests need no binary samples. Put16,
 * Put32 and Append write at absolute offsets and lengthen the vector with zeros when a write runs
 * past its end. IconImage makes the picture that the three file builders share: IcoFile puts a
 * directory before it, while NeFile and PeFile pair it with a Group that names it by number.
 * Offsets, sizes and ids must agree between these parts, so a change of layout has to be followed
 * through each of them.
 */
#pragma once
// Small icon files built in memory: an icon file, and programs of the NE and PE forms
// with one icon group per icon. Icon k is 32 x 32 at 4 bits: its left half opaque in
// base colour k + 2, its right half transparent.

#include <cstdint>
#include <vector>

#include "platform/raster/raster_colour.h"

namespace tav::paint::icon_fixtures {

inline const ColorRef kIconColours[8] = {Rgb(0, 0, 0),       Rgb(0, 0, 0xBF),    Rgb(0, 0xBF, 0),    Rgb(0, 0xBF, 0xBF),
                                         Rgb(0xBF, 0, 0),    Rgb(0xBF, 0, 0xBF), Rgb(0xBF, 0xBF, 0), Rgb(0xC0, 0xC0, 0xC0)};

// Low byte first. A gap before the offset is filled with zeros, so fields can be written in any
// order and skipped ones read as zero.
inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
inline void Append(std::vector<uint8_t>& b, size_t at, const std::vector<uint8_t>& part) {
  if (b.size() < at + part.size()) b.resize(at + part.size());
  for (size_t i = 0; i < part.size(); ++i) b[at + i] = part[i];
}

// One icon image: info header (height 64), 16 colours, XOR rows, AND rows.
inline std::vector<uint8_t> IconImage(int colour) {
  std::vector<uint8_t> b;
  Put32(b, 0, 40);
  Put32(b, 4, 32);
  Put32(b, 8, 64);
  Put16(b, 12, 1);
  Put16(b, 14, 4);
  Put32(b, 16, 0);
  // The colour rows take 32 x 16 bytes and the mask rows 32 x 4. With the header and palette the
  // image is 40 + 64 + 640 = 744 bytes.
  Put32(b, 20, 512 + 128);
  Put32(b, 36, 0);
  for (int i = 0; i < 8; ++i) {
    b.push_back(static_cast<uint8_t>(BlueOf(kIconColours[i])));
    b.push_back(static_cast<uint8_t>(GreenOf(kIconColours[i])));
    b.push_back(static_cast<uint8_t>(RedOf(kIconColours[i])));
    b.push_back(0);
  }
  b.resize(40 + 64, 0);
  // Multiplying by 0x11 puts the index in both halves of the byte: colour 2 gives 0x22, two
  // pixels. Eight such bytes cover the left 16 pixels.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) b.push_back(x < 8 ? static_cast<uint8_t>(colour * 0x11) : 0);
  for (int y = 0; y < 32; ++y) {
    b.push_back(0x00);
    b.push_back(0x00);
    b.push_back(0xFF);
    b.push_back(0xFF);
  }
  return b;
}

inline std::vector<uint8_t> IcoFile(int colour) {
  std::vector<uint8_t> b;
  Put16(b, 0, 0);
  Put16(b, 2, 1);
  Put16(b, 4, 1);
  const std::vector<uint8_t> image = IconImage(colour);
  b.resize(22, 0);
  b[6] = 32;
  b[7] = 32;
  b[8] = 16;
  Put32(b, 14, static_cast<uint32_t>(image.size()));
  // The image follows the 6-byte header and its single 16-byte directory entry.
  Put32(b, 18, 22);
  Append(b, 22, image);
  return b;
}

// A group directory naming icon `id`.
inline std::vector<uint8_t> Group(uint16_t id, uint32_t imageSize) {
  std::vector<uint8_t> g;
  Put16(g, 0, 0);
  Put16(g, 2, 1);
  Put16(g, 4, 1);
  g.resize(6 + 14, 0);
  g[6] = 32;
  g[7] = 32;
  g[8] = 16;
  Put16(g, 10, 1);
  Put16(g, 12, 4);
  Put32(g, 14, imageSize);
  Put16(g, 18, id);
  return g;
}

// The header offset must be at least 0x40, so that the field at 0x3C lies inside the stub.
inline std::vector<uint8_t> MzStub(uint32_t header) {
  std::vector<uint8_t> b(header, 0);
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, header);
  return b;
}

inline std::vector<uint8_t> NeFile(int icons) {
  std::vector<uint8_t> b = MzStub(0x40);
  b.resize(0x80, 0);
  b[0x40] = 'N';
  b[0x41] = 'E';
  Put16(b, 0x40 + 0x24, 0x40);  // resource table at 0x80
  const uint32_t shift = 4;
  size_t p = 0x80;
  Put16(b, p, shift);
  p += 2;
  const uint32_t imageSize = static_cast<uint32_t>(IconImage(0).size());
  uint32_t data = 0x400;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> blobs;
  for (uint16_t type : {uint16_t{0x8003}, uint16_t{0x800E}}) {
    Put16(b, p, type);
    Put16(b, p + 2, static_cast<uint32_t>(icons));
    Put32(b, p + 4, 0);
    p += 8;
    for (int i = 0; i < icons; ++i) {
      std::vector<uint8_t> blob = type == 0x8003 ? IconImage(i + 2) : Group(static_cast<uint16_t>(i + 1), imageSize);
      // Offsets and lengths are stored in units of 16 bytes, so each blob starts on a multiple of
      // 16. With three icons the images lie at 1024, 1776 and 2528 (744 rounded up to 752) and the
      // groups start at 3280.
      Put16(b, p, data >> shift);
      Put16(b, p + 2, static_cast<uint32_t>((blob.size() + 15) >> shift));
      Put16(b, p + 4, 0);
      // The high bit marks a number rather than a name. Group i carries the same i + 1, which ties
      // it to its icon.
      Put16(b, p + 6, 0x8000u | static_cast<uint32_t>(i + 1));
      Put32(b, p + 8, 0);
      p += 12;
      blobs.emplace_back(data, blob);
      data += static_cast<uint32_t>((blob.size() + 15) / 16 * 16);
    }
  }
  Put16(b, p, 0);
  for (auto& [at, blob] : blobs) Append(b, at, blob);
  return b;
}

inline std::vector<uint8_t> PeFile(int icons) {
  std::vector<uint8_t> b = MzStub(0x40);
  const size_t pe = 0x40;
  b.resize(pe + 24 + 224 + 40, 0);
  b[pe] = 'P';
  b[pe + 1] = 'E';
  Put16(b, pe + 4, 0x14C);
  Put16(b, pe + 6, 1);
  Put16(b, pe + 20, 224);
  const size_t opt = pe + 24;
  Put16(b, opt, 0x10B);
  Put32(b, opt + 92, 16);
  const uint32_t rva = 0x1000, raw = 0x200;
  // The resource tree: root (types 3 and 14), a name level per type, a language level.
  std::vector<uint8_t> r;
  auto dir = [&](size_t at, const std::vector<std::pair<uint32_t, uint32_t>>& entries) {
    Put16(r, at + 12, 0);
    Put16(r, at + 14, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
      Put32(r, at + 16 + i * 8, entries[i].first);
      Put32(r, at + 20 + i * 8, entries[i].second);
    }
  };
  // These fixed places hold up to 16 icons: 32 language directories of 24 bytes end exactly at
  // 0x600, and 32 data entries of 16 bytes end at 0x800.
  const uint32_t root = 0, types[2] = {0x100, 0x200}, languages = 0x300, entriesAt = 0x600, dataAt = 0x800;
  dir(root, {{3, 0x80000000u | types[0]}, {14, 0x80000000u | types[1]}});
  std::vector<std::vector<uint8_t>> blobs;
  const uint32_t imageSize = static_cast<uint32_t>(IconImage(0).size());
  for (int t = 0; t < 2; ++t) {
    std::vector<std::pair<uint32_t, uint32_t>> names;
    for (int i = 0; i < icons; ++i) {
      // Counts through both types in the order the blobs are pushed, so one index finds the
      // directory, the data entry and the blob. With three icons the first group has k = 3 and its
      // language directory at 0x348.
      const uint32_t k = static_cast<uint32_t>(t * icons + i);
      names.push_back({static_cast<uint32_t>(i + 1), 0x80000000u | (languages + k * 24)});
      dir(languages + k * 24, {{0x409, entriesAt + k * 16}});
      blobs.push_back(t == 0 ? IconImage(i + 2) : Group(static_cast<uint16_t>(i + 1), imageSize));
    }
    dir(types[t], names);
  }
  uint32_t at = dataAt;
  for (size_t k = 0; k < blobs.size(); ++k) {
    // Data entries hold addresses in the loaded program, while the directories above hold offsets
    // from the start of the tree. The first image, at 0x800 in the tree, is entered as 0x1800.
    Put32(r, entriesAt + k * 16, rva + at);
    Put32(r, entriesAt + k * 16 + 4, static_cast<uint32_t>(blobs[k].size()));
    Append(r, at, blobs[k]);
    at += static_cast<uint32_t>((blobs[k].size() + 7) / 8 * 8);
  }
  // The resource entry is the third of the 8-byte data directories, hence 16 bytes past the first.
  Put32(b, opt + 96 + 16, rva);
  Put32(b, opt + 96 + 20, static_cast<uint32_t>(r.size()));
  const size_t section = opt + 224;
  const char name[] = ".rsrc";
  for (int i = 0; i < 5; ++i) b[section + i] = static_cast<uint8_t>(name[i]);
  Put32(b, section + 8, static_cast<uint32_t>(r.size()));
  Put32(b, section + 12, rva);
  Put32(b, section + 16, static_cast<uint32_t>(r.size()));
  Put32(b, section + 20, raw);
  Append(b, raw, r);
  return b;
}

}  // namespace tav::paint::icon_fixtures
