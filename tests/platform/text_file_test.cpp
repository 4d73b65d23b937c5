/*
 * Checks reading a file as lines and as single bytes, and writing lines that end in CR LF. Most
 * reading cases go through ReadAll, which collects lines until ReadLine reports no more, while the
 * test that mixes bytes and lines drives a reader by hand. Writing cases close the writer before
 * they read the file back, since they judge what reached the disk.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "scratch_folder.h"

namespace tav {
namespace {

using testing::ReadWhole;
using testing::ScratchFolder;

std::vector<std::string> ReadAll(const std::string& path, bool loneCr, size_t maxLength = SIZE_MAX) {
  TextFileReader reader;
  std::vector<std::string> lines;
  // A marker line, so that a file that failed to open cannot pass for an empty one.
  if (!reader.Open(path, loneCr)) return {"<not opened>"};
  ByteString line;
  while (reader.ReadLine(&line, maxLength)) lines.push_back(line.bytes());
  return lines;
}

TEST(TextFile, LineEnds) {
  // loneCr decides whether a CR without LF ends a line: "a\rb\n" is one line without it and two
  // with it. A file of just CR LF holds one empty line, an empty file none.
  struct Row { std::string bytes; bool loneCr; std::vector<std::string> lines; };
  const Row rows[] = {
      {"a\r\nb\r\n", false, {"a", "b"}},
      {"a\nb", false, {"a", "b"}},                 // a lone LF, and a last line without an end
      {"a\rb\n", false, {"a\rb"}},
      {"a\rb\n", true, {"a", "b"}},
      {"a\r\n\r\n\nb", false, {"a", "", "", "b"}},
      {"a\r", false, {"a\r"}},
      {"a\r", true, {"a"}},
      {"a\n\rb", true, {"a", "", "b"}},
      {"\r\n", false, {""}},
      {"", false, {}},
      {std::string("x\0y\xFE\r\n", 6), false, {std::string("x\0y\xFE", 4)}},  // bytes as they stand
  };
  ScratchFolder scratch;
  int index = 0;
  for (const Row& row : rows) {
    std::string path = scratch.MakeFile("f" + std::to_string(index++), row.bytes);
    // index has already moved on, so a failure in file f0 is reported as 1.
    EXPECT_EQ(ReadAll(path, row.loneCr), row.lines) << index;
  }
}

TEST(TextFile, ALineEndSplitAcrossReadsIsOneLineEnd) {
  ScratchFolder scratch;
  // The reader takes the file in chunks: put CR last in one and LF first in the next,
  // at the reader's chunk size and at sizes around it.
  for (size_t before : {32767u, 65535u, 4095u}) {
    // With 65535 bytes the CR stands at offset 65535 and the LF at 65536, the first byte of the
    // next 64 KiB.
    std::string first(before, 'x');
    std::string path = scratch.MakeFile("big", first + "\r\nsecond\r\n");
    // Lone CR is on, the harder setting: a reader that forgot the CR at the end of a chunk would
    // take the LF for an extra empty line.
    EXPECT_EQ(ReadAll(path, true), (std::vector<std::string>{first, "second"})) << before;
  }
}

TEST(TextFile, LongLinesGoOnAsTheNextLine) {
  ScratchFolder scratch;
  std::string path = scratch.MakeFile("long", "abcdefghij\r\nkl\r\n");
  // Ten bytes at a limit of 4 give 4, 4 and 2. The line end is not counted, and "kl" starts
  // afresh.
  EXPECT_EQ(ReadAll(path, false, 4), (std::vector<std::string>{"abcd", "efgh", "ij", "kl"}));
}

TEST(TextFile, BytesAndLinesShareOnePosition) {
  ScratchFolder scratch;
  std::string path = scratch.MakeFile("mixed", "ab\r\ncd");
  TextFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.ReadByte(), 'a');
  ByteString line;
  ASSERT_TRUE(reader.ReadLine(&line));
  // ReadLine gives what ReadByte left of the line and also takes the CR LF, so the next byte is
  // 'c'.
  EXPECT_EQ(line.bytes(), "b");
  EXPECT_EQ(reader.ReadByte(), 'c');
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadByte(), 'd');
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadByte(), -1);
  EXPECT_FALSE(reader.ReadLine(&line));
}

TEST(TextFile, OnlyRegularFilesOpen) {
  ScratchFolder scratch;
  TextFileReader reader;
  EXPECT_FALSE(reader.Open(scratch.path()));
  EXPECT_FALSE(reader.Open(scratch / "missing"));
  // After a failed Open the reader behaves as at the end of a file.
  EXPECT_EQ(reader.ReadByte(), -1);
  // A FIFO nobody writes to is refused at once instead of waiting for a writer.
  std::string fifo = scratch / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(reader.Open(fifo));
  EXPECT_FALSE(reader.Open("/dev/null"));
  EXPECT_FALSE(reader.Open("/dev/zero"));
}

TEST(TextFile, WritersEndLinesWithCrLf) {
  ScratchFolder scratch;
  std::string path = scratch / "out.lgo";
  TextFileWriter writer;
  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::kCreate));
  EXPECT_TRUE(writer.WriteLine(ByteString::Ascii("to f")));
  EXPECT_TRUE(writer.Write(ByteString::Ascii("end")));
  // Write adds no line end, so an empty WriteLine finishes the line that "end" began.
  EXPECT_TRUE(writer.WriteLine(ByteString()));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadWhole(path), "to f\r\nend\r\n");

  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::kAppend));
  EXPECT_TRUE(writer.WriteLine(ByteString::Ascii("to g")));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadWhole(path), "to f\r\nend\r\nto g\r\n");

  // kCreate empties a file that exists, even when nothing is written.
  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::kCreate));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadWhole(path), "");
  // The writer is already closed, so there is nothing left to close and the call reports false.
  EXPECT_FALSE(writer.Close());
  EXPECT_FALSE(writer.Open(scratch / "missing/x", TextFileWriter::Mode::kAppend));
}

}  // namespace
}  // namespace tav
