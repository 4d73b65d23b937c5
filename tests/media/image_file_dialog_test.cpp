// The image-file dialog: files of a folder with their pictures (and shape names), image
// variables, phases shown and chosen, the run list of the chosen phases, cancelling,
// a hostile file, and the button editor taking its picture from the dialog.

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/folders.h"
#include "core/services/image_chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "frame/button_editor.h"
#include "frame/dialog_control_ids.h"
#include "graphics/bitmap_files.h"
#include "graphics/frame_pictures.h"
#include "graphics/pictures/lgw_format.h"
#include "media/image_choosers.h"
#include "media/phase_set_text.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

// Checks how sets of phases are written as lists, then runs the image-file dialog on a temporary
// folder with scripted clicks. The fixture writes small image files and builds image values; Open
// fills a request, runs the steps while the dialog is up and returns the code, name and phases it
// answered. Steps read the dialog through List, Text, Labels and HasPicture and click through
// ClickItem, and what they saw is mostly checked after the dialog has closed. The later tests
// reach the dialog from the button editor, move an image to another variable, and open the dialog
// in cursor mode.
PhaseSet SetOf(std::initializer_list<int> phases) {
  PhaseSet set;
  for (int k : phases) set.set(k);
  return set;
}

TEST(PhaseSetText, RunsOfPhasesAsLists) {
  struct Row {
    PhaseSet set;
    const char* text;
  };
  // A run is written as its first phase and its length, bit k standing for phase k: 2, 3 and 5
  // become [2 2] and [5 1]. A single run stands alone; several are wrapped in an outer list.
  const Row rows[] = {{SetOf({}), "[]"},
                      {SetOf({3}), "[3 1]"},
                      {SetOf({1, 2, 3, 7}), "[[1 3][7 1]]"},
                      {SetOf({2, 3, 5}), "[[2 2][5 1]]"},
                      {SetOf({249, 250}), "[249 2]"},
                      // Bits beyond the last phase stand for nothing.
                      {SetOf({0, 251, 255}), "[]"}};
  for (const Row& row : rows) EXPECT_EQ(PhaseSetToList(row.set), row.text);
  // The limit counts the characters kept, not the result: the list is 27 long, its first 25 stay
  // and three dots follow, 28 in all. The 5 characters of the next list are under the limit and
  // stay whole.
  EXPECT_EQ(CutPhaseList("[[1 1][3 1][5 1][7 1][9 1]]", 25), "[[1 1][3 1][5 1][7 1][9 1...");
  EXPECT_EQ(CutPhaseList("[3 1]", 25), "[3 1]");
}

class ImageFileDialogTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    InstallFramePictures();
    InstallImageChoosers();
    // A fatal failure in SetUp keeps the test's body from running, so no test works without its
    // folder.
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override {
    InstallImageChooserService(nullptr);
    InterpreterFrameTest::TearDown();
  }

  // Tests write and compare by host path, while the dialog is given the folder in DOS form; its
  // answers go through HostPath before they are compared with this.
  std::string Path(const char* name) const { return folder_.path().toStdString() + "/" + name; }
  ByteString Folder() const { return DosName(folder_.path().toStdString()); }

  // An image file of `phases` phases, phase k (from 1) k + 4 pixels wide and 6 high, in
  // the colour given, and perhaps a shape name behind them.
  void WriteImageFile(const char* name, int phases, ColorRef colour, const char* shapeName = nullptr) {
    BinaryFile file;
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    ASSERT_TRUE(file.Create(Path(name)));
    LgwWriter writer;
    ASSERT_TRUE(writer.Begin(file));
    for (int k = 1; k <= phases; ++k) {
      std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(k + 4, 6);
      bitmap->Fill(colour);
      ASSERT_TRUE(writer.AppendPhase(0, 0, k + 4, 6, bitmap.get(), nullptr, 24, ProgramBmpWriteOptions()));
    }
    // The phases are committed first, then the shape name is written behind them, without its
    // closing zero.
    ASSERT_TRUE(writer.Commit());
    if (shapeName != nullptr) {
      ASSERT_TRUE(writer.WriteTrailer(reinterpret_cast<const uint8_t*>(shapeName), std::strlen(shapeName)));
    }
    ASSERT_TRUE(file.Close());
  }
  void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
    BinaryFile file;
    ASSERT_TRUE(file.Create(Path(name)));
    ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
    ASSERT_TRUE(file.Close());
  }

  // Phase k is 10 x k pixels wide and 8 high, so a width tells which phase was taken: 30 means
  // phase 3.
  Value ImageOf(int phases) {
    RootedList list;
    for (int k = 1; k <= phases; ++k) {
      std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(10 * k, 8);
      bitmap->Fill(Rgb(0, 0, 255));
      list.push_back(MakePhase(std::move(bitmap), nullptr, 0, 0, 10 * k, 8));
    }
    return MakeImage(list);
  }

  struct Outcome {
    int code = 0;
    ByteString name;
    PhaseSet phases;
  };
  Outcome Open(std::vector<DialogStep> steps, uint16_t primitive = 173) {
    Outcome out;
    ImageFileRequest request;
    request.primitive = primitive;
    request.folder = Folder();
    request.doItAllowed = true;
    request.insertAllowed = true;
    // Phase 9 is set beforehand so that a dialog leaving the set untouched is noticed: tests
    // expecting no phases would find this one.
    out.phases.set(9);
    // The steps run inside this call, so the answers are complete only when it returns.
    WithDialogSteps(std::move(steps), [&] { out.code = OpenLogoImageFile(nullptr, &out.name, request, &out.phases); });
    return out;
  }

  // The dialog for `setmousecursor`.
  ImageFileRequest CursorRequest() const {
    ImageFileRequest request;
    request.primitive = 235;
    request.folder = Folder();
    // Unlike Open, this request does not set insertAllowed, which keeps its default.
    request.cursorMode = true;
    request.doItAllowed = true;
    return request;
  }

  QTemporaryDir folder_;
};

// Gives null when the control is not a list widget; ClickItem checks for that, the other helpers
// need the id of a list.
QListWidget* List(LogoDialog& d, int id) { return qobject_cast<QListWidget*>(d.View()->Control(id)); }
std::string Text(LogoDialog& d, int id) { return ToUtf8(d.View()->ControlText(id)); }

void ClickItem(LogoDialog& d, int id, int index, Qt::KeyboardModifiers mods = Qt::NoModifier, bool twice = false) {
  QListWidget* list = List(d, id);
  ASSERT_NE(list, nullptr);
  ASSERT_LT(index, list->count());
  // The item is scrolled into view first, because its rectangle is in viewport coordinates and a
  // click outside the visible part would miss it.
  list->scrollToItem(list->item(index));
  const QPoint at = list->visualItemRect(list->item(index)).center();
  // An item view takes its mouse input through the viewport, so the click is sent there and not to
  // the list itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, at);
  // The double click comes after a complete single click at the same point, as with a real mouse.
  if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, mods, at);
}

// The labels the list shows, in its order.
std::vector<std::string> Labels(LogoDialog& d, int id) {
  std::vector<std::string> labels;
  QListWidget* list = List(d, id);
  // The label is read from role UserRole + 2 and the picture, below, from UserRole + 1; both must
  // stay the roles the dialog fills.
  for (int i = 0; i < list->count(); ++i) labels.push_back(list->item(i)->data(Qt::UserRole + 2).toString().toStdString());
  return labels;
}
bool HasPicture(LogoDialog& d, int id, int index) {
  // A role never filled converts to a null image, so a missing picture and an empty one both count
  // as none.
  return !List(d, id)->item(index)->data(Qt::UserRole + 1).value<QImage>().isNull();
}

TEST_F(ImageFileDialogTest, AFileWithChosenPhases) {
  WriteImageFile("Five.LGW", 5, Rgb(255, 0, 0));
  WriteImageFile("kat.v2.lgw", 2, Rgb(0, 255, 0), "Katinas");
  WriteImageFile("b.v3.lgw", 1, Rgb(0, 0, 255));
  // Written as a proper image file, so it is the extension alone that keeps it off the list.
  WriteImageFile("notes.txt", 1, Rgb(0, 0, 0));
  std::vector<std::string> labels, kinds;
  std::string choice, allLabel, someLabel;
  int phaseCount = 0;
  bool variablesShown = true;
  Outcome out = Open({[&](LogoDialog& d) {
                        labels = Labels(d, kIdFiles);
                        variablesShown = d.View()->Control(kIdImageVariables)->isVisible();
                        // Without image variables the files take two rows.
                        EXPECT_GT(d.View()->ControlRect(kIdFiles).height(), 2 * 80);
                        EXPECT_TRUE(HasPicture(d, kIdFiles, 1));
                        ClickItem(d, kIdFiles, 1);
                      },
                      [&](LogoDialog& d) {
                        // The choice is read in the step after the click that made it.
                        choice = Text(d, kIdImageChoice);
                        ClickControl(d, kIdImageChoosePhases);
                      },
                      [&](LogoDialog& d) {
                        EXPECT_TRUE(d.View()->IsChecked(kIdImageShowPhases));
                        phaseCount = List(d, kIdImagePhases)->count();
                        allLabel = Text(d, kIdImagePhaseLabel);
                        // Items count from 0 and phases from 1: items 1, 2 and 4, the last two
                        // added with Control, are phases 2, 3 and 5.
                        ClickItem(d, kIdImagePhases, 1);
                      },
                      [&](LogoDialog& d) { ClickItem(d, kIdImagePhases, 2, Qt::ControlModifier); },
                      [&](LogoDialog& d) { ClickItem(d, kIdImagePhases, 4, Qt::ControlModifier); },
                      [&](LogoDialog& d) {
                        someLabel = Text(d, kIdImagePhaseLabel);
                        ClickControl(d, kIdImageInsert);
                      }});
  EXPECT_FALSE(variablesShown);
  // Sorted by file name; labelled by the name without its extension, or by the shape name.
  EXPECT_EQ(labels, (std::vector<std::string>{"b.v3", "five", "katinas"}));
  // A file's choice is shown with a leading quote, a variable's with a colon.
  EXPECT_EQ(choice, "\"five");
  EXPECT_EQ(phaseCount, 5);
  // Showing the phases chooses none of them, so the label starts as the empty list.
  EXPECT_EQ(allLabel, "[]");
  EXPECT_EQ(someLabel, "[[2 2][5 1]]");
  EXPECT_EQ(out.code, kImageChosenInsert);
  // The label is in small letters, but the answer still leads to the file as it is spelled on
  // disk.
  EXPECT_EQ(HostPath(out.name), Path("Five.LGW"));
  EXPECT_EQ(out.phases, SetOf({2, 3, 5}));
}

TEST_F(ImageFileDialogTest, AVariableChosenAndLoadimageTakingFilesOnly) {
  WriteImageFile("one.lgw", 1, Rgb(255, 0, 0));
  Root image(ImageOf(3));
  SetVariable(ByteString::Ascii("Pic"), image);
  // An empty image is still an image, so it is listed, though without a picture; the word below is
  // not listed.
  SetVariable(ByteString::Ascii("empty"), EmptyImage());
  SetVariable(ByteString::Ascii("word"), MakeWord(ByteString::Ascii("x")));
  std::vector<std::string> variables;
  std::string firstChoice;
  Outcome out = Open({[&](LogoDialog& d) {
                        variables = Labels(d, kIdImageVariables);
                        EXPECT_FALSE(HasPicture(d, kIdImageVariables, 0));
                        // The variables' list is chosen from last.
                        firstChoice = Text(d, kIdImageChoice);
                        ClickItem(d, kIdFiles, 0);
                      },
                      [&](LogoDialog& d) {
                        EXPECT_EQ(Text(d, kIdImageChoice), "\"one");
                        // A double click on a variable chooses it and ends the dialog at once with
                        // the do-it code, with no button pressed.
                        ClickItem(d, kIdImageVariables, 1, Qt::NoModifier, true);
                      }});
  EXPECT_EQ(variables, (std::vector<std::string>{"empty", "pic"}));
  EXPECT_EQ(firstChoice, ":empty");
  EXPECT_EQ(out.code, kImageChosenDoIt);
  // The answer keeps the variable's own spelling, Pic, where the list shows pic.
  EXPECT_EQ(ToUtf8(out.name), ":Pic");
  // No phases were picked, so the dialog has also cleared the phase that Open set beforehand.
  EXPECT_TRUE(out.phases.none());
  // For `loadimage` there is no list of variables.
  bool shown = true;
  out = Open({[&](LogoDialog& d) {
               shown = d.View()->Control(kIdImageVariables)->isVisible();
               // Nothing is clicked first: the only file is already the choice when the dialog
               // opens.
               ClickControl(d, kIdImageDoIt);
             }},
             186);
  EXPECT_FALSE(shown);
  EXPECT_EQ(HostPath(out.name), Path("one.lgw"));
}

TEST_F(ImageFileDialogTest, TheFolderControlsOpenAnotherFolder) {
  WriteImageFile("top.lgw", 1, Rgb(255, 0, 0));
  // The folder must exist before the next line, since creating a file in it does not make it.
  ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
  WriteImageFile("sub/inner.lgw", 2, Rgb(0, 0, 255));
  int narrow = 0, wide = 0;
  std::vector<std::string> before, after;
  std::string choice;
  Outcome out = Open({[&](LogoDialog& d) {
                        narrow = d.View()->width();
                        before = Labels(d, kIdFiles);
                        // Control 112 unfolds the folder part: the next step finds the dialog
                        // wider, the control disabled and the folder list 1121 visible.
                        ClickControl(d, 112);
                      },
                      [&](LogoDialog& d) {
                        wide = d.View()->width();
                        EXPECT_FALSE(d.View()->ControlEnabled(112));
                        EXPECT_TRUE(d.View()->Control(1121)->isVisible());
                        EXPECT_EQ(ToUtf8(d.View()->ItemText(1121, 1)), "sub");
                        ClickItem(d, 1121, 1, Qt::NoModifier, true);
                      },
                      [&](LogoDialog& d) {
                        after = Labels(d, kIdFiles);
                        // The choice from the files of the folder left went with them.
                        choice = Text(d, kIdImageChoice);
                        // Changing folders emptied the choice, so a file has to be clicked before
                        // the do-it button can answer.
                        ClickItem(d, kIdFiles, 0);
                      },
                      [&](LogoDialog& d) { ClickControl(d, kIdImageDoIt); }});
  EXPECT_GT(wide, narrow);
  EXPECT_EQ(before, (std::vector<std::string>{"top"}));
  EXPECT_EQ(after, (std::vector<std::string>{"inner"}));
  EXPECT_EQ(choice, "");
  EXPECT_EQ(HostPath(out.name), Path("sub/inner.lgw"));
}

TEST_F(ImageFileDialogTest, CancelAndOkWithoutAChoice) {
  bool stillOpen = false;
  // The folder is empty and no image variable was made, so there is nothing to choose and the
  // button must leave the dialog open.
  Outcome out = Open({[&](LogoDialog& d) { ClickControl(d, kIdImageDoIt); },
                      [&](LogoDialog& d) {
                        stillOpen = !d.Ended();
                        PressKey(d, Qt::Key_Escape);
                      }});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(out.code, kImageChoiceCancelled);
  EXPECT_TRUE(out.name.empty());
  // Cancelling clears the phases too, including the one set in Open.
  EXPECT_TRUE(out.phases.none());
}

TEST_F(ImageFileDialogTest, AHostileFileShowsNothingAndBreaksNothing) {
  // Three phases promised; the first record's size runs past the end, the second file's
  // picture size past its record.
  WriteBytes("bad.lgw", {3, 0, 0xFF, 0x7F, 1, 1, 10, 10, 0x10, 0});
  WriteBytes("worse.lgw", {1, 0, 16, 0, 0, 0, 4, 4, 0xF0, 0xFF, 'B', 'M', 0, 0, 0, 0});
  // A file of no bytes at all is listed like the others, last by name.
  WriteBytes("zero.lgw", {});
  std::vector<bool> pictures;
  // Starts at -1, so that 0 can only come from the list itself.
  int phases = -1;
  Outcome out = Open({[&](LogoDialog& d) {
                        for (int i = 0; i < List(d, kIdFiles)->count(); ++i) pictures.push_back(HasPicture(d, kIdFiles, i));
                        ClickControl(d, kIdImageShowPhases);
                      },
                      [&](LogoDialog& d) {
                        phases = List(d, kIdImagePhases)->count();
                        ClickControl(d, kIdImageDoIt);
                      }});
  EXPECT_EQ(pictures, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(phases, 0);
  // A file whose phases cannot be shown may still be chosen: the dialog answers its name, here the
  // first in the list.
  EXPECT_EQ(out.code, kImageChosenDoIt);
  EXPECT_EQ(HostPath(out.name), Path("bad.lgw"));
}

TEST_F(ImageFileDialogTest, TheButtonEditorTakesItsPictureFromTheDialog) {
  Root image(ImageOf(3));
  SetVariable(ByteString::Ascii("pic"), image);
  // No image file is written in this test, so the variable is the only image on offer.
  Folders.LgwFolder = Folder();
  ButtonEditRecord record;
  // Caption and size are starting values that the chosen picture must replace.
  record.caption = ByteString::Ascii("Old");
  record.width = 121;
  record.height = 20;
  Root picture;
  bool ok = false;
  // Three clicks lead from the editor to the image dialog. Each later step gets the dialog then in
  // front, which the template names confirm: FILEOPENI while choosing, QUESTIONBUT once Return has
  // closed it.
  WithDialogSteps({Click(131), Click(114), Click(115),
                   [&](LogoDialog& d) {
                     EXPECT_EQ(d.TemplateName(), "FILEOPENI");
                     ClickControl(d, kIdImageChoosePhases);
                   },
                   [&](LogoDialog& d) { ClickItem(d, kIdImagePhases, 2); },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(Text(d, kIdImagePhaseLabel), "[3 1]");
                     PressKey(d, Qt::Key_Return);
                   },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(d.TemplateName(), "QUESTIONBUT");
                     ClickControl(d, 1);
                   }},
                  [&] { ok = RunButtonEditor(nullptr, &record, &picture, 3); });
  ASSERT_TRUE(ok);
  record.picture = picture;
  Root built(record.picture);
  // Fatal, because the next check reads phase 0 of this image.
  ASSERT_EQ(ImagePhaseCount(built), 2);
  // Phase 3 of the variable, 30 x 8, on both faces.
  EXPECT_EQ(ReadPhaseFields(ImagePhase(built, 0)).width, 30);
  // The button takes the picture's size, going from 121 x 20 to 30 x 8, and its caption is
  // emptied.
  EXPECT_EQ(record.width, 30);
  EXPECT_EQ(record.height, 8);
  EXPECT_TRUE(record.caption.empty());
  EXPECT_TRUE(record.placed);
}

TEST_F(ImageFileDialogTest, AnImageMovesIntoTheBuriedInternShape) {
  Root image(ImageOf(2));
  SetVariable(ByteString::Ascii("intern.edit"), image);
  ByteString name = ByteString::Ascii("intern.edit");
  MoveToInternShape(&name, true);
  EXPECT_EQ(ToUtf8(name), ":intern.shape");
  Value edit = LookupName(NameStore.NameTree, ByteString::Ascii("intern.edit"));
  // The old name stays in the tree but no longer holds a value, so this is a move and not a second
  // reference.
  EXPECT_FALSE(GetRef(edit, name_record::kValue));
  Value shape = LookupName(NameStore.NameTree, ByteString::Ascii("intern.shape"));
  EXPECT_EQ(GetRef(shape, name_record::kValue), image.get());
  EXPECT_TRUE(GetU8(shape, name_record::kFlags) & kNameVariableBuried);
  // A name without an image stays as it is.
  SetVariable(ByteString::Ascii("w"), MakeWord(ByteString::Ascii("x")));
  name = ByteString::Ascii("w");
  MoveToInternShape(&name, true);
  // The name comes back without the colon that a successful move puts in front.
  EXPECT_EQ(ToUtf8(name), "w");
}

}  // namespace
}  // namespace tav::testing

namespace tav::testing {
namespace {

// For `setmousecursor` the chosen image's phases are tried as the mouse cursor until a
// key ends the trial; elsewhere the box is hidden.
TEST_F(ImageFileDialogTest, CursorModeTriesThePhasesAsTheMouseCursor) {
  WriteImageFile("two.lgw", 2, Rgb(255, 0, 0));
  const ImageFileRequest request = CursorRequest();
  ByteString name;
  PhaseSet phases;
  // The flags expected to end false start true and the others false, so a step that never runs
  // cannot pass for a result.
  bool shown = false, trying = false, after = true, ticked = true;
  std::string before, during, afterText;
  int polls = 0;
  // The poll takes no argument, so the first step leaves it the dialog here; the pointer is good
  // only while that dialog is open.
  LogoDialog* dialog = nullptr;
  // Looks every 5 ms for the trial's cursor and queues itself again. After 199 repeats, about a
  // second, it goes on without one, so that a trial that never starts fails a check and does not
  // loop for ever.
  std::function<void()> poll = [&] {
    if (QApplication::overrideCursor() == nullptr && ++polls < 200) {
      QTimer::singleShot(5, poll);
      return;
    }
    trying = QApplication::overrideCursor() != nullptr;
    during = Text(*dialog, kIdImageTryAsCursor);
    // A key ends the trial. It goes to the widget with the focus or, when there is none, to the
    // active window.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : qApp->activeWindow(), &key);
  };
  WithDialogSteps({[&](LogoDialog& d) {
                     dialog = &d;
                     shown = d.View()->Control(kIdImageTryAsCursor)->isVisibleTo(d.View());
                     before = Text(d, kIdImageTryAsCursor);
                     // Queued before the click, so that the poll can run from the event loop even
                     // if the click does not return until the trial ends.
                     QTimer::singleShot(0, poll);
                     ClickControl(d, kIdImageTryAsCursor);
                   },
                   [&](LogoDialog& d) {
                     after = QApplication::overrideCursor() != nullptr;
                     afterText = Text(d, kIdImageTryAsCursor);
                     ticked = d.View()->IsChecked(kIdImageTryAsCursor);
                     ClickControl(d, 2);  // Cancel
                   }},
                  [&] { OpenLogoImageFile(nullptr, &name, request, &phases); });
  EXPECT_TRUE(shown);
  // Text 179 labels the box at rest and text 180 during the trial; afterwards the first must be
  // back.
  EXPECT_EQ(before, ToUtf8(ByteString(std::string(reinterpret_cast<const char*>(GetText(179))))));
  EXPECT_TRUE(trying);
  EXPECT_EQ(during, ToUtf8(ByteString(std::string(reinterpret_cast<const char*>(GetText(180))))));
  EXPECT_FALSE(after);
  EXPECT_EQ(afterText, before);
  // The box unticks itself when the trial ends, ready for another.
  EXPECT_FALSE(ticked);
}


// In cursor mode the phases show as the cursors made of them would, on light grey: the
// light grey of a picture inverts the screen, and the cursor's size sets the columns.
TEST_F(ImageFileDialogTest, CursorModeShowsThePhasesAsCursorsOnLightGrey) {
  WriteImageFile("grey.lgw", 2, Rgb(192, 192, 192));
  const ImageFileRequest request = CursorRequest();
  ByteString name;
  PhaseSet phases;
  QImage pixels;
  int secondColumn = 0, textHeight = 0;
  WithDialogSteps({[&](LogoDialog& d) { ClickControl(d, kIdImageShowPhases); },
                   [&](LogoDialog& d) {
                     QListWidget* list = List(d, kIdImagePhases);
                     ASSERT_EQ(list->count(), 2);
                     secondColumn = list->visualItemRect(list->item(1)).left();
                     const QFontMetrics metrics(list->font());
                     // Measured from the list's own font, so that the positions below hold
                     // whatever font the machine uses.
                     textHeight = metrics.height() + metrics.leading();
                     // The viewport is grabbed without the frame, so pixel 0, 0 is the corner of
                     // the first item; the fixed format makes colours comparable with qRgb values.
                     pixels = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                     ClickControl(d, 2);
                   }},
                  [&] { OpenLogoImageFile(nullptr, &name, request, &phases); });
  // Still null if the second step never reached the grab.
  ASSERT_FALSE(pixels.isNull());
  const QRgb light = qRgb(240, 240, 240);
  // The second item starts one cursor's width along, at 32, although the first picture is only 5
  // wide.
  EXPECT_EQ(secondColumn, 32);
  // The picture (5 x 6) inverts the light grey; the rest of the cursor leaves it.
  EXPECT_EQ(pixels.pixel(0, 0), qRgb(15, 15, 15));
  // Inverting 240 gives 255 - 240 = 15. This is the last pixel of the 5 x 6 picture, and the next
  // check takes the first column to its right.
  EXPECT_EQ(pixels.pixel(4, 5), qRgb(15, 15, 15));
  EXPECT_EQ(pixels.pixel(5, 0), light);
  // Inside the 32-pixel cursor but well clear of the picture.
  EXPECT_EQ(pixels.pixel(20, 20), light);
  // The label's band (its right end, clear of the number) and the list beyond the items.
  const int itemHeight = textHeight + 68;
  // The text height cancels out, which leaves row 68 - 2 = 66 with any font; column 30 is near the
  // right end of the 32-pixel column.
  EXPECT_EQ(pixels.pixel(30, itemHeight - textHeight - 2), light);
  EXPECT_EQ(pixels.pixel(30, itemHeight - 2), light);
  EXPECT_EQ(pixels.pixel(pixels.width() - 2, 10), light);
}

}  // namespace
}  // namespace tav::testing
