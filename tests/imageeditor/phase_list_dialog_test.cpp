// The phase list on the offscreen platform: deleting, inserting from the clipboard (twice,
// and past the limit), copying, and what OK and Cancel leave in the image.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/dialogs/phase_list_dialog.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

// Tests the phase list on a document of three phases, first through PhaseListEdit alone and then
// through its dialog. The edit works on a list of its own, taken from the document, and Finish
// either puts that list into the image or drops it. Inserted phases come from the clipboard
// through a buffer the edit keeps, so one copy can be inserted again. Texts the document shows are
// collected here through its hooks, so a refusal can be checked without a message box.
struct Messages : DocumentHooks {
  std::vector<std::string> shown;
  void ShowMessage(const ByteString& text) override { shown.push_back(text.bytes()); }
};

class PhaseList : public test_support::EmptyClipboardTest {
 protected:
  void SetUp() override {
    // The base comes first: it loads the texts and empties the clipboard that inserting reads.
    EmptyClipboardTest::SetUp();
    doc_.SetHooks(&messages_);
    // Phases of widths 1, 2, 3 (their width tells them apart).
    for (int i = 1; i <= 3; ++i) {
      // Phase records count from 1, so the loop does too.
      PhaseRecord& r = doc_.image[i];
      r.width = i;
      r.height = 5;
      r.stored = Bitmap::MakeColour(i, 5);
    }
    doc_.image.count = 3;
    doc_.current = 2;
  }
  void TearDown() override {
    // The driver refers to locals of the finished test and must not outlive them by more than
    // this.
    EditorDialog::SetDriver(nullptr);
    FreePhaseTable(doc_.image);
  }
  // Two phases of width 7 on the clipboard, as a copy leaves them.
  void ClipboardOfTwo() {
    for (int i = 1; i <= 2; ++i) {
      doc_.clipboard[i].width = 7;
      doc_.clipboard[i].height = 1;
      doc_.clipboard[i].working = Bitmap::MakeColour(7, 1);
    }
    doc_.clipboard.count = 2;
    // An ASSERT in a helper leaves only the helper; the test that called it runs on.
    ASSERT_TRUE(CopyImageToClipboard(doc_));
  }
  std::vector<int> Widths() const {
    std::vector<int> w;
    for (int i = 1; i <= doc_.image.count; ++i) w.push_back(doc_.image[i].width);
    return w;
  }
  ImageDocument& doc_ = session_.document;
  Messages messages_;
};

TEST_F(PhaseList, DeletingAndInsertingOnTheListChangeTheImageOnlyWhenAccepted) {
  ClipboardOfTwo();
  {
    PhaseListEdit edit(doc_);
    EXPECT_EQ(edit.Selected(), 2) << "starts at the current phase";
    bool empty = false;
    // The first argument chooses after (true) or before (false) the given entry. Widths 1 2 3
    // become 1 7 7 2 3, and the second insert, before entry 1, makes them 7 7 1 7 7 2 3.
    ASSERT_TRUE(edit.Insert(true, 1, &empty));
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(edit.Insert(false, 1, &empty)) << "the second insert uses the buffer";
    ASSERT_EQ(edit.Count(), 7);
    EXPECT_NE(edit.Record(1).working.get(), edit.Record(3).working.get()) << "independent copies";
    // Both numbers mean places in the list before the deletion. One phase of each inserted pair
    // goes, which leaves 7 1 7 2 3.
    edit.Delete({2, 5});
    EXPECT_EQ(edit.Selected(), 2) << "the first entry that followed a deleted one";
    edit.Finish(true);
  }
  EXPECT_EQ(Widths(), (std::vector<int>{7, 1, 7, 2, 3}));
  EXPECT_TRUE(doc_.work.imageModified);
  // The phase selected in the list has become the current one.
  EXPECT_EQ(doc_.current, 2);
  {
    PhaseListEdit edit(doc_);
    edit.Delete({1, 2, 3, 4, 5});
    EXPECT_EQ(edit.Count(), 0);
    edit.Finish(false);
  }
  EXPECT_EQ(Widths(), (std::vector<int>{7, 1, 7, 2, 3})) << "not accepted: nothing changes";
}

TEST_F(PhaseList, InsertingPastTheLimitShowsTheMessageAndInsertsNothing) {
  ClipboardOfTwo();
  // Three phases and two more would make 5, one past this limit.
  doc_.phaseLimit = 4;
  PhaseListEdit edit(doc_);
  bool empty = false;
  EXPECT_FALSE(edit.Insert(false, 1, &empty));
  // `empty` tells the two failures apart: false for the limit, true below for a clipboard with
  // nothing to insert.
  EXPECT_FALSE(empty);
  EXPECT_EQ(edit.Count(), 3);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].find('4'), std::string::npos);
  QGuiApplication::clipboard()->clear();
  // Without this the insert could be served from the buffer and would not notice the empty
  // clipboard.
  edit.ForgetBuffer();
  EXPECT_FALSE(edit.Insert(false, 1, &empty));
  EXPECT_TRUE(empty) << "an empty clipboard";
}

TEST_F(PhaseList, CopiedPhasesGoToTheClipboard) {
  PhaseListEdit edit(doc_);
  ASSERT_TRUE(edit.Copy({1, 3}));
  // A second session has a document of its own, so what it loads can only have come through the
  // clipboard.
  PaintSession otherSession;
  ImageDocument& other = otherSession.document;
  ASSERT_EQ(LoadFromClipboard(other, 10), kPasteImage);
  ASSERT_EQ(other.clipboard.count, 2);
  // The copied phases are packed together: phase 3 is the second on the clipboard.
  EXPECT_EQ(other.clipboard[2].width, 3);
  FreePhaseTable(other.clipboard);
}

TEST_F(PhaseList, CancelAfterChangesAsksAndNoLeavesTheImage) {
  struct Row {
    int answer;
    bool accepted;
    std::vector<int> widths;
  };
  for (Row r : {Row{kIdNo, false, {1, 2, 3}}, Row{kIdYes, true, {2, 3}}}) {
    // Run again for each row, so that every answer starts from the same three phases with phase 2
    // current.
    SetUp();
    int step = 0;
    std::vector<std::string> seen;
    EditorDialog::SetDriver([&](EditorDialog& d) {
      seen.push_back(d.TemplateName());
      // Returns before `step` is counted, so `step` numbers only the rounds of the phase list.
      if (d.TemplateName() == "QUESTION") return d.Press(r.answer);
      if (step++ == 0) {
        EXPECT_EQ(d.View()->ItemCount(100), 3);
        EXPECT_EQ(d.ItemText(200).view(), "2 x 5") << "the size of the selected phase";
        // Row 0 is phase 1. Button 103 then deletes it, so the next round finds two rows.
        d.View()->SetSelection(100, 0);
        return d.Press(103);
      }
      EXPECT_EQ(d.View()->ItemCount(100), 2);
      d.Press(kIdCancel);
    });
    // The result says whether the changes were taken over: Yes does so even though the list itself
    // was cancelled.
    EXPECT_EQ(RunPhaseListDialog(doc_), r.accepted);
    EXPECT_EQ(Widths(), r.widths);
    EXPECT_EQ(seen.back(), "QUESTION") << "the question was asked";
  }
}

}  // namespace
}  // namespace tav::paint
