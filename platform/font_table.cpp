/*
 * Maps the fonts a program names to families installed on the host, and keeps the resulting font
 * objects behind 16-bit handles. CreateFontIndirect stores a FontObject, which resolves its face
 * through SubstituteFace and SubstituteFamily: first the substitute table, then the installed
 * families, then a general sans family. Character sets are judged by whether a family has every
 * character of the matching code page. The family list, the coverage results and the stock handles
 * are kept in statics after their first use, so fonts installed later are not seen.
 */
#include "platform/font_table.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr FontSubstitute kSubstitutes[] = {
    {"System", "Liberation Sans", true},
    {"Fixedsys", "Liberation Mono", false},
    {"Helv", "Liberation Sans", false},
    {"Arial", "Liberation Sans", false},
    {"Times New Roman", "Liberation Serif", false},
    {"Courier New", "Liberation Mono", false},
};
constexpr const char* kSansFamily = "Liberation Sans";
constexpr const char* kSerifFamily = "Liberation Serif";
constexpr const char* kMonoFamily = "Liberation Mono";
constexpr int kNormalWeight = 400;
constexpr int kCoveragePixelSize = 12;

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const FontSubstitute* SubstituteNamed(const QString& name) {
  for (const FontSubstitute& s : kSubstitutes) {
    if (SameName(name, QString::fromLatin1(s.name))) return &s;
  }
  return nullptr;
}

// The installed families in order of their names. The set does not change while the
// program runs.
const QStringList& InstalledFamilies() {
  static const QStringList families = [] {
    QStringList out;
    for (const QString& f : QFontDatabase::families()) {
      if (!QFontDatabase::isPrivateFamily(f)) out.push_back(f);
    }
    out.sort(Qt::CaseInsensitive);
    return out;
  }();
  return families;
}

QString InstalledFamily(const QString& name) {
  for (const QString& f : InstalledFamilies()) {
    if (SameName(f, name)) return f;
  }
  return QString();
}

// Testing each character of a code page is slow, so the answer, yes or no, is kept for each pair
// of family and code page.
bool Covers(const QString& family, int codePage) {
  static std::map<std::pair<QString, int>, bool> known;
  auto key = std::make_pair(family, codePage);
  if (auto it = known.find(key); it != known.end()) return it->second;

  bool covers = false;
  const std::u32string characters = CodePageCharacters(codePage);
  QFont font(family);
  font.setPixelSize(kCoveragePixelSize);
  // Without this Qt could fill missing glyphs from other fonts, and the test should speak for this
  // family alone.
  font.setStyleStrategy(QFont::NoFontMerging);
  const QRawFont raw = QRawFont::fromFont(font);
  // Qt may answer a request for an absent family with another one, so the name of the font it
  // really loaded is compared. An unknown code page, with no characters, covers nothing.
  if (!characters.empty() && raw.isValid() && SameName(raw.familyName(), family)) {
    covers = std::all_of(characters.begin(), characters.end(),
                         [&](char32_t c) { return raw.supportsCharacter(static_cast<uint>(c)); });
  }
  known.emplace(std::move(key), covers);
  return covers;
}

// The requested character set holds only if the family covers it; the default set, or one with a
// missing character, gives way to the family's native set.
uint8_t CharsetOf(const LogFont& font, const QString& family) {
  if (font.charSet != kDefaultCharset && FamilyCoversCharset(family, font.charSet)) return font.charSet;
  return NativeCharset(family);
}

}  // namespace

std::span<const FontSubstitute> FontSubstitutes() { return kSubstitutes; }

QString SubstituteFamily(const ByteString& faceName, uint8_t pitchAndFamily) {
  const QString name = ToQString(faceName);
  if (name.isEmpty()) {
    // The low two bits hold the pitch and the high four the family. They choose only when there is
    // no name, and fixed pitch is tested first, so a fixed-pitch roman font gets the mono family.
    if ((pitchAndFamily & 0x03) == kFixedPitch || (pitchAndFamily & 0xF0) == kFamilyModern) {
      return QString::fromLatin1(kMonoFamily);
    }
    if ((pitchAndFamily & 0xF0) == kFamilyRoman) return QString::fromLatin1(kSerifFamily);
    return QString::fromLatin1(kSansFamily);
  }
  // The table comes before the installed families: "Arial" gives Liberation Sans even where an
  // Arial is installed.
  if (const FontSubstitute* s = SubstituteNamed(name)) return QString::fromLatin1(s->family);
  if (QString installed = InstalledFamily(name); !installed.isEmpty()) return installed;
  return QString::fromLatin1(kSansFamily);
}

QFont SubstituteFace(const LogFont& font) {
  QFont face(SubstituteFamily(font.faceName, font.pitchAndFamily));
  int weight = font.weight > 0 ? font.weight : kNormalWeight;
  const FontSubstitute* s = SubstituteNamed(ToQString(font.faceName));
  // A weight of 0 has become 400 by now; a substitute marked bold raises it to at least
  // kBoldWeight, while a heavier request stays as it is.
  if (s && s->bold) weight = std::max(weight, kBoldWeight);
  face.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  face.setItalic(font.italic != 0);
  face.setUnderline(font.underline != 0);
  face.setStrikeOut(font.strikeOut != 0);
  if ((font.pitchAndFamily & 0x03) == kFixedPitch) face.setFixedPitch(true);
  return face;
}

bool FamilyCoversCharset(const QString& family, uint8_t charset) {
  const int codePage = CodePageOfCharset(charset);
  return codePage != 0 && Covers(family, codePage);
}

uint8_t NativeCharset(const QString& family) {
  // The order decides: a family that covers several of these sets reports the first. One that
  // covers none counts as a symbol font.
  for (uint8_t charset : {kAnsiCharset, kBalticCharset, kEastEuropeCharset, kRussianCharset}) {
    if (FamilyCoversCharset(family, charset)) return charset;
  }
  return kSymbolCharset;
}

std::vector<FontFamilyEntry> ScreenFontFamilies() {
  std::vector<FontFamilyEntry> out;
  // The program's own font names come first, and only where their substitute is installed. One
  // family can thus appear several times: Liberation Sans as System, Helv and Arial, then under
  // its own name.
  for (const FontSubstitute& s : kSubstitutes) {
    const QString family = InstalledFamily(QString::fromLatin1(s.family));
    if (!family.isEmpty()) out.push_back({ByteString::Ascii(s.name), family, NativeCharset(family)});
  }
  for (const QString& family : InstalledFamilies()) out.push_back({FromQString(family), family, NativeCharset(family)});
  return out;
}

// The face carries no size, so height and escapement go to the raster separately.
FontObject::FontObject(const LogFont& font)
    : logFont_(font), raster_(SubstituteFace(font), font.height, font.escapement) {}

uint8_t FontObject::charSet() const {
  // Worked out at the first request, since the coverage test is costly and many uses of a font may
  // not need it.
  if (!charSet_) charSet_ = CharsetOf(logFont_, SubstituteFamily(logFont_.faceName, logFont_.pitchAndFamily));
  return *charSet_;
}

uint16_t CreateFontIndirect(const LogFont& font) {
  LogFont f = font;
  // The name is cut before the object is made, so the stored font and the family found for it rest
  // on the same name.
  if (f.faceName.size() > kFaceNameLength) f.faceName.resize(kFaceNameLength);
  return HandleTable::Instance().Add(std::make_unique<FontObject>(f));
}

const FontObject* FontOfHandle(uint16_t handle) { return HandleTable::Instance().GetAs<FontObject>(handle); }

LogFont StockLogFont(StockFontKind kind) {
  LogFont f;
  if (kind == StockFontKind::kSystem) {
    f.height = 16;
    f.weight = kBoldWeight;
    f.pitchAndFamily = kVariablePitch | kFamilySwiss;
    f.faceName = ByteString::Ascii("System");
  } else {
    f.height = -13;
    f.width = 8;
    f.weight = kNormalWeight;
    f.pitchAndFamily = kFixedPitch | kFamilyModern;
    f.faceName = ByteString::Ascii("Fixedsys");
  }
  return f;
}

uint16_t StockFont(StockFontKind kind) {
  static uint16_t system = 0, fixed = 0;
  // A handle of 0 marks a stock font not yet made; once made, the same handle goes to every
  // caller.
  uint16_t& handle = kind == StockFontKind::kSystem ? system : fixed;
  if (!handle) handle = CreateFontIndirect(StockLogFont(kind));
  return handle;
}

}  // namespace tav
