#include "workspace/project_file_writer.h"

#include <gtest/gtest.h>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/numbers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/workspace_names.h"
#include "core/data/lists.h"
#include "core/syntax/procedure_definition.h"
#include "platform/binary_file.h"
#include "core/primitives/logo_options.h"
#include "core/services/project_file_services.h"
#include "graphics/turtle_list.h"
#include "tests/graphics/image_test_support.h"
#include "tests/platform/file_size_limit.h"
#include "tests/projects/project_fixture.h"
#include "workspace/project_file_format.h"
#include "workspace/project_file_layout.h"

namespace tav::testing {
namespace {

using namespace project;

class ProjectWriterTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    Define("sq", "[[n] [fd :n]]");
    Ok("[make \"v [a [b] 12]]");
    Ok("[pprop \"p \"k \"v]");
  }
  // Saves the items named by the list, as the memory window's selection does.
  void SaveItems(const std::string& file, const std::string& names, uint16_t flags = 0) {
    PushOperand(BuildValue(names));
    SaveProjectFile(Name(file), 1, 0, flags, false);
  }
  std::vector<SectionSpan> Sections(const std::string& bytes) {
    return ReadProjectLayout(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false).sections;
  }
};

// The header section of the fixture's program: no main window, the drawing area of
// 600 x 400 without its two options, a white background (basic colour 15), the console's
// attribute 0xF0, precision 2, the prompt "? " and the decimal point.
std::string HeaderSection(const std::string& mask, const std::string& imageOffset = "00 00 00 00",
                          uint32_t next = 53) {
  std::string n;
  for (int i = 0; i < 4; ++i) n += static_cast<char>(next >> (8 * i));
  return n + FromHex(
                 "01"                       //  4: type 1
                 + mask + " 00 00"          //  5: part mask, 0
                 "58 02 90 01"              //  9: width 600, height 400
                 "00 00 01"                 // 13: the two scroll options, 1
                 "06 00 03 01 02 00"        // 16: 6 command lines, split screen, case, precision, no language
                 "02 '? 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  // 22: the prompt
                 "0f f0 00"                 // 39: colour index, text attribute, speed bar shown
                 "0f 00 00 01"              // 42: background 0x0100000F
                 "'. 65 75"                 // 46: decimal separator, version 30053
                 + imageOffset);            // 49: offset of the image sections
}

TEST_F(ProjectWriterTest, SelectedItemsGoldenBytes) {
  // Worked out from the layout by hand:
  //    0  header section, 5 + 48 bytes, next 53
  //   53  procedure section: next 76 (5 + marks 1 + name 3 + text 14)
  //   76  variable section:  next 95 (5 + mark 1 + name 2 + value 11)
  //   95  property list:     next 109 (5 + mark 1 + name 2 + list 6)
  //  109  end marker, 5 bytes; 114 in all
  SaveItems("items.lgp", "[sq :v \"p]");
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string expected =
      HeaderSection("e0 04") +
      FromHex("4c 00 00 00 05  00  02 's 'q  fe fe 01 'n ff fe 02 'f 'd 02 ': 'n ff ff"
              "5f 00 00 00 06  00  01 'v     fe 01 'a fe 01 'b ff 02 '1 '2 ff"
              "6d 00 00 00 07  00  01 'p     fe 01 'k 01 'v ff"
              "00 00 00 00 00");
  EXPECT_EQ(Hex(Bytes("items.lgp")), Hex(expected));
  EXPECT_EQ(CurrentProject.ProjectName, Name("items.lgp"));
  EXPECT_TRUE(CurrentProject.CurrentProjectFile.empty()) << "a selection is no project of its own";
}

TEST_F(ProjectWriterTest, CodedSaveCodesNamesAndWordsButNotLongWords) {
  LogoOptions.codedSave = 1;
  Ok("[make \"ab word \"x \"y]");
  const std::string long300(300, 'w');
  SetVariable(ByteString::Ascii("long"), MakeWord(ByteString(long300)));
  SaveItems("coded.lgp", "[:ab :long]");
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string bytes = Bytes("coded.lgp");
  const auto sections = Sections(bytes);
  ASSERT_EQ(sections.size(), 2u);
  // Mark, the name "ab" as 0xFA 2 'a'+1 'b'+2, the word "xy" the same way.
  EXPECT_EQ(Hex(bytes.substr(sections[0].begin, sections[0].end - sections[0].begin)),
            Hex(FromHex("00 fa 02 62 64 fa 02 79 7b")));
  EXPECT_EQ(Hex(bytes.substr(sections[1].begin, 9)), Hex(FromHex("00 fa 04 6d 71 71 6b fd 2c")));
  EXPECT_EQ(bytes.substr(sections[1].begin + 10, 300), long300);
}

TEST_F(ProjectWriterTest, NothingSelectedButTheHeader) {
  Save("bare.lgp", kSaveProject, 0x0003);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Hex(Bytes("bare.lgp")), Hex(HeaderSection("03 00") + std::string(5, '\0')));
  EXPECT_EQ(CurrentProject.CurrentProjectFile, Name("bare.lgp"));
}

TEST_F(ProjectWriterTest, EmptyProcedureTextAndLayoutBytes) {
  Define("nothing", "[]");
  Root words(BuildValue("[a b]"));
  // The second cell of the line carries a layout byte (a line break before it).
  Root cell(NewListCell(3, ListFirst(ListNext(words)), Value()));
  cell = NewListCell(0, ListFirst(words), cell);
  cell = NewListCell(0, cell, Value());
  Root text(NewListCell(0, EmptyList, cell));
  DefineProcedure(ByteString::Ascii("laid"), text);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  SaveItems("texts.lgp", "[nothing laid]");
  const std::string bytes = Bytes("texts.lgp");
  const auto sections = Sections(bytes);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(Hex(bytes.substr(sections[0].begin + 9)), Hex(FromHex("fe ff") + bytes.substr(sections[1].at)));
  EXPECT_EQ(Hex(bytes.substr(sections[1].begin, sections[1].end - sections[1].begin)),
            Hex(FromHex("00 04 'l 'a 'i 'd fe fe ff fe 01 'a fb 03 01 'b ff ff")));
}

TEST_F(ProjectWriterTest, SelectionErrorsFinishTheFile) {
  SaveItems("partial.lgp", "[sq nosuch :v]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoProcedure);
  EXPECT_EQ(WordText(ErrorState.ErrorDatum).bytes(), "nosuch");
  const std::string bytes = Bytes("partial.lgp");
  const auto sections = Sections(bytes);
  ASSERT_EQ(sections.size(), 1u) << "the walk stops at the bad name; the file holds what came before";
  EXPECT_EQ(sections[0].type, kProcedureSection);
  EXPECT_EQ(OperandCount(), 0);
  struct Row {
    const char* names;
    uint16_t error;
  } rows[] = {{"[:nosuch]", kErrorNoValue}, {"[\"nosuch]", kErrorNoPropertyList}, {"[fd]", kErrorPrimitiveHasNoText}};
  for (const Row& r : rows) {
    SaveItems("e.lgp", r.names);
    EXPECT_EQ(ErrorState.ErrorCode, r.error) << r.names;
  }
}

TEST_F(ProjectWriterTest, ImagesAreWrittenOnceAndTheirIndexShared) {
  Root image;
  {
    RootedList phases;
    phases.push_back(TestPhase("r.|.g", "o.|..", -128, 5));
    image = MakeImage(phases);
  }
  SetVariable(ByteString::Ascii("a"), image);
  PushOperand(image);
  PushOperand(image);
  SetVariable(ByteString::Ascii("b"), MakeList(2));
  Value t = Make("t1");
  SetRef(t, turtle::kShape, image);
  Value u = Make("t2");
  SetRef(u, turtle::kShape, image);
  Save("images.lgp", kSaveWorkspace);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string bytes = Bytes("images.lgp");
  const auto sections = Sections(bytes);
  std::vector<uint8_t> types;
  for (const SectionSpan& s : sections) types.push_back(s.type);
  EXPECT_EQ(types, (std::vector<uint8_t>{kTurtlesSection, kProcedureSection, kVariableSection, kVariableSection,
                                         kVariableSection, kPropertyListSection, kImageSection}));
  // The header points at the one image section.
  EXPECT_EQ(LoadU32(reinterpret_cast<const uint8_t*>(bytes.data()) + kImageOffsetPosition), sections.back().at);
  // Both references in "b" name image 1, as "a" does.
  const SectionSpan& b = sections[3];
  EXPECT_EQ(Hex(bytes.substr(b.begin, b.end - b.begin)), Hex(FromHex("00 01 'b fe 65 01 00 65 01 00 ff")));
  EXPECT_EQ(Hex(bytes.substr(sections[2].begin, sections[2].end - sections[2].begin)), Hex(FromHex("00 01 'a 65 01 00")));
  // One phase: 0x80 0x80 then the pair (-128, 5), 2 x 2 pixels, a mask.
  const SectionSpan& img = sections.back();
  EXPECT_EQ(Hex(bytes.substr(img.begin, 10)), Hex(FromHex("01 80 80 02 02 01 80 ff 05 00")));
  EXPECT_EQ(bytes.substr(img.begin + 10, 2), "BM");
}

TEST_F(ProjectWriterTest, ImagesTheFormatCannotHold) {
  RootedList many;
  for (int i = 0; i < 120; ++i) many.push_back(TestPhase("r"));
  SetVariable(ByteString::Ascii("many"), MakeImage(many));
  SetVariable(ByteString::Ascii("none"), EmptyImage());
  SaveItems("odd.lgp", "[:many :none]");
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string bytes = Bytes("odd.lgp");
  const auto sections = Sections(bytes);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(Hex(bytes.substr(sections[0].begin + 6)), Hex(FromHex("f8 01 00") + bytes.substr(sections[1].at)));
  EXPECT_EQ(Hex(bytes.substr(sections[1].begin + 6, 1)), Hex(FromHex("f9")));
  EXPECT_EQ(static_cast<uint8_t>(bytes[sections[2].begin]), 120);
}

TEST_F(ProjectWriterTest, TurtleRecordsFieldByField) {
  Value t = Make("Kim", 10, 20);
  SetU8(t, turtle::kPenColour, 255);
  SetU8(t, turtle::kPenRgb, 0x11);
  SetU16(t, turtle::kPenWidth, 7);
  SetU32(t, turtle::kSelectionMask, 0x01020304);
  SetI16(t, turtle::kOwnRect + 4, -300);
  SetU8(t, turtle::kBoxMargin, 9);
  Save("turtles.lgp", kSaveWorkspace);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string bytes = Bytes("turtles.lgp");
  const SectionSpan turtles = Sections(bytes).at(0);
  ASSERT_EQ(turtles.type, kTurtlesSection);
  const std::string p = bytes.substr(turtles.begin, turtles.end - turtles.begin);
  ASSERT_EQ(LoadU16(reinterpret_cast<const uint8_t*>(p.data())), 2) << "turtles 0 and Kim";
  // The second entry: 113 bytes of block A, then the default shape's code 100.
  const size_t kim = 2 + kBlockASize + 1;
  EXPECT_EQ(p.substr(kim, 4), FromHex("03 'K 'i 'm"));
  EXPECT_EQ(p[kim + 55], '\xff');                                // pen colour index
  EXPECT_EQ(Hex(p.substr(kim + 58, 4)), Hex(FromHex("04 03 02 01")));  // tell mask
  EXPECT_EQ(Hex(p.substr(kim + 103, 3)), Hex(FromHex("07 00 11")));    // pen width, pen red
  EXPECT_EQ(static_cast<uint8_t>(p[kim + kBlockASize]), kSavedDefaultShape);
  // Then Kim's extra entry: the name, 25 bytes of block B (up to the margin).
  const size_t extra = kim + kBlockASize + 1;
  EXPECT_EQ(Hex(p.substr(extra)), Hex(FromHex("03 'K 'i 'm 19 00  00 00 00 00 00 00 d4 fe") +
                                      std::string(2 + 8 + 1 + 2 + 1 + 2, '\0') + FromHex("09")));
}

TEST_F(ProjectWriterTest, AFailedSaveLeavesTheOldFileByteForByte) {
  Save("keep.lgp", kSaveWorkspace);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string old = Bytes("keep.lgp");
  Define("more", "[[] [print 1]]");
  {
    // Writing beyond 100 bytes fails whoever runs the test.
    FileSizeLimit limit(100);
    Save("keep.lgp", kSaveWorkspace);
  }
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
  EXPECT_EQ(WordText(ErrorState.ErrorDatum), Name("keep.lgp"));
  EXPECT_EQ(Bytes("keep.lgp"), old);
  // A name running through a plain file cannot be made either.
  Write("plain", "x");
  SaveProjectFile(Name("plain/p.lgp"), kSaveWorkspace, 0, 0, false);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
  EXPECT_EQ(Bytes("plain"), "x");
}

TEST_F(ProjectWriterTest, ExtensionAndIconFile) {
  EXPECT_EQ(AddProjectExtension(ByteString::Ascii("c:\\a.b\\x")), ByteString::Ascii("c:\\a.b\\x.lgp"));
  EXPECT_EQ(AddProjectExtension(ByteString::Ascii("c:\\a\\x.LGP")), ByteString::Ascii("c:\\a\\x.LGP"));
  RootedList phases;
  phases.push_back(TestPhase(std::string(32, 'r') + [] {
    std::string rows;
    for (int i = 1; i < 32; ++i) rows += "|" + std::string(32, i % 2 ? 'g' : 'b');
    return rows;
  }()));
  SetVariable(ByteString::Ascii("icon"), MakeImage(phases));
  Save("withicon", kSaveProject, 0x07FF, kProjectWriteIconFile);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string bytes = Bytes("withicon.lgp");
  const auto sections = Sections(bytes);
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections[0].type, kIconSection);
  const std::string ico = Bytes("withicon.ico");
  ASSERT_EQ(ico.size(), 22u + 744);
  EXPECT_EQ(Hex(ico.substr(0, 22)), Hex(FromHex("00 00 01 00 01 00 20 20 10 00 00 00 00 00 e8 02 00 00 16 00 00 00")));
  // A 16 x 16 icon makes neither the section nor the file.
  RootedList small;
  small.push_back(TestPhase("r"));
  SetVariable(ByteString::Ascii("icon"), MakeImage(small));
  Save("small", kSaveProject, 0x07FF, kProjectWriteIconFile);
  EXPECT_NE(Sections(Bytes("small.lgp")).at(0).type, kIconSection);
  EXPECT_FALSE(Exists(Path("small.ico")));
}

TEST_F(ProjectWriterTest, ButtonsOnlyWhenTheyDifferFromTheDefault) {
  Save("nobuttons.lgp", kSaveProject, 0x07FF);
  for (const SectionSpan& s : Sections(Bytes("nobuttons.lgp"))) EXPECT_NE(s.type, kButtonsSection);
  buttons = ByteString::Ascii("[1 [hi] [print 1]]");
  buttonsShown = true;
  Save("buttons.lgp", kSaveProject, 0x00FF);
  const std::string bytes = Bytes("buttons.lgp");
  EXPECT_EQ(LoadU16(reinterpret_cast<const uint8_t*>(bytes.data()) + 5), 0x06FF) << "bits 9 and 10 are added";
  bool found = false;
  for (const SectionSpan& s : Sections(bytes))
    if (s.type == kButtonsSection) {
      found = true;
      EXPECT_EQ(bytes[s.begin], 1);
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tav::testing
