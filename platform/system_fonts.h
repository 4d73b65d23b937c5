#pragma once
// The fonts of the program's own windows, by our substitution table: exact families and
// pixel sizes at 96 dpi, so text measures the same on every machine. Fonts for bitmaps are
// made without antialiasing.
//   - the fixed font: Liberation Mono 13 px in an 8 x 15 cell; grid windows place each
//     glyph at column x cell width, never at the font's own advances;
//   - the user-interface font (menus, controls): Liberation Sans 12 px.

#include <QFont>

namespace tav::platform {

inline constexpr int kFixedCellWidth = 8;
inline constexpr int kFixedCellHeight = 15;
inline constexpr int kFixedAscent = 11;

// `scale` is the integer device-pixel scale of the bitmap drawn into.
QFont FixedFont(int scale = 1);
QFont InterfaceFont();
// The window width a caption needs to show the title whole: the title in the bold
// interface font, with the caption's icon, the three buttons a window manager may put
// beside it and the room it keeps around them.
int CaptionWidthFor(const QString& title);

}  // namespace tav::platform
