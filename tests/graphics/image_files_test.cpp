// Image values in image files and on the clipboard: `loadimage` and `saveimage`, their
// names, options and errors, failed saves, and the writer of companion image files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "core/data/lists.h"
#include "core/data/words.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/services/clipboard_data.h"
#include "core/services/image_file_services.h"
#include "graphics/image_files.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/host_path.h"
#include "platform/program_folders.h"
#include "platform/temp_files.h"
#include "tests/core/file_fixture.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/image_test_support.h"
#include "tests/pictures/lgw_samples.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {
namespace {

// Saves and loads images in a scratch program folder, with a fake clipboard in place of the
// desktop's. MakeImageVariable writes test images straight into name records, and the tests then
// go through the primitives or call the save and read functions themselves.
class ImageFilesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // Pictures are saved with 4 bits a pixel unless a test sets another depth, as the one on
    // broken headers does.
    LogoOptions.imageColourBits = 4;
    InstallImageFileWriter();
  }
  void TearDown() override {
    InstallImageFileService(nullptr);
    ProgramFolderTest::TearDown();
  }

  // Gives the variable an image of phases of the sizes (hot spot x = the phase's number).
  void MakeImageVariable(const std::string& name, std::initializer_list<std::pair<int, int>> sizes) {
    RootedList phases;
    int n = 0;
    for (auto [w, h] : sizes) {
      std::string picture;
      // The colour letter moves on with the row and with the phase. The first phase of size {3, 2}
      // is `rrr|ggg` and a second one starts with `g`, so neighbouring phases can be told apart
      // after loading.
      for (int y = 0; y < h; ++y) picture += (y ? "|" : "") + std::string(static_cast<size_t>(w), "rgb4"[(n + y) % 4]);
      ++n;
      phases.push_back(TestPhase(picture, "", n, -n));
    }
    // The image needs a root of its own, as MakeName can make new cells before the image is stored
    // in the record.
    Root image(MakeImage(phases));
    Value record = MakeName(ByteString(name));
    SetRef(record, name_record::kValue, image);
  }
  std::string Image(const std::string& relative) const { return scratch / ("image/" + relative); }

  FakeClipboard clipboard;
};

TEST_F(ImageFilesTest, ImagesGoToAFileInTheImageFolderAndComeBack) {
  MakeImageVariable("a", {{3, 2}, {5, 5}});
  MakeImageVariable("b", {{70, 1}});
  RunRows({
      {"[( saveimage \"pics :a :b )]", ""},
      {"[make \"c loadimage \"pics []]", ""},
      {"[print count :c]", "3\n"},
  });
  ASSERT_TRUE(Exists(Image("pics.lgw")));
  // The list chooses phases by number, counted from 1. Of the three in the file, [2] takes
  // everything from phase 2 on, [2 1] takes one phase from there and [1 0] takes none. A list of
  // pairs joins several ranges, and `*` stands for the file used last, here still pics.
  RunRows({
      {"[print count loadimage \"pics [2]]", "2\n"},
      {"[print count loadimage \"pics [2 1]]", "1\n"},
      {"[print count loadimage \"pics [1 0]]", "0\n"},
      {"[print count loadimage \"pics [[1 1] [3 1]]]", "2\n"},
      {"[print count loadimage \"* [3]]", "1\n"},
  });
  // The file holds a's two phases and then b's, so index 2 is b's single phase. Its hot spot is
  // (1, -1) because MakeImageVariable numbers the phases afresh for each variable.
  Root c(Variable("c"));
  Value third = ImagePhase(c, 2);
  EXPECT_EQ(ReadPhaseFields(third).width, 70);
  EXPECT_EQ(ReadPhaseFields(third).hotX, 1);
  EXPECT_EQ(ReadPhaseFields(third).hotY, -1);
  EXPECT_EQ(PictureOf(*PhaseColourBitmap(ImagePhase(c, 0))), "rrr|ggg");
}

TEST_F(ImageFilesTest, ReadingFailsWithTheFilesName) {
  MakeImageVariable("a", {{3, 2}, {4, 4}, {1, 1}});
  Ok("[saveimage \"three :a]");
  // The length is given because the bytes contain zeros, at the first of which a plain string
  // literal would end.
  scratch.MakeFile("image/broken.lgw", std::string("\x02\x00\x09\x00", 4));
  // Asking for phase 5 of three is an error of its own, apart from a file that cannot be read.
  // Numbers out of range, such as phase 0 or a count of 251, are refused without naming a file.
  RunRows({
      {"[loadimage \"three [5]]", "", kErrorNoSuchFilePhase, "three.lgw"},
      {"[loadimage \"nosuch []]", "", kErrorCannotOpenFile, "nosuch.lgw"},
      {"[loadimage \"broken []]", "", kErrorCannotOpenFile, "broken.lgw"},
      {"[loadimage \"three \"x]", "", kErrorNeedsList},
      {"[loadimage [] []]", "", kErrorNeedsPlainWord},
      {"[loadimage \"three [0]]", "", kErrorOutOfRange},
      {"[loadimage \"three [1 251]]", "", kErrorOutOfRange},
  });
  // A name outside the image folder keeps its folder.
  ClearError();
  // ReadImageFile takes its file from the name set here and adds the extension. The file does not
  // exist, and as it lies in the project folder the error gives its full path, where files in the
  // image folder are reported by name alone.
  SetLgwFileName(DosName(scratch / "project/x"));
  EXPECT_FALSE(ReadImageFile(0, 1));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  EXPECT_EQ(GetString(ErrorState.ErrorDatum), DosName(scratch / "project/x.lgw"));
}

// Image files of 24-bit pictures whose headers say more than the file holds (as the image
// editor writes them) fail as any unreadable file does.
TEST_F(ImageFilesTest, FilesWithBrokenHeadersFailWithTheFilesName) {
  LogoOptions.imageColourBits = 24;
  {
    // The block ends the roots before the save, so from there on the name record alone keeps the
    // image alive.
    RootedList phases;
    phases.push_back(TestPhase("rrggbb|rrggbb|bbggrr|bbggrr|rgbrgb", "o.....|......|......|......|.....o"));
    Root image(MakeImage(phases));
    Value record = MakeName(ByteString("a"));
    SetRef(record, name_record::kValue, image);
  }
  Ok("[saveimage \"good :a]");
  const std::string good = ReadWhole(Image("good.lgw"));
  // Where the bitmap's info header starts: after the two bytes of the picture count, the narrow
  // record header and the bitmap file header. The assertion below checks the offset by finding the
  // 24 bits a pixel at byte 14 of that header.
  constexpr size_t kInfo = 2 + kNarrowHeaderSize + kBmpFileHeaderSize;
  ASSERT_EQ(static_cast<uint8_t>(good[kInfo + 14]), 24);
  // Writes the number with its lowest byte first, as bitmap headers store it: 2000, or 0x7D0,
  // becomes D0 07 00 00.
  auto put32 = [](std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  struct Case {
    const char* name;
    // A std::function is needed because two of the lambdas capture put32, which a plain function
    // pointer could not hold.
    std::function<void(std::string&)> spoil;
  } cases[] = {
      {"cut short", [](std::string& b) { b.pop_back(); }},
      {"a record past the end", [](std::string& b) { b[3] = static_cast<char>(b[3] + 1); }},
      {"a picture past its record", [](std::string& b) { b[8] = b[2], b[9] = b[3]; }},
      {"a count past the records", [](std::string& b) { b[0] = 2; }},
      {"2000 x 2000 pixels", [&](std::string& b) { put32(b, kInfo + 4, 2000), put32(b, kInfo + 8, 2000); }},
      {"bits past the end", [&](std::string& b) { put32(b, 2 + kNarrowHeaderSize + 10, 0xFFFFFFF0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps the damage to one field at a time; otherwise a later case
    // could fail because of an earlier one.
    std::string bytes = good;
    c.spoil(bytes);
    scratch.MakeFile("image/bad.lgw", bytes);
    RunRows({{"[loadimage \"bad []]", "", kErrorCannotOpenFile, "bad.lgw"}});
  }
}

TEST_F(ImageFilesTest, AZeroByteFileIsTheEmptyImage) {
  scratch.MakeFile("image/empty.lgw");
  // A file without bytes has no phases to run out of: even [3] gives the empty image, where a
  // start past the end of a real file is an error.
  RunRows({{"[print count loadimage \"empty []]", "0\n"}, {"[print image? loadimage \"empty [3]]", "true\n"}});
}

TEST_F(ImageFilesTest, SavingEmptyImagesWritesNoFile) {
  RunRows({{"[( saveimage \"none emptyimage emptyimage )]", ""}});
  // The command succeeds without output, so the missing file is the one sign that nothing was
  // written.
  EXPECT_FALSE(Exists(Image("none.lgw")));
}

TEST_F(ImageFilesTest, SavingChecksItsInputs) {
  MakeImageVariable("a", {{3, 2}});
  // A list in place of the name must have exactly two items, the file name and a shape name, so
  // one item and three items both fail.
  RunRows({
      {"[saveimage \"x \"abc]", "", kErrorNeedsImage},
      {"[saveimage [x] :a]", "", kErrorNeedsPair},
      {"[saveimage [x y z] :a]", "", kErrorNeedsPair},
      {"[( saveimage \"x )]", "", kErrorTooFewInputs},
  });
  // SetUp turns saving on again for the next test, so this need not be put back.
  LogoOptions.save = 0;
  RunRows({{"[saveimage \"x :a]", "", kErrorImageSavingOff}});
  EXPECT_FALSE(Exists(Image("x.lgw")));
}

TEST_F(ImageFilesTest, AShapeNameFollowsTheLastRecordCutToEightCharacters) {
  MakeImageVariable("a", {{3, 2}});
  Ok("[saveimage [named averylongname] :a]");
  const std::string bytes = ReadWhole(Image("named.lgw"));
  // `averylongname` is cut to its first eight letters, `averylon`, and these are the last bytes of
  // the file. The load after this still counts one phase, so the name is not taken for another
  // picture.
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "averylon");
  RunRows({{"[print count loadimage \"named []]", "1\n"}});
}

// A phase larger than the format holds fails the image; the images before it stay.
TEST_F(ImageFilesTest, AFailedSaveKeepsTheImagesWrittenBeforeTheFailingOne) {
  MakeImageVariable("good", {{3, 2}});
  MakeImageVariable("bad", {{2, 2}, {3, 3}});
  Root bad(Variable("bad"));
  // The width is changed in the phase alone, while its bitmap stays 3 x 3. It is the second phase
  // that fails, so the image has a good phase before the bad one.
  SetI16(ImagePhase(bad, 1), phase::kWidth, 256);
  scratch.MakeFile("image/old.lgw", "old bytes");
  RunRows({{"[saveimage \"old :bad]", "", kErrorCannotCreateFile, "old.lgw"}});
  EXPECT_EQ(ReadWhole(Image("old.lgw")), "old bytes") << "nothing was written whole";
  // The command still reports the error, but this time a whole image came first. The file now
  // holds the one phase of good, and the first phase of bad is not kept with it.
  RunRows({{"[( saveimage \"old :good :bad )]", "", kErrorCannotCreateFile, "old.lgw"}});
  RunRows({{"[print count loadimage \"old []]", "1\n"}});
  // A name that runs through a plain file cannot be written even as root.
  const std::string plain = scratch.MakeFile("plain", "x");
  ClearError();
  // The operands go on the stack in the order of the inputs, the name before the image, and the 2
  // passed to the command counts them both.
  PushOperand(MakeWord(DosName(plain + "/y")));
  PushOperand(Variable("good"));
  SaveImageCommand(2, false);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
  EXPECT_EQ(ReadWhole(plain), "x");
}

TEST_F(ImageFilesTest, TheClipboardCarriesImageFiles) {
  MakeImageVariable("a", {{3, 2}, {2, 2}});
  // With nothing on the clipboard, loading fails as it does for a file that cannot be opened.
  RunRows({{"[loadimage \"clipboard []]", "", kErrorCannotOpenFile}});
  RunRows({{"[saveimage \"clipboard :a]", ""}, {"[print count loadimage \"clipboard []]", "2\n"}});
  ASSERT_TRUE(clipboard.data.count(ClipboardFormat::kImageFile));
  // A block larger than its file reads by its count.
  clipboard.data[ClipboardFormat::kImageFile] += ByteString::Ascii("slack at the end");
  // Two phases were saved, so [2] gives the last one; the added bytes are not taken for a third.
  RunRows({{"[print count loadimage \"clipboard [2]]", "1\n"}});
  // A single byte is too short even for the two-byte count at the start of an image file.
  clipboard.data[ClipboardFormat::kImageFile] = ByteString::Ascii("\x05");
  RunRows({{"[loadimage \"clipboard []]", "", kErrorCannotOpenFile}});
}

// A picture of 4096 x 4096 pixels whose codes end at once holds too few bytes for its
// pixels, whatever bytes follow the record: `loadimage` refuses it as an image that cannot
// be read, from a file and from the clipboard; one of a size the floor covers reads.
TEST_F(ImageFilesTest, APictureOfFewBytesIsRefusedWhateverFollowsIt) {
  // The two files differ in the size of their picture: 4096 x 4096 is 16,777,216 pixels and 512 x
  // 512 is 262,144. The large one is also followed by 256 KB of other bytes, which must not count
  // towards what its pixels need.
  const std::vector<uint8_t> few = lgw_samples::EndingPicturesFile(4096, {0, 0, 256 * 1024});
  const std::vector<uint8_t> small = lgw_samples::EndingPicturesFile(512, {});
  scratch.MakeFile("image/few.lgw", std::string(few.begin(), few.end()));
  scratch.MakeFile("image/small.lgw", std::string(small.begin(), small.end()));
  RunRows({{"[loadimage \"few []]", "", kErrorCannotOpenFile, "few.lgw"},
           {"[print count loadimage \"small []]", "1\n"}});
  clipboard.data[ClipboardFormat::kImageFile] = ByteString(few.data(), few.size());
  RunRows({{"[loadimage \"clipboard []]", "", kErrorCannotOpenFile}});
}

// The hand-over to the image editor: a new temporary file of ours, named in LgwFileName().
TEST_F(ImageFilesTest, ImagesForTheEditorGoToANewTemporaryFile) {
  MakeImageVariable("a", {{3, 2}, {2, 2}});
  // The empty list stands where a file name would be: with `true` the command chooses the file
  // itself and leaves its name in LgwFileName().
  PushOperand(EmptyList);
  PushOperand(Variable("a"));
  SaveImageCommand(2, true);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string path = HostPath(LgwFileName());
  EXPECT_TRUE(IsOwnTempFile(path));
  EXPECT_EQ(path.substr(path.size() - 4), ".TMP");
  // `*` reads the file named last, so this shows that the temporary file holds both phases.
  RunRows({{"[print count loadimage \"* []]", "2\n"}});
  // Here the hand-over differs from `saveimage`, which makes no file for empty images: the file
  // must exist for its name to be handed over.
  PushOperand(EmptyList);
  PushOperand(EmptyImageNode());
  SaveImageCommand(2, true);
  EXPECT_EQ(ReadWhole(HostPath(LgwFileName())), "") << "only empty images: the file stays empty";
  LogoOptions.save = 0;
  PushOperand(EmptyList);
  PushOperand(Variable("a"));
  SaveImageCommand(2, true);
  EXPECT_EQ(ErrorState.ErrorCode, 0) << "saving switched off does not stop the editor's hand-over";
}

TEST_F(ImageFilesTest, ColourListsAreThreeWholeNumbers) {
  // A fourth number is accepted and ignored, so the colour comes from 10, 20 and 30.
  Root list(BuildValue("[10 20 30 40]"));
  ColorRef rgb = 0;
  ASSERT_TRUE(ParseRgbList(list, &rgb));
  EXPECT_EQ(rgb, Rgb(10, 20, 30));
  for (const char* bad : {"[10 20]", "[10 20 256]", "[1 2 x]", "[-1 2 3]", "x"}) {
    SCOPED_TRACE(bad);
    // Clearing first makes sure that the error code and datum checked below come from this value
    // and not from the one before.
    ClearError();
    Root v(BuildValue(bad));
    EXPECT_FALSE(ParseRgbList(v, &rgb));
    EXPECT_EQ(ErrorState.ErrorCode, kErrorBadColour);
    // The raw values are compared, so the datum must be the very value passed in and not an equal
    // copy.
    EXPECT_EQ(ErrorState.ErrorDatum.raw(), v.get().raw());
  }
  ClearError();
  Root back(RgbToList(Rgb(1, 2, 3)));
  EXPECT_EQ(DescribeValue(back), "[1 2 3]");
}

// A saved workspace keeps its images in the companion file, and loading it reads them
// back through "*".
TEST_F(ImageFilesTest, SavedWorkspacesCarryTheirImagesInTheCompanionFile) {
  MakeImageVariable("pic", {{3, 2}, {70, 3}});
  MakeImageVariable("other", {{1, 1}});
  // The file primitives and the loader's services are not part of the fixture; this test installs
  // them and takes them out again at its end.
  InstallFilePrimitives();
  InstallDefinitionServices(&kLoaderServices);
  Ok("[save \"ws]");
  const std::string text = ReadWhole(scratch / "project/ws.lgo");
  // The start of 2 in [2 2] shows that other's single phase was written first; pic's two phases
  // follow it as numbers 2 and 3.
  EXPECT_NE(text.find("make \"pic loadimage \"* [2 2]\r\n"), std::string::npos) << text;
  ASSERT_TRUE(Exists(scratch / "project/ws.lgw"));
  // The variables are erased first, so the counts after the load can come from the files alone.
  Ok("[erall]");
  Ok("[load \"ws]");
  RunRows({{"[print count :pic]", "2\n"}, {"[print count :other]", "1\n"}});
  Root pic(Variable("pic"));
  EXPECT_EQ(ReadPhaseFields(ImagePhase(pic, 1)).width, 70);
  EXPECT_EQ(PictureOf(*PhaseColourBitmap(ImagePhase(pic, 0))), "rrr|ggg");
  InstallGroupDispatcher(PrimitiveGroup::File, nullptr);
  InstallDefinitionServices(nullptr);
  SetSourceFileName(ByteString());
}

// The writer that Logo source files use: images appended to the bytes of a file.
TEST_F(ImageFilesTest, CompanionFilesGrowImageByImage) {
  MakeImageVariable("a", {{3, 2}, {2, 2}});
  MakeImageVariable("b", {{66, 1}});
  ASSERT_TRUE(CanWriteImageFiles());
  ByteString file;
  PushOperand(Variable("a"));
  PushOperand(Variable("b"));
  // MakeList(2) builds the list from the two operands pushed above.
  Root images(MakeList(2));
  ASSERT_TRUE(AppendImagesToFile(&file, images));
  ASSERT_TRUE(AppendImagesToFile(&file, images));
  // The count at the start of the bytes is brought up to date by each append: a and b have 2 + 1
  // phases, and appending them twice gives 6.
  EXPECT_EQ(LoadU16(file.data()), 6);
  scratch.MakeFile("image/companion.lgw", file.bytes());
  // Phases 4 to 6 came from the second append, so the count of 3 shows that it went in after the
  // first one's pictures.
  RunRows({{"[print count loadimage \"companion [4]]", "3\n"}});
}


// Appending adds images after those already in the companion file, and a text on the
// clipboard carries its images as the clipboard's image file.
TEST_F(ImageFilesTest, AppendedAndClipboardTextsKeepTheirImages) {
  MakeImageVariable("first", {{3, 2}, {2, 2}});
  MakeImageVariable("second", {{4, 4}});
  InstallFilePrimitives();
  InstallDefinitionServices(&kLoaderServices);
  Ok("[save \"ws \":first]");
  Ok("[append \"ws \":second]");
  const std::string text = ReadWhole(scratch / "project/ws.lgo");
  // The appended line counts on from the phases already in the file: first has numbers 1 and 2, so
  // second starts at 3.
  EXPECT_NE(text.find("make \"first loadimage \"* [1 2]\r\nmake \"second loadimage \"* [3 1]\r\n"),
            std::string::npos)
      << text;
  Ok("[erall]");
  Ok("[load \"ws]");
  RunRows({{"[print count :first]", "2\n"}, {"[print count :second]", "1\n"}});
  Root second(Variable("second"));
  EXPECT_EQ(ReadPhaseFields(ImagePhase(second, 0)).width, 4);

  ScriptConsole console;  // holds the clipboard's text
  Ok("[save \"clipboard \":second]");
  // The clipboard's image file begins anew, so the same image that was phase 3 in the companion
  // file is phase 1 here.
  EXPECT_EQ(console.clipboard.bytes(), "make \"second loadimage \"* [1 1]\r\n");
  ASSERT_TRUE(clipboard.data.count(ClipboardFormat::kImageFile));
  // With the variable erased, the load has to take the text from the console's clipboard and the
  // picture from the fixture's.
  Ok("[erall]");
  Ok("[load \"clipboard]");
  RunRows({{"[print count :second]", "1\n"}});
  InstallGroupDispatcher(PrimitiveGroup::File, nullptr);
  InstallDefinitionServices(nullptr);
  SetSourceFileName(ByteString());
}

}  // namespace
}  // namespace tav::testing
