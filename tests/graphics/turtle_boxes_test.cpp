// Turtle boxes: the pictures of each box kind, their layout, re-rendering at every change
// of the variable (also inside a running loop and for procedure inputs), `printto` into a
// box, sliders under QTest mouse events and their held track, the double click that
// opens the box editor, a variable dropped from the memory window, and the distance
// ruler.

#include <gtest/gtest.h>

// Before Qt's headers: the queue's field `slots` is a word Qt's headers define away.
#include "core/codes/error_numbers.h"
#include "core/names/click_input.h"

#include <QMenu>
#include <QTest>
#include <string>
#include <vector>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/primitives/redirection.h"
#include "core/services/editor_services.h"
#include "core/services/run_state.h"
#include "core/services/turtle_box_services.h"
#include "graphics/box_mouse.h"
#include "graphics/box_render.h"
#include "graphics/distance_ruler.h"
#include "graphics/graph_window_view.h"
#include "graphics/logo_colour.h"
#include "graphics/slider_boxes.h"
#include "graphics/turtle_boxes.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "platform/timers.h"
#include "platform/window_messages.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

constexpr uint32_t kCaption = 0x800000;  // the active caption's navy, as 0x00bbggrr

class TurtleBoxesTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    InstallTurtleBoxes();
  }
  void TearDown() override {
    CancelBoxPress(&Window());
    InstallEditorServices(nullptr);
    InstallTurtleBoxService(nullptr);
    InstallPrintBoxService(nullptr);
    GraphicsTest::TearDown();
  }

  Value Box(const std::string& name) { return FindTurtle(ByteString(name)); }
  // Makes the turtle, tells it alone and turns it into a box.
  void MakeBox(const std::string& name, long double x = 0, long double y = 0) {
    Make(name, x, y);
    Ok("[tell \"" + name + " setboxmode \"true]");
  }
  const Bitmap* Picture(const std::string& name) {
    Value shape = GetRef(Box(name), turtle::kShape);
    return ImagePhaseCount(shape) ? PhaseColourBitmap(ImagePhase(shape, 0)) : nullptr;
  }
  const Bitmap* Mask(const std::string& name) {
    Value shape = GetRef(Box(name), turtle::kShape);
    return ImagePhaseCount(shape) ? PhaseMaskBitmap(ImagePhase(shape, 0)) : nullptr;
  }
  // How many pixels of the colour lie in the rectangle of the picture.
  int CountColour(const Bitmap& b, uint32_t colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom && y < b.height(); ++y)
      for (int x = left; x < right && x < b.width(); ++x) n += (b.Pixel(x, y) & 0xFFFFFF) == colour;
    return n;
  }
  QPoint Client(int areaX, int areaY) { return QPoint(areaX, areaY); }
  long Number(const std::string& name) { return std::stol(Report(":" + name)); }
  QWidget* View() { return Window().View(); }
};

TEST_F(TurtleBoxesTest, EachKindRendersItsTextFrameTitleAndBackground) {
  struct Case {
    const char* value;
    const char* settings;
    int columns, rows;
    bool title, frame;
    uint32_t background, text;
  };
  const uint32_t white = BasicColourRgb(15), black = BasicColourRgb(0);
  const std::vector<Case> cases = {
      {"[a [b c]]", "[pp 1]", kErrorOutOfMemory, 1, true, true, white, black},                // as show prints it
      {"[a [b c]]", "[pp 2 bg 14]", kErrorOutOfMemory, 1, true, true, BasicColourRgb(14), black},
      {"[a [b c]]", "[pp 3 title 0 frame 0]", kErrorTooFewInputs, 1, false, false, white, black},  // as print prints it
      {"[[1 2] [3 4] x]", "[pp 4]", kErrorNoValue, 3, true, true, white, black},          // one item a line
      {"[abc]", "[pp 3 bg 0 title 0]", kErrorNoValue, 1, false, true, black, white},       // black: white text
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    const std::string name = "b" + std::to_string(++n);
    MakeBox(name);
    Ok("[make \"" + name + " " + c.value + " setbox " + c.settings + "]");
    const Bitmap* p = Picture(name);
    ASSERT_NE(p, nullptr);
    const int t = c.title ? BoxMetrics().BoxTitleHeight : 0;
    EXPECT_EQ(p->width(), c.columns * BoxMetrics().BoxCellWidth + 3);
    EXPECT_EQ(p->height(), c.rows * BoxMetrics().BoxCellHeight + 4 + t);
    EXPECT_EQ(BoxActualColumns(Box(name)), c.columns);
    EXPECT_EQ(BoxActualRows(Box(name)), c.rows);
    EXPECT_EQ(p->Pixel(0, p->height() - 1) & 0xFFFFFF, c.frame ? black : c.background);
    EXPECT_EQ(p->Pixel(p->width() - 2, p->height() - 2) & 0xFFFFFF, c.background);
    if (c.title) {
      EXPECT_EQ(p->Pixel(3, 3) & 0xFFFFFF, kCaption);
    }
    // Every text row holds glyph pixels, and nothing is drawn right of the last column.
    for (int row = 0; row < c.rows; ++row) {
      const int top = 2 + t + row * BoxMetrics().BoxCellHeight;
      EXPECT_GT(CountColour(*p, c.text, 2, top, 2 + c.columns * BoxMetrics().BoxCellWidth, top + BoxMetrics().BoxCellHeight), 0) << row;
    }
    EXPECT_EQ(Mask(name), nullptr);
  }
}

TEST_F(TurtleBoxesTest, ColourMarkersMarginsTransparencyAndTheLastLines) {
  MakeBox("m");
  Ok("[make \"m [[[4]red [2]green]] setbox [pp 5 title 0]]");
  const Bitmap* p = Picture("m");
  ASSERT_NE(p, nullptr);
  // The markers and the blank after each take no room: "red green" in 9 columns.
  EXPECT_EQ(BoxActualColumns(Box("m")), 9);
  const int cell = BoxMetrics().BoxCellWidth;
  EXPECT_GT(CountColour(*p, BasicColourRgb(4), 2, 2, 2 + 3 * cell, 2 + BoxMetrics().BoxCellHeight), 0);
  EXPECT_EQ(CountColour(*p, BasicColourRgb(2), 2, 2, 2 + 3 * cell, 2 + BoxMetrics().BoxCellHeight), 0);
  EXPECT_GT(CountColour(*p, BasicColourRgb(2), 2 + 4 * cell, 2, 2 + 9 * cell, 2 + BoxMetrics().BoxCellHeight), 0);

  // Margin -3 skips three characters of every line; 3 indents by three cells.
  Ok("[make \"m \"abcdef setbox [pp 3 size [3 1] margin -3]]");
  std::vector<uint32_t> skipped;
  for (int x = 0; x < Picture("m")->width(); ++x) skipped.push_back(Picture("m")->Pixel(x, 2 + BoxMetrics().BoxCellHeight / 2));
  Ok("[make \"m \"def setbox [margin 0]]");
  std::vector<uint32_t> plain;
  for (int x = 0; x < Picture("m")->width(); ++x) plain.push_back(Picture("m")->Pixel(x, 2 + BoxMetrics().BoxCellHeight / 2));
  EXPECT_EQ(skipped, plain);
  Ok("[make \"m \"abc setbox [size [6 1] margin 3]]");
  p = Picture("m");
  EXPECT_EQ(CountColour(*p, BasicColourRgb(0), 2, 2, 2 + 3 * cell, 2 + BoxMetrics().BoxCellHeight), 0);
  EXPECT_GT(CountColour(*p, BasicColourRgb(0), 2 + 3 * cell, 2, 2 + 6 * cell, 2 + BoxMetrics().BoxCellHeight), 0);

  // Transparent: the mask keeps frame and text opaque, the rest transparent.
  Ok("[setbox [bg -1 margin 0]]");
  const Bitmap* mask = Mask("m");
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->PixelIndex(0, 0), 0);
  EXPECT_EQ(mask->PixelIndex(p->width() - 2, 1), 1);

  // A kind-4 box of 30 lines, 5 rows high, shows lines 26 to 30.
  Ok("[make \"m [] repeat 30 [make \"m lput repcount :m] setbox [pp 4 size [0 5] bg 0 offset -1]]");
  EXPECT_EQ(BoxActualRows(Box("m")), 5);
  EXPECT_EQ(LastBoxLayout().offset, 25);
}

TEST_F(TurtleBoxesTest, EveryChangeOfTheVariableRendersTheBoxAgain) {
  // Setting box mode on a name without a variable enters the name; the box shows
  // nothing until the variable gets a value.
  MakeBox("x", -100, 50);
  ASSERT_NE(LookupName(NameStore.NameTree, ByteString::Ascii("x")), Value());
  EXPECT_EQ(Picture("x"), nullptr);
  EXPECT_TRUE(IsBox(Box("x")));
  EXPECT_EQ(Report("getbox \"asize"), "0 0");
  Ok("[make \"x 5]");
  Pump();  // the window's next message renders the box
  ASSERT_NE(Picture("x"), nullptr);
  // make inside a running loop: each change shows by the next turtle primitive.
  EXPECT_EQ(Run("[make \"x \"ab repeat 3 [make \"x word :x \"cd print first getbox \"asize]]"), "4\n6\n8\n");
  // A procedure input of the box's name shows while the procedure runs, and the old
  // value comes back at its end.
  Define("show.it", "[[x] [print first getbox \"asize]]");
  EXPECT_EQ(Run("[show.it \"abcdefghij]"), "10\n");
  EXPECT_EQ(Report("getbox \"asize"), "8 1");
  // The composed window shows the picture at the turtle's point.
  const AreaRect r = ScreenRect(Box("x"));
  EXPECT_EQ(r.left, AreaX(-100));
  EXPECT_EQ(r.top, AreaY(50));
  EXPECT_EQ(WindowPixel(r.left + 3, r.top + 3), kCaption);
  // Turning the box off brings the turtle's shape back and the variable's mark goes.
  Ok("[setboxmode \"false]");
  EXPECT_FALSE(IsBox(Box("x")));
  EXPECT_EQ(GetU8(LookupName(NameStore.NameTree, ByteString::Ascii("x")), name_record::kFlags) & kNameShownInBox, 0);
}

TEST_F(TurtleBoxesTest, PrintToABoxVariableAppendsLines) {
  Make("log");
  Ok("[printto \":log print [a b] type 1 type 2 print 3 printto []]");
  Pump();
  EXPECT_EQ(Report(":log"), "[a b][1 2 3]");
  ASSERT_TRUE(IsBox(Box("log")));
  EXPECT_EQ(BoxKind(Box("log")), 4);
  EXPECT_EQ(BoxActualRows(Box("log")), 2);
  EXPECT_EQ(BoxActualColumns(Box("log")), 5);
}

TEST_F(TurtleBoxesTest, SliderValuesStayInTheirRangeAndMoveTheKnob) {
  MakeBox("v");
  Ok("[make \"v 42 setbox [pp 6]]");
  // A kind-6 box gets the range 1..10, light grey and no editing.
  EXPECT_EQ(Report("getbox"), "pp 6 size [0 0] title 1 frame 1 bg 7 edit 0 offset 0 margin 0 from [1 10]");
  EXPECT_EQ(Report(":v"), "10");
  const Bitmap* p = Picture("v");
  ASSERT_NE(p, nullptr);
  const int w = 19 * BoxMetrics().BoxCellWidth + 3, b = BoxMetrics().BoxCellHeight + 4;
  EXPECT_EQ(p->width(), w);
  EXPECT_EQ(p->height(), b + BoxMetrics().BoxTitleHeight);
  EXPECT_EQ(KnobX(Box("v")), w - b + 2);  // at the right end
  EXPECT_EQ(KnobY(Box("v")), BoxMetrics().BoxTitleHeight + 2);
  Ok("[make \"v 3.7]");
  Pump();
  EXPECT_EQ(Report(":v"), "3");
  EXPECT_EQ(KnobX(Box("v")), (w - b) * 2 / 9 + 2);
  // The knob is drawn over the picture on the window.
  const AreaRect r = ScreenRect(Box("v"));
  EXPECT_EQ(WindowPixel(r.left + KnobX(Box("v")) + 1, r.top + KnobY(Box("v")) + 1), 0xFFFFFFu);
}

TEST_F(TurtleBoxesTest, GetshapeOfASliderIsACopyWithTheKnobDrawnIn) {
  MakeBox("v");
  Ok("[make \"v 3 setbox [pp 6]]");
  Pump();
  Ok("[make \"s getshape]");
  Value shape = GetRef(Box("v"), turtle::kShape);
  Value copy = Variable("s");
  ASSERT_EQ(ImagePhaseCount(copy), 1);
  EXPECT_NE(copy, shape);
  const Bitmap* picture = PhaseColourBitmap(ImagePhase(copy, 0));
  const Bitmap* knob = HorizontalKnob();
  ASSERT_TRUE(picture && knob);
  int differ = 0, under = 0;
  for (int y = 0; y < knob->height(); ++y)
    for (int x = 0; x < knob->width(); ++x) {
      const int px = KnobX(Box("v")) + x, py = KnobY(Box("v")) + y;
      differ += (picture->Pixel(px, py) & 0xFFFFFF) != (knob->Pixel(x, y) & 0xFFFFFF);
      under += (Picture("v")->Pixel(px, py) & 0xFFFFFF) != (knob->Pixel(x, y) & 0xFFFFFF);
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(under, 0);  // the shape itself has no knob
  // Any other box reports its shape itself.
  MakeBox("w");
  Ok("[make \"w 7 make \"t getshape]");
  EXPECT_EQ(Variable("t"), GetRef(Box("w"), turtle::kShape));
}

TEST_F(TurtleBoxesTest, DraggingTheKnobWithTheMouseSetsTheVariable) {
  MakeBox("v", -100, 0);
  Ok("[make \"v 0 setbox [pp 6 from [0 100]]]");
  const AreaRect r = ScreenRect(Box("v"));
  const int knobY = r.top + KnobY(Box("v")) + 5;
  ClearMouseEvents();
  QTest::mousePress(View(), Qt::LeftButton, {}, Client(r.left + KnobX(Box("v")) + 5, knobY));
  QTest::mouseMove(View(), Client((r.left + r.right) / 2, knobY));
  Pump();
  const long middle = Number("v");
  EXPECT_GT(middle, 40);
  EXPECT_LT(middle, 60);
  // While the knob is held the right button opens no popup menu.
  NoteRunState(kRunIdle);
  QTest::mousePress(View(), Qt::RightButton, {}, Client((r.left + r.right) / 2, knobY));
  Pump();
  EXPECT_EQ(View()->findChild<QMenu*>(), nullptr);
  QTest::mouseRelease(View(), Qt::RightButton, {}, Client((r.left + r.right) / 2, knobY));
  NoteRunState(kRunStarting);
  QTest::mouseMove(View(), Client(r.right, knobY));
  Pump();
  EXPECT_EQ(Number("v"), 100);  // the far end gives `to`, never more
  // The knob's press queues nothing for `readkey`; each change with the mouse does.
  MouseEvent event;
  ASSERT_TRUE(TakeMouseEvent(&event));
  EXPECT_EQ(event.kind, kMouseBoxChanged);
  QTest::mouseRelease(View(), Qt::LeftButton, {}, Client(r.right, knobY));
  QTest::mouseMove(View(), Client(r.left + 10, knobY));
  Pump();
  EXPECT_EQ(Number("v"), 100);  // released: moves change nothing

  // A press on the track steps once at once; the held button repeats on timer 4.
  QTest::mousePress(View(), Qt::LeftButton, {}, Client(r.left + 4, knobY));
  Pump();
  EXPECT_EQ(Number("v"), 99);
  EXPECT_TRUE(platform::TimerRunning(&Window(), kSliderTimer));
  platform::SendMessage(&Window(), platform::kWmTimer, kSliderTimer);
  platform::SendMessage(&Window(), platform::kWmTimer, kSliderTimer);
  EXPECT_EQ(Number("v"), 97);
  QTest::mouseRelease(View(), Qt::LeftButton, {}, Client(r.left + 4, knobY));
  Pump();
  EXPECT_FALSE(platform::TimerRunning(&Window(), kSliderTimer));
}

TEST_F(TurtleBoxesTest, AHeldTrackStepsByOneTenTimesThenByATwentiethOfTheRange) {
  MakeBox("v", -100, 0);
  Ok("[make \"v 0 setbox [pp 6 from [0 1000]]]");
  const AreaRect r = ScreenRect(Box("v"));
  const int x = r.right - 3, y = r.top + KnobY(Box("v")) + 5;
  int part = kPartNone;
  ASSERT_EQ(BoxHitTest(x, y, &part), Box("v"));
  ASSERT_EQ(part, kPartAfter);
  std::string values;
  for (int i = 0; i < 12; ++i) {
    SliderStep(Box("v"), x, y);
    values += Report(":v") + " ";
  }
  EXPECT_EQ(values, "1 2 3 4 5 6 7 8 9 10 61 112 ");
  // A point that left the pressed part changes nothing.
  EXPECT_FALSE(SliderStep(Box("v"), r.left - 5, y));
  EXPECT_EQ(Number("v"), 112);
}

Value gEditedRecord, gEditedTurtle;
bool RecordEdit(Value record, Value turtle) {
  gEditedRecord = record;
  gEditedTurtle = turtle;
  return true;
}

TEST_F(TurtleBoxesTest, ADoubleClickOnAnEditableBoxOpensTheBoxEditor) {
  const EditorServices editors = {nullptr, RecordEdit, nullptr};
  InstallEditorServices(&editors);
  MakeBox("note", -200, 100);
  MakeBox("fixed", 0, 100);
  MakeBox("s", -200, -50);
  Ok("[make \"note [hello] make \"fixed 1 make \"s 5 tell \"fixed setbox [edit 0] tell \"s setbox [pp 6]]");
  auto doubleClick = [&](const std::string& name, int dx, int dy) {
    gEditedRecord = gEditedTurtle = Value();
    const AreaRect r = ScreenRect(Box(name));
    QTest::mouseDClick(View(), Qt::LeftButton, {}, Client(r.left + dx, r.top + dy));
    Pump();
    return gEditedTurtle == Box(name) && gEditedRecord == LookupName(NameStore.NameTree, ByteString(name));
  };
  ClearMouseEvents();
  EXPECT_TRUE(doubleClick("note", 4, BoxMetrics().BoxTitleHeight + 4));
  // A stored edit is queued for `readkey` at the box's top left.
  MouseEvent event;
  ASSERT_TRUE(TakeMouseEvent(&event));
  EXPECT_EQ(event.kind, kMouseBoxChanged);
  EXPECT_EQ(event.x, ScreenRect(Box("note")).left);
  EXPECT_FALSE(doubleClick("fixed", 4, BoxMetrics().BoxTitleHeight + 4));
  Ok("[tell \"s setbox [edit 1]]");
  EXPECT_FALSE(doubleClick("s", 4, KnobY(Box("s")) + 5));  // the track
  EXPECT_TRUE(doubleClick("s", KnobX(Box("s")) + 3, KnobY(Box("s")) + 3));  // the knob

  // The editor's service lays the box out as the box shows it.
  BoxLayout layout;
  ASSERT_TRUE(LayoutBoxText(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("note")), name_record::kValue),
                            Box("note"), &layout));
  EXPECT_EQ(layout.text, ByteString::Ascii("[hello]"));
  EXPECT_EQ(layout.kind, 1);
  EXPECT_EQ(QPoint(layout.left, layout.top), View()->mapToGlobal(QPoint(ScreenRect(Box("note")).left,
                                                                          ScreenRect(Box("note")).top)));
  // `edit ":note` opens the box editor while the box is shown.
  EXPECT_EQ(ShownBoxTurtle(LookupName(NameStore.NameTree, ByteString::Ascii("note"))), Box("note"));
  Ok("[tell \"note ht]");
  EXPECT_EQ(ShownBoxTurtle(LookupName(NameStore.NameTree, ByteString::Ascii("note"))), Value());
  SetBoxVariable(ByteString::Ascii("note"), GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("fixed")), name_record::kValue));
  EXPECT_EQ(Report(":note"), "1");
  EXPECT_EQ(BoxActualColumns(Box("note")), 4);
}

TEST_F(TurtleBoxesTest, AVariableDroppedOnTheDrawingAreaBecomesABoxThere) {
  Ok("[make \"dropped [a b c]]");
  EXPECT_TRUE(DropVariableBox(ByteString::Ascii("dropped"), View()->mapToGlobal(QPoint(120, 80)).x(),
                              View()->mapToGlobal(QPoint(120, 80)).y()));
  ASSERT_NE(Box("dropped"), Value());
  EXPECT_TRUE(IsBox(Box("dropped")));
  EXPECT_EQ(ScreenRect(Box("dropped")).left, 120);
  EXPECT_EQ(ScreenRect(Box("dropped")).top, 80);
  EXPECT_EQ(GetU8(Box("dropped"), turtle::kPen), 0);  // pen up
  EXPECT_FALSE(DropVariableBox(ByteString::Ascii("dropped"), View()->mapToGlobal(QPoint(-50, 80)).x(),
                               View()->mapToGlobal(QPoint(-50, 80)).y()));
}

TEST_F(TurtleBoxesTest, SetBoxRefusesBadInputBeforeChangingAnyTurtle) {
  MakeBox("b");
  RunRows({
      {"[setbox [size]]", "", kErrorBadListItem, "[size]"},
      {"[setbox [colour 3]]", "", kErrorBadWord, "colour"},
      {"[setbox [size [1 1] bg 16]]", "", kErrorOutOfRange},
      {"[setbox [asize [1 1]]]", "", kErrorBadWord, "asize"},
      {"[print getbox \"colour]", "", kErrorBadWord, "colour"},
  });
  EXPECT_EQ(BoxSizeX(Box("b")), 0);
  RunRows({
      {"[setbox [size [120 5]] print getbox \"size]", "99 5\n"},
      {"[setbox [from [7 3]] print getbox \"from]", "0 0\n"},
      {"[setbox [bg -1] print getbox \"bg]", "-1\n"},
      {"[print getbox \"mouse]", "\n"},
      {"[tell \"0 print getbox]", "\n"},
  });
}

// ---- The distance ruler -----------------------------------------------------------------

class DistanceRulerTest : public GraphicsTest {
 protected:
  void TearDown() override {
    HideDistanceRuler();
    GraphicsTest::TearDown();
  }
  bool At(int areaX, int areaY, int32_t* distance) {
    const QPoint screen = Window().View()->mapToGlobal(QPoint(areaX, areaY));
    return RulerDistanceAt(screen.x(), screen.y(), distance);
  }
};

TEST_F(DistanceRulerTest, TheDistanceAtThePointerAlongOrAgainstTheHeading) {
  Ok("[setheading 90]");
  struct Case {
    int direction, dx, dy;
    bool inside;
    int32_t distance;
  };
  // Heading east, forward: the band lies below the turtle's line; back: above it.
  const std::vector<Case> cases = {
      {1, 37, 5, true, 37},    {1, -120, 20, true, -120}, {1, 37, -5, false, 0},
      {0, 37, -5, true, -37},  {0, 37, 5, false, 0},      {1, 250, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    ASSERT_TRUE(ShowDistanceRuler(c.direction));
    int32_t d = 99;
    EXPECT_EQ(At(AreaX(c.dx), AreaY(0) + c.dy, &d), c.inside);
    EXPECT_EQ(d, c.distance);
  }
  // Outside the window's visible part the distance is left alone.
  int32_t d = 99;
  EXPECT_FALSE(At(-20, 10, &d));
  EXPECT_EQ(d, 99);
}

TEST_F(DistanceRulerTest, AnOverlayOnTheWindowOnlyUntilHidden) {
  Ok("[setheading 90]");
  const int x = AreaX(50), y = AreaY(0) + 25;  // inside the band, clear of ticks and labels
  ASSERT_TRUE(ShowDistanceRuler(1));
  EXPECT_TRUE(Window().ShowsRuler());
  EXPECT_EQ(WindowPixel(x, y), BasicColourRgb(15));
  EXPECT_NE(WindowPixel(AreaX(0), AreaY(0) + 3), kWhite);  // the red tick at the turtle
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(0) + 3), kWhite);
  Ok("[setpc 1 setbg 4]");
  Window().Paint(QRect(0, 0, 600, 400));
  EXPECT_EQ(WindowPixel(x, y), BasicColourRgb(15));  // drawn again after the repaint
  HideDistanceRuler();
  EXPECT_FALSE(Window().ShowsRuler());
  EXPECT_EQ(WindowPixel(x, y), PaperPixel(x, y));
  // Each label beside its own tick, clear of the ticks: 180 near the far end, -180 near
  // the near end, not all nineteen run together from where the last tick ended.
  const auto blackIn = [&](int fromX, int toX) {
    int n = 0;
    for (int px = AreaX(fromX); px <= AreaX(toX); ++px) {
      for (int py = AreaY(0) + 13; py <= AreaY(0) + 29; ++py) n += WindowPixel(px, py) == BasicColourRgb(0);
    }
    return n;
  };
  Ok("[setpc 0 setbg 15]");
  ASSERT_TRUE(ShowDistanceRuler(1));
  EXPECT_GT(blackIn(174, 196), 0);
  EXPECT_GT(blackIn(-186, -164), 0);
  HideDistanceRuler();
  // Nobody told: nothing is shown and no error remains.
  Ok("[tell []]");
  EXPECT_FALSE(ShowDistanceRuler(1));
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_FALSE(DistanceRulerShown());
}

}  // namespace
}  // namespace tav::testing
