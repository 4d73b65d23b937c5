// The graphics unit's side of the lessons and the user buttons: raised and pressed
// button faces, image files read for the frame without touching the image file in use,
// and the lessons that come with the program, read whole with their pictures.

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
#include "graphics/button_faces.h"
#include "graphics/frame_pictures.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

constexpr ColorRef kFace = 0xC0C0C0, kWhite = 0xFFFFFF, kGrey = 0x808080, kBlack = 0x000000;

ColorRef At(const Bitmap& b, int x, int y) { return b.Pixel(x, y) & 0xFFFFFF; }

TEST(ButtonFaces, TheBevelIsLightAboveWhenRaisedAndTheOtherWayWhenPressed) {
  std::unique_ptr<Bitmap> picture = Bitmap::MakeColour(10, 6);
  picture->Fill(Rgb(255, 0, 0));
  std::unique_ptr<Bitmap> faces[2];
  int w = 0, h = 0;
  MakeButtonFaces(&w, &h, faces, *picture, 10, 6, true);
  ASSERT_EQ(w, 19);
  ASSERT_EQ(h, 15);
  ASSERT_TRUE(faces[0] && faces[1]);
  for (int k = 0; k < 2; ++k) {
    const Bitmap& f = *faces[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(f.width(), 19);
    EXPECT_EQ(At(f, 0, 0), kBlack);
    EXPECT_EQ(At(f, 18, 14), kBlack);
    EXPECT_EQ(At(f, 1, 5), k == 0 ? kWhite : kGrey);   // left edge
    EXPECT_EQ(At(f, 9, 1), k == 0 ? kWhite : kGrey);   // top edge
    EXPECT_EQ(At(f, 9, 13), k == 0 ? kGrey : kWhite);  // bottom edge
    EXPECT_EQ(At(f, 17, 7), k == 0 ? kGrey : kWhite);  // right edge
    // The picture at the centre, two pixels lower and to the right when pressed.
    EXPECT_EQ(At(f, 4 + 2 * k, 4 + 2 * k), Rgb(255, 0, 0));
    EXPECT_EQ(At(f, 3 + 2 * k, 4 + 2 * k), kFace);
  }
  EXPECT_EQ(At(*faces[0], 14, 10), kFace);
  // A large picture's faces stop at 255.
  std::unique_ptr<Bitmap> large = Bitmap::MakeColour(250, 250);
  w = h = 0;
  MakeButtonFaces(&w, &h, faces, *large, 250, 250, false);
  EXPECT_EQ(w, 255);
  EXPECT_EQ(h, 255);
  ASSERT_TRUE(faces[0]);
  EXPECT_EQ(faces[0]->width(), 255);
}

class LessonPicturesTest : public GraphicsTest {
 protected:
  void SetUp() override {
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
  const ByteString kept = LgwFileName = ByteString::Ascii("inuse.lgw");
  for (const char* file : {"kvadratas.txt", "sukimasis.txt"}) {
    SCOPED_TRACE(file);
    std::string bytes;
    ASSERT_TRUE(ReadLessonBytes(Shipped(file), kLessonByteLimit, &bytes));
    const LessonHeader header = ReadLessonHeader(bytes, {});
    EXPECT_FALSE(header.caption.empty());
    EXPECT_NE(header.columns, 0);
    int pictures = 0;
    RootedList keep;
    LessonPage page = LayOutLesson(LessonBody(bytes), header.columns, 15, [&](const LessonLine& line) -> int {
      const std::string name = ToUtf8(line.name);
      if (line.kind == LessonLineKind::kPicture) {
        std::unique_ptr<Bitmap> bitmap = Pictures().loadBitmap(Shipped(name + ".bmp"));
        if (!bitmap) return -1;
        ++pictures;
        return bitmap->height();
      }
      Value image = Pictures().readImageFile(Shipped(name + ".lgw"), line.first - 1, line.count);
      if (!image || ErrorCode != 0) return -1;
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
  EXPECT_EQ(LgwFileName, kept);
  EXPECT_EQ(Pictures().readImageFile(Shipped("nera.lgw"), 0, 1), Value());
  EXPECT_NE(ErrorCode, 0);
  ClearError();
  EXPECT_EQ(LgwFileName, kept);
}

}  // namespace
}  // namespace tav::testing
