// The graphics unit's side of the lessons and the user buttons: image files read for the
// frame without touching the image file in use, the lessons that come with the program
// read whole with their pictures, and the faces of picture buttons.

#include <gtest/gtest.h>

#include <string>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/services/image_file_services.h"
#include "frame/lesson_text.h"
#include "frame/lesson_window.h"
#include "frame/picture_service.h"
#include "graphics/frame_pictures.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

class LessonPicturesTest : public GraphicsTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the picture service is installed, and TearDown goes the
    // other way round, so the service is gone before the base fixture is taken down.
    GraphicsTest::SetUp();
    InstallFramePictures();
  }
  void TearDown() override {
    InstallPictureService(nullptr);
    GraphicsTest::TearDown();
  }
  static ByteString Shipped(const std::string& file) {
    return DosName(std::string(TAV_PROGRAM_DIR) + "/problem/" + file);
  }
};

TEST_F(LessonPicturesTest, TheLessonsThatComeWithTheProgramReadWhole) {
  // A known name is put in force first, so that the checks at the end can tell whether reading for
  // the frame changed it.
  const ByteString kept = ByteString::Ascii("inuse.lgw");
  SetLgwFileName(kept);
  for (const char* file : {"kvadratas.txt", "sukimasis.txt"}) {
    SCOPED_TRACE(file);
    std::string bytes;
    ASSERT_TRUE(ReadLessonBytes(Shipped(file), kLessonByteLimit, &bytes));
    const LessonHeader header = ReadLessonHeader(bytes, {});
    EXPECT_FALSE(header.caption.empty());
    EXPECT_NE(header.columns, 0);
    int pictures = 0;
    RootedList keep;
    // The layout asks this function for the height of each picture; -1 reports one that could not
    // be read, and such a picture is not counted, so a failed read also shows in the count below.
    LessonPage page = LayOutLesson(LessonBody(bytes), header.columns, 15, [&](const LessonLine& line) -> int {
      const std::string name = ToUtf8(line.name);
      if (line.kind == LessonLineKind::kPicture) {
        std::unique_ptr<Bitmap> bitmap = Pictures().loadBitmap(Shipped(name + ".bmp"));
        if (!bitmap) return -1;
        ++pictures;
        return bitmap->height();
      }
      // The line's first number is lowered by one for the reader: a 1 in the lesson is passed as
      // 0.
      Value image = Pictures().readImageFile(Shipped(name + ".lgw"), line.first - 1, line.count);
      if (!image || ErrorState.ErrorCode != 0) return -1;
      // The list roots the image, so a collection during the rest of the layout cannot take it.
      keep.push_back(image);
      ++pictures;
      EXPECT_EQ(ImagePhaseCount(image), 4);
      return ReadPhaseFields(ImagePhase(image, 0)).height;
    });
    EXPECT_EQ(pictures, 1);
    EXPECT_GT(page.lineCount, header.rows / 2);
    // Every line fits the window's width.
    for (const LessonLine& line : page.lines) EXPECT_LE(line.text.size(), static_cast<size_t>(header.columns));
  }
  EXPECT_EQ(LgwFileName(), kept);
  // A failed read gives an empty Value and sets the error state, and it too must leave the file
  // name in use as it was.
  EXPECT_EQ(Pictures().readImageFile(Shipped("nera.lgw"), 0, 1), Value());
  EXPECT_NE(ErrorState.ErrorCode, 0);
  ClearError();
  EXPECT_EQ(LgwFileName(), kept);
}

TEST_F(LessonPicturesTest, FacesComeRaisedAndPressed) {
  std::unique_ptr<Bitmap> picture = Bitmap::MakeColour(10, 6);
  picture->Fill(Rgb(255, 0, 0));
  std::unique_ptr<Bitmap> raised, pressed;
  Pictures().makeButtonFaces(*picture, 10, 6, &raised, &pressed);
  ASSERT_TRUE(raised && pressed);
  EXPECT_EQ(raised->width(), 19);
  EXPECT_EQ(raised->height(), 15);
  // The solid red picture makes its place visible: (4, 4) is red on the raised face but grey on
  // the pressed one, where red is found at (6, 6).
  EXPECT_EQ(raised->Pixel(4, 4), Rgb(255, 0, 0));
  EXPECT_EQ(pressed->Pixel(4, 4), Rgb(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(pressed->Pixel(6, 6), Rgb(255, 0, 0));
}

}  // namespace
}  // namespace tav::testing
