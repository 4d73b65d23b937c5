// The video primitives without windows: `mci`'s replies as words, lists or nothing, its
// errors as error 48 with the text as a list, the placement lists of video windows in
// turtle and screen coordinates, the style words and the frames they add.

#include <gtest/gtest.h>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/values.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "media/media_control.h"
#include "media/video_primitives.h"
#include "media/video_window.h"
#include "platform/text_codec.h"
#include "tests/core/eval_fixture.h"

namespace tav::testing {
namespace {

// A device that never plays and answers with fixed facts, so that each reply can be foretold:
// length 1000, and a video of 64 by 48. Its mode is not ready, which gives both the two-word mode
// reply and the false for ready.
class StillDevice : public MediaDevice {
 public:
  int Open(const std::string&, MediaWaiter&) override { return kMediaOk; }
  int64_t Length() const override { return 1000; }
  int64_t Position() const override { return 0; }
  MediaMode Mode() const override { return MediaMode::kNotReady; }
  int Play(int64_t, int64_t) override { return kMediaOk; }
  int Stop() override { return kMediaOk; }
  int Pause() override { return kMediaOk; }
  int Resume() override { return kMediaOk; }
  int Seek(int64_t) override { return kMediaOk; }
  bool HasVideo() const override { return true; }
  QSize NaturalSize() const override { return QSize(64, 48); }
  QRect Destination() const override { return QRect(0, 0, 64, 48); }
};
std::unique_ptr<MediaDevice> MakeStill() { return std::make_unique<StillDevice>(); }

class VideoPrimitivesTest : public EvalTest {
 protected:
  // The device type and the dispatcher go in after the evaluator is set up, as the rows run
  // through it.
  void SetUp() override {
    EvalTest::SetUp();
    RegisterMediaDeviceType("stillvideo", MakeStill);
    InstallGroupDispatcher(PrimitiveGroup::Video, DispatchVideoPrimitive);
  }
  // Open devices are closed first, while their type is still registered and the evaluator still
  // stands.
  void TearDown() override {
    CloseAllMediaDevices();
    InstallGroupDispatcher(PrimitiveGroup::Video, nullptr);
    RegisterMediaDeviceType("stillvideo", nullptr);
    EvalTest::TearDown();
  }
  // Goes through the same text codec as the reply under test, so that both sides are compared as
  // Logo's bytes and not as UTF-8.
  static std::string ErrorText(int error) { return FromUtf8(MediaErrorText(error)).bytes(); }
};

TEST_F(VideoPrimitivesTest, RepliesAreWordsListsOrNothing) {
  // The rows depend on their order: the first opens the device under the alias f, and the later
  // ones ask that same device. The realize command answers nothing, which is fine as an
  // instruction but an error once print wants its value.
  RunRows({
      {"[print mci [open x.film type stillvideo alias f]]", "1\n"},
      {"[show mci [status f length]]", "1000\n"},
      {"[show mci [status f mode]]", "[not ready]\n"},
      {"[show mci [where f source]]", "[0 0 64 48]\n"},
      {"[print mci [status f ready]]", "false\n"},
      {"[mci [realize f normal]]", ""},
      {"[print mci [realize f normal]]", "", kErrorNoOutput},
      {"[( mci )]", "", kErrorTooFewInputs},
      {"[( mci [status f mode] [print 1] [print 2] )]", "", kErrorTooManyInputs},
  });
  Root none(MciReplyValue(""));
  EXPECT_TRUE(none.get().IsNull());
  Root word(MciReplyValue("1000"));
  EXPECT_EQ(DescribeValue(word), "1000");
  // Blanks at the ends and the double blank between the words leave no empty items: the result has
  // two words.
  Root list(MciReplyValue(" not  ready "));
  EXPECT_EQ(DescribeValue(list), "[not ready]");
  // A file name comes back as it was named: backslashes, signs and quotes are its own.
  Root file(MciReplyValue("C:\\LOGO\\my-clip+1.mid"));
  EXPECT_EQ(ValueToString(file).bytes(), "C:\\LOGO\\my-clip+1.mid");
  Root rect(MciReplyValue("0 0 -64 48"));
  EXPECT_EQ(DescribeValue(rect), "[0 0 -64 48]");
  // The next line read is Logo again.
  Root logo(ParseLine(ByteString::Ascii("\\+x")));
  // The reader treats the backslash as its escape and drops it, leaving +x, whereas the reply
  // above kept its backslashes. Reading a reply must not leave the reader in that other manner.
  EXPECT_EQ(DescribeValue(logo), "[+x]");
}

TEST_F(VideoPrimitivesTest, MediaErrorsAreError48WithTheirTextAsAList) {
  Run("[print mci [status nosuch mode]]");
  ASSERT_EQ(ErrorState.ErrorCode, kErrorDevice);
  ASSERT_TRUE(IsList(ErrorState.ErrorDatum));
  Root datum(ErrorState.ErrorDatum);
  ByteString printed = ValueToString(datum);
  EXPECT_EQ(printed.bytes(), ErrorText(kMediaUnknownDevice));
  Run("[closevideo \"nosuch]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorDevice) << "an alias without a window is closed by the command";
  // A lone quote is Logo's empty word, refused before any device is looked for.
  Run("[closevideo \"]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEmptyWord);
  Run("[print openvideo \"stillvideo!x.film \"f []]");
  EXPECT_EQ(output, "1\n") << "the empty placement opens without a window";
  Run("[print openvideo \"stillvideo!y.film \"g \"CHILD]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNeedsList) << "a placement that is no list";
  // Had the device stayed open under the alias g, this would answer with its mode.
  Run("[print mci [status g mode]]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorDevice) << "the failed openvideo closed its device";
}

TEST_F(VideoPrimitivesTest, PlacementLists) {
  // The four numbers are the expected corners a and b. In turtle mode y grows upwards and the
  // scroll is taken off: 0 0 lands at 200 - 10 = 190 and 150 - 20 = 130, and the default size then
  // gives 254, 178. In screen mode the third and fourth numbers are a signed size, with the last
  // pixel included: 10 and 100 end at 109, while 500 and -100 begin at 401.
  struct Row {
    const char* list;
    bool turtle;
    int left, top, right, bottom;
    uint16_t error;
  };
  // The drawing area is 400 x 300 with turtle point 0 0 at (200, 150), scrolled by
  // (10, 20); the screen is 1024 x 768. The default size is 64 x 48.
  const Row rows[] = {
      {"[]", true, 0, 0, 399, 299, 0},
      {"[0 0]", true, 190, 130, 254, 178, 0},
      {"[[0 0]]", true, 190, 130, 254, 178, 0},
      {"[-500 500]", true, 0, 0, 64, 48, 0},
      {"[[0 0] [100 -100]]", true, 190, 130, 290, 230, 0},
      {"[0 0 [-100 100]]", true, 90, 30, 190, 130, 0},
      {"[10 10 100 50]", false, 10, 10, 109, 59, 0},
      {"[10 10 -100 -50]", false, 0, 0, 10, 10, 0},
      {"[500 400 -100 -50]", false, 401, 351, 500, 400, 0},
      {"[1000 700 100 100]", false, 1000, 700, 1024, 768, 0},
      {"[10 10 0 50]", false, 0, 0, 0, 0, kErrorBadListItem},
      {"[10]", false, 0, 0, 0, 0, kErrorBadListItem},
      {"[[1 2 3]]", false, 0, 0, 0, 0, kErrorBadListItem},
      {"[1 2 3 4 5]", false, 0, 0, 0, 0, kErrorBadListItem},
      {"[1 2 [3 4] 5]", false, 0, 0, 0, 0, kErrorBadListItem},
      {"[a 2]", false, 0, 0, 0, 0, kErrorOutOfRange},
      {"[20000 2]", false, 0, 0, 0, 0, kErrorOutOfRange},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.list);
    // The error code is checked in rows that succeed too, so an error from the row before must not
    // linger.
    ClearError();
    PlacementLimits limits;
    limits.turtle = row.turtle;
    if (row.turtle) {
      limits.bounds = QRect(0, 0, 400, 300);
      limits.centre = QPoint(200, 150);
      limits.scroll = QPoint(10, 20);
    } else {
      // Built from two corners, this rectangle has 1024 and 768 as its right and bottom, where one
      // built from a width of 400 ends at 399. Hence the row at 1000 700 is cut to 1024, 768.
      limits.bounds = QRect(QPoint(0, 0), QPoint(1024, 768));
    }
    QPoint a, b;
    Root list(BuildValue(row.list));
    const bool ok = ParseVideoPlacement(list, limits, QSize(64, 48), a, b);
    EXPECT_EQ(ok, row.error == 0);
    EXPECT_EQ(ErrorState.ErrorCode, row.error);
    // For a badly built list the whole list is the datum, not the item at fault.
    if (row.error == kErrorBadListItem) {
      EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), row.list);
    }
    if (!ok) continue;
    EXPECT_EQ(a, QPoint(row.left, row.top));
    EXPECT_EQ(b, QPoint(row.right, row.bottom));
  }
  // The last row ends in an error, which is cleared before the fixture is taken down.
  ClearError();
}

TEST(VideoStyles, WordsAndTheFramesTheyAdd) {
  struct Row {
    const char* word;
    uint32_t style;
    int width, height;  // of a 64 x 48 video's window
  };
  // The words are taken in any mix of cases. The sizes show what each part adds: a thin border 2
  // in both directions, a caption 19 more in height, and a sizing frame 8 in both, so OVERALL
  // grows 48 to 48 + 8 + 19 = 75.
  const Row rows[] = {
      {"CHILD", 0x44000000, 64, 48},       {"childborder", 0x44800000, 66, 50},
      {"ChildCap", 0x44C00000, 66, 69},    {"OVERLAP", 0x04C80000, 66, 69},
      {"OVERSIZE", 0x04040000, 72, 56},    {"OVERALL", 0x04CF0000, 72, 75},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    std::optional<uint32_t> style = VideoStyleOfWord(ByteString::Ascii(row.word));
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(*style, row.style);
    EXPECT_EQ(GrowVideoSize(*style, QSize(64, 48)), QSize(row.width, row.height));
  }
  EXPECT_FALSE(VideoStyleOfWord(ByteString::Ascii("WINDOW")).has_value());
  // Styles can also be passed as bare bits: the dialog frame together with both scroll bars adds
  // 25 in each direction.
  EXPECT_EQ(GrowVideoSize(kWsDlgFrame | kWsVScroll | kWsHScroll, QSize(64, 48)), QSize(89, 73));
}

}  // namespace
}  // namespace tav::testing
