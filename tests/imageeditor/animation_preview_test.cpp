// The animation preview: the playback's times and steps, the preview's pixels over white
// and over another background, and a run of the dialog against a clock of the test's own.

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/dialogs/animation_preview.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

TEST(Animation, TimesFollowTheSpeed) {
  AnimationPlayer p;
  for (auto [speed, first, next] : {std::tuple{100, 6, 1}, std::tuple{1, 600, 595}, std::tuple{50, 306, 301}}) {
    p.speed = speed;
    EXPECT_EQ(p.FirstDelay(), first) << speed;
    EXPECT_EQ(p.NextDelay(), next) << speed;
  }
}

TEST(Animation, StepsForwardsBackwardsOnceOrInACycle) {
  struct Row {
    int count, shown;
    bool cycle, backwards;
    bool advanced;
    int after;
  };
  for (Row r : {Row{1, 1, false, false, false, 1}, Row{3, 1, false, true, false, 1}, Row{3, 3, true, false, true, 1},
                Row{3, 1, true, true, true, 3}, Row{3, 2, false, false, true, 3}, Row{3, 2, false, true, true, 1}}) {
    AnimationPlayer p;
    p.count = r.count;
    p.shown = r.shown;
    p.cycle = r.cycle;
    p.backwards = r.backwards;
    EXPECT_EQ(p.Advance(), r.advanced) << r.count << " " << r.shown;
    EXPECT_EQ(p.shown, r.after);
  }
}

TEST(Animation, TransparentPixelsShowTheBackgroundOrItsInverse) {
  PhaseRecord r;
  r.width = 3;
  r.height = 1;
  r.hotX = 1;
  r.working = Bitmap::MakeColour(3, 1);
  r.working->SetPixel(0, 0, Rgb(255, 255, 255));  // transparent, white
  r.working->SetPixel(1, 0, Rgb(0, 0, 0));        // transparent, black
  r.working->SetPixel(2, 0, Rgb(10, 20, 30));     // opaque
  r.mask = Bitmap::MakeMono(3, 1);
  r.mask->SetPixelIndex(0, 0, 1);
  r.mask->SetPixelIndex(1, 0, 1);
  struct Row {
    ColorRef background;
    uint32_t white, black;
  };
  for (Row row : {Row{Rgb(255, 255, 255), 0xFFFFFFFF, 0xFF000000}, Row{Rgb(0, 0, 255), 0xFF0000FF, 0xFFFFFF00}}) {
    const QImage out = ComposePreview(r, 150, 20, 40, row.background);
    ASSERT_EQ(out.size(), QSize(300, 40));
    EXPECT_EQ(out.pixel(149, 20), row.white);
    EXPECT_EQ(out.pixel(150, 20), row.black);
    EXPECT_EQ(out.pixel(151, 20), 0xFF0A141Eu);
    EXPECT_EQ(out.pixel(200, 5), PixelOfColour(row.background));
  }
  // A phase far outside the box is clipped.
  EXPECT_EQ(ComposePreview(r, 299, 39, 40, Rgb(255, 255, 255)).size(), QSize(300, 40));
  r.hotX = -5000;
  EXPECT_EQ(ComposePreview(r, 0, 0, 40, Rgb(255, 255, 255)).size(), QSize(300, 40));
}

struct TestClock : AnimationClock {
  std::vector<int> started;
  int stops = 0;
  void Start(int ms) override { started.push_back(ms); }
  void Stop() override { ++stops; }
};

TEST(Animation, APlaybackTicksAndClosingKeepsThePhaseShown) {
  test_support::StartQtOnce();
  LoadStringTables();
  PaintSession session;
  ImageDocument& doc = session.document;
  for (int i = 1; i <= 4; ++i) {
    doc.image[i].width = doc.image[i].height = 4;
    doc.image[i].stored = Bitmap::MakeColour(4, 4);
  }
  doc.image.count = 4;
  doc.current = 1;
  TestClock clock;
  int step = 0;
  std::vector<int> cut;
  bool labelCovered = true;
  // The phase bar's thumb, where the style draws it.
  QRect firstThumb, lastThumb;
  auto Thumb = [](EditorDialog& d) {
    auto* bar = static_cast<QScrollBar*>(d.View()->Control(114));
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  };
  EditorDialog::SetDriver([&](EditorDialog& d) {
    ASSERT_EQ(d.TemplateName(), "ANIMATION");
    switch (step++) {
      case 0:
        // Every text shows whole ("Vienas žingsnis" was cut), and the preview box, grown
        // down to the speed bar, leaves the speed's label alone.
        cut = d.View()->ClippedTexts(false);
        labelCovered = d.View()->ControlRect(100).intersects(d.View()->ControlRect(102));
        firstThumb = Thumb(d);
        return d.Press(101);  // start
      case 1:
      case 2: return platform::PostMessage(&d, platform::kWmTimer, 1);
      case 3:
        EXPECT_EQ(d.ItemText(113).view(), "3");
        lastThumb = Thumb(d);
        return d.Press(101);  // stop
      default: d.Press(kIdCancel);
    }
  });
  RunAnimation(session, &clock);
  EditorDialog::SetDriver(nullptr);
  EXPECT_EQ(cut, std::vector<int>{});
  EXPECT_FALSE(labelCovered);
  // From the first phase of four to the third the thumb goes more than half its way.
  EXPECT_LT(firstThumb.right(), lastThumb.left()) << "the thumb covers most of the bar";
  EXPECT_EQ(doc.current, 3);
  EXPECT_EQ(clock.started, (std::vector<int>{6, 1, 1})) << "speed 100";
  EXPECT_TRUE(doc.image[2].working) << "every phase is shown in working form";
  FreePhaseTable(doc.image);
}

}  // namespace
}  // namespace tav::paint
