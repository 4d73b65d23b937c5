/*
 * Checks how the face a program asks for becomes an installed family, and what the resulting fonts
 * report. A LogFont goes through SubstituteFace to a QFont, or through CreateFontIndirect to a
 * handle that FontOfHandle turns into a FontObject until the handle is deleted. The code page test
 * holds the character lists against the program's own codec. The Liberation and DejaVu families
 * must be installed where the tests run, or they fail.
 */
#include "platform/font_table.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <algorithm>
#include <string>

#include "platform/text_codec.h"
#include "tests/platform/raster_test_support.h"

namespace tav {
namespace {

// Qt's font classes need a QGuiApplication to exist, so the fixture asks for one before a test
// body touches a QFont.
class FontTableTest : public ::testing::Test {
 protected:
  void SetUp() override { raster_test::NeedGuiApplication(); }
};

struct SubstitutionCase {
  const char* face;
  uint8_t pitchAndFamily;
  int weight;
  const char* family;
  bool bold;
};

TEST_F(FontTableTest, SubstitutionTable) {
  // Pitch and family bits decide only when the face name is empty: Comic Sans MS with kFixedPitch
  // still becomes Liberation Sans, while an empty name with the same bits becomes Liberation Mono.
  // System comes out bold even at weight 400 or 0; the other faces at 400 do not.
  const SubstitutionCase cases[] = {
      {"System", kVariablePitch, 400, "Liberation Sans", true},
      {"SYSTEM", 0, 0, "Liberation Sans", true},
      {"Fixedsys", kFixedPitch, 400, "Liberation Mono", false},
      {"Helv", 0, 400, "Liberation Sans", false},
      {"arial", 0, 700, "Liberation Sans", true},
      {"Times New Roman", 0, 400, "Liberation Serif", false},
      {"Courier New", 0, 400, "Liberation Mono", false},
      {"DejaVu Serif", 0, 400, "DejaVu Serif", false},
      {"dejavu sans mono", 0, 400, "DejaVu Sans Mono", false},
      {"Comic Sans MS", kFixedPitch, 400, "Liberation Sans", false},
      {"", kFixedPitch, 400, "Liberation Mono", false},
      {"", kVariablePitch | kFamilyModern, 400, "Liberation Mono", false},
      {"", kFamilyRoman, 400, "Liberation Serif", false},
      {"", kFamilySwiss, 400, "Liberation Sans", false},
  };
  for (const SubstitutionCase& c : cases) {
    SCOPED_TRACE(c.face);
    LogFont f;
    f.faceName = ByteString::Ascii(c.face);
    f.pitchAndFamily = c.pitchAndFamily;
    f.weight = static_cast<int16_t>(c.weight);
    QFont face = SubstituteFace(f);
    EXPECT_EQ(face.family().toStdString(), c.family);
    EXPECT_EQ(face.bold(), c.bold);
    // The family is really there: the font matching does not have to stand in for it.
    EXPECT_EQ(QFontInfo(face).family().toStdString(), c.family);
  }
}

TEST_F(FontTableTest, StockFonts) {
  const FontObject* system = FontOfHandle(StockFont(StockFontKind::kSystem));
  const FontObject* fixed = FontOfHandle(StockFont(StockFontKind::kSystemFixed));
  ASSERT_TRUE(system && fixed);
  EXPECT_EQ(StockFont(StockFontKind::kSystem), StockFont(StockFontKind::kSystem)) << "made once";
  EXPECT_EQ(system->raster().face().family().toStdString(), "Liberation Sans");
  EXPECT_TRUE(system->raster().face().bold());
  EXPECT_EQ(system->raster().height(), 16);
  EXPECT_EQ(fixed->raster().face().family().toStdString(), "Liberation Mono");
  EXPECT_EQ(fixed->raster().Realize(1).pixelSize(), 13);
  EXPECT_EQ(system->charSet(), kAnsiCharset);
  EXPECT_EQ(fixed->charSet(), kAnsiCharset);
}

TEST_F(FontTableTest, EveryFamilyWeShipCarriesTheProgramsCharacters) {
  for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans", "DejaVu Serif",
                             "DejaVu Sans Mono"}) {
    SCOPED_TRACE(family);
    EXPECT_TRUE(FamilyCoversCharset(QString::fromLatin1(family), kBalticCharset));
    EXPECT_TRUE(FamilyCoversCharset(QString::fromLatin1(family), kAnsiCharset));
    // The family's own set is what a font asked for with kDefaultCharset ends up with, as the
    // charset test further down expects for Arial.
    EXPECT_EQ(NativeCharset(QString::fromLatin1(family)), kAnsiCharset);
  }
  EXPECT_TRUE(FamilyCoversCharset(QStringLiteral("Liberation Sans"), kEastEuropeCharset));
  EXPECT_TRUE(FamilyCoversCharset(QStringLiteral("Liberation Sans"), kRussianCharset));
  // Sets without a code page, and families that are not installed, support nothing.
  EXPECT_FALSE(FamilyCoversCharset(QStringLiteral("Liberation Sans"), kSymbolCharset));
  EXPECT_FALSE(FamilyCoversCharset(QStringLiteral("Liberation Sans"), kDefaultCharset));
  EXPECT_FALSE(FamilyCoversCharset(QStringLiteral("No Such Family"), kAnsiCharset));
}

TEST_F(FontTableTest, CodePagesHoldTheirLetters) {
  auto has = [](int codePage, char32_t c) {
    const std::u32string s = CodePageCharacters(codePage);
    return std::find(s.begin(), s.end(), c) != s.end();
  };
  EXPECT_TRUE(has(1257, U'ė'));
  EXPECT_TRUE(has(1257, U'Ų'));
  EXPECT_TRUE(has(1257, U'˙'));
  EXPECT_FALSE(has(1257, U'\u0081')) << "an undefined byte is no character";
  EXPECT_TRUE(has(1250, U'ő'));
  EXPECT_TRUE(has(1251, U'Ж'));
  EXPECT_TRUE(has(1252, U'ÿ'));
  EXPECT_FALSE(has(1252, U'ė'));
  // A code page the table does not know gives an empty string, so a search in it finds nothing.
  EXPECT_TRUE(CodePageCharacters(437).empty());
  // 95 are the printable ASCII characters, 0x20 to 0x7E. 116 are the upper bytes Windows-1257
  // defines; the other 12 of those 128 are undefined and must not be counted.
  EXPECT_EQ(CodePageCharacters(1257).size(), 95u + 116u);
  // The program's own code page agrees with the program's codec, character for character.
  for (char32_t c : CodePageCharacters(1257)) {
    // Goes from character to byte and back, so two characters that shared one byte would show up
    // as a mismatch.
    uint8_t byte = 0;
    EXPECT_TRUE(ByteOfCodePoint(c, &byte)) << static_cast<uint32_t>(c);
    EXPECT_EQ(CodePointOfByte(byte), c);
  }
}

TEST_F(FontTableTest, ScreenFamiliesListTheTableNamesFirst) {
  const std::vector<FontFamilyEntry> families = ScreenFontFamilies();
  // Room for the whole substitution table and the six shipped families. It has to be an ASSERT,
  // because the loop below indexes the list by the table's positions.
  ASSERT_GE(families.size(), FontSubstitutes().size() + 6);
  // The list keeps the table's order, and each entry pairs the name a program knows with the
  // family that really draws it.
  for (size_t i = 0; i < FontSubstitutes().size(); ++i) {
    EXPECT_EQ(families[i].name, ByteString::Ascii(FontSubstitutes()[i].name));
    EXPECT_EQ(families[i].family.toStdString(), FontSubstitutes()[i].family);
    EXPECT_EQ(families[i].charSet, kAnsiCharset);
  }
  auto listed = [&](const char* name) {
    return std::any_of(families.begin(), families.end(),
                       [&](const FontFamilyEntry& f) { return f.name == ByteString::Ascii(name); });
  };
  EXPECT_TRUE(listed("Liberation Sans"));
  EXPECT_TRUE(listed("DejaVu Sans Mono"));
  EXPECT_FALSE(listed("Comic Sans MS"));
}

TEST_F(FontTableTest, FontObjectsHaveTheCharsetTheirFamilySupports) {
  struct Case {
    const char* face;
    uint8_t asked, got;
  };
  const Case cases[] = {
      {"Arial", kBalticCharset, kBalticCharset},
      {"Arial", kRussianCharset, kRussianCharset},
      {"Arial", kDefaultCharset, kAnsiCharset},  // the family's own
      {"Arial", kSymbolCharset, kAnsiCharset},   // no symbol fonts here
      {"", kBalticCharset, kBalticCharset},
  };
  for (const Case& c : cases) {
    LogFont f;
    f.faceName = ByteString::Ascii(c.face);
    f.charSet = c.asked;
    uint16_t handle = CreateFontIndirect(f);
    // Zero stands for no font. Stopping here keeps the lines below from calling through the null
    // pointer FontOfHandle gives for it.
    ASSERT_NE(handle, 0);
    EXPECT_EQ(FontOfHandle(handle)->charSet(), c.got) << c.face << " " << int(c.asked);
    // The request is kept as it was made, even where the charset differs: asked for
    // kSymbolCharset, logFont() still says so while charSet() answers kAnsiCharset.
    EXPECT_EQ(FontOfHandle(handle)->logFont(), f);
    EXPECT_TRUE(HandleTable::Instance().Delete(handle));
    EXPECT_EQ(FontOfHandle(handle), nullptr);
  }
  LogFont longName;
  // A face name is held to 31 bytes, the 32 of a Windows LOGFONT less its closing NUL, so 9 of
  // these 40 are dropped.
  longName.faceName = ByteString(std::string(40, 'x'));
  uint16_t handle = CreateFontIndirect(longName);
  EXPECT_EQ(FontOfHandle(handle)->logFont().faceName.size(), 31u);
  HandleTable::Instance().Delete(handle);
  EXPECT_EQ(FontOfHandle(0), nullptr);
}

}  // namespace
}  // namespace tav
