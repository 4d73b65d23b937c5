/*
 * Works out window sizes from a grid of text cells and hands out staggered places for new windows.
 * BuildCascadeTable fills one shared table, NextCascadePosition walks through it in a circle and
 * builds it when empty, and ResetCascade only goes back to its start.
 */
#include "frame/cascade_positions.h"

#include <algorithm>
#include <vector>

#include "frame/lesson_text.h"
#include "platform/metrics.h"
#include "platform/system_fonts.h"

namespace tav {
namespace {

constexpr int kMaxPositions = 10;

struct CascadeTable {
  std::vector<QPoint> positions;
  size_t next = 0;
};

CascadeTable& Table() {
  static CascadeTable table;
  return table;
}

}  // namespace

QSize WindowSizeForCells(FontCell cell, bool verticalBar, bool horizontalBar, int columns, int rows, int frameWidth,
                         int frameHeight) {
  using namespace platform::metrics;
  // Ten columns of 8 with a frame of 4 and no bar give 8 + 80 - 1 = 87.
  int width = 2 * frameWidth + columns * cell.width + (verticalBar ? kVScrollWidth : 0) - 1;
  int height = 2 * frameHeight + rows * cell.height + kCaptionHeight + (horizontalBar ? kHScrollHeight : 0) - 1;
  return QSize(width, height);
}

FontCell FixedFontCell() { return {platform::kFixedCellWidth, platform::kFixedCellHeight}; }

void BuildCascadeTable(int screenWidth, int screenHeight, int speedBarHeight) {
  using namespace platform::metrics;
  CascadeTable& table = Table();
  table.positions.clear();
  table.next = 0;
  const FontCell cell = FixedFontCell();
  const int topMargin = kMenuHeight + kCaptionHeight + speedBarHeight;
  const int width = 2 * kFrameWidth + kDefaultLessonColumns * cell.width + kVScrollWidth;
  const int height = 2 * kFrameHeight + kDefaultLessonRows * cell.height + kCaptionHeight;
  const int dx = kFrameWidth + kSizeBoxWidth, dy = kFrameHeight + kSizeBoxHeight;
  const int right = screenWidth - width - dx, bottom = screenHeight - height - dy;
  // Starts nine steps before the last fitting place, so the tenth lands on it; a small screen
  // starts at the minimum instead and gets fewer places.
  int x = std::max(kSizeBoxWidth, right - 9 * dx);
  int y = std::max(kFrameHeight + topMargin + dy, bottom - 9 * dy);
  // The body runs before the test, so even a tiny screen gets one place and the modulo in
  // NextCascadePosition does not divide by zero.
  do {
    table.positions.emplace_back(x, y);
    x += dx;
    y += dy;
  } while (x <= right && y <= bottom && static_cast<int>(table.positions.size()) < kMaxPositions);
}

QPoint NextCascadePosition() {
  CascadeTable& table = Table();
  if (table.positions.empty()) BuildCascadeTable(platform::metrics::ScreenWidth(), platform::metrics::ScreenHeight(), 0);
  QPoint p = table.positions[table.next];
  table.next = (table.next + 1) % table.positions.size();
  return p;
}

void ResetCascade() { Table().next = 0; }

int CascadePositionCount() { return static_cast<int>(Table().positions.size()); }

}  // namespace tav
