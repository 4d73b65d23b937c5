/*
 * Tests the editors' text store: changes to lines and ranges, walking by line, cached lengths,
 * growth, the undo copy and the clean-up of line ends. Positions are byte positions counted from
 * 1, with End one past the last byte, while line indexes count from 0. Most tests fill a buffer
 * through BufferOf, change or query it, and compare the contents through Show, which makes line
 * breaks readable. Counts and lengths are checked as the buffer keeps them after a change and, in
 * places, again after Recount.
 */
#include "workspace/text_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tav {
namespace {

// Spells out only CR and LF, so a failed comparison shows which of the two is missing; other bytes
// pass through unchanged.
std::string Show(const ByteString& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    if (c == 13) {
      out += "<CR>";
    } else if (c == 10) {
      out += "<LF>";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Inserts at position 1, the start of the text. InsertText stops at a NUL, so a text with one
// inside would arrive cut short.
std::unique_ptr<TextBuffer> BufferOf(const std::string& text) {
  std::unique_ptr<TextBuffer> buffer = TextBuffer::Create();
  EXPECT_NE(buffer, nullptr);
  EXPECT_TRUE(buffer->InsertText(1, ByteString(text)));
  return buffer;
}

TEST(TextBuffer, NewBufferHasOneEmptyLine) {
  std::unique_ptr<TextBuffer> buffer = TextBuffer::Create();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->End(), 1u);
  EXPECT_EQ(buffer->Capacity(), 512u);
  EXPECT_EQ(buffer->LineCount(), 1);
  EXPECT_EQ(buffer->LineLength(0), 0);
  EXPECT_EQ(buffer->LongestLine(), 1);
  // Filled with 'x' first, so the zero found below proves that GetLine wrote the terminator.
  uint8_t line[8] = {'x', 'x'};
  EXPECT_TRUE(buffer->GetLine(1, line, sizeof line));
  EXPECT_EQ(line[0], 0);
  // With no character to point at, the answer is 0, one before the first valid position.
  EXPECT_EQ(buffer->LastCharPos(), 0u);
  EXPECT_TRUE(buffer->IsLastLine(1));
}

// Each row starts from a text, changes it once, and names the text, the answer, the end
// and the line count that follow.
struct ChangeRow {
  const char* name;
  std::string before;
  std::function<bool(TextBuffer&)> change;
  // Also gives the expected End, which is this text's size plus 1.
  std::string after;
  bool answer;
  // Must hold both straight after the change and after Recount. A final line break opens no
  // further line: "ab\r\ncd\r\n" counts 2, as "ab\r\nwxyz" does.
  int lines;
};

TEST(TextBuffer, Changes) {
  // In "ab\r\ncd\r\n" the bytes are a1 b2 CR3 LF4 c5, so position 5 starts the second line and 3
  // is a line break. The two range calls count their ends differently. DeleteRange(3, 12) removes
  // 3 to 11 and keeps the h at 12. SwapBlocks(1, 5, 7) exchanges 1 to 5 ("abc\r\n") with 6 to 7
  // ("xy"), both ends included, and leaves the last line break where it was.
  const ChangeRow rows[] = {
      {"replace the only line of an empty buffer", "",
       [](TextBuffer& b) { return b.ReplaceLine(1, ByteString::Ascii("abc")); }, "abc\r\n", true, 1},
      {"replace a middle line with a longer one", "ab\r\ncd\r\nef\r\n",
       [](TextBuffer& b) { return b.ReplaceLine(5, ByteString::Ascii("wxyz")); }, "ab\r\nwxyz\r\nef\r\n", true, 3},
      {"replace a middle line with a shorter one", "ab\r\ncdef\r\ngh\r\n",
       [](TextBuffer& b) { return b.ReplaceLine(5, ByteString::Ascii("c")); }, "ab\r\nc\r\ngh\r\n", true, 3},
      {"replace a line with nothing", "ab\r\ncd\r\n",
       [](TextBuffer& b) { return b.ReplaceLine(1, ByteString()); }, "\r\ncd\r\n", true, 2},
      {"replace at the end adds a terminated line", "ab\r\n",
       [](TextBuffer& b) { return b.ReplaceLine(5, ByteString::Ascii("cd")); }, "ab\r\ncd\r\n", true, 2},
      {"the unterminated last line stays unterminated", "ab\r\ncd",
       [](TextBuffer& b) { return b.ReplaceLine(5, ByteString::Ascii("wxyz")); }, "ab\r\nwxyz", true, 2},
      {"a lone CR ending a line becomes CR LF", "ab\rcd",
       [](TextBuffer& b) { return b.ReplaceLine(1, ByteString::Ascii("x")); }, "x\r\ncd", true, 2},
      {"insert a line at a CR breaks nothing", "abc\r\n",
       [](TextBuffer& b) { return b.InsertLine(4, ByteString()); }, "abc\r\n\r\n", true, 2},
      {"insert a line in the middle of a line splits it", "abcd\r\n",
       [](TextBuffer& b) { return b.InsertLine(3, ByteString()); }, "ab\r\ncd\r\n", true, 2},
      {"insert a line with text at the start", "cd\r\n",
       [](TextBuffer& b) { return b.InsertLine(1, ByteString::Ascii("ab")); }, "ab\r\ncd\r\n", true, 2},
      {"delete the line break at a CR joins two lines", "ab\r\ncd\r\n",
       [](TextBuffer& b) { return b.DeleteLine(3); }, "abcd\r\n", true, 1},
      {"delete a whole line", "ab\r\ncd\r\nef\r\n",
       [](TextBuffer& b) { return b.DeleteLine(5); }, "ab\r\nef\r\n", true, 2},
      {"delete at the end removes nothing", "ab\r\n",
       [](TextBuffer& b) { return b.DeleteLine(5); }, "ab\r\n", false, 1},
      {"insert text with line breaks", "ad\r\n",
       [](TextBuffer& b) { return b.InsertText(2, ByteString::Ascii("b\r\nc")); }, "ab\r\ncd\r\n", true, 2},
      {"insert text stops at a NUL", "ad",
       [](TextBuffer& b) { return b.InsertText(2, ByteString(std::string("bc\0zz", 5))); }, "abcd", true, 1},
      {"delete a range across lines", "abc\r\ndef\r\nghi\r\n",
       [](TextBuffer& b) { b.DeleteRange(3, 12); return true; }, "abhi\r\n", true, 1},
      {"swap two adjacent ranges", "abc\r\nxy\r\n",
       [](TextBuffer& b) { b.SwapBlocks(1, 5, 7); return true; }, "xyabc\r\n\r\n", true, 2},
      {"final newline appended", "abc",
       [](TextBuffer& b) { return b.EnsureFinalNewline(false); }, "abc\r\n", true, 1},
      {"final newline already there", "abc\r\n",
       [](TextBuffer& b) { return b.EnsureFinalNewline(false); }, "abc\r\n", true, 1},
      {"an empty buffer becomes one terminated line", "",
       [](TextBuffer& b) { return b.EnsureFinalNewline(false); }, "\r\n", true, 1},
      {"a blank line before the second of three", "to x\r\nend\r\nz",
       [](TextBuffer& b) { return b.EnsureFinalNewline(true); }, "to x\r\n \r\nend\r\nz\r\n", true, 4},
      {"no blank line for two lines", "to x\r\nend",
       [](TextBuffer& b) { return b.EnsureFinalNewline(true); }, "to x\r\nend\r\n", true, 2},
  };
  for (const ChangeRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<TextBuffer> buffer = BufferOf(row.before);
    EXPECT_EQ(row.change(*buffer), row.answer);
    EXPECT_EQ(Show(buffer->Contents()), Show(ByteString(row.after)));
    EXPECT_EQ(buffer->End(), row.after.size() + 1);
    // A NUL stands at End, just after the text, and is not part of Contents.
    EXPECT_EQ(buffer->At(buffer->End()), 0);
    EXPECT_EQ(buffer->LineCount(), row.lines);
    // The count above was kept up by the change itself; this one is taken afresh, so a change that
    // miscounts shows as a difference between the two checks.
    buffer->Recount();
    EXPECT_EQ(buffer->LineCount(), row.lines) << "after a recount";
  }
}

// Walking the text "ab", "", "cde" (positions: a1 b2 CR3 LF4 CR5 LF6 c7 d8 e9 CR10 LF11,
// end 12).
TEST(TextBuffer, LineWalking) {
  std::unique_ptr<TextBuffer> buffer = BufferOf("ab\r\n\r\ncde\r\n");
  struct Row {
    TextPos p;
    bool next;
    // Equals p when NextLine answers false: a failed step must leave the position alone. The same
    // goes for afterPrev.
    TextPos afterNext;
    bool prev;
    TextPos afterPrev;
    TextPos lineStartOf;
    int lineIndexOf;
    bool last;
  };
  // PrevLine goes to the start of the line before, not of its own line: from 9, inside "cde", it
  // reaches 5. NextLine fails from 7 although a line break follows, because no text comes after
  // that break. Position 12 is End: it gets index 3, one past the last counted line, and its own
  // start.
  const Row rows[] = {
      {1, true, 5, false, 1, 1, 0, false},  {2, true, 5, false, 2, 1, 0, false},
      {3, true, 5, false, 3, 1, 0, false},  {5, true, 7, true, 1, 5, 1, false},
      {7, false, 7, true, 5, 7, 2, true},   {9, false, 9, true, 5, 7, 2, true},
      {10, false, 10, true, 5, 7, 2, true}, {12, false, 12, true, 7, 12, 3, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.p);
    TextPos p = row.p;
    EXPECT_EQ(buffer->NextLine(p), row.next);
    EXPECT_EQ(p, row.afterNext);
    // NextLine may have moved p, so it is set back before PrevLine is tried.
    p = row.p;
    EXPECT_EQ(buffer->PrevLine(p), row.prev);
    EXPECT_EQ(p, row.afterPrev);
    EXPECT_EQ(buffer->LineStartOf(row.p), row.lineStartOf);
    EXPECT_EQ(buffer->LineIndexOf(row.p), row.lineIndexOf);
    EXPECT_EQ(buffer->IsLastLine(row.p), row.last);
  }
  EXPECT_EQ(buffer->LineStart(0), 1u);
  EXPECT_EQ(buffer->LineStart(1), 5u);
  EXPECT_EQ(buffer->LineStart(2), 7u);
  // For an index past the last line only a position at or beyond End is promised, so no exact
  // value is tested.
  EXPECT_GE(buffer->LineStart(3), buffer->End());
  EXPECT_GE(buffer->LineStart(9), buffer->End());
  EXPECT_EQ(buffer->LineCount(), 3);
  EXPECT_EQ(buffer->LongestLine(), 3);
  EXPECT_EQ(buffer->LineLength(0), 2);
  EXPECT_EQ(buffer->LineLength(1), 0);
  EXPECT_EQ(buffer->LineLength(2), 3);
  EXPECT_EQ(buffer->LineLength(7), 0);
  EXPECT_EQ(buffer->LastCharPos(), 9u);
  EXPECT_EQ(Show(buffer->LineText(7)), "cde");
  // The end is left out: bytes 2 to 7 are returned and the d at 8 is not.
  EXPECT_EQ(Show(buffer->Range(2, 8)), "b<CR><LF><CR><LF>c");
}

TEST(TextBuffer, OneLineWithItsLineBreak) {
  std::unique_ptr<TextBuffer> buffer = BufferOf("abc\r\n");
  TextPos p = 1;
  // The line break at the end does not make a second line to step to.
  EXPECT_FALSE(buffer->NextLine(p));
  EXPECT_EQ(buffer->LastCharPos(), 3u);
  EXPECT_EQ(buffer->LineCount(), 1);
  std::unique_ptr<TextBuffer> bare = BufferOf("abc");
  // The same answer as with a line break: LastCharPos skips the final CR LF.
  EXPECT_EQ(bare->LastCharPos(), 3u);
}

TEST(TextBuffer, LongLineDoesNotFitAShortDestination) {
  // The first line takes 300 bytes and its break two more, so "ab" starts at 303.
  std::unique_ptr<TextBuffer> buffer = BufferOf(std::string(300, 'x') + "\r\nab\r\n");
  uint8_t line[256];
  // A marker: it must survive the failed call, since GetLine may not write part of a line that
  // does not fit.
  line[0] = '?';
  EXPECT_FALSE(buffer->GetLine(1, line, sizeof line));
  EXPECT_EQ(line[0], '?');
  EXPECT_TRUE(buffer->GetLine(303, line, sizeof line));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(line)), "ab");
  // LineText has no destination size to respect and returns the whole line.
  EXPECT_EQ(buffer->LineText(1).size(), 300u);
}

TEST(TextBuffer, LengthsFollowTheLineOperations) {
  std::unique_ptr<TextBuffer> buffer = BufferOf("abc\r\nde\r\n");
  // Reading the length before the change matters: it puts the 2 in the cache, so the 7 expected
  // below shows that ReplaceLine dropped it.
  EXPECT_EQ(buffer->LineLength(1), 2);
  ASSERT_TRUE(buffer->ReplaceLine(6, ByteString::Ascii("defghij")));
  EXPECT_EQ(buffer->LineLength(1), 7) << "the cached length is forgotten";
  EXPECT_EQ(buffer->LongestLine(), 7);
  ASSERT_TRUE(buffer->ReplaceLine(6, ByteString::Ascii("d")));
  // The kept maximum rises with a longer line but does not fall with a shorter one. After Recount
  // it is 3, from "abc".
  EXPECT_EQ(buffer->LongestLine(), 7) << "only a recount lowers the longest length";
  buffer->Recount();
  EXPECT_EQ(buffer->LongestLine(), 3);
}

TEST(TextBuffer, GrowthStopsAtTheLargestBlock) {
  std::unique_ptr<TextBuffer> buffer = TextBuffer::Create();
  EXPECT_TRUE(buffer->GrowTo(0));
  // Capacity goes in steps of 512: 513 needs two steps and gives 1024. The largest block, 65024,
  // is 127 steps, so 65025 would need a 128th and is refused.
  EXPECT_TRUE(buffer->GrowTo(513));
  EXPECT_EQ(buffer->Capacity(), 1024u);
  EXPECT_FALSE(buffer->GrowTo(65536));
  EXPECT_FALSE(buffer->GrowTo(65025));
  EXPECT_EQ(buffer->Capacity(), 1024u) << "a failed growth keeps the block";
  EXPECT_TRUE(buffer->GrowTo(65024));
  EXPECT_EQ(buffer->Capacity(), 65024u);

  // The largest text is 65,022 bytes: one more byte and its NUL would not fit.
  std::unique_ptr<TextBuffer> full = BufferOf(std::string(65020, 'a') + "\r\n");
  EXPECT_EQ(full->End(), 65023u);
  ByteString before = full->Contents();
  EXPECT_FALSE(full->InsertText(1, ByteString::Ascii("b")));
  EXPECT_FALSE(full->InsertLine(1, ByteString()));
  // One byte longer than the 65020 it would replace, so even a replacement fails when it makes a
  // full buffer grow.
  EXPECT_FALSE(full->ReplaceLine(1, ByteString(std::string(65021, 'c'))));
  // Replacing at End adds a terminated line, so even an empty text needs two more bytes.
  EXPECT_FALSE(full->ReplaceLine(full->End(), ByteString()));
  EXPECT_EQ(full->Contents(), before);
  EXPECT_EQ(full->End(), 65023u);
  // A full buffer still takes a change that makes the text shorter.
  EXPECT_TRUE(full->ReplaceLine(1, ByteString::Ascii("short")));
  EXPECT_EQ(Show(full->Contents()), "short<CR><LF>");
}

TEST(TextBuffer, UndoCopyExchangesBothWays) {
  std::unique_ptr<TextBuffer> buffer = BufferOf("to sq\r\nfd 10\r\nend\r\n");
  EditorUndoCopy copy;
  EXPECT_FALSE(buffer->SwapWithCopy(copy)) << "no copy yet";
  ASSERT_TRUE(buffer->SaveCopy(copy));
  // Position 8 is the f of "fd 10", so that line becomes 2000 + 5 = 2005 long. The text also
  // outgrows the 512 bytes of a new buffer, so the exchange is tried between texts of very
  // different size.
  ASSERT_TRUE(buffer->InsertText(8, ByteString(std::string(2000, 'x'))));
  buffer->DeleteRange(1, 4);
  ByteString edited = buffer->Contents();
  // The buffer takes the saved text and the copy takes the edited one, which is why a second
  // exchange brings the edit back. Line count and longest line must follow the text each time.
  ASSERT_TRUE(buffer->SwapWithCopy(copy));
  EXPECT_EQ(Show(buffer->Contents()), "to sq<CR><LF>fd 10<CR><LF>end<CR><LF>");
  EXPECT_EQ(buffer->LineCount(), 3);
  EXPECT_EQ(buffer->LongestLine(), 5);
  ASSERT_TRUE(buffer->SwapWithCopy(copy));
  EXPECT_EQ(buffer->Contents(), edited);
  EXPECT_EQ(buffer->LongestLine(), 2005);
  copy.Release();
  EXPECT_FALSE(copy.Exists());
}

TEST(TextBuffer, LineEndsFromOutside) {
  struct Row {
    std::string in, out;
  };
  // CR LF is one break, while a lone CR or a lone LF is a break of its own. So CR CR LF gives two
  // breaks, and so does LF CR. A NUL ends the text, and what follows it is dropped.
  const Row rows[] = {
      {"a\r\nb", "a\r\nb"}, {"a\nb\n", "a\r\nb\r\n"}, {"a\rb", "a\r\nb"},
      {"a\r\r\nb", "a\r\n\r\nb"}, {"\n\r", "\r\n\r\n"}, {std::string("a\0b", 3), "a"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Show(NormalizeLineEnds(ByteString(row.in))), Show(ByteString(row.out)));
  }
}

}  // namespace
}  // namespace tav
