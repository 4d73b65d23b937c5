// Save, reset, load: everything a project keeps comes back as it was.

#include <gtest/gtest.h>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/project_file_services.h"
#include "core/syntax/procedure_definition.h"
#include "graphics/graph_window.h"
#include "graphics/redraw_batch.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "graphics/turtle_list.h"
#include "tests/graphics/image_test_support.h"
#include "tests/projects/project_fixture.h"

namespace tav::testing {
namespace {

// Builds one project that exercises procedures, variables, property lists, images, turtles, paper,
// buttons and settings, then checks what survives a save, a reset and a load. MakeProject fills
// the global state, and the tests save it through the fixture, clear it with ResetProject and load
// the file back under different flags. Since project, options and buttons are globals, each test
// calls MakeProject first and compares only after the reset and load. The full round trip compares
// snapshots and file bytes; the others look up single names, marks and shared images.
class ProjectRoundTrip : public ProjectTest {
 protected:
  // A project that uses every part of the format.
  void MakeProject() {
    Define("square", "[[n] [repeat 4 [fd :n rt 90]]]");
    Define("hidden", "[[] [print \"x]]");
    Ok("[bury \"hidden]");
    // A line break recorded between the words of a line.
    Root words(BuildValue("[print 1]"));
    // The line is built back to front because a cell takes its successor as the last argument. The
    // 2 is the layout byte of the second cell, the word 1; the other cells carry 0. The result is
    // [[] [print 1]], with the empty input list first.
    Root cell(NewListCell(2, ListFirst(ListNext(words)), Value()));
    cell = NewListCell(0, ListFirst(words), cell);
    cell = NewListCell(0, cell, Value());
    Root text(NewListCell(0, EmptyList, cell));
    ASSERT_TRUE(DefineProcedure(ByteString::Ascii("laid"), text));
    // Seven elements, one for each awkward case: a quoted word, a colon word, an empty list, deep
    // nesting, an integer, a fraction and a negative number. It is read before the decimal
    // separator becomes a comma below, so 3.5 is still written with a point.
    Ok("[make \"words [\"q :c [] [[[deep]]] 12 3.5 -7]]");
    // 300 bytes do not fit a length held in one byte (at most 255), and 0xE0 lies outside ASCII.
    SetVariable(ByteString::Ascii("long"), MakeWord(ByteString(std::string(300, '\xe0'))));
    SetVariable(ByteString::Ascii("empty"), EmptyWord);
    Ok("[make \"nothing []]");
    Ok("[pprop \"plist \"first 1]");
    Ok("[pprop \"plist \"second [a b]]");
    Ok("[pprop \"plist \"third \"c]");
    Ok("[make \"buriedvar 5]");
    Ok("[bury \":buriedvar]");

    Root image;
    {
      RootedList phases;
      phases.push_back(TestPhase("rgb|.#y|444", "o..|...|..o", 1, 2));
      // This phase has no mask, and its pair -200, 300 lies outside the range of a signed byte,
      // -128 to 127, unlike the pair 1, 2 above.
      phases.push_back(TestPhase("rr|gg", "", -200, 300));
      image = MakeImage(phases);
    }
    SetVariable(ByteString::Ascii("picture"), image);
    PushOperand(image);
    PushOperand(EmptyImage());
    // MakeList takes the two operands just pushed and keeps their order, so the shared image is
    // the first element and the empty image the second.
    SetVariable(ByteString::Ascii("pictures"), MakeList(2));

    Value t = Make("Alpha", 30, -40);
    SetRef(t, turtle::kShape, image);
    SetU8(t, turtle::kPen, 2);
    SetU8(t, turtle::kPenColour, 255);
    SetU8(t, turtle::kPenRgb + 1, 0x80);
    SetU8(t, turtle::kFillColour, 4);
    SetU8(t, turtle::kPatterns, 0x31);
    SetU8(t, turtle::kPhaseMode, 1);
    SetU16(t, turtle::kPenWidth, 3);
    SetU32(t, turtle::kSelectionMask, 0x5);
    SetU8(t, turtle::kTextFace, 5);
    // The face is a counted string: the length 5 goes in the first byte and the letters follow it
    // without a terminator.
    std::memcpy(CellPtr(t) + turtle::kTextFace + 1, "Arial", 5);
    SetI16(t, turtle::kTextSize, 14);
    SetU8(t, turtle::kTextStyle, 3);
    SetU8(t, turtle::kOwnRectState, 1);
    // Four signed 16-bit numbers lie two bytes apart; mixed signs show whether each is read back
    // with its sign.
    SetI16(t, turtle::kOwnRect, -50);
    SetI16(t, turtle::kOwnRect + 2, 60);
    SetI16(t, turtle::kOwnRect + 4, 70);
    SetI16(t, turtle::kOwnRect + 6, -80);
    Value u = Make("beta", -5, 5);
    SetRef(u, turtle::kShape, Value());
    Ok("[make \"image [] ]");

    // The paper: a few pixels of colour on the background.
    SetBackgroundColour(0x00336699);
    Bitmap* paper = Window().paper().PaperBitmap();
    paper->SetPixel(0, 0, Rgb(255, 0, 0));
    // On a paper of 600 x 400 this is the corner opposite (0, 0). Red in one corner and blue in
    // the other would expose a flipped image or swapped colour channels.
    paper->SetPixel(599, 399, Rgb(0, 0, 255));
    paper->SetPixel(300, 200, Rgb(1, 2, 3));

    buttons = ByteString::Ascii("[[1 [Go] [square 50]]]");
    buttonsShown = true;
    buttonsPlaced = true;
    buttonsPlace = WindowPlace{};
    buttonsPlace.left = 10;
    buttonsPlace.top = 20;
    buttonsPlace.width = 300;
    buttonsPlace.height = 100;

    CurrentProject.ProjectTitle = ByteString::Ascii("A title");
    CurrentProject.ProjectShortName = ByteString::Ascii("short");
    CurrentProject.ProjectDescription = ByteString::Ascii("What it does");
    DataOptions.CaseFolding = 0;
    DataOptions.NumberPrecision = 5;
    TextIo.Prompt = ByteString::Ascii("> ");
    console.attribute = 0x1E;
    DataOptions.DecimalSeparator = ',';
    RelayoutTurtles();
  }
};

TEST_F(ProjectRoundTrip, EverythingComesBack) {
  MakeProject();
  // Without this the save leaves out the buried procedure, and the loaded workspace could not
  // match the one made here.
  CurrentProject.SaveBuriedItems = true;
  const std::string before = Snapshot();
  Save("all.lgp");
  CurrentProject.SaveBuriedItems = false;
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const std::string first = Bytes("all.lgp");

  ResetProject();
  // The separator, background and paper get values other than the project's, so only the load can
  // bring the saved ones back.
  DataOptions.DecimalSeparator = '.';
  SetBackgroundColour(0x0100000F);
  Window().ClearPaper();
  // Guards the comparison below: if the reset changed nothing the snapshot sees, equality after
  // the load would prove nothing.
  ASSERT_NE(Snapshot(), before);
  Load("all.lgp", kProjectApplySettings);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(CurrentProject.ProjectTitle.bytes(), "A title");
  EXPECT_EQ(CurrentProject.ProjectShortName.bytes(), "short");
  EXPECT_EQ(CurrentProject.ProjectDescription.bytes(), "What it does");
  EXPECT_EQ(CurrentProject.CurrentProjectFile, Name("all.lgp"));
  EXPECT_EQ(CurrentProject.CurrentProjectMask, 0x07FF);
  // The buttons come back as a printed list, so the expected text is parsed and printed too
  // instead of being compared as typed.
  EXPECT_EQ(buttons, ValueToString(ParseLine(ByteString::Ascii("[[1 [Go] [square 50]]]"))));
  EXPECT_TRUE(buttonsShown);
  EXPECT_EQ(buttonsPlace.left, 10);
  EXPECT_EQ(buttonsPlace.width, 300);
  Bitmap* paper = Window().paper().PaperBitmap();
  // The mask drops the top byte of the pixel, leaving the three colour channels to compare.
  EXPECT_EQ(paper->Pixel(0, 0) & 0xFFFFFF, Rgb(255, 0, 0));
  EXPECT_EQ(paper->Pixel(599, 399) & 0xFFFFFF, Rgb(0, 0, 255));
  EXPECT_EQ(paper->Pixel(300, 200) & 0xFFFFFF, Rgb(1, 2, 3));

  // What was loaded saves to the same bytes again.
  CurrentProject.SaveBuriedItems = true;
  Save("again.lgp");
  // Equal bytes also cover the order in which items are written. Buried items must be switched on
  // for both saves, or the second file would lack them.
  EXPECT_EQ(Hex(Bytes("again.lgp")), Hex(first));
}

TEST_F(ProjectRoundTrip, ImagesStaySharedAndPropertyListsKeepTheirOrder) {
  MakeProject();
  Save("shared.lgp", kSaveWorkspace);
  ResetProject();
  Load("shared.lgp", 0);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  Value picture = GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("picture")), name_record::kValue);
  Value alpha = FindTurtle(ByteString::Ascii("Alpha"));
  ASSERT_TRUE(alpha);
  EXPECT_EQ(GetRef(alpha, turtle::kShape), picture) << "one image section, one image";
  Value first = ListFirst(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("pictures")), name_record::kValue));
  EXPECT_EQ(first, picture);
  // pprop puts a new property in front, so first, second, third reads back in reverse. Adding the
  // pairs again one by one in list order would turn them round.
  EXPECT_EQ(Report("plist \"plist"), "third c second [a b] first 1") << "as it was before the save";
  // Words beginning with a quote or a colon come back as such.
  EXPECT_EQ(Report("first :words"), "\"q");
  EXPECT_EQ(Report("item 2 :words"), ":c");
}

TEST_F(ProjectRoundTrip, BuriedItemsAndMarks) {
  MakeProject();
  Save("plain.lgp", kSaveWorkspace);
  EXPECT_EQ(Bytes("plain.lgp").find("hidden"), std::string::npos) << "buried items stay out";
  CurrentProject.SaveBuriedItems = true;
  Save("buried.lgp", kSaveWorkspace);
  // This also shows that the search can find a name in the raw bytes, so its failure on plain.lgp
  // means the item is absent.
  EXPECT_NE(Bytes("buried.lgp").find("hidden"), std::string::npos);
  Save("unmarked.lgp", kSaveWorkspace, 0, kProjectSelection);
  CurrentProject.SaveBuriedItems = false;

  ResetProject();
  Load("buried.lgp", 0);
  Value hidden = LookupName(NameStore.NameTree, ByteString::Ascii("hidden"));
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(GetU8(hidden, name_record::kFlags) & kNameProcedureBuried);
  EXPECT_FALSE(GetU8(LookupName(NameStore.NameTree, ByteString::Ascii("square")), name_record::kFlags) & kNameProcedureBuried);

  ResetProject();
  Load("unmarked.lgp", 0);
  // The procedure itself is in this file, since the save included buried items; only its mark is
  // missing when saved with kProjectSelection.
  EXPECT_FALSE(GetU8(LookupName(NameStore.NameTree, ByteString::Ascii("hidden")), name_record::kFlags) & kNameProcedureBuried);

  // Load flag bit 0 buries everything.
  ResetProject();
  Load("plain.lgp", kProjectLoadBuried);
  EXPECT_TRUE(GetU8(LookupName(NameStore.NameTree, ByteString::Ascii("square")), name_record::kFlags) & kNameProcedureBuried);
  // Procedure and variable have separate buried bits in the flags of a name record, so both kinds
  // are checked.
  EXPECT_TRUE(GetU8(LookupName(NameStore.NameTree, ByteString::Ascii("words")), name_record::kFlags) & kNameVariableBuried);
}

TEST_F(ProjectRoundTrip, MergingKeepsTheCurrentProject) {
  MakeProject();
  Save("merge.lgp");
  ResetProject();
  CurrentProject.ProjectTitle = ByteString::Ascii("Mine");
  CurrentProject.CurrentProjectFile = CurrentProject.ProjectName = ByteString::Ascii("c:\\mine.lgp");
  // Differs from the 0x07FF passed to Load, so a merge that overwrote the mask would show.
  CurrentProject.CurrentProjectMask = 0x00F0;
  buttons.clear();
  buttonsShown = false;
  // The mask asks for all eleven parts, so the buttons stay away because of the merge flag and not
  // because they were left unselected.
  Load("merge.lgp", kProjectMerge, 0x07FF);
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(CurrentProject.ProjectTitle.bytes(), "Mine");
  EXPECT_EQ(CurrentProject.CurrentProjectFile.bytes(), "c:\\mine.lgp");
  EXPECT_EQ(CurrentProject.ProjectName.bytes(), "c:\\mine.lgp");
  EXPECT_EQ(CurrentProject.CurrentProjectMask, 0x00F0);
  EXPECT_TRUE(buttons.empty()) << "no buttons when merging";
  // Shows that the merge did load the workspace; the checks above would also pass if nothing had
  // been read.
  EXPECT_TRUE(LookupName(NameStore.NameTree, ByteString::Ascii("square")));
}

TEST_F(ProjectRoundTrip, LibrariesAndTheClipboard) {
  MakeProject();
  // The plain name selects the procedure and the one with a colon the variable, so picture is not
  // part of the library.
  Ok("[( savelibrary \"lib \"square \":words )]");
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  ResetProject();
  CurrentProject.ProjectName = ByteString::Ascii("kept");
  Ok("[loadlibrary \"lib]");
  EXPECT_EQ(CurrentProject.ProjectName.bytes(), "kept");
  EXPECT_TRUE(GetU8(LookupName(NameStore.NameTree, ByteString::Ascii("square")), name_record::kFlags) & kNameProcedureBuried)
      << "a library comes buried";
  EXPECT_EQ(Report("count :words"), "7");
  // The name may exist without a value, so only a record that also holds one fails. The first
  // operand keeps GetRef from being called when the lookup finds no record.
  EXPECT_FALSE(LookupName(NameStore.NameTree, ByteString::Ascii("picture")) &&
               GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("picture")), name_record::kValue));
}

}  // namespace
}  // namespace tav::testing
