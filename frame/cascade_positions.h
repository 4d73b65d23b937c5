#pragma once
// Where the lesson windows and the file editors open when nothing places them: a table
// of up to ten screen positions, each one a caption's step lower and to the right of the
// one before, that they take in turn. The table is built once at start from the size of
// a lesson window of 50 x 15 cells, so that such a window opened at any position lies on
// the screen, below the main window's caption, menu and speed bar.
//
// Invariant: the table holds at least one position once it is built, and the next index
// is always one of its entries.

#include <QPoint>
#include <QSize>

namespace tav {

struct FontCell {
  int width = 0;
  int height = 0;
};

// The outer size of a window whose client shows `columns` x `rows` cells, with the frame
// it has (a sizing frame or a thin border), a caption, and the scroll bars asked for.
QSize WindowSizeForCells(FontCell cell, bool verticalBar, bool horizontalBar, int columns, int rows, int frameWidth,
                         int frameHeight);

// The fixed font's cell, with the line's external leading.
FontCell FixedFontCell();

// Builds the table for a screen and a speed bar of that height (0 when hidden).
void BuildCascadeTable(int screenWidth, int screenHeight, int speedBarHeight);
// The next position; the table is built for the screen as it is when it was not yet.
QPoint NextCascadePosition();
void ResetCascade();
int CascadePositionCount();

}  // namespace tav
