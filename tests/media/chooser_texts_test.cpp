// The texts the choosers make, byte for byte: the universal chooser's quoting by input
// kind, file names made short and quoted, the image, screen and font texts, and what the
// colour and list fields let through.

#include <gtest/gtest.h>

#include "core/eval/eval_context.h"
#include "core/eval/evaluator.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/primitives/file_names.h"
#include "core/syntax/reader.h"
#include "media/chooser_texts.h"
#include "media/colour_chooser.h"
#include "media/list_chooser.h"
#include "media/quote_input.h"
#include "platform/text_codec.h"
#include "tests/core/eval_fixture.h"

namespace tav::testing {
namespace {

// The tables are written as UTF-8 literals and turned into the program's own text here; S turns
// results back, so a failed check prints readable text and a name such as JŪRA passes through both
// conversions.
ByteString B(const char* text) { return FromUtf8(text); }
std::string S(const ByteString& text) { return ToUtf8(text); }

// The kind decides how the typed text is treated. The same blank gives different results: "hello
// world" under kind 2 becomes a bracketed list, while "x y" under kind 7 comes back as it is.
TEST(QuoteInput, EachKindMakesItsLogoText) {
  const struct {
    int kind;
    const char* typed;
    const char* text;  // empty: refused
  } rows[] = {
      {2, "hello", "\"hello"},
      {2, "hello world", "[hello world]"},
      {2, "a b", "\"a\\ b"},  // the blank in second place is not looked at
      {2, "\"quoted", "\"quoted"},
      {2, "\"a b", "\"a\\ b"},
      {0, "12", "12"},
      {0, "+x", "\"+x"},  // the first character after the quote is not escaped
      {0, "x+y", "\"x\\+y"},
      {0, "]", "\"\\]"},
      {0, "\"", "\""},
      {0, "\\+x", "\"\\+x"},  // escaped already
      {1, "[a [b]", ""},
      {1, "[a [b]]", "[a [b]]"},
      {1, "(1 + 2", ""},
      {1, "(1 + 2)", "(1 + 2)"},
      {1, ":my var", ":my\\ var"},
      {1, ":", "\":"},
      {4, "3 * 4", "3 * 4"},
      {7, "x y", "x y"},
      {5, "1 2", "[1 2]"},
      {8, "fd 10", "[fd 10]"},
      {10, "a [b", ""},
      {1, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.typed) + " kind " + std::to_string(row.kind));
    // An empty result stands for a refusal, so the last row, with nothing typed, cannot be told
    // apart from a refused text.
    EXPECT_EQ(S(QuoteInput(B(row.typed), row.kind)), row.text);
  }
  // A zero ends the text; a long text is cut at 255 characters.
  EXPECT_EQ(S(QuoteInput(ByteString(std::string("ab\0cd", 5)), 1)), "\"ab");
  // The size is that of the finished text, so an opening quote counts towards the 255.
  EXPECT_EQ(QuoteInput(ByteString(std::string(300, 'a')), 1).size(), 255u);
}

// The program folder is a global that the shortening reads, so the test swaps it and puts it back
// on its last line. The checks are EXPECTs, which do not return early, so a failed one still
// reaches that line.
TEST(ChooserTexts, FileNamesShortAgainstTheirFolders) {
  const ByteString program = Folders.ProgramFolder;
  Folders.ProgramFolder = B("C:\\LOGO");
  const ByteString images = B("c:\\logo\\images");
  // There are three outcomes. A file under the given folder loses the folder, one elsewhere under
  // the program folder gets a % in its place, and others keep their whole path.
  // C:\LOGO\SUB\CAT.LGW is not under images but is under C:\LOGO, so it becomes %sub\cat. The
  // IMAGESX and LOGOS rows show that a folder matches only as a whole name, not as a prefix.
  const struct {
    const char* name;
    const char* folder;
    const char* extension;
    const char* relative;
  } rows[] = {
      {"C:\\LOGO\\IMAGES\\CAT.LGW", "c:\\logo\\images", ".lgw", "cat"},
      {"C:\\LOGO\\SUB\\CAT.LGW", "c:\\logo\\images", ".lgw", "%sub\\cat"},
      {"D:\\PICS\\CAT.LGW", "c:\\logo\\images", ".lgw", "d:\\pics\\cat"},
      {"C:\\LOGO\\IMAGESX\\CAT.LGW", "c:\\logo\\images", ".lgw", "%imagesx\\cat"},
      {"C:\\LOGO\\CAT.BMP", "", ".bmp", "%cat"},
      {"C:\\LOGO\\CAT.BMP", "c:\\logo", ".wave", "cat.bmp"},  // the extension is cut to 4
      {"C:\\LOGOS\\CAT.WAV", "c:\\logo", ".wav", "c:\\logos\\cat"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The short name still has single backslashes; they are doubled when it is made into a Logo
    // word, as the texts below show.
    EXPECT_EQ(S(MakeRelativeName(B(row.name), B(row.folder), B(row.extension))), row.relative);
  }

  PhaseSet none;
  PhaseSet some;
  // Phases are written as runs of a first phase and a count: 1 and 2 give [1 2], and 5 alone gives
  // [5 1].
  some.set(1);
  some.set(2);
  some.set(5);
  const ByteString item = B("item"), load = B("loadimage");
  EXPECT_EQ(S(ImageChoiceText(B("C:\\LOGO\\IMAGES\\CAT.LGW"), none, images, item, load)), "\"cat");
  EXPECT_EQ(S(ImageChoiceText(B("C:\\LOGO\\SUB\\CAT.LGW"), none, images, item, load)), "\"%sub\\\\cat");
  EXPECT_EQ(S(ImageChoiceText(B("D:\\PICS\\CAT.LGW"), none, images, item, load)), "\"d:\\\\pics\\\\cat");
  EXPECT_EQ(S(ImageChoiceText(B("C:\\LOGO\\IMAGES\\CAT.LGW"), some, images, item, load)),
            "loadimage \"cat [[1 2][5 1]]");
  // A name that begins with a colon is passed on as a variable. With phases, the item command
  // leads and the variable comes last, whereas a file name follows the load command and stands
  // before its phases.
  EXPECT_EQ(S(ImageChoiceText(B(":ship"), none, images, item, load)), ":ship");
  EXPECT_EQ(S(ImageChoiceText(B(":ship"), some, images, item, load)), "item [[1 2][5 1]] :ship");
  // The last argument drops the leading command and leaves just the inputs.
  EXPECT_EQ(S(ImageChoiceText(B("C:\\LOGO\\IMAGES\\CAT.LGW"), some, images, item, load, true)),
            "\"cat [[1 2][5 1]]");
  EXPECT_EQ(S(ImageChoiceText(ByteString(), some, images, item, load)), "");
  // Here the phase list is written even when no phase is set, as [].
  EXPECT_EQ(S(LoadImageText(B("C:\\LOGO\\IMAGES\\A\\CAT.LGW"), none, images)), "\"a\\\\cat []");

  // The edited file keeps its whole path and its extension, though it lies under the program
  // folder.
  EXPECT_EQ(S(EditFileText(B("C:\\LOGO\\X.LGO"))), "\"c:\\\\logo\\\\x.lgo");
  EXPECT_EQ(S(WaveFileText(B("C:\\LOGO\\WAVES\\DING.WAV"), B("c:\\logo\\waves"))), "\"ding");
  // A leading backslash is doubled too, or the reader would take it as an escape.
  EXPECT_EQ(S(WaveFileText(B("\\SOUNDS\\DING.WAV"), B("c:\\logo\\waves"))), "\"\\\\sounds\\\\ding");

  const ByteString current = B("c:\\logo\\work"), screens = B("c:\\logo\\screens");
  EXPECT_EQ(S(ScreenFileText(B("C:\\LOGO\\SCREENS\\SEA.BMP"), true, current, screens)), "\"sea");
  // The # and its digits are kept in front, and the rest is shortened against the current folder
  // instead of the screens folder.
  EXPECT_EQ(S(ScreenFileText(B("#12C:\\LOGO\\WORK\\GAME.LGP"), true, current, screens)), "\"#12game");
  EXPECT_EQ(S(ScreenFileText(B("#C:\\LOGO\\WORK\\GAME.LGP"), false, current, screens)), "\"#game");
  EXPECT_EQ(S(ScreenFileText(B("#C:\\LOGO\\OTHER\\GAME.LGP"), false, current, screens)), "\"#%other\\\\game");
  Folders.ProgramFolder = program;
}

// The line a chooser's file name goes into runs: from any folder, and whatever blanks,
// brackets or backslashes the name holds, `print` shows the name itself.
class ChooserTextsRead : public EvalTest {
 protected:
  // The parentheses let print take several inputs, so a text made of a name and its phases can go
  // in whole. The output is cleared first, since it would otherwise still hold the row before.
  std::string Printed(const ByteString& text) {
    output.clear();
    ClearError();
    Root line(ParseString(B("(print ") + text + B(")")));
    RunList(EvalContext::kRunList, line);
    EXPECT_EQ(ErrorState.ErrorCode, 0);
    return S(ByteString(output));
  }
};

TEST_F(ChooserTextsRead, AFileNameFromAnyFolderReadsBackWhole) {
  const ByteString program = Folders.ProgramFolder;
  Folders.ProgramFolder = B("C:\\LOGO");
  const ByteString images = B("c:\\logo\\images"), waves = B("c:\\logo\\waves");
  const ByteString current = B("c:\\logo\\work"), screens = B("c:\\logo\\screens");
  const ByteString item = B("item"), load = B("loadimage");
  PhaseSet two;
  two.set(2);
  // The texts are made while this table is filled, so the program folder must be set before it.
  const struct {
    ByteString text;
    const char* printed;
  } rows[] = {
      {WaveFileText(B("\\TMP\\GUI4\\DING.WAV"), waves), "\\tmp\\gui4\\ding\n"},
      {WaveFileText(B("C:\\LOGO\\WAVES\\MANO GARSAI\\DING [2].WAV"), waves), "mano garsai\\ding [2]\n"},
      {EditFileText(B("\\TMP\\GUI4\\A~B.LGO")), "\\tmp\\gui4\\a~b.lgo\n"},
      {ImageChoiceText(B("\\TMP\\GUI4\\FISH.LGW"), PhaseSet(), images, item, load), "\\tmp\\gui4\\fish\n"},
      {ImageChoiceText(B("\\TMP\\GUI4\\FISH.LGW"), two, images, item, load, true), "\\tmp\\gui4\\fish 2 1\n"},
      {LoadImageText(B("\\TMP\\MY FISH.LGW"), two, images), "\\tmp\\my fish 2 1\n"},
      {ScreenFileText(B("\\TMP\\GUI4\\SEA.BMP"), true, current, screens), "\\tmp\\gui4\\sea\n"},
      {ScreenFileText(B("#2\\TMP\\GAME.LGP"), true, current, screens), "#2\\tmp\\game\n"},
      {ScreenFileText(B("C:\\LOGO\\SCREENS\\JŪRA] 2.BMP"), false, current, screens), "jŪra] 2\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(S(row.text));
    // Print ends its line with a newline and drops the outer brackets of a list, so phase 2 alone
    // shows as 2 1.
    EXPECT_EQ(Printed(row.text), row.printed);
  }
  Folders.ProgramFolder = program;
}

TEST(ChooserTexts, TheFontTextEscapesTheFace) {
  TurtleFontChoice font;
  font.face = B("Times (New) Roman-1");
  font.size = 12;
  font.weight = 700;
  font.italic = true;
  font.option2 = true;
  // The second list holds the size, the weight, the italic flag and the two options. Blanks in the
  // face need no escape inside brackets, but parentheses and the minus sign do.
  EXPECT_EQ(S(FontText(font)), "[Times \\(New\\) Roman\\-1] [12 700 1 0 1]");
}

// Acceptable text may stand in the field while it is being typed; complete text may also close the
// chooser. "[30" can still grow into a colour, "[300" cannot, since a part ends at 255.
TEST(ChooserFields, WhatTheColourAndListFieldsTake) {
  const struct {
    const char* text;
    bool acceptable, complete;
  } colours[] = {
      {"", true, false},        {"0", true, true},          {"04", false, false},  {"15", true, true},
      {"16", false, false},     {"[", true, false},         {"[300", false, false}, {"[30", true, false},
      {"[12 ", true, false},    {"[12  ", false, false},    {"[1 2 3", true, false}, {"[1 2 3 ", true, false},
      {"[1 2 3]", true, true},  {"[1 2 3 ]", true, true},   {"[1 2 3]x", false, false},
      {"[1 2]", false, false},  {"[255 255 255]", true, true}, {"[1 2 3 4", false, false}, {"-1", false, false},
  };
  for (const auto& row : colours) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ColourFieldTextAcceptable(B(row.text)), row.acceptable);
    EXPECT_EQ(ColourFieldTextComplete(B(row.text)), row.complete);
  }
  // The second argument is the first number refused, and 0 means no limit, though the text must
  // still be digits.
  EXPECT_TRUE(SmallNumberText(B("4"), 5));
  EXPECT_FALSE(SmallNumberText(B("5"), 5));
  EXPECT_FALSE(SmallNumberText(B("04"), 5));
  EXPECT_TRUE(SmallNumberText(B("123456789012"), 0));
  EXPECT_FALSE(SmallNumberText(B("1x"), 0));
}

}  // namespace
}  // namespace tav::testing
