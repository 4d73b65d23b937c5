#pragma once
// The editor's settings: what the options dialog sets and the settings file keeps
// (files/settings_file), one record of a session.

namespace tav::paint {

// The pixels across that the zoomed view's cells fill, however large a cell is.
inline constexpr int kZoomCellsWidth = 320;

struct PaintSettings {
  bool saveSettings = false;
  bool extendedPalette = false;
  bool rasterPalette = false;
  int gridSize = 8;
  bool keepTransparent = false;
  bool zoom = true;
  bool grid = true;
  bool checkerFill = false;
  bool diagonalFill = false;
  bool buttonColors = false;
  bool buttonWidth = false;
  int animBackground = 15;
  bool repairZoom = false;
  bool openContents = true;
  bool appendBmp = false;
  // Derived: cells of the zoomed view across kZoomCellsWidth pixels.
  int cellsPerZoomWidth = 40;
};

}  // namespace tav::paint
