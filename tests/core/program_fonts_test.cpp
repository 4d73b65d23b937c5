/*
 * Runs the program's font selection against a made-up screen, so that the outcome depends on a
 * short list of families and not on the fonts of the machine. A test installs a FakeFontHost with
 * SetFontHost, then calls InitFonts or one of the helpers, which ask the host for fonts and their
 * sets. Results come back through the global ProgramFonts, through arguments that are both read
 * and written, and through the number of fonts left alive in the host. The last test uses the
 * platform's own fonts and needs a Qt application for them.
 */
#include "core/texts/program_fonts.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/font_table.h"

namespace tav {
namespace {

ByteString B(const char* s) { return ByteString::Ascii(s); }

// A screen of made-up families: each supports the sets listed, its own set first. A font
// has the set asked when its family supports it, else the family's own; a font without
// a face name is drawn by the first family.
class FakeFontHost : public FontHost {
 public:
  // The first set counts as the family's own, so charsets must hold at least one entry; front() is
  // called on it without a check.
  struct Family {
    std::string name;
    std::vector<uint8_t> charsets;
  };
  // The two stock fonts are made like other fonts and take handles 100 and 101. They stay in the
  // count, so 2 live fonts mean that nothing made later is left over.
  explicit FakeFontHost(std::vector<Family> families, int dpi = 96) : families_(std::move(families)), dpi_(dpi) {
    system_ = Make(StockLogFont(StockFontKind::kSystem));
    fixed_ = Make(StockLogFont(StockFontKind::kSystemFixed));
  }

  // A family is reported with its first set alone. For ANSI and Baltic the list shows ANSI, so
  // code that looks for Baltic has to make a font of the family and ask TextCharset.
  std::vector<ScreenFamily> FontFamilies() override {
    std::vector<ScreenFamily> out;
    for (const Family& f : families_) out.push_back({B(f.name.c_str()), f.charsets.front()});
    return out;
  }
  uint16_t CreateFontIndirect(const LogFont& font) override { return Make(font); }
  bool GetLogFont(uint16_t font, LogFont& out) override {
    auto it = fonts_.find(font);
    if (it == fonts_.end()) return false;
    out = it->second;
    return true;
  }
  // Answers with the set a font really gets, which may differ from the charSet it was made with.
  // Asking for Russian in a family of ANSI and Baltic gives ANSI, and that difference tells a
  // caller that the family lacks the set.
  uint8_t TextCharset(uint16_t font) override {
    auto it = fonts_.find(font);
    if (it == fonts_.end()) return kDefaultCharset;
    // A face name that matches no family leaves this at the first one, so the order of the
    // families in a test matters.
    const Family* family = &families_.front();
    for (const Family& f : families_) {
      if (ByteString::Ascii(f.name) == it->second.faceName) family = &f;
    }
    for (uint8_t c : family->charsets) {
      if (c == it->second.charSet) return c;
    }
    return family->charsets.front();
  }
  void DeleteFont(uint16_t font) override { fonts_.erase(font); }
  uint16_t StockSystemFont() override { return system_; }
  uint16_t StockFixedFont() override { return fixed_; }
  int LogPixelsY() override { return dpi_; }

  size_t LiveFonts() const { return fonts_.size(); }
  // at() throws for a deleted or unknown handle, where operator[] would quietly add an empty font
  // and change the live count.
  const LogFont& Font(uint16_t h) { return fonts_.at(h); }

 private:
  // Handles count upwards and a deleted one is not handed out again, so a stale handle stays
  // unknown instead of naming a newer font.
  uint16_t Make(const LogFont& font) {
    fonts_[next_] = font;
    return next_++;
  }
  std::vector<Family> families_;
  int dpi_;
  std::map<uint16_t, LogFont> fonts_;
  uint16_t next_ = 100;
  uint16_t system_, fixed_;
};

// Each test starts from the options' defaults and leaves the platform's fonts in place.
class ProgramFontsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetOptions(); }
  void TearDown() override {
    // The host was a local of the test body and is already destroyed here, so it has to be
    // uninstalled before another test asks for a font.
    SetFontHost(nullptr);
    ResetOptions();
  }
  // The options are global, so without this one test's result would be the next one's input.
  // SystemFont and FixedFont are left as they are; a test that reads them has to call InitFonts
  // first.
  static void ResetOptions() {
    ProgramFonts.TtCharsetOption = kDefaultCharset;
    ProgramFonts.TryAltFontsOption = 1;
    ProgramFonts.ProgramCharset = kDefaultCharset;
  }
};

TEST_F(ProgramFontsTest, WithoutBalticFontsTheStockFontsStay) {
  FakeFontHost host({{"Western", {kAnsiCharset}}, {"Cyrillic", {kRussianCharset, kAnsiCharset}}});
  SetFontHost(&host);
  InitFonts();
  EXPECT_EQ(ProgramFonts.ProgramCharset, kDefaultCharset);
  EXPECT_EQ(ProgramFonts.TtCharsetOption, kDefaultCharset);
  EXPECT_EQ(ProgramFonts.SystemFont, host.StockSystemFont());
  EXPECT_EQ(ProgramFonts.FixedFont, host.StockFixedFont());
  EXPECT_EQ(ProgramFonts.TryAltFontsOption, 0) << "the later system versions do not try the variants";
  EXPECT_EQ(host.LiveFonts(), 2u) << "every font made for a question is deleted again";
}

TEST_F(ProgramFontsTest, ABalticFamilyGivesBalticCopiesOfTheStockFonts) {
  // Baltic is the second set of its family, so the list of families does not show it. The family
  // also has to stand first: the copies have no face name and are drawn by the first family, and
  // with Western in front they would read back as ANSI.
  FakeFontHost host({{"Baltic", {kAnsiCharset, kBalticCharset}}, {"Western", {kAnsiCharset}}});
  SetFontHost(&host);
  InitFonts();
  EXPECT_EQ(ProgramFonts.ProgramCharset, kBalticCharset);
  EXPECT_EQ(ProgramFonts.TtCharsetOption, kBalticCharset);
  EXPECT_NE(ProgramFonts.SystemFont, host.StockSystemFont());
  EXPECT_EQ(FontCharset(ProgramFonts.SystemFont), kBalticCharset);
  EXPECT_EQ(FontCharset(ProgramFonts.FixedFont), kBalticCharset);
  // The copies keep everything of the stock fonts but the set and the face name.
  LogFont expected = StockLogFont(StockFontKind::kSystemFixed);
  expected.charSet = kBalticCharset;
  expected.faceName = ByteString();
  EXPECT_EQ(host.Font(ProgramFonts.FixedFont), expected);
}

TEST_F(ProgramFontsTest, OlderSystemsKeepTheStockFontsAndTheVariants) {
  FakeFontHost host({{"Baltic", {kAnsiCharset, kBalticCharset}}});
  SetFontHost(&host);
  // With false the Baltic set is still detected, but no copies are made and the variant option
  // keeps the 1 from ResetOptions.
  InitFonts(false);
  EXPECT_EQ(ProgramFonts.ProgramCharset, kBalticCharset);
  EXPECT_EQ(ProgramFonts.SystemFont, host.StockSystemFont());
  EXPECT_EQ(ProgramFonts.FixedFont, host.StockFixedFont());
  EXPECT_EQ(ProgramFonts.TryAltFontsOption, 1);
}

TEST_F(ProgramFontsTest, FamilyHasCharset) {
  FakeFontHost host({{"Times New Roman", {kAnsiCharset, kBalticCharset}}, {"Symbolic", {kSymbolCharset}}});
  SetFontHost(&host);
  // The charset argument is read and written. A concrete set comes back as it was asked, found or
  // not; kDefaultCharset asks just whether the family exists and is replaced by the family's own
  // set on success.
  struct Case {
    const char* family;
    uint8_t asked;
    bool has;
    uint8_t after;
  };
  const Case cases[] = {
      {"Times New Roman", kBalticCharset, true, kBalticCharset},
      {"TIMES NEW ROMAN", kAnsiCharset, true, kAnsiCharset},
      {"Times New Roman", kRussianCharset, false, kRussianCharset},
      {"Times New Roman", kDefaultCharset, true, kAnsiCharset},  // exists; its own set
      {"Symbolic", kDefaultCharset, true, kSymbolCharset},
      {"Nothing", kDefaultCharset, false, kDefaultCharset},
      {"Nothing", kAnsiCharset, false, kAnsiCharset},
  };
  for (const Case& c : cases) {
    uint8_t charset = c.asked;
    EXPECT_EQ(FamilyHasCharset(B(c.family), charset), c.has) << c.family << " " << int(c.asked);
    EXPECT_EQ(charset, c.after) << c.family << " " << int(c.asked);
  }
  EXPECT_EQ(host.LiveFonts(), 2u);
}

TEST_F(ProgramFontsTest, MatchFontCharsetTriesTheRegionalVariants) {
  FakeFontHost host({
      {"Arial", {kAnsiCharset}},
      {"Arial CE", {kEastEuropeCharset}},
      {"Courier", {kAnsiCharset, kEastEuropeCharset}},
      {"Times", {kAnsiCharset}},
      {"Times CYR", {kRussianCharset}},
      {"Ab", {kAnsiCharset}},
      {"Ab CE", {kEastEuropeCharset}},
  });
  SetFontHost(&host);
  // Both family and charset may be rewritten. Arial asked for East European becomes Arial CE with
  // the variants on, but stays Arial and falls back to ANSI with them off. Courier CE is not a
  // family here, so its suffix is dropped. A match therefore does not promise the set asked, and
  // the caller has to look at charset afterwards.
  struct Case {
    const char* family;
    uint8_t asked;
    uint8_t tryAlt;
    bool matched;
    const char* familyAfter;
    uint8_t charsetAfter;
  };
  const Case cases[] = {
      {"Arial", kEastEuropeCharset, 1, true, "Arial CE", kEastEuropeCharset},
      {"Arial", kEastEuropeCharset, 0, true, "Arial", kAnsiCharset},  // the family in its own set
      {"Courier CE", kEastEuropeCharset, 1, true, "Courier", kEastEuropeCharset},
      {"courier ce", kEastEuropeCharset, 1, true, "courier", kEastEuropeCharset},
      {"Times", kRussianCharset, 1, true, "Times CYR", kRussianCharset},
      {"Times", kBalticCharset, 1, true, "Times", kAnsiCharset},  // no variant for Baltic
      {"Ab", kEastEuropeCharset, 1, true, "Ab CE", kEastEuropeCharset},
      {"Nothing", kEastEuropeCharset, 1, false, "Nothing", kDefaultCharset},
      {"Courier", kEastEuropeCharset, 1, true, "Courier", kEastEuropeCharset},
  };
  for (const Case& c : cases) {
    ProgramFonts.TryAltFontsOption = c.tryAlt;
    ByteString family = B(c.family);
    uint8_t charset = c.asked;
    EXPECT_EQ(MatchFontCharset(family, charset), c.matched) << c.family;
    EXPECT_EQ(family, B(c.familyAfter)) << c.family;
    EXPECT_EQ(charset, c.charsetAfter) << c.family;
  }
}

TEST_F(ProgramFontsTest, MakeCharsetFont) {
  FakeFontHost host({{"Baltic", {kAnsiCharset, kBalticCharset}}});
  SetFontHost(&host);
  LogFont f;
  f.faceName = B("Baltic");
  f.height = -20;
  const uint16_t font = host.CreateFontIndirect(f);

  // On success this receives a new font, which the caller has to delete. On failure it receives
  // the source handle itself, so deleting it then would delete the source.
  uint16_t copy = 0;
  EXPECT_TRUE(MakeCharsetFont(copy, font, kBalticCharset));
  EXPECT_NE(copy, font);
  EXPECT_EQ(FontCharset(copy), kBalticCharset);
  EXPECT_EQ(host.Font(copy).height, -20);

  // Four fonts are alive here: two stock fonts, the source and the first copy. The refused calls
  // below must not add to them.
  const size_t live = host.LiveFonts();
  EXPECT_FALSE(MakeCharsetFont(copy, font, kDefaultCharset));
  EXPECT_EQ(copy, font);
  EXPECT_FALSE(MakeCharsetFont(copy, font, kAnsiCharset)) << "already its set";
  EXPECT_EQ(copy, font);
  EXPECT_FALSE(MakeCharsetFont(copy, font, kRussianCharset)) << "no family has it";
  EXPECT_EQ(copy, font);
  EXPECT_EQ(host.LiveFonts(), live) << "a copy in the wrong set is deleted";
  EXPECT_FALSE(MakeCharsetFont(copy, 9999, kBalticCharset)) << "no font";
  EXPECT_EQ(copy, 9999);
}

TEST_F(ProgramFontsTest, PointsToPixels) {
  // The size is points times dpi over 72 with the fraction dropped: 8 * 96 / 72 is 10.67 and gives
  // 10. For 400 the product 38400 is beyond a signed 16-bit number, though the result fits; 100000
  // comes to 133333 and is held at 32767.
  EXPECT_EQ(PointsToPixels(12), 16);
  EXPECT_EQ(PointsToPixels(8), 10);
  EXPECT_EQ(PointsToPixels(-12), -16);
  EXPECT_EQ(PointsToPixels(400), 533) << "large sizes do not overflow";
  EXPECT_EQ(PointsToPixels(100000), 32767);
  FakeFontHost host({{"A", {kAnsiCharset}}}, 120);
  SetFontHost(&host);
  EXPECT_EQ(PointsToPixels(12), 20);
}

// With the fonts the program ships with, the Baltic set is found and the text window's
// fonts carry it.
TEST_F(ProgramFontsTest, TheShippedFontsCarryTheBalticSet) {
  if (!QGuiApplication::instance()) {
    // Qt picks the platform plugin while the application is constructed, so the variable must be
    // set before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does;
    // static storage gives them that.
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
  }
  InitFonts();
  EXPECT_EQ(ProgramFonts.ProgramCharset, kBalticCharset);
  EXPECT_EQ(ProgramFonts.TtCharsetOption, kBalticCharset);
  EXPECT_EQ(FontCharset(ProgramFonts.SystemFont), kBalticCharset);
  EXPECT_EQ(FontCharset(ProgramFonts.FixedFont), kBalticCharset);
  EXPECT_NE(ProgramFonts.SystemFont, StockFont(StockFontKind::kSystem));
  // The copies look like the stock fonts.
  EXPECT_EQ(FontOfHandle(ProgramFonts.SystemFont)->raster().face().family().toStdString(), "Liberation Sans");
  EXPECT_TRUE(FontOfHandle(ProgramFonts.SystemFont)->raster().face().bold());
  EXPECT_EQ(FontOfHandle(ProgramFonts.FixedFont)->raster().face().family().toStdString(), "Liberation Mono");
  EXPECT_EQ(FontOfHandle(ProgramFonts.FixedFont)->raster().Realize(1).pixelSize(), 13);

  uint8_t charset = kBalticCharset;
  EXPECT_TRUE(FamilyHasCharset(B("Times New Roman"), charset));
  charset = kBalticCharset;
  EXPECT_TRUE(FamilyHasCharset(B("dejavu sans"), charset));
  charset = kBalticCharset;
  EXPECT_FALSE(FamilyHasCharset(B("Comic Sans MS"), charset)) << "not installed";
  ByteString family = B("Arial");
  charset = kEastEuropeCharset;
  EXPECT_TRUE(MatchFontCharset(family, charset));
  EXPECT_EQ(family, B("Arial"));
  // Taken after InitFonts, so its copies are part of the count. The refused call must add nothing,
  // and the Russian copy is deleted by the test, which brings the count back.
  const size_t live = HandleTable::Instance().LiveCount();
  uint16_t copy = 0;
  EXPECT_FALSE(MakeCharsetFont(copy, ProgramFonts.SystemFont, kBalticCharset)) << "already Baltic";
  EXPECT_TRUE(MakeCharsetFont(copy, ProgramFonts.SystemFont, kRussianCharset));
  EXPECT_EQ(FontCharset(copy), kRussianCharset);
  HandleTable::Instance().Delete(copy);
  EXPECT_EQ(HandleTable::Instance().LiveCount(), live);
}

}  // namespace
}  // namespace tav
