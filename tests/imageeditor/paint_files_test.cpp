// The editor's files against the main program's readers and writers (the picture units of
// graphics/pictures): an image saved by one loads identically in the other; the wide
// form, the trailer and the phase limit; BMP and icon files; icons out of programs.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/pictures/bmp_rle.h"
#include "graphics/pictures/icon_file.h"
#include "graphics/pictures/lgw_format.h"
#include "icon_fixtures.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/files/icon_resources.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "tests/pictures/lgw_samples.h"
#include "tests/platform/address_space_limit.h"

namespace tav::paint {
namespace {

struct Recorder : DocumentHooks {
  std::vector<std::string> messages;
  void ShowMessage(const ByteString& text) override { messages.push_back(text.bytes()); }
};

using test_support::Mask;
using test_support::Picture;
using test_support::SamePixels;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadStringTables();
    session_.colours.Reset();
    session_.colours.SelectColor(session_.colours.right, 15);
    char pattern[] = "/tmp/paint_files_XXXXXX";
    folder_ = mkdtemp(pattern);
    doc_.SetHooks(&hooks_);
    session_.document.shape = ShapeNameState();
  }
  void TearDown() override { std::system(("rm -rf " + folder_).c_str()); }
  ByteString Name(const std::string& file) const { return DosName(folder_ + "/" + file); }
  std::vector<uint8_t> Bytes(const std::string& file) const {
    std::ifstream in(folder_ + "/" + file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& file, const std::vector<uint8_t>& bytes) const {
    std::ofstream(folder_ + "/" + file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
  }
  // Three phases: narrow ones and, when `wide`, one of 65 pixels.
  void MakeImage(bool wide) {
    FreePhaseTable(doc_.image);
    const int widths[3] = {10, wide ? 65 : 20, 7};
    for (int i = 1; i <= 3; ++i) {
      PhaseRecord& r = doc_.image[i];
      r.width = widths[i - 1];
      r.height = 5 + i;
      r.hotX = i == 2 ? -3 : i;
      r.hotY = 2 * i;
      r.stored = Picture(r.width, r.height, i);
      if (i != 3) r.mask = Mask(r.width, r.height);
    }
    doc_.image.count = 3;
    doc_.current = 1;
    doc_.LoadPhase();
  }
  std::string folder_;
  PaintSession session_;
  ImageDocument& doc_ = session_.document;
  Recorder hooks_;
};

TEST_F(Files, AnImageTheEditorSavesReadsTheSameInTheMainProgram) {
  for (bool wide : {false, true}) {
    MakeImage(wide);
    ASSERT_TRUE(SaveLgwFile(doc_, Name("shape.lgw")));
    const std::vector<uint8_t> bytes = Bytes("shape.lgw");
    ASSERT_GT(bytes.size(), 4u);
    // A wide file has its mark right after the count, before the first record.
    EXPECT_EQ(bytes[2] == 0 && bytes[3] == 0, wide);
    BinaryFile file{std::vector<uint8_t>(bytes)};
    LgwReader reader(file, PaintBmpReadOptions());
    uint16_t count = 0;
    ASSERT_TRUE(reader.ReadCount(&count));
    ASSERT_EQ(count, 3);
    for (int i = 1; i <= 3; ++i) {
      LgwPhase phase;
      ASSERT_TRUE(reader.ReadPhase(&phase)) << i;
      const PhaseRecord& r = doc_.image[i];
      EXPECT_EQ(phase.hotX, r.hotX);
      EXPECT_EQ(phase.hotY, r.hotY);
      EXPECT_EQ(phase.width, r.width);
      ASSERT_NE(phase.colour, nullptr);
      EXPECT_TRUE(SamePixels(*phase.colour, *r.stored)) << i;
      EXPECT_EQ(phase.mask != nullptr, r.mask != nullptr);
      if (phase.mask) {
        EXPECT_TRUE(SamePixels(*phase.mask, *r.mask));
      }
    }
    EXPECT_EQ(reader.Place(), file.Size()) << "no trailer: the shape name is the file's";
  }
}

TEST_F(Files, AnImageTheMainProgramWritesReadsTheSameInTheEditor) {
  // Narrow records, then the main program's wide mark in the middle, then a trailer.
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  ASSERT_TRUE(writer.Begin(file));
  auto a = Picture(12, 9, 1), b = Picture(80, 3, 2);
  auto am = Mask(12, 9);
  ASSERT_TRUE(writer.AppendPhase(4, 5, 12, 9, a.get(), am.get(), 24, PaintBmpWriteOptions()));
  ASSERT_TRUE(writer.AppendPhase(-200, 0, 80, 3, b.get(), nullptr, 24, PaintBmpWriteOptions()));
  ASSERT_TRUE(writer.Commit());
  ASSERT_TRUE(writer.WriteTrailer(reinterpret_cast<const uint8_t*>("pelytes12"), 9));
  Put("two.lgw", file.TakeBytes());
  ASSERT_TRUE(LoadLgwFile(doc_, Name("two"), false)) << "no extension: .lgw";
  ASSERT_EQ(doc_.image.count, 2);
  EXPECT_EQ(doc_.image[2].hotX, -200);
  EXPECT_TRUE(SamePixels(*doc_.image[1].stored, *a));
  EXPECT_TRUE(SamePixels(*doc_.image[1].mask, *am));
  EXPECT_TRUE(SamePixels(*doc_.image[2].stored, *b));
  // The working phase is the colour as drawn: inverted back under the mask.
  EXPECT_EQ(doc_.work.colour->Pixel(0, 0), a->Pixel(0, 0) ^ 0xFFFFFF);
  EXPECT_EQ(session_.document.shape.name, ByteString::Ascii("pelytes1"));
  EXPECT_TRUE(session_.document.shape.fromFile);
}

TEST_F(Files, TheLimitLeavesTheTrailerFoundBehindTheSkippedPhases) {
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  ASSERT_TRUE(writer.Begin(file));
  auto p = Picture(2, 2, 3);
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(writer.AppendPhase(0, 0, 2, 2, p.get(), nullptr, 24, PaintBmpWriteOptions()));
  ASSERT_TRUE(writer.Commit());
  ASSERT_TRUE(writer.WriteTrailer(reinterpret_cast<const uint8_t*>("kamuolys"), 8));
  Put("many.lgw", file.TakeBytes());
  doc_.phaseLimit = kLinkedPhaseLimit;
  ASSERT_TRUE(LoadLgwFile(doc_, Name("many.lgw"), false));
  EXPECT_EQ(doc_.image.count, 250);
  EXPECT_EQ(session_.document.shape.name, ByteString::Ascii("kamuolys"));
}

TEST_F(Files, TheTrailerIsWrittenOnlyForAShapeNameOfItsOwn) {
  struct Row {
    const char* shape;
    const char* trailer;
  };
  for (Row row : {Row{"turtle", ""}, Row{"kelmas", "kelmas"}, Row{"abcdefghi", "abcdefgh"}, Row{"", ""}}) {
    MakeImage(false);
    session_.document.shape.name = ByteString::Ascii(row.shape);
    ASSERT_TRUE(SaveLgwFile(doc_, Name("Turtle.lgw")));
    const std::vector<uint8_t> bytes = Bytes("Turtle.lgw");
    BinaryFile file{std::vector<uint8_t>(bytes)};
    LgwReader reader(file, PaintBmpReadOptions());
    uint16_t count = 0;
    ASSERT_TRUE(reader.ReadCount(&count) && reader.Skip(count));
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(reader.Place()), bytes.end()), row.trailer) << row.shape;
  }
}

TEST_F(Files, ABrokenOrEmptyFileLeavesTheImageAndShowsItsMessage) {
  MakeImage(false);
  Put("broken.lgw", {3, 0, 40, 0, 1, 2});
  EXPECT_FALSE(LoadLgwFile(doc_, Name("broken.lgw"), false));
  EXPECT_EQ(doc_.image.count, 3);
  Put("empty.lgw", {0, 0});
  EXPECT_FALSE(LoadLgwFile(doc_, Name("empty.lgw"), false));
  EXPECT_EQ(hooks_.messages,
            (std::vector<std::string>{P(kMessageCannotOpenImage).bytes(), P(kMessageCannotOpenImage).bytes()}));
}

// Files the editor wrote, with headers that say more than the file holds: each leaves the
// image as it was and shows the message of an unreadable image.
TEST_F(Files, FilesWithBrokenHeadersLeaveTheImageAndShowTheirMessage) {
  MakeImage(false);
  doc_.image[3].mask = Mask(doc_.image[3].width, doc_.image[3].height);
  ASSERT_TRUE(SaveLgwFile(doc_, Name("good.lgw")));
  const std::vector<uint8_t> good = Bytes("good.lgw");
  constexpr size_t kPicture = 2 + kNarrowHeaderSize, kInfo = kPicture + kBmpFileHeaderSize;
  ASSERT_EQ(LoadU16(&good[kInfo + 14]), 24);
  const size_t second = 2 + LoadU16(&good[2]), last = second + LoadU16(&good[second]);
  ASSERT_EQ(last + LoadU16(&good[last]), good.size());
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"cut short", [](auto& b) { b.pop_back(); }},
      {"the last record past the end", [=](auto& b) { StoreU16(&b[last], static_cast<uint16_t>(LoadU16(&b[last]) + 1)); }},
      {"a picture past its record", [](auto& b) { StoreU16(&b[8], LoadU16(&b[2])); }},
      {"a count past the records", [](auto& b) { StoreU16(&b[0], 4); }},
      {"2000 x 2000 pixels", [](auto& b) {
         StoreU32(&b[kInfo + 4], 2000);
         StoreU32(&b[kInfo + 8], 2000);
       }},
      {"bits past the end", [](auto& b) { StoreU32(&b[kPicture + 10], 0xFFFFFFF0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    Put("bad.lgw", bytes);
    hooks_.messages.clear();
    EXPECT_FALSE(LoadLgwFile(doc_, Name("bad.lgw"), false));
    EXPECT_EQ(doc_.image.count, 3);
    EXPECT_EQ(hooks_.messages, std::vector<std::string>{P(kMessageCannotOpenImage).bytes()});
  }
}

TEST_F(Files, BmpFilesBothWays) {
  MakeImage(false);
  ASSERT_TRUE(SavePhaseBmp(doc_, Name("phase.bmp")));
  BinaryFile file;
  ASSERT_TRUE(file.OpenRead(folder_ + "/phase.bmp"));
  auto read = ReadBmpFile(file, PaintBmpReadOptions());
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(SamePixels(*read, *doc_.work.colour));
  // The main program's picture of 300 x 10 comes in cut to 255, with the sizes told.
  BinaryFile out{std::vector<uint8_t>()};
  auto big = Picture(300, 10, 5);
  ASSERT_GT(WriteBmpFile(out, *big, BmpForm::kFileImage, 24, PaintBmpWriteOptions()), 0u);
  Put("big.bmp", out.TakeBytes());
  ASSERT_TRUE(LoadFileOfKind(doc_, Name("big.bmp"), kKindBmp, false));
  EXPECT_EQ(doc_.image.count, 1);
  EXPECT_EQ(doc_.work.width, 255);
  EXPECT_EQ(doc_.work.colour->Pixel(254, 9), big->Pixel(254, 9));
  ASSERT_EQ(hooks_.messages.size(), 1u);
  EXPECT_NE(hooks_.messages[0].find("(300 x 10) -> (255 x 10)"), std::string::npos);
}

TEST_F(Files, IconFilesBothWays) {
  // The editor's icon: 766 bytes; read back, a 20 x 20 phase on a transparent right slot
  // is opaque where it was drawn and transparent around it.
  session_.colours.SelectColor(session_.colours.right, -1);
  FreePhaseTable(doc_.image);
  doc_.image[1].width = doc_.image[1].height = 20;
  doc_.image[1].stored = Picture(20, 20, 9);
  doc_.image.count = 1;
  doc_.GoToFirstPhase();
  ASSERT_TRUE(SaveIconFile(doc_, Name("shape.ico")));
  std::vector<uint8_t> bytes = Bytes("shape.ico");
  ASSERT_EQ(bytes.size(), 766u);
  std::vector<IconPicture> icons = ReadIcons(bytes);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].mask->PixelIndex(5, 5), 0);
  EXPECT_EQ(icons[0].mask->PixelIndex(25, 25), 1);
  EXPECT_EQ(icons[0].colour->Pixel(25, 25), Rgb(255, 255, 255));
  // The main program's icon file, read as the editor's phase.
  BinaryFile out{std::vector<uint8_t>()};
  auto colour = Bitmap::MakeColour(32, 32);
  colour->Fill(Rgb(0, 0, 0xBF));
  ASSERT_TRUE(WriteIconFile(out, *colour, nullptr, PaintBmpWriteOptions()));
  Put("main.ico", out.TakeBytes());
  ASSERT_TRUE(LoadFileOfKind(doc_, Name("main.ico"), kKindIco, false));
  EXPECT_EQ(doc_.image.count, 1);
  EXPECT_EQ(doc_.work.colour->Pixel(31, 0), Rgb(0, 0, 0xBF));
  EXPECT_EQ(doc_.work.mask->PixelIndex(31, 0), 0);
  // A file without icons fails with its message.
  Put("none.dll", {'M', 'Z', 0, 0});
  EXPECT_FALSE(LoadFileOfKind(doc_, Name("none.dll"), kKindDll, false));
  EXPECT_EQ(hooks_.messages.back(), P(kMessageNoIcons).bytes());
}

TEST_F(Files, PreviewsAreThumbnailsOfTheColoursAsDrawn) {
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  ASSERT_TRUE(writer.Begin(file));
  auto big = Picture(200, 100, 1), small = Picture(40, 30, 2);
  auto mask = Mask(40, 30);
  ASSERT_TRUE(writer.AppendPhase(0, 0, 200, 100, big.get(), nullptr, 24, PaintBmpWriteOptions()));
  ASSERT_TRUE(writer.AppendPhase(0, 0, 40, 30, small.get(), mask.get(), 24, PaintBmpWriteOptions()));
  ASSERT_TRUE(writer.Commit());
  Put("thumbs.lgw", file.TakeBytes());
  PhaseTable table;
  ByteString name = Name("thumbs.lgw");
  ASSERT_TRUE(OpenLgwFile(name, table, LgwOpenKind::kPhaseList, kPhaseCapacity, session_.document.shape));
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table[1].width, 64);
  EXPECT_EQ(table[1].height, 32);
  EXPECT_EQ(table[1].stored->width(), 64);
  EXPECT_EQ(table[2].width, 40);
  EXPECT_EQ(table[2].mask, nullptr);
  EXPECT_EQ(table[2].stored->Pixel(0, 0), small->Pixel(0, 0) ^ 0xFFFFFF) << "inverted back under the mask";
  ASSERT_TRUE(OpenLgwFile(name, table, LgwOpenKind::kPreview, kPhaseCapacity, session_.document.shape));
  EXPECT_EQ(table.count, 1);
  ASSERT_TRUE(OpenLgwFile(name, table, LgwOpenKind::kNameOnly, kPhaseCapacity, session_.document.shape));
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(session_.document.shape.name, ByteString::Ascii("thumbs"));
}

// A picture of 4096 x 4096 pixels whose codes end at once holds too few bytes for its
// pixels, whatever follows the record: the file is refused with the message of an image
// that cannot be read, and the image stays.
TEST_F(Files, APictureOfFewBytesIsRefusedWhateverFollowsIt) {
  MakeImage(false);
  Put("few.lgw", lgw_samples::EndingPicturesFile(4096, {0, 0, 256 * 1024}));
  EXPECT_FALSE(LoadLgwFile(doc_, Name("few.lgw"), false));
  EXPECT_EQ(doc_.image.count, 3);
  EXPECT_EQ(hooks_.messages, std::vector<std::string>{P(kMessageCannotOpenImage).bytes()});
}

// Files are read where their records, directories and pictures lie, never whole: images,
// icon files, programs and libraries with 2 GB of sparse bytes behind what they hold open
// under an address-space limit far below that, for editing and for the open dialog.
TEST_F(Files, FilesAreReadWhereTheirPartsLieNeverWhole) {
  if (!testing::AddressSpaceLimit::Possible()) GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
  MakeImage(false);
  ASSERT_TRUE(SaveLgwFile(doc_, Name("long.lgw")));
  Put("long.ico", icon_fixtures::IcoFile(3));
  Put("long.dll", icon_fixtures::NeFile(2));
  Put("long.exe", icon_fixtures::PeFile(2));
  constexpr off_t kTail = off_t{2} << 30;
  for (const char* file : {"long.lgw", "long.ico", "long.dll", "long.exe"}) {
    const std::string path = folder_ + "/" + file;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    ASSERT_EQ(truncate(path.c_str(), st.st_size + kTail), 0) << file;
  }
  FreePhaseTable(doc_.image);
  PhaseTable preview;
  ByteString name = Name("long.lgw");
  bool lgw = false, previewed = false, ico = false, dll = false, exe = false;
  {
    testing::AddressSpaceLimit limit(size_t{256} << 20);
    lgw = LoadLgwFile(doc_, Name("long.lgw"), false);
    previewed = OpenLgwFile(name, preview, LgwOpenKind::kPreview, 1, session_.document.shape) && preview.count == 1;
    ico = LoadFileOfKind(doc_, Name("long.ico"), kKindIco, false) && doc_.image.count == 1;
    dll = LoadFileOfKind(doc_, Name("long.dll"), kKindDll, false) && doc_.image.count == 2;
    exe = LoadFileOfKind(doc_, Name("long.exe"), kKindExe, false) && doc_.image.count == 2;
  }
  EXPECT_TRUE(lgw);
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(ico);
  EXPECT_TRUE(dll);
  EXPECT_TRUE(exe);
  EXPECT_EQ(hooks_.messages, std::vector<std::string>());
}

// A read that the memory cannot hold fails as a broken file does, never ending the
// editor: here the clipboard's reader, whose bytes are already in memory, under an
// address-space limit that leaves no room for a picture's codes, of a picture whose codes
// are many and of a small one that claims many bytes after its end.
TEST_F(Files, AReadTheMemoryCannotHoldFailsLikeABrokenFile) {
  if (!testing::AddressSpaceLimit::Possible()) GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
  std::vector<uint8_t> indices(600 * 600);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7 + i / 600);
  const std::vector<uint8_t> many = EncodeBmpRle(indices.data(), 8, 600, 600);
  ASSERT_GT(many.size(), size_t{256} << 10);
  std::vector<uint8_t> ending(size_t{512} << 10, 0);
  ending[1] = 1;  // the end of the picture, then zeros
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
  } rows[] = {{"many codes", lgw_samples::WideFile({lgw_samples::CodedBmp(8, 600, 600, many)}, {})},
              {"codes that end at once", lgw_samples::WideFile({lgw_samples::CodedBmp(8, 100, 100, ending)}, {})}};
  // The memory as the check of low memory sees it is plenty: the read itself meets the limit.
  SetMemoryProbe([] { return platform::MemoryFigures{true, uint64_t{1} << 32, uint64_t{1} << 31}; });
  for (Row& r : rows) {
    SCOPED_TRACE(r.name);
    PhaseTable table;
    ASSERT_TRUE(ReadLgwBytes(r.bytes, table, LgwOpenKind::kEdit, 1, nullptr)) << "with room it reads";
    FreePhaseTable(table);
    bool read = true, thrown = false;
    std::vector<void*> taken;
    {
      testing::AddressSpaceLimit limit(0);
      // What the allocator holds free is taken too, in blocks smaller than the codes.
      while (taken.size() < 16384) {
        void* block = std::malloc(size_t{128} << 10);
        if (block == nullptr) break;
        taken.push_back(block);
      }
      try {
        read = ReadLgwBytes(std::move(r.bytes), table, LgwOpenKind::kEdit, 1, nullptr);
      } catch (...) {
        thrown = true;
      }
      for (void* block : taken) std::free(block);
    }
    EXPECT_FALSE(thrown);
    EXPECT_EQ(table.count, read ? 1 : 0);
    FreePhaseTable(table);
  }
  SetMemoryProbe(nullptr);
}

TEST(FileKinds, ByExtension) {
  struct Row {
    const char* name;
    int wanted;
    bool replace;
    int kind;
    const char* after;
  };
  for (Row r : {Row{"a\\shape", 0, false, 0, "a\\shape.LGW"}, Row{"shape.Bmp", 0, false, 1, "shape.Bmp"},
                Row{"shape.txt", 0, false, -1, "shape.txt"}, Row{"shape.txt", 2, true, 2, "shape.ICO"},
                Row{"shape.lgw", 0, true, 0, "shape.lgw"}, Row{"c:\\x.y\\shape", 1, false, 1, "c:\\x.y\\shape.BMP"},
                Row{"prog.EXE", 0, false, 3, "prog.EXE"}, Row{"lib.dll", 0, false, 4, "lib.dll"}}) {
    ByteString name = ByteString::Ascii(r.name);
    EXPECT_EQ(GetFileKind(name, r.wanted, r.replace), r.kind) << r.name;
    EXPECT_EQ(name, ByteString::Ascii(r.after)) << r.name;
  }
}

}  // namespace
}  // namespace tav::paint
