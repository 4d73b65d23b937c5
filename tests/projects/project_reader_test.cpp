/*
 * Loads hand-built and saved project files into a working program and checks what arrives in the
 * workspace, the turtles and the settings. File joins sections into a whole file, which
 * ExpectRefused or ExpectLoaded writes to the scratch folder and loads. A refused file must leave
 * the snapshot taken in SetUp unchanged, so a test that alters the workspace itself has to take
 * before_ again before it expects refusals. Further tests read screens, file information and
 * previews from a project file without loading it as a project.
 */
#include "workspace/project_file_reader.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/data/numbers.h"
#include "core/services/project_file_services.h"
#include "core/services/project_graphics_services.h"
#include "graphics/graph_window.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "platform/binary_file.h"
#include "tests/graphics/image_test_support.h"
#include "tests/projects/project_fixture.h"
#include "workspace/project_file_format.h"
#include "workspace/project_file_layout.h"
#include "workspace/project_file_writer.h"

namespace tav::testing {
namespace {

using namespace project;

struct Section {
  uint8_t type;
  std::string payload;
};

// The braces make a string of exactly two characters, so zero bytes are kept. The low byte comes
// first: 300 gives 2c 01.
std::string U16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string U32(uint32_t v) { return U16(static_cast<uint16_t>(v)) + U16(static_cast<uint16_t>(v >> 16)); }
// Writes the short form alone, so it serves for texts of up to 99 characters; a first byte of 100
// is no valid text length.
std::string Text(const std::string& s) { return static_cast<char>(s.size()) + s; }

// A header that passes the checks. Tests change single fields of it, so that a refusal or a
// changed setting can be put down to that field.
ProjectHeader PlainHeader() {
  ProjectHeader h;
  h.width = 600;
  h.height = 400;
  h.commandLines = 6;
  h.precision = 2;
  h.prompt = ByteString::Ascii("? ");
  h.background = 0x0100000F;
  h.decimalSeparator = '.';
  return h;
}

// A project file of the sections, its offsets and the image sections' offset worked out.
std::string File(uint16_t mask, const std::vector<Section>& sections, const ProjectHeader& header = PlainHeader()) {
  uint8_t record[kProjectHeaderSize];
  EncodeProjectHeader(header, record);
  // The offset of the image sections is written as 0 here, as the last four bytes of the header
  // section, and filled in once such a section turns up.
  std::string out = U32(kFirstSectionAfterHeader) + "\x01" + U16(mask) + U16(0) +
                    std::string(reinterpret_cast<char*>(record), sizeof record) + U32(0);
  for (const Section& s : sections) {
    // The stored offset is still 0 only before the first image section, so later ones do not move
    // it. It is the position of that section's own header, taken before the section is appended:
    // 53 when the image section comes first.
    if (s.type == kImageSection && LoadU32(reinterpret_cast<const uint8_t*>(out.data()) + kImageOffsetPosition) == 0)
      out.replace(kImageOffsetPosition, 4, U32(static_cast<uint32_t>(out.size())));
    out += U32(static_cast<uint32_t>(out.size() + 5 + s.payload.size())) + static_cast<char>(s.type) + s.payload;
  }
  return out + std::string(5, '\0');
}

// One phase's BMP pair as the writer writes it: a picture of w x h, no mask.
std::string PhaseRecord(int w, int h, uint8_t width, uint8_t height) {
  auto colour = Bitmap::MakeColour(w, h);
  BinaryFile file{std::vector<uint8_t>()};
  ProjectGraphics().writeBmp(file, *colour, 24);
  std::string bmp(reinterpret_cast<const char*>(file.Bytes().data()), file.Bytes().size());
  return std::string{0, 0, static_cast<char>(width), static_cast<char>(height), 0} + bmp;
}

// The leading zero is built with a count, since a literal "\0" would turn into an empty string and
// shift the name to the front.
std::string VariableSection(const std::string& name, const std::string& value) { return std::string(1, '\0') + Text(name) + value; }

class ProjectReaderTest : public ProjectTest {
 protected:
  // The procedure and the variable give a refused load something to damage. The turtles are laid
  // out before the snapshot is taken, so that before_ holds them in that state.
  void SetUp() override {
    ProjectTest::SetUp();
    Define("existing", "[[] [print 1]]");
    Ok("[make \"kept [a b]]");
    RelayoutTurtles();
    before_ = Snapshot();
  }
  // The file fails to load with error 1050 naming it, and nothing changed.
  void ExpectRefused(const std::string& bytes, const std::string& why, uint16_t flags = 0, uint16_t mask = 0) {
    Write("bad.lgp", bytes);
    Load("bad.lgp", flags, mask);
    EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile) << why;
    // The datum is read as a word only under the expected error; with another code it need not be
    // one.
    if (ErrorState.ErrorCode == kErrorCannotOpenFile) {
      EXPECT_EQ(WordText(ErrorState.ErrorDatum), Name("bad.lgp")) << why;
    }
    EXPECT_EQ(Snapshot(), before_) << why;
    ClearError();
  }
  // Nothing is emptied before or after the load, so what several loads in one test bring in adds
  // up.
  void ExpectLoaded(const std::string& bytes, const std::string& why, uint16_t flags = 0, uint16_t mask = 0) {
    Write("good.lgp", bytes);
    Load("good.lgp", flags, mask);
    EXPECT_EQ(ErrorState.ErrorCode, 0) << why;
  }
  // An unknown name gives an empty Value, which tests as false, so callers can tell a variable
  // that never arrived from one that did.
  Value VariableValue(const char* name) {
    Value r = LookupName(NameStore.NameTree, ByteString::Ascii(name));
    return r ? GetRef(r, name_record::kValue) : Value();
  }
  std::string before_;
};

// Saves a workspace with an image, a procedure and a turtle, then goes back to the plain starting
// state and loads each proper prefix of the file, from 0 bytes to one byte short. Loading the
// whole file at the end shows that the refusals came from the cuts and not from the file itself.
TEST_F(ProjectReaderTest, TruncatedAnywhereChangesNothing) {
  RootedList phases;
  phases.push_back(TestPhase("rg|b.", "o.|.."));
  SetVariable(ByteString::Ascii("pic"), MakeImage(phases));
  Define("sq", "[[n] [fd :n]]");
  Make("t1");
  Save("whole.lgp", kSaveWorkspace);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string whole = Bytes("whole.lgp");
  ResetProject();
  Define("existing", "[[] [print 1]]");
  Ok("[make \"kept [a b]]");
  RelayoutTurtles();
  // The reset and the definitions above rebuild the state, so the snapshot from SetUp is replaced
  // by one of exactly this state.
  before_ = Snapshot();
  for (size_t n = 0; n < whole.size(); ++n) {
    ExpectRefused(whole.substr(0, n), "cut at " + std::to_string(n));
    // One failure ends the loop; otherwise a single fault could be reported again for thousands of
    // cuts.
    if (HasFailure()) break;
  }
  ExpectLoaded(whole, "the whole file");
  EXPECT_TRUE(VariableValue("pic"));
}

TEST_F(ProjectReaderTest, MalformedFilesFailCleanly) {
  const std::string word = FromHex("01 'x");
  // fe opens a list and ff closes it, so this is a well-formed value that is refused for its depth
  // alone.
  std::string deep = std::string(5000, '\xfe') + word + std::string(5000, '\xff');
  std::string pastEnd = File(0x04F0, {{kVariableSection, VariableSection("v", word)}});
  // The first four bytes of a section are its offset to the next one, so this breaks the link of
  // the first section and leaves its payload intact.
  pastEnd.replace(kFirstSectionAfterHeader, 4, U32(100000));
  std::string backwards = File(0x04F0, {{kVariableSection, VariableSection("v", word)}, {kVariableSection, VariableSection("w", word)}});
  backwards.replace(kFirstSectionAfterHeader, 4, U32(10));
  ProjectHeader layout0 = PlainHeader();
  layout0.layout = 0;
  // The language counts only when the settings are to be applied, which is why the row using this
  // header carries kProjectApplySettings.
  ProjectHeader foreign = PlainHeader();
  foreign.language = 'X';
  // Each row has one fault. In values, 65 and a 16-bit number stand for an image, counted from 1:
  // with one image in the file, 65 01 00 is good while 65 00 00 and 65 02 00 are not. A turtle
  // record begins with the length of its name, where 1 to 16 is accepted, so 0x11 is one too many.
  struct Row {
    std::string why, bytes;
    uint16_t flags = 0;
  } rows[] = {
      {"empty file", ""},
      {"no header section", FromHex("0a 00 00 00 05 00 00 00 00 00")},
      {"offset past the end", pastEnd},
      {"offset going backwards", backwards},
      {"phase count 0", File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("65 01 00"))}, {kImageSection, "\x00"}})},
      {"phase count 251",
       File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("65 01 00"))},
                     {kImageSection, std::string(1, '\xfb') + PhaseRecord(2, 2, 2, 2)}})},
      {"phase wider than its picture",
       File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("65 01 00"))},
                     {kImageSection, std::string(1, '\x01') + PhaseRecord(2, 2, 3, 2)}})},
      {"phase of width 0",
       File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("65 01 00"))},
                     {kImageSection, std::string(1, '\x01') + PhaseRecord(2, 2, 0, 2)}})},
      {"values nested 5000 deep", File(0x04F0, {{kVariableSection, VariableSection("v", deep)}})},
      {"image index 0", File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("65 00 00"))}})},
      {"image index beyond the images",
       File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("65 02 00"))},
                     {kImageSection, std::string(1, '\x01') + PhaseRecord(2, 2, 2, 2)}})},
      {"value running past its section", File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("fe 01 'a"))}})},
      {"a word longer than its section", File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("fd ff 00 'a"))}})},
      {"a list closed at the top", File(0x04F0, {{kVariableSection, VariableSection("v", FromHex("ff"))}})},
      {"a name of 256 characters",
       File(0x04F0, {{kVariableSection, std::string(1, '\0') + FromHex("fd 00 01") + std::string(256, 'n') + word}})},
      {"an empty name", File(0x04F0, {{kVariableSection, VariableSection("", word)}})},
      {"an unknown section type", File(0x04F0, {{11, "abc"}})},
      {"a header record of layout 0", File(0x04F0, {{kVariableSection, VariableSection("v", word)}}, layout0)},
      {"a project of another language", File(0x04F0, {{kVariableSection, VariableSection("v", word)}}, foreign),
       kProjectApplySettings},
      {"turtle name of 17 characters",
       File(0x04F0, {{kTurtlesSection, U16(1) + "\x11" + std::string(kBlockASize - 1, 'a') + "\xfc"}})},
      {"turtle name of 0 characters",
       File(0x04F0, {{kTurtlesSection, U16(1) + std::string(kBlockASize, '\0') + "\xfc"}})},
      {"turtle count beyond the section", File(0x04F0, {{kTurtlesSection, U16(2) + "\x01" + std::string(kBlockASize - 1, '\0') + "\xfc"}})},
  };
  for (const Row& r : rows) ExpectRefused(r.bytes, r.why, r.flags);
  EXPECT_TRUE(CurrentProject.ProjectName.empty()) << "a load that failed leaves no project to save over";
  EXPECT_TRUE(CurrentProject.CurrentProjectFile.empty());
}

TEST_F(ProjectReaderTest, AFileTooLargeToBeAProjectIsRefusedBeforeItIsRead) {
  // A good project made sparse past what 32-bit offsets can reach: refused at once, by
  // the project reader and by loadlibrary, without reading it.
  const std::string word = FromHex("01 'x");
  Write("bad.lgp", File(0x04F0, {{kVariableSection, VariableSection("v", word)}}));
  // Growing a file with truncate adds zeros without writing them, so the test stays quick. The
  // shift is done in off_t because 6 << 30, which is 6 GiB, does not fit a 32-bit int.
  ASSERT_EQ(truncate(Path("bad.lgp").c_str(), off_t{6} << 30), 0);
  const auto start = std::chrono::steady_clock::now();
  Load("bad.lgp");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  if (ErrorState.ErrorCode == kErrorCannotOpenFile) {
    EXPECT_EQ(WordText(ErrorState.ErrorDatum), Name("bad.lgp"));
  }
  EXPECT_EQ(Snapshot(), before_);
  ClearError();
  // The library is named without its extension, and the refusal must come before reading on this
  // path too.
  Run("[loadlibrary \"bad]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  EXPECT_EQ(Snapshot(), before_);
  ClearError();
  // The limit covers both attempts together; reading 6 GiB even once would be likely to exceed it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(ProjectReaderTest, NestingUpToTheLimitLoads) {
  // As many lists as the limit allows, one inside the other around the word x. This is the
  // accepted side of the limit that the value nested 5000 deep oversteps.
  const std::string deep = std::string(kMaxValueDepth, '\xfe') + FromHex("01 'x") + std::string(kMaxValueDepth, '\xff');
  ExpectLoaded(File(0x04F0, {{kVariableSection, VariableSection("deep", deep)}}), "1000 deep");
  Value v = VariableValue("deep");
  int depth = 0;
  // Each step goes into the first member, one level down, and the loop ends at the word. An empty
  // list would end it too, which the check of the word afterwards would show.
  while (IsList(v) && !IsEmptyList(v)) {
    v = ListFirst(v);
    ++depth;
  }
  EXPECT_EQ(depth, kMaxValueDepth);
  EXPECT_EQ(WordText(v).bytes(), "x");
}

TEST_F(ProjectReaderTest, FaultsForgivenSectionBySection) {
  const std::string word = FromHex("01 'x");
  ProjectHeader layout0 = PlainHeader();
  layout0.layout = 0;
  layout0.precision = 7;
  // The bad header is passed over, the image that is not there becomes the empty list,
  // the section of an unknown type is passed over.
  ExpectLoaded(File(0x04F0, {{11, "junk"}, {kVariableSection, VariableSection("a", word)},
                             {kVariableSection, VariableSection("b", FromHex("fe 65 09 00 01 'y ff"))}},
                    layout0),
               "forgiven", kProjectIgnoreFaults | kProjectApplySettings);
  // The header asks for 7, so the 2 still in place shows that a header failing its checks has none
  // of its settings applied, even with kProjectApplySettings.
  EXPECT_EQ(DataOptions.NumberPrecision, 2) << "the settings were skipped";
  EXPECT_EQ(Report(":a"), "x");
  EXPECT_EQ(Report(":b"), "[] y");
  // A property list that is no list puts nothing (a fuzzer's find).
  ExpectLoaded(File(0x04F0, {{kPropertyListSection, std::string(1, '\0') + Text("pl") + word}}), "word as a list");
  EXPECT_EQ(Report("plist \"pl"), "");
}

TEST_F(ProjectReaderTest, SettingsOfTheHeader) {
  ProjectHeader h = PlainHeader();
  // With a background of 0 the colour comes from the colour index instead: 4 becomes 0x01000004.
  // In the same way the text attribute 0 reaches the console as 0xF0.
  h.background = 0;
  h.colourIndex = 4;
  h.textAttribute = 0;
  h.caseFolding = 0;
  h.precision = 6;
  h.prompt = ByteString::Ascii(">>");
  h.decimalSeparator = '[';  // one the reader would take apart: left as it is
  h.width = 320;
  h.height = 240;
  ExpectLoaded(File(0x04F0, {}, h), "settings", kProjectApplySettings);
  EXPECT_EQ(GetBackgroundColour(), 0x01000004u);
  EXPECT_EQ(console.attribute, 0xF0);
  EXPECT_EQ(DataOptions.CaseFolding, 0);
  EXPECT_EQ(DataOptions.NumberPrecision, 6);
  EXPECT_EQ(TextIo.Prompt.bytes(), ">>");
  EXPECT_EQ(DataOptions.DecimalSeparator, '.');
  EXPECT_EQ(Window().AreaWidth(), 320);
  EXPECT_EQ(CurrentProject.CurrentProjectMask, 0x04F0);
  // Without bit 2 the settings stay, and another language is no reason to refuse.
  DataOptions.CaseFolding = 1;
  h.language = 'X';
  ExpectLoaded(File(0x04F0, {}, h), "no settings", 0);
  EXPECT_EQ(DataOptions.CaseFolding, 1);
}

TEST_F(ProjectReaderTest, TurtleExtraEntries) {
  std::string a = "\x01t" + std::string(kBlockASize - 2, '\0');
  // An extra entry is a turtle's name, a 16-bit length and that many bytes. This one claims 40
  // where the reader uses 29, and the surplus is filled with 7 so that a byte copied too far can
  // be seen.
  std::string extra40 = Text("t") + U16(40) + std::string(29, '\0') + std::string(11, '\x07');
  // Skips the two bytes of the name and the two of the length, then goes 24 bytes into the block.
  extra40[2 + 2 + 24] = 9;  // the box margin
  // The entry for "nobody" comes first: it must be stepped over by its length of 3 for the entry
  // of t behind it to be found, and it must not create a turtle.
  ExpectLoaded(File(0x04F0, {{kTurtlesSection, U16(1) + a + "\xfc" + Text("nobody") + U16(3) + "abc" + extra40}}),
               "extras");
  Value t = FindTurtle(ByteString::Ascii("t"));
  ASSERT_TRUE(t);
  EXPECT_EQ(GetU8(t, turtle::kBoxMargin), 9);
  // Margin offset 24 plus 5 is 29, the first byte behind the block, where the file holds a 7.
  EXPECT_EQ(GetU8(t, turtle::kBoxMargin + 5), 0) << "the 11 bytes beyond the block are passed over";
  EXPECT_FALSE(FindTurtle(ByteString::Ascii("nobody")));
  // A clip region's state comes back as a plain rectangle; states and box kinds no
  // program makes are left out.
  for (const auto& [state, box, wantedState, wantedBox] :
       {std::tuple{2, 3, 1, 3}, std::tuple{3, 7, 0, 0}, std::tuple{1, 0x25, 1, 0x25}}) {
    // A block of zeros with only the state at 1 and the box kind at 18 set. State 2 comes back as
    // 1, state 3 and box kind 7 come back as 0, and state 1 with box kind 0x25 is kept as it is.
    std::string b(29, '\0');
    b[1] = static_cast<char>(state);
    b[18] = static_cast<char>(box);
    ExpectLoaded(File(0x04F0, {{kTurtlesSection, U16(1) + a + "\xfc" + Text("t") + U16(29) + b}}), "states");
    t = FindTurtle(ByteString::Ascii("t"));
    ASSERT_TRUE(t);
    EXPECT_EQ(GetU8(t, turtle::kOwnRectState), wantedState) << state;
    EXPECT_EQ(GetU8(t, turtle::kBoxKind), wantedBox) << box;
  }
}

TEST_F(ProjectReaderTest, OnlyTheWantedSections) {
  const std::string word = FromHex("01 'x");
  // The procedure's value is the list [[] [fd 10]], no inputs and one line, so it would load if it
  // were wanted.
  const std::string file = File(0x04F0, {{kProcedureSection, FromHex("00 02 'p 'r fe fe ff fe 02 'f 'd 02 '1 '0 ff ff")},
                                         {kVariableSection, VariableSection("v", word)}});
  ExpectLoaded(file, "variables only", 0, SectionBit(kVariableSection));
  // The name itself may exist; what must be missing is its procedure. The lookup is tested first
  // because it gives nothing for an unknown name.
  EXPECT_FALSE(LookupName(NameStore.NameTree, ByteString::Ascii("pr")) &&
               GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("pr")), name_record::kProcedure));
  EXPECT_TRUE(VariableValue("v"));
  // A bad section that is not wanted does no harm.
  ExpectLoaded(File(0x04F0, {{kProcedureSection, FromHex("00 02 'p 'r fe fe")}, {kVariableSection, VariableSection("w", word)}}),
               "bad procedure not read", 0, SectionBit(kVariableSection));
  EXPECT_TRUE(VariableValue("w"));
}

TEST_F(ProjectReaderTest, ScreensOfAProject) {
  Bitmap* paper = Window().paper().PaperBitmap();
  paper->SetPixel(1, 1, Rgb(255, 0, 0));
  // This mask puts the paper into the file as the project's own screen; the later save with 0x0007
  // leaves it out, and #0 then finds nothing.
  Save("screens.lgp", kSaveProject, 0x000F);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  auto one = Bitmap::MakeColour(3, 2);
  one->Fill(Rgb(0, 255, 0));
  auto two = Bitmap::MakeColour(4, 4);
  two->Fill(Rgb(0, 0, 255));
  // A screen is named by # and a number before the file name: none or 0 is the project's own
  // screen, and the appended ones count from 1. The file may be named with or without .lgp. The
  // different widths, 600, 3 and 4, tell which screen came back.
  ASSERT_TRUE(AppendProjectScreen(ByteString::Ascii("#") + Name("screens.lgp"), one.get()));
  ASSERT_TRUE(AppendProjectScreen(ByteString::Ascii("#") + Name("screens"), two.get()));
  std::unique_ptr<Bitmap> screen;
  EXPECT_EQ(ReadProjectScreen(ByteString::Ascii("#") + Name("screens"), &screen, false), 1);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->width(), 600);
  EXPECT_EQ(screen->Pixel(1, 1) & 0xFFFFFF, Rgb(255, 0, 0));
  EXPECT_EQ(ReadProjectScreen(ByteString::Ascii("#2") + Name("screens"), &screen, false), 1);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->width(), 4);
  EXPECT_EQ(ReadProjectScreen(ByteString::Ascii("#3") + Name("screens"), &screen, false), 0);
  // Asking beyond the last screen also empties the pointer, which still held screen 2 from the
  // call before.
  EXPECT_FALSE(screen);
  // The current project when no file is named.
  CurrentProject.CurrentProjectFile = Name("screens.lgp");
  EXPECT_EQ(ReadProjectScreen(ByteString::Ascii("#1"), &screen, false), 1);
  EXPECT_EQ(screen->width(), 3);

  // Saving the project again keeps both appended screens, in their order.
  Save("screens.lgp", kSaveProject, 0x0007);
  EXPECT_EQ(ReadProjectScreen(ByteString::Ascii("#1") + Name("screens"), &screen, false), 1);
  EXPECT_EQ(screen->width(), 3);
  EXPECT_EQ(ReadProjectScreen(ByteString::Ascii("#2") + Name("screens"), &screen, false), 1);
  EXPECT_EQ(screen->width(), 4);
  EXPECT_EQ(ReadProjectScreen(ByteString::Ascii("#0") + Name("screens"), &screen, false), 0) << "no screen of its own";
  // A project without a screen of its own gives its size and background when asked.
  SetBackgroundColour(0x0100000F);
  ProjectHeader h = PlainHeader();
  h.width = 200;
  h.height = 100;
  h.background = 0x01000002;
  Write("plain.lgp", File(0x0007, {}, h));
  // The last argument asks for the size and the background to be applied. The result is 1 although
  // no bitmap is returned, so a caller must test the pointer as well.
  EXPECT_EQ(ReadProjectScreen(Name("plain"), &screen, true), 1);
  EXPECT_FALSE(screen);
  EXPECT_EQ(GetBackgroundColour(), 0x01000002u);
  EXPECT_EQ(Window().AreaWidth(), 200);
}

TEST_F(ProjectReaderTest, InformationAndPreview) {
  // The texts stand one behind the other, with the title first and the description third. A
  // section that ends after the title is accepted and leaves the description empty.
  Write("title.lgp", File(0x04F4, {{kTextsSection, Text("Only a title")}}));
  ProjectInfo info;
  ASSERT_TRUE(ReadProjectFileInfo(Name("title.lgp"), &info));
  EXPECT_EQ(info.title.bytes(), "Only a title");
  EXPECT_TRUE(info.description.empty());
  // The text must begin with the file's size in bytes and four blanks, hence the position 0; the
  // date behind them is not compared.
  EXPECT_EQ(info.sizeAndDate.bytes().find(std::to_string(Bytes("title.lgp").size()) + "    "), 0u);
  Write("texts.lgp", File(0x04F4, {{kTextsSection, Text("T") + Text("S") + Text("D")}}));
  ASSERT_TRUE(ReadProjectFileInfo(Name("texts.lgp"), &info));
  EXPECT_EQ(info.description.bytes(), "D");
  Write("none.lgp", "not a project");
  EXPECT_FALSE(ReadProjectFileInfo(Name("none.lgp"), &info));
  // The same info object was filled by the call before, so a failed read has to clear it.
  EXPECT_TRUE(info.sizeAndDate.empty());

  std::string pictureRows;
  // Row 0 of the picture differs from the red rows below, and the mask marks just that row as
  // transparent. Pixel (0, 0) must therefore show the green passed to ReadProjectPreview, and (0,
  // 1) the red of the picture.
  for (int y = 0; y < 32; ++y) pictureRows += (y ? "|" : "") + std::string(32, y == 0 ? '#' : 'r');
  std::string maskRows;
  for (int y = 0; y < 32; ++y) maskRows += (y ? "|" : "") + std::string(32, y == 0 ? 'o' : '.');
  RootedList icon;
  icon.push_back(TestPhase(pictureRows, maskRows));
  SetVariable(ByteString::Ascii("icon"), MakeImage(icon));
  CurrentProject.ProjectShortName = ByteString::Ascii("demo");
  Save("demo.lgp", kSaveProject, 0x0007);
  ByteString shortName;
  std::unique_ptr<Bitmap> preview = ReadProjectPreview(Name("demo"), &shortName, Rgb(0, 255, 0), 1);
  ASSERT_TRUE(preview);
  EXPECT_EQ(shortName.bytes(), "demo");
  EXPECT_EQ(preview->Pixel(0, 0) & 0xFFFFFF, Rgb(0, 255, 0)) << "the transparent part in the colour";
  EXPECT_EQ(preview->Pixel(0, 1) & 0xFFFFFF, Rgb(255, 0, 0));
}

// The choosers read previews of files from outside: a file cut short gives no screen or
// the whole one, four bytes made huge anywhere give at most a picture, never a fault,
// and reading previews changes nothing.
TEST_F(ProjectReaderTest, PreviewsOfHostileFilesFailCleanly) {
  std::string rows;
  for (int y = 0; y < 32; ++y) rows += (y ? "|" : "") + std::string(32, 'r');
  RootedList icon;
  icon.push_back(TestPhase(rows, rows));
  SetVariable(ByteString::Ascii("icon"), MakeImage(icon));
  CurrentProject.ProjectShortName = ByteString::Ascii("demo");
  // A small paper keeps the file small: every cut of it is read.
  ProjectAreaSize small;
  small.width = small.height = 16;
  ASSERT_NE(ProjectGraphics().resizeArea(small), 0);
  Save("whole.lgp", kSaveProject, 0x000F);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string whole = Bytes("whole.lgp");
  ASSERT_LT(whole.size(), 12000u);
  // Taken after the icon, the new paper size and the save, so that only the preview calls can make
  // a difference.
  before_ = Snapshot();
  ByteString shortName;
  std::unique_ptr<Bitmap> screen;
  // Writes the bytes and reads both kinds of picture from them. The screen is handed over through
  // the shared pointer outside, while the result tells whether a preview came and what
  // ReadProjectScreen returned.
  auto previews = [&](const std::string& bytes) {
    Write("cut.lgp", bytes);
    std::unique_ptr<Bitmap> preview = ReadProjectPreview(Name("cut"), &shortName, Rgb(255, 255, 255), 1);
    const uint16_t read = ReadProjectScreen(ByteString::Ascii("#") + Name("cut.lgp"), &screen, false);
    return std::make_pair(preview != nullptr, read);
  };
  ASSERT_EQ(previews(whole), std::make_pair(true, uint16_t{1}));
  // Cuts in the header's part and a sample of the rest; a screen read from a cut
  // file is the whole screen or none.
  for (size_t n = 0; n + 1 < whole.size(); n += n < 64 ? 3 : 131) {
    // Emptied before each cut, so that a screen left from an earlier call cannot pass for one read
    // from this file.
    screen.reset();
    if (previews(whole.substr(0, n)).second == 1) {
      ASSERT_TRUE(screen) << "cut at " << n;
      EXPECT_EQ(screen->width(), 16) << "cut at " << n;
    }
    if (HasFailure()) break;
  }
  // The four bytes are 0x7FFFFFFF when read low byte first, the largest signed 32-bit number, so
  // an offset, length or size hit by them becomes huge. The file keeps its length, and the results
  // are not compared: getting through the calls is the check.
  for (size_t at = 0; at + 4 <= whole.size(); at += 97) {
    std::string bad = whole;
    bad.replace(at, 4, "\xff\xff\xff\x7f");
    previews(bad);
  }
  EXPECT_EQ(Snapshot(), before_) << "reading previews changes nothing";
}

}  // namespace
}  // namespace tav::testing
