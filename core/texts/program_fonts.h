#pragma once
// Fonts and character sets of the program. Its texts are written in a Baltic language,
// so its windows need fonts that carry the Baltic character set (186). At start the
// program's character set is decided from the fonts installed, and the two fonts of the
// text window and the dialogs are kept: the stock system and fixed fonts, or their
// copies in the Baltic set when the system can make them. The helpers below test a font
// family for a character set, find a family's " CE" or " CYR" variant and copy a font
// into another set, for the fonts users choose for turtle text and in choosers.
//
// Families and fonts come from a font host: the platform's (platform/font_table.h) unless
// a test installs its own. Fonts are 16-bit handles of the handle table. The host's
// fonts need the QGuiApplication, so InitFonts runs after it is made and before the main
// window.

#include <cstdint>
#include <vector>

#include "platform/byte_string.h"
#include "platform/log_font.h"

namespace tav {

// The program's fonts, one record: this unit chooses them, `setlogo` sets the two
// options, and a test sets it back whole (`ProgramFonts = ProgramFontState{}`).
struct ProgramFontState {
  // 186 when some installed family supports the Baltic set, else 1 (the default set).
  uint8_t ProgramCharset = kDefaultCharset;
  // The fonts of the text window and the dialogs.
  uint16_t SystemFont = 0;
  uint16_t FixedFont = 0;
  // The options ttcharset (the character set of TrueType text, 1 the default set) and
  // tryaltfonts (1: " CE" and " CYR" families are tried), which `setlogo` sets.
  uint8_t TtCharsetOption = kDefaultCharset;
  uint8_t TryAltFontsOption = 1;
};
extern ProgramFontState ProgramFonts;

// A font family as the screen lists it, with the family's own character set.
struct ScreenFamily {
  ByteString name;
  uint8_t charSet = kAnsiCharset;
};

class FontHost {
 public:
  virtual ~FontHost() = default;
  // Every family of the screen, one font each.
  virtual std::vector<ScreenFamily> FontFamilies() = 0;
  // 0 when no font could be made.
  virtual uint16_t CreateFontIndirect(const LogFont& font) = 0;
  // The description of a font; false for a handle that is no font.
  virtual bool GetLogFont(uint16_t font, LogFont& out) = 0;
  // The character set of the font as a screen device context realises it; the default
  // set for a handle that is no font.
  virtual uint8_t TextCharset(uint16_t font) = 0;
  virtual void DeleteFont(uint16_t font) = 0;
  virtual uint16_t StockSystemFont() = 0;
  virtual uint16_t StockFixedFont() = 0;
  // Logical pixels per inch, vertically.
  virtual int LogPixelsY() = 0;
};
// Installs a host and answers the one it replaces; null stands for the platform's.
FontHost* SetFontHost(FontHost* host);

// Unit start. `laterWindows` says the system reports version 3.95 or later, as ours
// does: then tryaltfonts is switched off and the stock fonts get their Baltic copies.
void InitFonts(bool laterWindows = true);
// Whether the family (found without regard to case) supports the set. Asked for the
// default set, it tells whether the family exists and sets `charset` to the family's own.
bool FamilyHasCharset(const ByteString& family, uint8_t& charset);
// The family, or with tryaltfonts its " CE" or " CYR" variant, in the set; failing that
// the default set decides, and `charset` becomes the family's own (1 when it has none).
bool MatchFontCharset(ByteString& family, uint8_t& charset);
// A copy of the font in the set, when that is another set than the font's own and the
// copy really has it; otherwise `newFont` is the font itself and the answer false.
bool MakeCharsetFont(uint16_t& newFont, uint16_t font, uint8_t charset);
uint8_t FontCharset(uint16_t font);
int PointsToPixels(int points);
// The font of the dialogs: the program's system font, or the stock system font while
// InitFonts has chosen none; and its logical font (the stock one's when the handle holds
// no font).
uint16_t SystemFontHandle();
LogFont SystemLogFont();

}  // namespace tav
