// The image document: undo and redo, the phase operations and the limits, as tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"

namespace tav::paint {
namespace {

// Stands in for the window: it keeps the last undo state shown and collects the messages, so the
// tests can check what the document reports.
struct Recorder : DocumentHooks {
  std::vector<std::string> events;
  int undoText = 0;
  bool menu = false, button = false;
  void ShowUndo(int t, bool m, bool b) override {
    undoText = t;
    menu = m;
    button = b;
  }
  void ShowMessage(const ByteString& text) override { events.push_back(text.bytes()); }
};

// Marks a phase by the colour of its top-left pixel.
void Paint(ImageDocument& doc, ColorRef colour) {
  // The undo copy has to be taken before the pixel changes, or SwapUndo would bring back the
  // painted picture.
  doc.SaveUndo();
  doc.work.colour->SetPixel(0, 0, colour);
  doc.work.phaseModified = true;
}

ColorRef Mark(const ImageDocument& doc) { return doc.work.colour->Pixel(0, 0); }

// Gives each test a document with one phase of 8 x 6 pixels. The colour model is declared before
// the document because the document is constructed from it.
class Document : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadStringTables();
    // Base colour 15 is white, so a fresh phase has the mark Rgb(255, 255, 255) and a red part of
    // 255, which the tests use to recognise it.
    colours_.SelectColor(colours_.right, 15);
    doc_.SetHooks(&hooks_);
    doc_.NewImage(8, 6);
  }
  ColourModel colours_;
  ImageDocument doc_{colours_};
  Recorder hooks_;
};

TEST_F(Document, UndoSwapsAndUndoAgainRedoes) {
  const ColorRef red = Rgb(255, 0, 0);
  Paint(doc_, red);
  EXPECT_EQ(hooks_.undoText, kDialogUndo);
  EXPECT_TRUE(hooks_.button);
  struct Step {
    ColorRef mark;
    int text;
    bool button;
  };
  // Undo, redo, undo: the menu reads S38, S37, S38; the button is on only with S37.
  for (Step s : {Step{Rgb(255, 255, 255), kDialogRedo, false}, Step{red, kDialogUndo, true},
                 Step{Rgb(255, 255, 255), kDialogRedo, false}}) {
    // The same call serves as undo and redo: it exchanges the work picture with the kept one, so
    // each call turns the mark and the menu text over.
    doc_.SwapUndo();
    EXPECT_EQ(Mark(doc_), s.mark);
    EXPECT_EQ(hooks_.undoText, s.text);
    EXPECT_TRUE(hooks_.menu);
    EXPECT_EQ(hooks_.button, s.button);
  }
  // Another phase greys undo.
  ASSERT_TRUE(doc_.InsertPhase(true));
  EXPECT_FALSE(hooks_.menu);
  EXPECT_FALSE(doc_.UndoEnabled());
}

TEST_F(Document, PhaseOperations) {
  // Start: one phase marked 1; build 1 2 3 by inserting after, then walk and edit.
  Paint(doc_, Rgb(1, 0, 0));
  // The new phase goes behind the current one and becomes current, so the next Paint marks it and
  // not the old one.
  ASSERT_TRUE(doc_.InsertPhase(true));
  Paint(doc_, Rgb(2, 0, 0));
  ASSERT_TRUE(doc_.InsertPhase(true));
  Paint(doc_, Rgb(3, 0, 0));
  struct Row {
    const char* what;
    int current;
    int count;
    int mark;
  };
  auto check = [&](const Row& r) {
    EXPECT_EQ(doc_.current, r.current) << r.what;
    EXPECT_EQ(doc_.image.count, r.count) << r.what;
    EXPECT_EQ(RedOf(Mark(doc_)), r.mark) << r.what;
  };
  check({"built", 3, 3, 3});
  doc_.PreviousPhase();
  check({"previous", 2, 3, 2});
  doc_.PreviousPhase();
  doc_.PreviousPhase();
  check({"previous at the first", 1, 3, 1});
  // The row is now blank, 1, 2, 3 with the blank phase current; its white mark reads as 255.
  ASSERT_TRUE(doc_.InsertPhase(false));
  check({"insert before", 1, 4, 255});
  doc_.NextPhase();
  check({"next", 2, 4, 1});
  Paint(doc_, Rgb(9, 0, 0));
  doc_.ReloadPhase();
  check({"reload drops the edit", 2, 4, 1});
  // Deleting phase 1 leaves blank, 2, 3. The place stays at 2, so the phase that followed moves
  // under it.
  ASSERT_TRUE(doc_.DeletePhase());
  check({"delete", 2, 3, 2});
  doc_.GoToPhase(3);
  // With nothing behind the deleted phase, the current place falls back from 3 to 2.
  ASSERT_TRUE(doc_.DeletePhase());
  check({"delete the last", 2, 2, 2});
  doc_.NextPhase();
  check({"next at the last", 2, 2, 2});
  EXPECT_TRUE(doc_.work.imageModified);
  ASSERT_TRUE(doc_.DeletePhase());
  EXPECT_FALSE(doc_.DeletePhase()) << "the only phase goes to a new image instead";
}

// The document starts with one phase, so two insertions reach the limit of 3 and the third must
// change nothing and give exactly one message.
TEST_F(Document, AFullImageRefusesAnInsertion) {
  doc_.phaseLimit = 3;
  ASSERT_TRUE(doc_.InsertPhase(true));
  ASSERT_TRUE(doc_.InsertPhase(true));
  EXPECT_FALSE(doc_.InsertPhase(true));
  EXPECT_EQ(doc_.image.count, 3);
  ASSERT_EQ(hooks_.events.size(), 1u);
  EXPECT_NE(hooks_.events[0].find('3'), std::string::npos) << "the message names the limit";
}

TEST_F(Document, AMaskWithoutTransparentPixelsIsNotKept) {
  // A new mono bitmap has no set pixels, so this mask marks nothing transparent and storing drops
  // it.
  doc_.work.mask = Bitmap::MakeMono(8, 6);
  doc_.work.phaseModified = true;
  doc_.StorePhase();
  EXPECT_EQ(doc_.image[1].mask, nullptr);
  doc_.work.mask = Bitmap::MakeMono(8, 6);
  doc_.work.mask->SetPixelIndex(1, 1, 1);
  // White is what the work picture holds under transparent pixels; joining inverts it to black in
  // the stored form, and LoadPhase must turn it back.
  doc_.work.colour->SetPixel(1, 1, Rgb(255, 255, 255));
  doc_.work.phaseModified = true;
  doc_.StorePhase();
  ASSERT_NE(doc_.image[1].mask, nullptr);
  // Joined, the colour is in stored form: inverted under the mask.
  JoinPhaseRecord(doc_.image[1]);
  ASSERT_NE(doc_.image[1].stored, nullptr);
  EXPECT_EQ(doc_.image[1].working, nullptr);
  EXPECT_EQ(doc_.image[1].stored->Pixel(1, 1), Rgb(0, 0, 0));
  doc_.LoadPhase();
  EXPECT_EQ(Mark(doc_), Rgb(255, 255, 255));
  EXPECT_EQ(doc_.work.colour->Pixel(1, 1), Rgb(255, 255, 255));
}

// Two phases are present and three wait in the buffer, so only the first, with red 101, fits under
// the limit of 3. The buffer is emptied all the same, including the phases left out.
TEST_F(Document, AppendingNearTheLimitKeepsWhatFits) {
  doc_.phaseLimit = 3;
  ASSERT_TRUE(doc_.InsertPhase(true));
  for (int i = 1; i <= 3; ++i) {
    PhaseRecord& r = doc_.loadBuffer[i];
    r.width = r.height = 4;
    r.stored = Bitmap::MakeColour(4, 4);
    r.stored->SetPixel(0, 0, Rgb(100 + i, 0, 0));
  }
  doc_.loadBuffer.count = 3;
  doc_.TakeLoadedPhases(true);
  EXPECT_EQ(doc_.image.count, 3);
  EXPECT_EQ(doc_.current, 3) << "the first phase added";
  EXPECT_EQ(RedOf(Mark(doc_)), 101);
  EXPECT_EQ(doc_.loadBuffer.count, 0);
  EXPECT_EQ(doc_.loadBuffer[2].stored, nullptr);
}

TEST_F(Document, ANewPhaseTakesTheRightSlotAndItsTransparency) {
  // Slot -1 selects transparency: the new phase then gets a mask with its pixels set, over white
  // colour. An ordinary colour such as 4 gives no mask at all.
  colours_.SelectColor(colours_.right, -1);
  doc_.NewImage(5, 5);
  ASSERT_NE(doc_.work.mask, nullptr);
  EXPECT_EQ(doc_.work.mask->PixelIndex(4, 4), 1);
  EXPECT_EQ(doc_.work.colour->Pixel(4, 4), Rgb(255, 255, 255));
  colours_.SelectColor(colours_.right, 4);
  doc_.NewImage(5, 5);
  EXPECT_EQ(doc_.work.mask, nullptr);
  EXPECT_EQ(doc_.work.colour->Pixel(0, 0), Rgb(0xBF, 0, 0));
}

}  // namespace
}  // namespace tav::paint
