/*
 * Chooses the program's fonts and finds out which character sets the installed families can really
 * show. Font calls go mostly through a replaceable host, with the platform's own as the default.
 * Start-up takes the stock fonts, looks for a family with the Baltic set and, for later windows,
 * swaps in copies with that set. A character set is tested by creating a font and asking what it
 * turned out to be, since the platform may substitute another.
 */
#include "core/texts/program_fonts.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "core/data/char_case.h"
#include "platform/font_table.h"

namespace tav {

ProgramFontState ProgramFonts;

namespace {

constexpr size_t kFamilyNameLength = 32;
constexpr int kPointsPerInch = 72;

class PlatformFontHost : public FontHost {
 public:
  std::vector<ScreenFamily> FontFamilies() override {
    std::vector<ScreenFamily> out;
    for (const FontFamilyEntry& f : ScreenFontFamilies()) out.push_back({f.name, f.charSet});
    return out;
  }
  // The tav:: is needed: without it the name would mean this member, which would call itself
  // without end.
  uint16_t CreateFontIndirect(const LogFont& font) override { return tav::CreateFontIndirect(font); }
  bool GetLogFont(uint16_t font, LogFont& out) override {
    const FontObject* f = FontOfHandle(font);
    if (f) out = f->logFont();
    return f != nullptr;
  }
  uint8_t TextCharset(uint16_t font) override {
    const FontObject* f = FontOfHandle(font);
    return f ? f->charSet() : kDefaultCharset;
  }
  void DeleteFont(uint16_t font) override {
    // The stock fonts stay for the program's lifetime.
    if (!FontOfHandle(font) || font == StockSystemFont() || font == StockFixedFont()) return;
    HandleTable::Instance().Delete(font);
  }
  uint16_t StockSystemFont() override { return StockFont(StockFontKind::kSystem); }
  uint16_t StockFixedFont() override { return StockFont(StockFontKind::kSystemFixed); }
  int LogPixelsY() override { return kScreenLogPixels; }
};

PlatformFontHost gPlatformHost;
// Null selects the platform host.
FontHost* gHost = nullptr;

FontHost& Host() { return gHost ? *gHost : gPlatformHost; }

bool SameName(const ByteString& a, const ByteString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  }
  return true;
}

bool EndsWith(const ByteString& name, const ByteString& suffix) {
  return name.size() >= suffix.size() && SameName(name.substr(name.size() - suffix.size()), suffix);
}

// The other spelling of a family of a regional set: with the suffix, or without it when
// the name already ends in it.
ByteString Alternative(const ByteString& family, const char* suffixText, size_t shortest) {
  // With the suffix " CE", Arial becomes Arial CE and Arial CE becomes Arial. The shortest length
  // is one more than the suffix, so cutting it off never leaves an empty name.
  const ByteString suffix = ByteString::Ascii(suffixText);
  if (family.size() >= shortest && EndsWith(family, suffix)) return family.substr(0, family.size() - suffix.size());
  return family + suffix;
}

// Gives the font itself when no copy with the character set can be made, so the result can be used
// without a check.
uint16_t CharsetCopy(uint16_t font, uint8_t charset) {
  uint16_t copy = font;
  MakeCharsetFont(copy, font, charset);
  return copy;
}

}  // namespace

// Returns the host set before, so that a caller can put it back. The host is not copied or owned
// here and must live as long as it is set.
FontHost* SetFontHost(FontHost* host) {
  FontHost* old = gHost;
  gHost = host;
  return old;
}

void InitFonts(bool laterWindows) {
  FontHost& host = Host();
  if (laterWindows) ProgramFonts.TryAltFontsOption = 0;
  // Set before the search, so that the early return below leaves the stock fonts in use.
  ProgramFonts.SystemFont = host.StockSystemFont();
  ProgramFonts.FixedFont = host.StockFixedFont();

  bool baltic = false;
  for (const ScreenFamily& family : host.FontFamilies()) {
    uint8_t charset = kBalticCharset;
    if (FamilyHasCharset(family.name, charset)) {
      baltic = true;
      break;
    }
  }
  if (!baltic) {
    ProgramFonts.ProgramCharset = kDefaultCharset;
    return;
  }
  ProgramFonts.ProgramCharset = kBalticCharset;
  ProgramFonts.TtCharsetOption = kBalticCharset;
  if (laterWindows) {
    ProgramFonts.SystemFont = CharsetCopy(ProgramFonts.SystemFont, kBalticCharset);
    ProgramFonts.FixedFont = CharsetCopy(ProgramFonts.FixedFont, kBalticCharset);
  }
}

// The default character set means any: the family's own is written back to the caller. For another
// set the family must be listed, and a trial font made from it must report that very set; the
// trial font is deleted again. Names are compared without regard to case, after cutting the wanted
// one to 32 characters.
bool FamilyHasCharset(const ByteString& family, uint8_t& charset) {
  FontHost& host = Host();
  const ByteString name = family.substr(0, std::min(family.size(), kFamilyNameLength));
  std::optional<ScreenFamily> found;
  for (const ScreenFamily& f : host.FontFamilies()) {
    if (SameName(f.name, name)) {
      found = f;
      break;
    }
  }
  if (charset == kDefaultCharset) {
    if (found) charset = found->charSet;
    return found.has_value();
  }
  if (!found) return false;

  LogFont font;
  font.charSet = charset;
  font.faceName = found->name;
  const uint16_t handle = host.CreateFontIndirect(font);
  if (!handle) return false;
  const bool has = host.TextCharset(handle) == charset;
  host.DeleteFont(handle);
  return has;
}

// Tries the family as given, then its other spelling for the two regional sets, then the family
// with any set. The family name changes only when the other spelling succeeds. The character set
// is overwritten by the last attempt even if that fails.
bool MatchFontCharset(ByteString& family, uint8_t& charset) {
  if (FamilyHasCharset(family, charset)) return true;
  if (ProgramFonts.TryAltFontsOption && (charset == kEastEuropeCharset || charset == kRussianCharset)) {
    const ByteString alternative = charset == kEastEuropeCharset ? Alternative(family, " CE", 4)
                                                                 : Alternative(family, " CYR", 5);
    uint8_t wanted = charset;
    if (FamilyHasCharset(alternative, wanted)) {
      family = alternative;
      return true;
    }
  }
  charset = kDefaultCharset;
  return FamilyHasCharset(family, charset);
}

bool MakeCharsetFont(uint16_t& newFont, uint16_t font, uint8_t charset) {
  FontHost& host = Host();
  LogFont description;
  if (charset != kDefaultCharset && charset != FontCharset(font) && host.GetLogFont(font, description)) {
    description.charSet = charset;
    // With the old face name kept, the platform could hold to a face that lacks the set; an empty
    // name leaves it free to choose.
    description.faceName.clear();
    if (const uint16_t copy = host.CreateFontIndirect(description)) {
      if (host.TextCharset(copy) == charset) {
        newFont = copy;
        return true;
      }
      // A copy that came out with another set is of no use, and its handle would otherwise be
      // lost.
      host.DeleteFont(copy);
    }
  }
  // On failure the caller gets the original handle back, so only a true result means there is a
  // new font to delete.
  newFont = font;
  return false;
}

uint8_t FontCharset(uint16_t font) { return Host().TextCharset(font); }

// Computed in 32 bits, so that large sizes cannot overflow into negative ones; the result
// is kept within what a 16-bit size field holds.
int PointsToPixels(int points) {
  // Multiplying first keeps the precision: at 96 pixels to the inch, 10 points give 960 / 72 = 13,
  // while 10 / 72 would already be 0.
  const long pixels = static_cast<long>(points) * Host().LogPixelsY() / kPointsPerInch;
  return static_cast<int>(std::clamp<long>(pixels, SHRT_MIN, SHRT_MAX));
}

uint16_t SystemFontHandle() {
  // A handle of 0 means no system font has been chosen, and the stock one stands in.
  return ProgramFonts.SystemFont != 0 ? ProgramFonts.SystemFont : StockFont(StockFontKind::kSystem);
}

LogFont SystemLogFont() {
  // This looks the handle up directly and not through the host; a handle not found there gets the
  // stock font's description.
  const FontObject* system = FontOfHandle(SystemFontHandle());
  return system != nullptr ? system->logFont() : StockLogFont(StockFontKind::kSystem);
}

}  // namespace tav
