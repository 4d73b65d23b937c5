#pragma once
// The character grid of the text window: Columns x Rows cells, each a character and a
// colour attribute (background index in the high four bits, text index in the low four).
// The rows form a ring: grid row 0 is buffer row FirstRow, so scrolling the whole grid up
// by one row moves no cell data; it advances FirstRow and blanks one row.
//
// Invariant: 0 <= FirstRow < Rows; every cell is addressed through Index, so the same
// index reaches the character and its attribute.

#include <cstdint>
#include <vector>

namespace tav {

class TextCells {
 public:
  TextCells(int columns, int rows, uint8_t attribute);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int FirstRow() const { return firstRow_; }

  // Buffer index of grid cell (x, y).
  int Index(int x, int y) const;
  uint8_t Char(int x, int y) const { return chars_[Index(x, y)]; }
  uint8_t Attribute(int x, int y) const { return attributes_[Index(x, y)]; }
  void Set(int x, int y, uint8_t c, uint8_t attribute);
  void SetChar(int x, int y, uint8_t c) { chars_[Index(x, y)] = c; }
  // The characters of row y from column x on, contiguous in the buffer.
  const uint8_t* RowChars(int x, int y) const { return &chars_[Index(x, y)]; }

  // Every cell blank in `attribute`; the ring starts at buffer row 0 again.
  void Clear(uint8_t attribute);
  // Grid row 0 leaves the top; the new last row is blank in `attribute`.
  void TurnRing(uint8_t attribute);

 private:
  int columns_;
  int rows_;
  int firstRow_ = 0;
  std::vector<uint8_t> chars_;
  std::vector<uint8_t> attributes_;
};

}  // namespace tav
