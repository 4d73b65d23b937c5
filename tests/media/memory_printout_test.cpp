// The memory printout's pages read back as text: items after their headings, lines that
// wrap and indent, items that go on on the next page, the kinds and the selection that
// the print choices take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/roots.h"
#include "core/names/workspace_names.h"
#include "media/memory_printout.h"
#include "media/printer.h"
#include "platform/raster/raster_device.h"
#include "media/print_commands.h"
#include "media/print_options.h"
#include "tests/media/print_fixture.h"

namespace tav::testing {
namespace {

using MemoryPrintoutTest = PrintTest;

std::vector<std::string> Texts(const std::vector<PageLine>& page) {
  std::vector<std::string> texts;
  for (const PageLine& line : page) texts.push_back(line.text);
  return texts;
}

std::vector<ByteString> Entries(std::initializer_list<const char*> texts) {
  std::vector<ByteString> entries;
  for (const char* t : texts) entries.push_back(ByteString::Ascii(t));
  return entries;
}

TEST_F(MemoryPrintoutTest, ItemsFollowTheirHeadingsAsTheyAreWritten) {
  Define("square", "[[n] [repeat 4 [fd :n rt 90]]]");
  Ok("[make \"size [1 2 3]]");
  Ok("[pprop \"pets \"cat 4]");
  MemoryPrintout printout(Entries({"1square", "2size", "3pets"}), PrintOptions{});
  const PageLines pages = PrintPages(printout, 210, 297);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Texts(pages[0]), (std::vector<std::string>{"square", "to square :n", "repeat 4 [fd :n rt 90]", "end",
                                                        "size", "[1 2 3]", "pets", "[cat 4]"}));
  // Headings start after the icon, the text under the heading's name; the leading blank
  // of the body line indents it.
  EXPECT_GT(pages[0][0].x, 0);
  EXPECT_EQ(pages[0][1].x, pages[0][3].x);
  EXPECT_GT(pages[0][2].x, pages[0][1].x);

  PrintOptions plain;
  plain.headings = 0;
  MemoryPrintout bare(Entries({"1square"}), plain);
  const PageLines without = PrintPages(bare, 210, 297);
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(Texts(without[0]), (std::vector<std::string>{"to square :n", "repeat 4 [fd :n rt 90]", "end"}));
  EXPECT_EQ(without[0][0].x, 0);
}

TEST_F(MemoryPrintoutTest, AnItemThatDoesNotFitGoesOnAtTheTopOfTheNextPage) {
  // 30 body lines on pages that hold a few lines each.
  std::string body = "[[]";
  for (int i = 1; i <= 30; ++i) body += " [print " + std::to_string(i) + "]";
  Define("count", body + "]");
  PrintOptions options;
  options.topMargin = options.bottomMargin = 100;
  MemoryPrintout printout(Entries({"1count", "1count"}), options);
  const PageLines pages = PrintPages(printout, 210, 80);
  ASSERT_GE(pages.size(), 3u);
  std::vector<std::string> all;
  for (const auto& page : pages) {
    ASSERT_FALSE(page.empty());
    for (const PageLine& line : page) all.push_back(line.text);
  }
  // Every line once, in order, the heading only where the item starts.
  std::vector<std::string> one{"count", "to count"};
  for (int i = 1; i <= 30; ++i) one.push_back("print " + std::to_string(i));
  one.push_back("end");
  std::vector<std::string> twice = one;
  twice.insert(twice.end(), one.begin(), one.end());
  EXPECT_EQ(all, twice);
  EXPECT_EQ(pages[1][0].text, "print " + std::to_string(pages[0].size() - 1));
  EXPECT_EQ(pages[1][0].x, pages[0][2].x);
}

TEST_F(MemoryPrintoutTest, ALongLineWrapsAtTheSameIndent) {
  std::string list = "[";
  for (int i = 0; i < 40; ++i) list += " word" + std::to_string(i);
  Ok("[make \"long " + list + "]]");
  PrintOptions options;
  options.leftMargin = options.rightMargin = 500;
  MemoryPrintout printout(Entries({"2long"}), options);
  const PageLines pages = PrintPages(printout, 210, 297);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_GE(pages[0].size(), 4u);
  EXPECT_EQ(pages[0][0].text, "long");
  // The text wraps at the first character that does not fit, wherever it is in a word,
  // and goes on under the start of the line.
  std::string joined;
  for (size_t i = 1; i < pages[0].size(); ++i) {
    EXPECT_EQ(pages[0][i].x, pages[0][1].x) << pages[0][i].text;
    joined += pages[0][i].text;
  }
  EXPECT_GT(pages[0][1].x, 0);
  std::string expected = "[";
  for (int i = 0; i < 40; ++i) expected += std::string(i ? " " : "") + "word" + std::to_string(i);
  EXPECT_EQ(joined, expected + "]");
}

// Rows of 32-pixel phases: on the page's text width of 55 mm, as many as fit with 1 mm
// between them, the rows going on to the next page.
TEST_F(MemoryPrintoutTest, AnImageVariablePrintsAsRowsOfItsPhases) {
  {
    RootedList phases;
    for (int i = 0; i < 60; ++i) {
      std::unique_ptr<Bitmap> colour = Bitmap::MakeColour(32, 32);
      colour->Fill(Rgb(255, 0, 0));
      phases.push_back(MakePhase(std::move(colour), nullptr, 0, 0, 32, 32));
    }
    Root image(MakeImage(phases));
    SetVariable(ByteString::Ascii("pic"), image);
  }
  PrintOptions options;
  MemoryPrintout printout(Entries({"2pic"}), options);
  int number = 0, phasesSeen = 0;
  // 105 x 148 mm pages. Each phase is a red square: count their top-left corners.
  const std::vector<PrintedText> trace = DrawPages(printout, 105, 148, 20, [&](const Bitmap& page, int) {
    for (int y = 1; y < page.height(); ++y) {
      const uint32_t* row = page.ColourRow(y);
      const uint32_t* above = page.ColourRow(y - 1);
      for (int x = 1; x < page.width(); ++x) {
        const bool red = (row[x] & 0xFFFFFF) == 0xFF0000;
        if (red && (above[x] & 0xFFFFFF) != 0xFF0000 && (row[x - 1] & 0xFFFFFF) != 0xFF0000) ++phasesSeen;
      }
    }
  }, &number);
  EXPECT_EQ(phasesSeen, 60);
  EXPECT_GE(number, 2);
  // One heading, on the first page.
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].page, 1);
  EXPECT_EQ(trace[0].text.bytes(), "pic");
}

TEST(PrintEntries, TheKindsChosenAndTheSelectionOnly) {
  const std::vector<MemoryEntryText> list = {
      {ByteString::Ascii("0start 1"), false}, {ByteString::Ascii("1square 2"), true},
      {ByteString::Ascii("2size 1"), true},   {ByteString::Ascii("3pets 1"), false}};
  struct Case {
    const char* what;
    PrintOptions options;
    std::vector<std::string> printed;
  };
  PrintOptions all, noProcedures, selected, selectedVariables;
  noProcedures.startProcedures = noProcedures.procedures = 0;
  selected.selectionOnly = 1;
  selectedVariables.selectionOnly = 1;
  selectedVariables.procedures = 0;
  const Case cases[] = {
      {"all", all, {"0start", "1square", "2size", "3pets"}},
      {"no procedures", noProcedures, {"2size", "3pets"}},
      {"the selection", selected, {"1square", "2size"}},
      {"selected variables", selectedVariables, {"2size"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> printed;
    for (const ByteString& entry : EntriesToPrint(list, c.options)) printed.push_back(entry.bytes());
    EXPECT_EQ(printed, c.printed) << c.what;
  }
}

}  // namespace
}  // namespace tav::testing
