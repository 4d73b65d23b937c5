#pragma once
// The program's fonts on this platform. Fonts are chosen by our own substitution table,
// never by the desktop's font matching, so text looks and measures the same on every
// machine that has the two font packages we rely on (Liberation 2 and DejaVu):
//
//   asked for                 drawn with
//   System                    Liberation Sans Bold
//   Fixedsys                  Liberation Mono (the fixed stock font: 13 px, 8 x 15 cell)
//   Helv                      Liberation Sans
//   Arial                     Liberation Sans
//   Times New Roman           Liberation Serif
//   Courier New               Liberation Mono
//   an installed family       itself
//   no name                   Liberation Mono for fixed pitch or the modern family,
//                             Liberation Serif for the roman family, else Liberation Sans
//   anything else             Liberation Sans
//
// A character set counts as supported by a family when the family has a glyph for every
// character of the set's code page (log_font.h). The screen's families, as the program
// lists them, are the table's names whose family is installed and then the installed
// families; each has its own character set: Western when it supports it, else the first
// of Baltic, Central European and Cyrillic it supports, else symbol.
//
// Font objects live in the handle table; the two stock fonts are made once and never
// deleted. Everything here needs the QGuiApplication.

#include <QFont>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/handle_table.h"
#include "platform/log_font.h"
#include "platform/raster_font.h"

namespace tav {

struct FontSubstitute {
  const char* name;    // as the program asks for it, compared without regard to case
  const char* family;  // the installed family that draws it
  bool bold;           // drawn bold whatever the weight asked
};
std::span<const FontSubstitute> FontSubstitutes();

// The installed family that draws a face name, by the table above.
QString SubstituteFamily(const ByteString& faceName, uint8_t pitchAndFamily);
// The face a logical font is drawn with: family, weight, italic, underline, strike out.
QFont SubstituteFace(const LogFont& font);

bool FamilyCoversCharset(const QString& family, uint8_t charset);
uint8_t NativeCharset(const QString& family);

struct FontFamilyEntry {
  ByteString name;      // as the program sees it
  QString family;       // the installed family behind it
  uint8_t charSet = kAnsiCharset;
};
std::vector<FontFamilyEntry> ScreenFontFamilies();

class FontObject : public HandleObject {
 public:
  explicit FontObject(const LogFont& font);
  const LogFont& logFont() const { return logFont_; }
  // What a device context draws text with.
  const RasterFont& raster() const { return raster_; }
  // The character set the font really has: the one asked for when its family supports
  // it, else the family's own. Found at the first question, since finding it loads a
  // font of the family to see which characters it has.
  uint8_t charSet() const;

 private:
  LogFont logFont_;
  RasterFont raster_;
  mutable std::optional<uint8_t> charSet_;
};

// A new font object in the handle table; 0 when the table is full. The face name is cut
// to 31 characters.
uint16_t CreateFontIndirect(const LogFont& font);
// Null for 0, an unknown handle or another kind of object.
const FontObject* FontOfHandle(uint16_t handle);

enum class StockFontKind { kSystem, kSystemFixed };
uint16_t StockFont(StockFontKind kind);
LogFont StockLogFont(StockFontKind kind);

// Logical pixels per inch of the screen.
inline constexpr int kScreenLogPixels = 96;

}  // namespace tav
