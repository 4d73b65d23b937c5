// Lesson files as text: the header line with its numbers and caption, the entry of the
// lesson list, and the body set in lines of a width with its picture lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/lesson_text.h"
#include "platform/text_codec.h"

namespace tav::testing {
namespace {

constexpr int kLine = 15;

struct HeaderRow {
  const char* line;
  bool noSizing, fixed;
  int columns, rows, left, top;
  const char* caption;  // UTF-8
};

TEST(LessonHeader, NumbersAreClampedAndMissingOnesKeepTheirPlaces) {
  const int kC = kCascadePlace;
  const HeaderRow rows[] = {
      {"Kvadratas", false, false, 0, 0, kC, kC, "Kvadratas"},
      {"#!%60,20,0,0 Titulas", true, true, 60, 20, 0, 0, "Titulas"},
      {"#5,0 Mažas", false, false, 10, 1, kC, kC, "Mažas"},
      {"#,20", false, false, 0, 20, kC, kC, ""},
      {"#%,,30,40   Už kampo", false, true, 0, 0, 30, 40, "Už kampo"},
      {"#", false, false, 0, 0, kC, kC, ""},
      // Numbers wrap in 16 bits before they are clamped.
      {"#99999,70000", false, false, 126, 49, kC, kC, ""},
      {"#65546,65537", false, false, 10, 1, kC, kC, ""},
      {"#60,20,2000,3000 X", false, false, 60, 20, 1024, 768, "X"},
      // A thin border leaves more room across.
      {"#!999,999", true, false, 127, 49, kC, kC, ""},
      // A fifth number and a stray letter end the numbers; the rest is the caption.
      {"#1,2,3,4,5 Antraštė", false, false, 10, 2, 3, 4, ",5 Antraštė"},
      {"#12a3", false, false, 12, 0, kC, kC, "a3"},
      {"   #50,20", false, false, 0, 0, kC, kC, "#50,20"},
  };
  for (const HeaderRow& row : rows) {
    const ByteString bytes = FromUtf8(row.line);
    const LessonHeader h = ReadLessonHeader(bytes.view(), {});
    SCOPED_TRACE(row.line);
    EXPECT_EQ(h.noSizing, row.noSizing);
    EXPECT_EQ(h.fixed, row.fixed);
    EXPECT_EQ(h.columns, row.columns);
    EXPECT_EQ(h.rows, row.rows);
    EXPECT_EQ(h.left, row.left);
    EXPECT_EQ(h.top, row.top);
    EXPECT_EQ(ToUtf8(h.caption), row.caption);
  }
}

TEST(LessonHeader, OnlyTheFirstLineCountsAndALongOneIsCut) {
  LessonHeader h = ReadLessonHeader("#20 Pirma\r\n#30 Antra\r\n", {});
  EXPECT_EQ(h.columns, 20);
  EXPECT_EQ(ToUtf8(h.caption), "Pirma");
  std::string longLine = "#20 " + std::string(400, 'x');
  EXPECT_EQ(ReadLessonHeader(longLine, {}).caption.size(), kMaxHeaderLength - 4);
  EXPECT_EQ(LessonBody("#20 Pirma\r\nTekstas"), "Tekstas");
  EXPECT_EQ(LessonBody("#20 Pirma\nTekstas"), "Tekstas");
  EXPECT_EQ(LessonBody("Tik antraštė"), "");
  EXPECT_EQ(ToUtf8(DefaultLessonCaption(ByteString::Ascii("C:\\LOGO\\PROBLEM\\kvadr.txt"))), "Užduotis kvadr.txt");
}

TEST(LessonList, EntriesCarryTheCaptionThenTheBaseName) {
  const ByteString header = FromUtf8("#!%60,20,0,0  Vėžlys");
  ByteString entry = LessonListEntry(header.view(), true, ByteString::Ascii("KVADRAT.TXT"));
  ASSERT_EQ(entry.size(), kLessonEntryCaption + 7);
  EXPECT_EQ(ToUtf8(entry.substr(0, 7)), "Vėžlys ");
  EXPECT_EQ(entry[50], ' ');
  EXPECT_EQ(ToUtf8(BaseNameOfEntry(entry)), "Kvadrat");
  // No caption (or one character only): the file's name stands in for it.
  ByteString nameOnly = LessonListEntry("#50,15 x", true, ByteString::Ascii("trikampis.txt"));
  EXPECT_EQ(ToUtf8(nameOnly.substr(0, 13)), "trikampis.txt");
  ByteString unreadable = LessonListEntry("", false, ByteString::Ascii("gone.txt"));
  EXPECT_EQ(unreadable.substr(0, kLessonEntryCaption).view(), std::string(kLessonEntryCaption, '?'));
  EXPECT_EQ(ToUtf8(BaseNameOfEntry(unreadable)), "gone");
}

// The body's lines as text, a picture line as "<picture NAME HEIGHT>".
std::vector<std::string> Lines(std::string_view body, int width, const LessonPictureMeasure& measure = {}) {
  LessonPictureMeasure none = [](const LessonLine&) { return -1; };
  LessonPage page = LayOutLesson(body, width, kLine, measure ? measure : none);
  std::vector<std::string> lines;
  int y = 0;
  for (const LessonLine& line : page.lines) {
    EXPECT_EQ(line.y, y) << "lines follow one another";
    y += line.height;
    if (line.kind == LessonLineKind::kText) {
      lines.push_back(ToUtf8(line.text));
    } else {
      lines.push_back("<picture " + ToUtf8(line.name) + " " + std::to_string(line.height) + ">");
    }
  }
  EXPECT_EQ(page.lineCount * kLine, y);
  return lines;
}

struct LayoutRow {
  const char* body;
  int width;
  std::vector<std::string> lines;
};

TEST(LessonLayout, WordsFillLinesOfTheWidth) {
  const std::string binary = [] {
    std::string all;
    for (int c = 1; c < 256; ++c)
      if (c != 26) all.push_back(static_cast<char>(c));
    return all;
  }();
  const LayoutRow rows[] = {
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 13, {"one two three"}},
      {"one   two\r\nthree", 40, {"one two three"}},
      {"abcdefghijkl xy", 5, {"abcde", "fghij", "kl xy"}},
      {"ab abcdefghijkl", 5, {"ab", "abcde", "fghij", "kl"}},
      // "@" is a blank that keeps its neighbours on one line.
      {"x a@b c", 3, {"x", "a b", "c"}},
      {"a\tb c", 3, {"a\tb", "c"}},
      // One empty line ends the paragraph; each one more is an empty line.
      {"p1\r\n\r\np2", 40, {"p1", "p2"}},
      {"p1\r\n\r\n\r\np2", 40, {"p1", "", "p2"}},
      {"p1\n\n\n\np2", 40, {"p1", "", "", "p2"}},
      {"p1\n   \n\np2", 40, {"p1", "", "p2"}},
      // Ctrl-Z ends the text; NUL and a lone CR are dropped.
      {"a b\x1A" "c d", 40, {"a b"}},
      {"a\rb c", 40, {"ab c"}},
      {"", 40, {}},
  };
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(row.body);
    EXPECT_EQ(Lines(row.body, row.width), row.lines);
  }
  EXPECT_EQ(Lines(std::string_view("a\0b c", 5), 40), (std::vector<std::string>{"ab c"}));
  // Any bytes at all set into lines no wider than the width.
  LessonPage page = LayOutLesson(binary, 7, kLine, [](const LessonLine&) { return -1; });
  EXPECT_GT(page.lineCount, 30);
  for (const LessonLine& line : page.lines) EXPECT_LE(line.text.size(), 7u);
}

TEST(LessonLayout, PicturesTakeTheirHeightInWholeLines) {
  std::vector<std::string> names;
  LessonPictureMeasure measure = [&](const LessonLine& line) {
    names.push_back(ToUtf8(line.name));
    if (line.name.view() == "gone") return -1;
    return line.kind == LessonLineKind::kPicture ? 40 : 15;
  };
  EXPECT_EQ(Lines("Above\n\n#square,extra words\n\nBelow", 40, measure),
            (std::vector<std::string>{"Above", "<picture square 45>", "Below"}));
  EXPECT_EQ(names, (std::vector<std::string>{"square"}));
  // A picture that cannot be shown leaves its line as text.
  EXPECT_EQ(Lines("#gone here\n\nnext", 40, measure), (std::vector<std::string>{"#gone here", "next"}));
  // Only a line that begins with "#" is a picture: inside a line it is text.
  EXPECT_EQ(Lines("see #square", 40, measure), (std::vector<std::string>{"see #square"}));
  // A "#" alone names nothing.
  EXPECT_EQ(Lines("#", 40, measure), (std::vector<std::string>{"#"}));
}

struct ImageRow {
  const char* line;
  const char* name;
  int first, count, gap;
};

TEST(LessonLayout, ImageLinesReadUpToThreeNumbers) {
  const ImageRow rows[] = {
      {"$robot", "robot", 1, 250, 0},
      {"$robot 2 3 4", "robot", 2, 3, 4},
      {"$robot,2,3,4", "robot", 2, 3, 4},
      {"$robot\t2\t,3", "robot", 2, 3, 0},
      // A number missing or badly ended takes its default, and those after it too.
      {"$robot 2x 3", "robot", 1, 250, 0},
      {"$robot 2 ,,3 4", "robot", 2, 250, 0},
      {"$robot 5 x 9", "robot", 5, 250, 0},
      // Out of range: the phases there are, the gap a screen can hold.
      {"$robot 0 99999999999 99999999", "robot", 1, 250, 32767},
  };
  for (const ImageRow& row : rows) {
    SCOPED_TRACE(row.line);
    LessonLine seen;
    LayOutLesson(row.line, 100, kLine, [&](const LessonLine& line) {
      seen = line;
      return 20;
    });
    EXPECT_EQ(seen.kind, LessonLineKind::kImage);
    EXPECT_EQ(ToUtf8(seen.name), row.name);
    EXPECT_EQ(seen.first, row.first);
    EXPECT_EQ(seen.count, row.count);
    EXPECT_EQ(seen.gap, row.gap);
  }
}

TEST(LessonLayout, AHugeDocumentStopsAtItsLimit) {
  std::string body;
  for (int i = 0; i < kMaxLessonLines + 100; ++i) body += "x\n\n";
  LessonPage page = LayOutLesson(body, 10, kLine, [](const LessonLine&) { return 100000; });
  EXPECT_EQ(page.lineCount, kMaxLessonLines);
  LessonPage pictures = LayOutLesson("#a\n\n#b", 10, kLine, [](const LessonLine&) { return 1 << 30; });
  EXPECT_EQ(pictures.lineCount, kMaxLessonLines);
  // Half a cell of margin; only whole characters count.
  EXPECT_EQ(LessonLineWidth(404, 8), 50);
  EXPECT_EQ(LessonLineWidth(403, 8), 49);
  EXPECT_EQ(LessonLineWidth(387, 8), 47);
  EXPECT_EQ(LessonLineWidth(0, 8), 1);
  EXPECT_EQ(LessonLineWidth(100000, 8), kMaxLessonLineWidth);
}

}  // namespace
}  // namespace tav::testing
