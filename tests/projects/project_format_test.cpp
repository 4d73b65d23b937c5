/*
 * Pins the byte forms of a project file: saved texts and words, the fixed header record and the
 * chain of sections. Encoded output is compared with literal bytes, and the decoders then read it
 * back. Chains are built by hand with Chain and walked by ReadProjectLayout through LayoutOf,
 * which reports sections as offsets into the same bytes. Broken input has to end in a failed
 * cursor, a failed header check or a layout marked incomplete.
 */
#include "workspace/project_file_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/projects/project_fixture.h"
#include "workspace/project_file_layout.h"

namespace tav::project {
namespace {

using testing::FromHex;
using testing::Hex;

std::string Text(const std::string& text, bool coded, bool word = false) {
  ByteString out;
  if (word) {
    AppendSavedWord(out, ByteString(text), coded);
  } else {
    AppendSavedText(out, ByteString(text), coded);
  }
  return out.bytes();
}

// A text of up to 99 characters is its length byte and its characters; from 100 on it is fd and a
// 16-bit length, low byte first, so 100 gives fd 64 00. The coded form is fa, a length byte, and
// each character plus its position counted from 1. An empty text is a single 00 even when coding
// is asked for.
TEST(ProjectFormat, SavedTextsTakeTheirForms) {
  const std::string hundred(100, 'x'), long300(300, 'y'), w255(255, 'z');
  struct Row {
    std::string text;
    bool coded, word;
    std::string bytes;
  } rows[] = {
      {"", false, false, FromHex("00")},
      {"", true, false, FromHex("00")},
      {"ab", false, false, FromHex("02 'a 'b")},
      {"ab", true, false, FromHex("fa 02 62 64")},  // 'a' + 1, 'b' + 2
      {std::string(99, 'x'), false, false, "\x63" + std::string(99, 'x')},
      {hundred, false, false, FromHex("fd 64 00") + hundred},
      {hundred, true, false, FromHex("fa 64") + std::string(Text(hundred, true).substr(2))},
      // Words of 255 characters or more are always long and uncoded.
      {w255, true, true, FromHex("fd ff 00") + w255},
      {long300, true, true, FromHex("fd 2c 01") + long300},
      {long300, false, true, FromHex("fd 2c 01") + long300},
      {"ab", true, true, FromHex("fa 02 62 64")},
  };
  for (const Row& r : rows) EXPECT_EQ(Hex(Text(r.text, r.coded, r.word)), Hex(r.bytes)) << r.text.size();
  // Coding wraps around at 256.
  EXPECT_EQ(Hex(Text("\xff\xfe", true)), Hex(FromHex("fa 02 00 00")));
}

TEST(ProjectFormat, SavedTextsReadBack) {
  // The lengths lie on both sides of the change of form at 100 and end at 255, the longest that
  // ReadText takes. The last text also wraps around when coded.
  for (const std::string& text : {std::string(), std::string("ab"), std::string(99, 'q'), std::string(150, 'r'),
                                  std::string(255, '\xfe')}) {
    for (bool coded : {false, true}) {
      const std::string bytes = Text(text, coded);
      ByteCursor c(reinterpret_cast<const uint8_t*>(bytes.data()), 0, bytes.size());
      ByteString back;
      ASSERT_TRUE(c.ReadText(&back)) << text.size() << coded;
      EXPECT_EQ(back.bytes(), text);
      // The cursor must stop exactly behind the text, since whatever follows in a section is read
      // from there.
      EXPECT_TRUE(c.AtEnd());
    }
  }
  // Names and texts take at most 255 characters; words inside values any 16-bit length.
  const std::string long300 = FromHex("fd 2c 01") + std::string(300, 'y');
  ByteCursor names(reinterpret_cast<const uint8_t*>(long300.data()), 0, long300.size());
  ByteString back;
  EXPECT_FALSE(names.ReadText(&back));
  // Starts at 1 because ReadWordAfter is handed the first byte, fd, as already read; only the
  // length and the characters are left for it.
  ByteCursor words(reinterpret_cast<const uint8_t*>(long300.data()), 1, long300.size());
  EXPECT_TRUE(words.ReadWordAfter(0xFD, &back));
  EXPECT_EQ(back.size(), 300u);
  // Other first bytes and lengths beyond the bytes fail.
  for (const std::string& bad : {FromHex("64"), FromHex("f9"), FromHex("05 'a 'b"), FromHex("fa 03 'a"),
                                 FromHex("fd 05"), std::string()}) {
    ByteCursor c(reinterpret_cast<const uint8_t*>(bad.data()), 0, bad.size());
    EXPECT_FALSE(c.ReadText(&back)) << Hex(bad);
    // A failed read also marks the cursor itself, so a caller can test it after the read.
    EXPECT_TRUE(c.Failed());
  }
}

TEST(ProjectFormat, HeaderRecordLaysOutItsFields) {
  ProjectHeader h;
  h.width = 600;
  // A negative height shows that the field is a signed 16-bit number: -2 is stored as fe ff and
  // must come back as -2.
  h.height = -2;
  h.scroll1 = 1;
  h.commandLines = 6;
  h.layout = 3;
  h.caseFolding = 1;
  h.precision = 10;
  h.language = 'L';
  h.prompt = ByteString::Ascii("? ");
  h.colourIndex = 15;
  h.textAttribute = 0xF0;
  h.background = 0xF0112233;
  h.decimalSeparator = ',';
  uint8_t record[kProjectHeaderSize];
  EncodeProjectHeader(h, record);
  // Numbers are stored low byte first, so the background 0xF0112233 ends up as 33 22 11 f0. The
  // prompt takes 17 bytes whatever its length, which keeps the fields behind it at fixed offsets,
  // such as the colour index at 30.
  const std::string expected = FromHex(
      "58 02  fe ff  01 00 01  06 00  03 01 0a 'L"
      "02 '? 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  // prompt: length, 16 characters
      "0f f0 00  33 22 11 f0  ', 65 75");
  EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(record), sizeof record)), Hex(expected));
  // The stored prompt length is handed out beside the header, because HeaderChecksPass has to
  // judge the number in the file; a stored 17 is refused.
  uint8_t promptLength = 0;
  ProjectHeader back = DecodeProjectHeader(record, &promptLength);
  EXPECT_EQ(back.width, 600);
  EXPECT_EQ(back.height, -2);
  EXPECT_EQ(back.prompt, h.prompt);
  EXPECT_EQ(back.background, 0xF0112233u);
  EXPECT_EQ(back.version, kWriterVersion);
  EXPECT_TRUE(HeaderChecksPass(back, promptLength));
}

TEST(ProjectFormat, HeaderChecks) {
  struct Row {
    unsigned offset;
    uint8_t value;
    bool passes;
  } rows[] = {
      {4, 1, true},    {4, 2, false},  {4, 0xFF, true},  // signed: -1 is at most 1
      {5, 2, false},   {9, 0, false},  {9, 1, true},     {9, 4, false},  {10, 2, false},
      {11, 20, true},  {11, 21, false}, {13, 16, true},  {13, 17, false}, {30, 15, true},
      {30, 16, false}, {32, 2, false}, {32, 0x80, true},
  };
  // Each row changes one byte of an otherwise default record, so the result depends on that byte
  // alone. The rows sit on the limits: layout 1 to 3 at offset 9, precision up to 20 at 11, prompt
  // length up to 16 at 13 and colour index up to 15 at 30.
  for (const Row& r : rows) {
    ProjectHeader h;
    uint8_t record[kProjectHeaderSize];
    EncodeProjectHeader(h, record);
    record[r.offset] = r.value;
    uint8_t promptLength = 0;
    ProjectHeader back = DecodeProjectHeader(record, &promptLength);
    EXPECT_EQ(HeaderChecksPass(back, promptLength), r.passes) << r.offset << " " << int(r.value);
  }
}

// A file of sections: each "type:payload" becomes a section header and its payload;
// "0" an end marker.
std::string Chain(std::initializer_list<std::pair<int, std::string>> sections) {
  std::string out;
  for (const auto& [type, payload] : sections) {
    // The offset names the start of the next section, counted from the start of the file, and has
    // to be worked out before anything is appended. With 53 bytes written and a payload of 3, it
    // is 53 + 5 + 3 = 61.
    const uint32_t next = type == 0 ? 0 : static_cast<uint32_t>(out.size() + 5 + payload.size());
    for (int i = 0; i < 4; ++i) out += static_cast<char>(next >> (8 * i));
    out += static_cast<char>(type);
    out += payload;
  }
  return out;
}

ProjectLayout LayoutOf(const std::string& bytes, bool skip = false) {
  return ReadProjectLayout(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), skip);
}

TEST(ProjectFormat, ChainsAreWalkedByTheirOffsets) {
  const std::string header(48, '\0');
  const std::string file = Chain({{1, header}, {2, "\x01t"}, {5, "abc"}, {0, ""}});
  ProjectLayout layout = LayoutOf(file);
  ASSERT_TRUE(layout.isProject);
  EXPECT_TRUE(layout.chainComplete);
  // The header section is not listed, and begin points at the payload behind the 5-byte section
  // header: the second section starts at 53, so its payload begins at 58.
  ASSERT_EQ(layout.sections.size(), 2u);
  EXPECT_EQ(layout.sections[0].type, 2);
  EXPECT_EQ(layout.sections[0].begin, 58u);
  EXPECT_EQ(layout.sections[1].end - layout.sections[1].begin, 3u);
  EXPECT_FALSE(layout.hasAppended);

  // The smallest project: the header section and the end marker.
  EXPECT_EQ(Chain({{1, header}, {0, ""}}).size(), 5u + 48 + 5);

  // Appended screens after the end marker, each a screen section.
  // Offsets of the appended chain count from the file's start.
  std::string chain = Chain({{1, header}, {0, ""}});
  for (const std::string& p : {std::string("one"), std::string("two")}) {
    // The first project ends at 58, so the section of "one" points to 58 + 5 + 3 = 66, where that
    // of "two" starts.
    const uint32_t next = static_cast<uint32_t>(chain.size() + 5 + p.size());
    for (int i = 0; i < 4; ++i) chain += static_cast<char>(next >> (8 * i));
    chain += '\x03';
    chain += p;
  }
  chain += std::string(5, '\0');
  layout = LayoutOf(chain);
  EXPECT_TRUE(layout.hasAppended);
  EXPECT_TRUE(layout.appendedComplete);
  ASSERT_EQ(layout.appended.size(), 2u);
  EXPECT_EQ(chain.substr(layout.appended[1].begin, 3), "two");
}

TEST(ProjectFormat, BrokenChainsStopTheWalk) {
  const std::string header(48, '\0');
  // The header section fills bytes 0 to 52, the section of type 5 bytes 53 to 60 and the end
  // marker 61 to 65. The rows overwrite the offset at 53 or at 0, or cut the tail. An offset must
  // lead at least past its own 5-byte header, so 55 is as bad as 53.
  std::string good = Chain({{1, header}, {5, "abc"}, {0, ""}});
  auto withOffset = [&](size_t at, uint32_t next) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(next >> (8 * i));
    return b;
  };
  struct Row {
    std::string name, bytes;
    bool project, complete;
    size_t sections;
  } rows[] = {
      {"empty", "", false, false, 0},
      {"first is no header", Chain({{2, "x"}, {0, ""}}), false, false, 0},
      {"past the end", withOffset(53, 1000), true, false, 0},
      {"backwards", withOffset(53, 10), true, false, 0},
      {"onto itself", withOffset(53, 53), true, false, 0},
      {"inside its own header", withOffset(53, 55), true, false, 0},
      {"header past the end", withOffset(0, 100000), false, false, 0},
      {"truncated before the marker", good.substr(0, good.size() - 5), true, false, 1},
      {"truncated in the marker", good.substr(0, good.size() - 2), true, false, 1},
      {"marker with an offset", good.substr(0, good.size() - 5) + FromHex("01 00 00 00 00"), true, false, 1},
      {"unknown type", Chain({{1, header}, {11, "abc"}, {0, ""}}), true, false, 0},
  };
  for (const Row& r : rows) {
    ProjectLayout layout = LayoutOf(r.bytes);
    EXPECT_EQ(layout.isProject, r.project) << r.name;
    EXPECT_EQ(layout.chainComplete, r.complete) << r.name;
    EXPECT_EQ(layout.sections.size(), r.sections) << r.name;
  }
  // A section of an unknown type is passed over when faults are forgiven.
  ProjectLayout skipped = LayoutOf(Chain({{1, header}, {11, "abc"}, {5, "d"}, {0, ""}}), true);
  EXPECT_TRUE(skipped.chainComplete);
  ASSERT_EQ(skipped.sections.size(), 1u);
  EXPECT_EQ(skipped.sections[0].type, 5);
  // Appended chains holding another type, or broken, are not complete.
  std::string tail = good;
  // Five bytes of section header and one of payload make 6. The chain itself is sound, so it is
  // the type 5 in place of the screen type 3 that makes it incomplete.
  const uint32_t next = static_cast<uint32_t>(tail.size() + 6);
  for (int i = 0; i < 4; ++i) tail += static_cast<char>(next >> (8 * i));
  tail += '\x05';
  tail += 'x';
  tail += std::string(5, '\0');
  ProjectLayout wrongType = LayoutOf(tail);
  EXPECT_TRUE(wrongType.hasAppended);
  EXPECT_FALSE(wrongType.appendedComplete);
  // Bytes behind the end marker count as an appended part even when they are too few for a section
  // header.
  ProjectLayout garbage = LayoutOf(good + "zz");
  EXPECT_TRUE(garbage.hasAppended);
  EXPECT_FALSE(garbage.appendedComplete);
}

}  // namespace
}  // namespace tav::project
