/*
 * Maps grid cells to two parallel buffers, one of characters and one of attributes, and scrolls by
 * moving the ring's start.
 */
#include "frame/text_cells.h"

#include <algorithm>
#include <cassert>

namespace tav {

TextCells::TextCells(int columns, int rows, uint8_t attribute)
    : columns_(std::max(1, columns)),
      rows_(std::max(1, rows)),
      chars_(static_cast<size_t>(columns_) * rows_ + 1, ' '),
      attributes_(static_cast<size_t>(columns_) * rows_, attribute) {}

int TextCells::Index(int x, int y) const {
  assert(x >= 0 && x < columns_ && y >= 0 && y < rows_);
  int r = y + firstRow_;
  // With 25 rows and firstRow_ 3, grid row 23 gives 26 and wraps to buffer row 1.
  if (r >= rows_) r -= rows_;
  return x + r * columns_;
}

void TextCells::Set(int x, int y, uint8_t c, uint8_t attribute) {
  int i = Index(x, y);
  chars_[i] = c;
  attributes_[i] = attribute;
}

void TextCells::Clear(uint8_t attribute) {
  // The buffer's one extra character at the end is no cell and stays blank.
  std::fill(chars_.begin(), chars_.end() - 1, ' ');
  std::fill(attributes_.begin(), attributes_.end(), attribute);
  firstRow_ = 0;
}

void TextCells::TurnRing(uint8_t attribute) {
  firstRow_ = firstRow_ + 1 == rows_ ? 0 : firstRow_ + 1;
  // After the step the old top row has become the last grid row, so it is the one to blank.
  int start = Index(0, rows_ - 1);
  std::fill_n(chars_.begin() + start, columns_, ' ');
  std::fill_n(attributes_.begin() + start, columns_, attribute);
}

}  // namespace tav
