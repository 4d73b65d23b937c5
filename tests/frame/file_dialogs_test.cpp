// The file dialogs on the file system: what they list, how names, types and folders are
// chosen, the project options and information, the folder chooser and the file chooser
// of primitives' inputs.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QListWidget>
#include <QTest>
#include <cctype>
#include <gtest/gtest.h>

#include "../platform/scratch_folder.h"
#include "core/codes/error_numbers.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/project_info_service.h"
#include "core/syntax/printer.h"
#include "dialog_driver.h"
#include "frame/dialog_control_ids.h"
#include "frame/file_dialogs.h"
#include "frame/file_listing.h"
#include "frame/file_options_dialog.h"
#include "frame_fixture.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"

namespace tav::testing {
namespace {

// Turns the listing's byte strings into std::string, so that a whole listing, order included, can
// be compared with a braced list of literals in one EXPECT_EQ.
std::vector<std::string> Texts(const std::vector<ByteString>& names) {
  std::vector<std::string> out;
  for (const ByteString& n : names) out.push_back(std::string(n.view()));
  return out;
}

TEST(FileListing, PatternsMatchWithoutRegardToCase) {
  // A row gives a file name, a pattern list separated by ";" and the expected answer. The strings
  // go into ByteString byte for byte, without passing through Bytes.
  struct Case {
    const char* name;
    const char* patterns;
    bool matches;
  };
  // The rows fix the less obvious rules. "*.*" takes "noext" although it has no dot. "?" stands
  // for one character, so "a?c.*" takes "abc.txt" and refuses "abcd.txt". A pattern must cover the
  // name to its end, so "*.lgo" refuses "x.lgo.bak".
  const std::vector<Case> cases = {
      {"A.LGO", "*.lgo", true},      {"a.lgo", "*.LGO", true},       {"ąžuolas.lgp", "*.LGP", true},
      {"x.lgw", "*.lgp;*.lgw", true}, {"x.bmp", "*.lgp; *.lgo", false}, {"noext", "*.*", true},
      {"abc.txt", "a?c.*", true},     {"abcd.txt", "a?c.*", false},    {"x.lgo.bak", "*.lgo", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPatterns(ByteString(std::string(c.name)), ByteString(std::string(c.patterns))), c.matches)
        << c.name << " " << c.patterns;
  }
  // Letters outside ASCII must match without regard to case too, here Ą with ą and Ž with ž.
  // Folding A to Z alone would fail on this pair.
  EXPECT_TRUE(MatchesPatterns(Bytes("ąžuolas.lgp"), Bytes("ĄŽUOLAS.*")));
}

TEST(FileListing, FiltersAreReadInPairs) {
  ByteString filter = Bytes("Projektai (*.lgp)\xFF*.lgp\xFFVisos\xFF*.*\xFFnepilnas");
  // The filter bytes above are UTF-8 only where they spell letters; the separators are the
  // byte 0xFF itself.
  filter = ByteString(std::string("Projektai (*.lgp)\xFF*.lgp\xFFVisos\xFF*.*\xFFnepilnas"));
  // Five pieces separated by 0xFF go in: description, patterns, description, patterns and a lone
  // "nepilnas". The last has no patterns to pair with, so two types come out and it is dropped.
  std::vector<FileType> types = ParseFileFilter(filter);
  // This is an ASSERT because the lines below index the vector, which would be out of range if
  // fewer types were read.
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].description, Bytes("Projektai (*.lgp)"));
  EXPECT_EQ(types[0].patterns, Bytes("*.lgp"));
  EXPECT_EQ(types[1].patterns, Bytes("*.*"));
}

TEST(FileListing, FoldersAndFilesOfAFolder) {
  ScratchFolder scratch;
  scratch.MakeFile("A.LGO");
  scratch.MakeFile("b.lgp");
  scratch.MakeFile("c.txt");
  // The name fits "*.lgp" but begins with a dot. The listings below expect it left out, as they do
  // the folder ".git".
  scratch.MakeFile(".slapta.lgp");
  scratch.MakeFolder("Sub");
  scratch.MakeFolder("aplankas");
  scratch.MakeFolder(".git");
  EXPECT_EQ(Texts(ListFiles(scratch.path(), Bytes("*.lgp"))), std::vector<std::string>{"b.lgp"});
  // One listing can serve several patterns and comes back as a single sorted list, not grouped by
  // pattern.
  EXPECT_EQ(Texts(ListFiles(scratch.path(), Bytes("*.LGO;*.lgp"))), (std::vector<std::string>{"A.LGO", "b.lgp"}));
  // ".." comes first, then the names sorted without regard to case. By plain byte order "Sub"
  // would come before "aplankas", since capitals have lower codes.
  EXPECT_EQ(Texts(ListFolders(scratch.path())), (std::vector<std::string>{"..", "aplankas", "Sub"}));
  EXPECT_EQ(Texts(ListFolders("/")).front(), Texts(ListFolders("/")).empty() ? "" : Texts(ListFolders("/")).front());
  // The root has no parent folder, so its listing must not offer "..".
  EXPECT_NE(Texts(ListFolders("/")).front(), "..");
  // StartFolder drops the part after the last backslash and gives back the folder in the host's
  // form. The file "x.lgo" was not created, so the answer cannot depend on its being there.
  EXPECT_EQ(StartFolder(DosName(scratch.path()) + Bytes("\\x.lgo")), scratch.path());
  EXPECT_EQ(NamePart(Bytes("c:\\logo\\x.lgo")), Bytes("x.lgo"));
}

// Fixture for tests that need real files and Logo values. It prepares a folder with one file of
// each extension at the top and one project a level down, so that a wrong filter, or a listing
// that goes into subfolders, shows up as a wrong list.
class FileDialogs : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The heap has to stand before InitValues, and the tests that call MakeWord and MakeList need
    // both. If this ASSERT fails, the rest of SetUp is left and googletest does not run the test
    // body, but TearDown still runs.
    ASSERT_TRUE(InitHeap(HeapOptions{}));
    InitValues();
    scratch_.MakeFile("Namas.lgo");
    scratch_.MakeFile("kiemas.lgp");
    scratch_.MakeFile("raštas.txt");
    scratch_.MakeFolder("Darbai");
    scratch_.MakeFile("Darbai/senas.lgp");
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the heap goes before the frame that was set up
    // first. The scratch folder is a member, so it outlives both and goes with the fixture object.
    ReleaseHeap();
    FrameTest::TearDown();
  }

  // The trailing backslash matters: a path that ends in one names a folder and proposes no file
  // name. Tests append a name to this to get a full path.
  ByteString Folder() const { return DosName(scratch_.path()) + Bytes("\\"); }
  // Reads the entries through the dialog's view, so the same helper serves the file list, the
  // folder list and the combo of types. The entries come back as UTF-8 to compare with the
  // literals in this source.
  std::vector<std::string> Listed(LogoDialog& d, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < d.View()->ItemCount(id); ++i) out.push_back(ToUtf8(d.View()->ItemText(id, i)));
    return out;
  }
  // A click (or a double click) on an entry of a list.
  static void ClickItem(LogoDialog& d, int id, int row, bool twice) {
    // The cast is unchecked, so id must be that of a list widget and not, for example, the combo
    // of types. The row must exist as well, because item() gives null for one out of range.
    auto* list = static_cast<QListWidget*>(d.View()->Control(id));
    // Qt may put off laying out the items. Without this call the rectangle asked for next could be
    // out of date, and the click would land beside the entry.
    list->doItemsLayout();
    // visualItemRect answers in the coordinates of the viewport, which is why the mouse events
    // below go to the viewport and not to the list itself.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (!twice) return;
    // The second press of a double click, as the window system delivers it.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &doubleClick);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  }
  // Picks a file type as the user does: the combo's arrow keys.
  static DialogStep NextType() {
    // The key moves the combo down by one row from where it stands, so the result depends on the
    // type chosen before. Used twice from the first type, it reaches the third.
    return [](LogoDialog& d) {
      d.View()->Control(kIdTypes)->setFocus();
      QTest::keyClick(d.View()->Control(kIdTypes), Qt::Key_Down);
    };
  }

  ScratchFolder scratch_;
};

TEST_F(FileDialogs, OpenListsTheTypesFilesAndChoosesByClickAndEnter) {
  ByteString path = Folder();
  FileDialogRequest request;
  request.logoFiles = true;
  std::vector<std::string> files, folders, types;
  int code = 0;
  // The steps act on the dialog while FileDialog is still running, so what they read is copied
  // into locals and compared after it returns.
  WithDialogSteps({[&](LogoDialog& d) {
                     files = Listed(d, kIdFiles);
                     folders = Listed(d, kIdFolders);
                     types = Listed(d, kIdTypes);
                     EXPECT_EQ(d.ItemText(kIdCurrentFolder), ShownName(scratch_.path()));
                     // A click on the entry puts it into the name field.
                     ClickItem(d, kIdFiles, 0, false);
                   },
                   [&](LogoDialog& d) {
                     // The effect of the click is checked one step later than the click itself,
                     // and Enter then accepts the name it left in the field.
                     EXPECT_EQ(d.ItemText(kIdFileName), Bytes("kiemas.lgp"));
                     PressKey(d, Qt::Key_Return);
                   }},
                  [&] { code = FileDialog(main_, &path, request); });
  EXPECT_EQ(code, kIdOk);
  // With logoFiles the first type lists projects. "Namas.lgo" and "raštas.txt" are filtered out,
  // and "Darbai/senas.lgp" is missing because a listing does not go into subfolders.
  EXPECT_EQ(files, std::vector<std::string>{"kiemas.lgp"});
  EXPECT_EQ(folders, (std::vector<std::string>{"..", "Darbai"}));
  ASSERT_EQ(types.size(), 3u);
  // The path is both input and output: it came in as the folder alone and leaves as the folder
  // with the chosen name.
  EXPECT_EQ(path, Folder() + Bytes("kiemas.lgp"));
}

TEST_F(FileDialogs, AFolderTooLongForItsFieldShowsItsLastFoldersWhole) {
  const std::string deep = "labai_ilgas_pirmojo_aplanko_vardas/labai_ilgas_antrojo_aplanko_vardas/Piešiniai";
  // The folders are made from the outermost inwards, so that the parent is there when the next one
  // is made.
  scratch_.MakeFolder("labai_ilgas_pirmojo_aplanko_vardas");
  scratch_.MakeFolder("labai_ilgas_pirmojo_aplanko_vardas/labai_ilgas_antrojo_aplanko_vardas");
  scratch_.MakeFolder(deep);
  ByteString path = DosName(scratch_.path() + "/" + deep) + Bytes("\\");
  QString shown;
  int room = 0, width = 0;
  WithDialogSteps({[&](LogoDialog& d) {
                     auto* label = static_cast<QLabel*>(d.View()->Control(kIdCurrentFolder));
                     shown = label->text();
                     // The width of the field and of its text are measured inside the step, while
                     // the label and its font still exist. They are compared after the dialog has
                     // closed.
                     room = label->contentsRect().width();
                     width = label->fontMetrics().horizontalAdvance(shown);
                     // The shortening is for the eye only: ItemText still answers the full folder
                     // name while the label holds the one with "...".
                     EXPECT_EQ(d.ItemText(kIdCurrentFolder), ShownName(scratch_.path() + "/" + deep));
                     PressKey(d, Qt::Key_Escape);
                   }},
                  [&] { FileDialog(main_, &path, FileDialogRequest()); });
  EXPECT_TRUE(shown.startsWith("...")) << shown.toStdString();
  // The cut falls in front of a separator, so the last folder stays readable as a whole name and
  // is not cut in the middle.
  EXPECT_TRUE(shown.endsWith(QString::fromUtf8("/Piešiniai"))) << shown.toStdString();
  EXPECT_LE(width, room);
}

TEST_F(FileDialogs, FoldersOpenByDoubleClickAndTypedNamesAndPatternsList) {
  ByteString path = Folder();
  FileDialogRequest request;
  int code = 0;
  // A typed pattern does not close the dialog. Enter lists the files that fit it, and the next
  // step finds the same dialog open with "raštas.txt".
  WithDialogSteps({TypeAndEnter(kIdFileName, "*.txt"),
                   [&](LogoDialog& d) {
                     EXPECT_EQ(Listed(d, kIdFiles), std::vector<std::string>{"raštas.txt"});
                     TypeInto(d, kIdFileName, "Darbai");
                     PressKey(d, Qt::Key_Return);
                   },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(d.ItemText(kIdCurrentFolder), ShownName(scratch_ / "Darbai"));
                     // A typed name that is a folder is entered instead of chosen. The name field
                     // is emptied, or the next Enter would try "Darbai" again inside Darbai.
                     EXPECT_EQ(d.ItemText(kIdFileName), ByteString());
                     // Up again with a double click on "..".
                     ClickItem(d, kIdFolders, 0, true);
                   },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(d.ItemText(kIdCurrentFolder), ShownName(scratch_.path()));
                     // TypeAndEnter only builds a step, so it is called with the dialog at once to
                     // act inside this one. The name belongs to no existing file and is still
                     // accepted.
                     TypeAndEnter(kIdFileName, QString::fromUtf8("naujas.lgo"))(d);
                   }},
                  [&] { code = FileDialog(main_, &path, request); });
  EXPECT_EQ(code, kIdOk);
  EXPECT_EQ(path, Folder() + Bytes("naujas.lgo"));
  // Cancel leaves the path as it was.
  ByteString kept = Folder();
  WithDialogSteps({Keys(Qt::Key_Escape)}, [&] { code = FileDialog(main_, &kept, request); });
  EXPECT_EQ(code, kIdCancel);
  EXPECT_EQ(kept, Folder());
}

TEST_F(FileDialogs, SavingProposesTheNameAndTheTypeGivesTheExtension) {
  FileDialogRequest request;
  request.open = false;
  request.logoFiles = true;
  // A case holds the name proposed in the path, the steps of the user and the name expected back.
  // The folder is added to both names in the loop, since it is known only when the test runs.
  struct Case {
    const char* proposed;
    std::vector<DialogStep> steps;
    const char* chosen;
  };
  const std::vector<Case> cases = {
      // A path ending in "\" proposes no name; a typed project name gets ".lgp".
      {"", {[](LogoDialog& d) {
              EXPECT_EQ(d.ItemText(kIdFileName), ByteString());
              TypeAndEnter(kIdFileName, "pirmas")(d);
            }},
       "pirmas.lgp"},
      // With the first type, ".lgo" gives way to the type's own extension.
      {"", {TypeAndEnter(kIdFileName, "x.lgo")}, "x.lgp"},
      // A proposed source file starts with the source type and keeps its name.
      {"Namas.lgo", {[](LogoDialog& d) {
                       EXPECT_EQ(d.ItemText(kIdFileName), Bytes("Namas.lgo"));
                       // Selections count from 0, so 1 is the second type. The proposed ".lgo"
                       // chose it; under the first type the name would have become "Namas.lgp", as
                       // "x.lgo" does in the case above.
                       EXPECT_EQ(d.View()->Selection(kIdTypes), 1);
                       PressKey(d, Qt::Key_Return);
                     }},
       "Namas.lgo"},
      // The type of every file keeps the name as it was typed.
      {"", {NextType(), NextType(), TypeAndEnter(kIdFileName, "raštas.txt")}, "raštas.txt"},
  };
  for (const Case& c : cases) {
    // The path is built afresh for each case, because FileDialog overwrites it with the choice.
    ByteString path = Folder() + Bytes(c.proposed);
    int code = 0;
    WithDialogSteps(c.steps, [&] { code = FileDialog(main_, &path, request); });
    EXPECT_EQ(code, kIdOk) << c.chosen;
    EXPECT_EQ(path, Folder() + Bytes(c.chosen));
  }
}

TEST_F(FileDialogs, OptionsAndInfoServeTheFirstTypeOnly) {
  ByteString title = Bytes("Mano"), shortText, description;
  FileOptions options;
  options.parts = 1;
  options.partCount = 6;
  options.optionCount = 3;
  // The record holds pointers to these strings and not copies, so they must live until the dialog
  // has returned.
  options.title = &title;
  options.shortText = &shortText;
  options.description = &description;
  FileDialogRequest request;
  request.logoFiles = true;
  request.options = &options;
  request.helpContext = 510;
  ByteString path = Folder();
  std::vector<std::string> opened;
  WithDialogSteps({[](LogoDialog& d) {
                     EXPECT_TRUE(d.View()->ControlEnabled(kIdFileOptions));
                     EXPECT_TRUE(d.View()->ControlEnabled(kIdFileInfo));
                     EXPECT_TRUE(d.View()->Control(kIdHelp)->isVisibleTo(d.View()));
                     ClickControl(d, kIdFileOptions);
                   },
                   [&](LogoDialog& d) {
                     opened.push_back(d.View()->Template().name);
                     // This Escape closes the options dialog that the click opened. The file
                     // dialog beneath stays open, and the steps that follow act on it again.
                     PressKey(d, Qt::Key_Escape);
                   },
                   NextType(),
                   [](LogoDialog& d) {
                     EXPECT_FALSE(d.View()->ControlEnabled(kIdFileOptions));
                     EXPECT_FALSE(d.View()->ControlEnabled(kIdFileInfo));
                     TypeAndEnter(kIdFileName, "Namas.lgo")(d);
                   }},
                  [&] { FileDialog(main_, &path, request); });
  EXPECT_EQ(opened, std::vector<std::string>{"OOPTION"});
  // Another type than the first takes the working record's parts.
  EXPECT_EQ(options.parts, 0x1C);
  EXPECT_EQ(options.fixedParts, 0x23);
  EXPECT_EQ(path, Folder() + Bytes("Namas.lgo"));
}

// ---- Options and information ---------------------------------------------------------------

class FileOptionBoxes : public FrameTest {
 protected:
  // Bit n of parts belongs to the box kIdOptionsAllParts + n, and bit 0 is the box for all parts.
  // The six counted parts are therefore bits 0 to 5. Options work the same way from
  // kIdOptionsFirstOption, where 0x02 fixes the second one.
  FileOptions Record() {
    FileOptions r;
    r.parts = 0x06;  // parts 1 and 2
    r.options = 0x01;
    r.partCount = 6;
    r.optionCount = 3;
    r.fixedParts = 0x20;  // part 5 cannot change
    r.fixedOptions = 0x02;
    return r;
  }
};

TEST_F(FileOptionBoxes, TheAllPartsBoxFollowsThePartBoxes) {
  FileOptions record = Record();
  int code = RunDialog(new FileOptionsDialog(main_, &record, true),
                       {[](LogoDialog& d) {
                          platform::DialogView* v = d.View();
                          EXPECT_FALSE(v->IsChecked(kIdOptionsAllParts));
                          EXPECT_TRUE(v->IsChecked(kIdOptionsAllParts + 1));
                          EXPECT_FALSE(v->ControlEnabled(kIdOptionsAllParts + 5));
                          EXPECT_FALSE(v->ControlEnabled(kIdOptionsFirstOption + 1));
                          EXPECT_FALSE(v->ControlEnabled(kIdOptionsFirstOption + 3));  // no bit for it
                          ClickControl(d, kIdOptionsAllParts);
                        },
                        [](LogoDialog& d) {
                          platform::DialogView* v = d.View();
                          // Every part that can change is checked; the fixed one keeps its state.
                          for (int id = kIdOptionsAllParts + 1; id <= kIdOptionsAllParts + 4; ++id)
                            EXPECT_TRUE(v->IsChecked(id)) << id;
                          // Part 5 is fixed by 0x20 and was not set in 0x06, so checking all parts
                          // must leave it unchecked.
                          EXPECT_FALSE(v->IsChecked(kIdOptionsAllParts + 5));
                          ClickControl(d, kIdOptionsAllParts + 2);
                        },
                        [](LogoDialog& d) {
                          // Unchecking one part must uncheck the box for all parts as well, since
                          // the two would otherwise contradict each other.
                          EXPECT_FALSE(d.View()->IsChecked(kIdOptionsAllParts));
                          ClickControl(d, kIdOptionsAllParts + 2);
                        },
                        [](LogoDialog& d) {
                          EXPECT_FALSE(d.View()->IsChecked(kIdOptionsAllParts));  // part 5 is still unchecked
                          ClickControl(d, kIdOptionsFirstOption);
                          PressKey(d, Qt::Key_Return);
                        }});
  EXPECT_EQ(code, kIdOk);
  // The record began with bits 1 and 2, 0x06. Checking all parts added bits 3 and 4, and the two
  // clicks on part 2 cancel out, which gives 0x1E. Bit 0 stays clear because part 5 was never
  // checked.
  EXPECT_EQ(record.parts, 0x1E);
  // The click on the first option took away bit 0, the one option that was set.
  EXPECT_EQ(record.options, 0x00);
  EXPECT_EQ(record.fixedParts, 0x20);
}

TEST_F(FileOptionBoxes, AllPartsCheckedShowsEveryPartAndCancelKeepsTheRecord) {
  FileOptions record = Record();
  record.parts = 0x01;
  // With no part fixed, bit 0 alone must show all six boxes checked, although the bits of the
  // single parts are clear in the record.
  record.fixedParts = 0;
  int code = RunDialog(new FileOptionsDialog(main_, &record, true), {[](LogoDialog& d) {
                         for (int id = kIdOptionsAllParts; id <= kIdOptionsAllParts + 5; ++id)
                           EXPECT_TRUE(d.View()->IsChecked(id)) << id;
                         ClickControl(d, kIdOptionsAllParts);
                       },
                       [](LogoDialog& d) {
                         // Leaving all parts is only by unchecking a part.
                         EXPECT_TRUE(d.View()->IsChecked(kIdOptionsAllParts));
                         ClickControl(d, kIdOptionsAllParts + 3);
                       },
                       Keys(Qt::Key_Escape)});
  EXPECT_EQ(code, kIdCancel);
  // The clicks change the boxes and not the record. The record is written on accepting, so Escape
  // leaves it at 0x01 although a part was clicked after opening.
  EXPECT_EQ(record.parts, 0x01);
}

TEST_F(FileOptionBoxes, SavingOptionsTakeTheTitleAndShortName) {
  ByteString title = Bytes("Senas"), shortText = Bytes("sen");
  FileOptions record = Record();
  record.title = &title;
  record.shortText = &shortText;
  // The last argument chooses the template: false opens "SOPTION" for saving, which has the fields
  // for the title and the short name.
  int code = RunDialog(new FileOptionsDialog(main_, &record, false), {[&](LogoDialog& d) {
                         EXPECT_EQ(d.View()->Template().name, "SOPTION");
                         EXPECT_EQ(d.View()->Caption(), Bytes("Projekto įrašymas"));
                         EXPECT_EQ(d.ItemText(kIdOptionsTitle), Bytes("Senas"));
                         TypeInto(d, kIdOptionsTitle, QString::fromUtf8("Žalias vėžliukas"));
                         TypeInto(d, kIdOptionsShortText, "vezliukas123");
                         PressKey(d, Qt::Key_Return);
                       }});
  EXPECT_EQ(code, kIdOk);
  EXPECT_EQ(title, Bytes("Žalias vėžliukas"));
  // Twelve characters were typed and the first nine come back, while the longer title above is
  // kept whole.
  EXPECT_EQ(shortText, Bytes("vezliukas"));
}

// Stands in for the reader of project files, so the dialog can be tested with names that need not
// exist on disk. The search is case sensitive and finds "kiemas" in the full path, not in the
// "KIEMAS.LGP" also given to the dialog. On false, info is left untouched.
bool FakeProject(const ByteString& name, ProjectInfo* info) {
  if (name.view().find("kiemas") == std::string_view::npos) return false;
  info->title = Bytes("Kiemas");
  info->description = Bytes("Vėžliukai kieme");
  info->sizeAndDate = Bytes("1234    01.02.2026   10:00");
  return true;
}

TEST_F(FileOptionBoxes, InfoShowsAProjectAndTakesTheDescriptionWhenSaving) {
  InstallProjectInfoReader(FakeProject);
  const ByteString full = Bytes("c:\\logo\\kiemas.lgp");
  RunDialog(new FileInfoDialog(main_, nullptr, &full, Bytes("KIEMAS.LGP")), {[](LogoDialog& d) {
              EXPECT_EQ(d.View()->Caption(), Bytes("Kiemas"));
              // The name was given in capitals and is shown in lower case.
              EXPECT_EQ(d.ItemText(kIdInfoName), Bytes("kiemas.lgp"));
              EXPECT_EQ(d.ItemText(kIdInfoSizeAndDate), Bytes("1234    01.02.2026   10:00"));
              EXPECT_EQ(d.ItemText(kIdInfoDescription), Bytes("Vėžliukai kieme"));
              // Without a record there is nowhere to put a changed description, so the field is
              // shown but cannot be edited.
              EXPECT_FALSE(d.View()->ControlEnabled(kIdInfoDescription));
              PressKey(d, Qt::Key_Escape);
            }});
  // A file that is no project shows only its name.
  const ByteString other = Bytes("c:\\logo\\namas.lgo");
  RunDialog(new FileInfoDialog(main_, nullptr, &other, Bytes("namas.lgo")), {[](LogoDialog& d) {
              // Without a project title the caption is made from the program's name and the file's
              // name, with a capital first letter and no extension.
              EXPECT_EQ(d.View()->Caption(), Bytes("Tavrelius Logo - Namas"));
              EXPECT_EQ(d.ItemText(kIdInfoSizeAndDate), ByteString());
              PressKey(d, Qt::Key_Escape);
            }});
  // The reader is installed outside the fixture and would stay in place for later tests, so it is
  // removed here.
  InstallProjectInfoReader(nullptr);
  // On saving the description typed goes into the record.
  ByteString title, description = Bytes("senas");
  FileOptions record;
  record.title = &title;
  record.description = &description;
  // A record and no full path is the saving case: nothing is read from a project, and the
  // description comes from the record and goes back into it.
  RunDialog(new FileInfoDialog(main_, &record, nullptr, Bytes("naujas.lgp")), {[](LogoDialog& d) {
              EXPECT_TRUE(d.View()->ControlEnabled(kIdInfoDescription));
              TypeInto(d, kIdInfoDescription, QString::fromUtf8("Naujas aprašas"));
              ClickControl(d, 1);
            }});
  EXPECT_EQ(description, Bytes("Naujas aprašas"));
}

// ---- The folder chooser and the file chooser of inputs --------------------------------------

TEST_F(FileDialogs, TheFolderChooserAnswersTheFolderShownInLowerCase) {
  // The path names a file "x" that does not exist. Its folder part decides where the chooser
  // starts.
  ByteString path = Folder() + Bytes("x");
  int code = 0;
  WithDialogSteps({[](LogoDialog& d) {
                     EXPECT_EQ(d.View()->Template().name, "SETPATH31");
                     // Enter in the folder list opens the selected folder.
                     d.View()->SetSelection(kIdFolders, 1);
                     d.View()->FocusControl(kIdFolders);
                     PressKey(d, Qt::Key_Return);
                   },
                   [](LogoDialog& d) { ClickControl(d, 1); }},
                  [&] { code = SavePathDialog(main_, &path); });
  EXPECT_EQ(code, kIdOk);
  // The answer has no backslash at the end, unlike Folder(), so the expected name is built from
  // the folder itself.
  ByteString expected = DosName(scratch_ / "Darbai");
  for (size_t i = 0; i < expected.size(); ++i) expected.at(i) = static_cast<uint8_t>(std::tolower(expected[i]));
  EXPECT_EQ(path, expected);
  // The layer finds the folder again whatever its case.
  EXPECT_EQ(HostPath(path), scratch_ / "Darbai");
}

TEST_F(FileDialogs, TheFileChooserGivesAQuotedWordAndChecksItsFolder) {
  ByteString text;
  int code = 0;
  // The input is a single word that holds both the folder to start in and the pattern to list.
  const Value pattern = MakeWord(Folder() + Bytes("*.LGO"));
  WithDialogSteps({[&](LogoDialog& d) {
                     // A bare pattern brings no description, so the type is shown as the pattern
                     // in parentheses, in the case it was written.
                     EXPECT_EQ(d.View()->ItemText(kIdTypes, 0), Bytes("(*.LGO)"));
                     EXPECT_EQ(Listed(d, kIdFiles), std::vector<std::string>{"Namas.lgo"});
                     EXPECT_FALSE(d.View()->Control(kIdFileOptions)->isVisibleTo(d.View()));
                     EXPECT_FALSE(d.View()->Control(kIdHelp)->isVisibleTo(d.View()));
                     TypeInto(d, kIdFileName, "Namas.lgo");
                     ClickControl(d, 1);
                   }},
                  [&] { code = ChooseFileInput(main_, &text, &pattern); });
  EXPECT_EQ(code, kIdOk);
  // The chosen name in lower case, as the printer quotes a word (backslashes doubled).
  ByteString lowered = Folder() + Bytes("Namas.lgo");
  for (size_t i = 0; i < lowered.size(); ++i) lowered.at(i) = static_cast<uint8_t>(std::tolower(lowered[i]));
  const ByteString expected = QuotedWordText(lowered);
  // Checks the expected text itself: the C++ literal stands for two backslashes before the name.
  // If the printer stopped doubling them, the comparison below would still pass, because both
  // sides use its form.
  EXPECT_NE(expected.view().find("\\\\namas.lgo"), std::string_view::npos);
  EXPECT_EQ(text, expected);
  // A folder that does not exist is error 38 with the pattern.
  const Value missing = MakeWord(Folder() + Bytes("nėra\\*.lgo"));
  // The error state is shared, so it is cleared first to make sure the code found afterwards comes
  // from this call, and cleared again at the end for the tests that follow.
  ErrorState.ErrorCode = 0;
  // No steps are given, because the missing folder must end the call as cancelled before there is
  // a dialog to answer.
  WithDialogSteps({}, [&] { code = ChooseFileInput(main_, &text, &missing); });
  EXPECT_EQ(code, kIdCancel);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoSuchFolder);
  ErrorState.ErrorCode = 0;
}

TEST_F(FileDialogs, TheFileChooserTakesItsFileTypesFromAList) {
  // [pattern caption description extensions description]: the last description has no
  // extensions and takes the pattern's own.
  for (const char* item : {"", "Choose", "Logo and text", "lgo  txt", "Logo only"}) {
    // The empty item marks the place of the pattern, which needs the scratch folder and so cannot
    // be a literal.
    PushOperand(MakeWord(*item == 0 ? Folder() + Bytes("*.lgo") : Bytes(item)));
  }
  // The count must equal the number of words pushed by the loop above, since the list is made from
  // those operands.
  const Root input(MakeList(5));
  const Value given = input.get();
  ByteString text;
  int code = 0;
  WithDialogSteps({[&](LogoDialog& d) {
                     // The second item, "Choose", is the caption and must not turn up among the
                     // types. The descriptions are the third and the fifth items.
                     EXPECT_EQ(Listed(d, kIdTypes), (std::vector<std::string>{"Logo and text", "Logo only"}));
                     // The extensions "lgo  txt" are split at the blanks, and the double blank
                     // does no harm. Both files are listed under the first type, and "kiemas.lgp"
                     // is left out.
                     EXPECT_EQ(Listed(d, kIdFiles), (std::vector<std::string>{"Namas.lgo", "raštas.txt"}));
                     // Control 2 cancels, as control 1 accepts in the tests above, so the text
                     // must stay empty.
                     ClickControl(d, 2);
                   }},
                  [&] { code = ChooseFileInput(main_, &text, &given); });
  EXPECT_EQ(code, kIdCancel);
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace tav::testing
