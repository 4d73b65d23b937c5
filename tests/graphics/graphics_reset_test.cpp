// The drawing after the reset of the whole system (`erall`; New, opening a project and a
// demonstration reset the same way): every turtle a program made is gone, even one it had
// told to move, and a new first turtle stands at home on a white paper of the default size
// with the start's pen, options, image mode and mouse.

#include <gtest/gtest.h>

#include <string>

#include "core/data/image_words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "core/primitives/logo_options.h"
#include "core/services/run_state.h"
#include "core/services/turtle_graphics_unit.h"
#include "graphics/area_geometry.h"
#include "graphics/graph_mouse_state.h"
#include "graphics/graph_window.h"
#include "graphics/logo_colour.h"
#include "graphics/mouse_cursors.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

class GraphicsResetTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    InstallTurtleGraphicsUnit();
    NoteRunState(kRunRunning);
  }
  void TearDown() override {
    NoteRunState(kRunStarting);
    InstallTurtleGraphicsUnit(nullptr);
    GraphicsTest::TearDown();
  }

  std::string Names() {
    std::string names;
    for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
      if (!names.empty()) names += ' ';
      names += TurtleName(t).bytes();
    }
    return names;
  }
  // The paper's pixel under a turtle point of the area as it is now.
  uint32_t PaperAt(int x, int y) const { return PaperPixel(Area.AreaCentreX + x, Area.AreaCentreY - y); }

  // The reset reads the desktop's settings again: none of the user's own.
  ScratchFolder config;
  ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path().c_str()};
};

TEST_F(GraphicsResetTest, EraseAllLeavesOneNewTurtleOnAFreshDrawingOfTheDefaultSize) {
  int defaultWidth = 0, defaultHeight = 0;
  bool centre = false, scrollBars = true;
  Window().DefaultAreaSize(defaultWidth, defaultHeight, centre, scrollBars);
  // The size, centred, without scroll bars.
  const std::string defaultArea = std::to_string(defaultWidth) + " " + std::to_string(defaultHeight) + " 1 0";
  ASSERT_NE(Report("getgs"), defaultArea) << "the fixture's drawing area must differ from the default one";

  // A program's second turtle, told with the first; both draw and change their pens.
  Make("a", 40, 30);
  Ok("[tell [0 a] st fd 50 rt 30 setpc 4 setpenwidth 5 setbg 2 setimode 1 setmousecursor 3 "
     "setlogo [showturtle 1 polygon 1]]");
  GraphMouse.recording = true;
  // A shape the start-up file gave to nobody became the default turtle's.
  SetRef(gTurtleRoots.defaultTurtle, turtle::kShape, Value());
  ASSERT_EQ(Names(), "0 a");

  Ok("[erall]");
  EXPECT_EQ(Names(), "0");
  EXPECT_EQ(Report("who"), "0");
  EXPECT_EQ(Report("getgs"), defaultArea);
  EXPECT_EQ(Report("pos"), "0 0");
  EXPECT_EQ(Report("heading"), "0");
  EXPECT_EQ(Report("pen"), "pd");
  EXPECT_EQ(Report("pc"), "0");
  EXPECT_EQ(Report("penwidth"), "1");
  EXPECT_EQ(Report("bg"), "15");
  EXPECT_EQ(DrawingSettings.BackgroundColour, kBasicColourValue + 15);
  for (int y = 1; y < 50; y += 7) EXPECT_EQ(PaperAt(0, y), kWhite) << "the old line at y " << y;
  EXPECT_EQ(DrawingSettings.ImageMode, 0);
  EXPECT_EQ(LogoOptions.showTurtle, 0);
  EXPECT_EQ(LogoOptions.polygon, 0);
  EXPECT_EQ(MouseCursorNumber(), 0);
  EXPECT_FALSE(GraphMouse.recording);
  EXPECT_EQ(ShapePhaseCount(GetRef(gTurtleRoots.turtleList, turtle::kShape)), 24) << "the program's own shape";
  EXPECT_EQ(GetRef(gTurtleRoots.defaultTurtle, turtle::kShape), GetRef(gTurtleRoots.turtleList, turtle::kShape));

  // What the program does next moves the new turtle alone.
  Ok("[fd 10]");
  EXPECT_EQ(Names(), "0");
  EXPECT_EQ(Report("pos"), "0 10");
}

}  // namespace
}  // namespace tav::testing
