// The editor's choosers, the real ones: the chooser for the word before the caret (F9)
// and the popup menu of choosers (Alt+F9, the right button). Either offers Insert only,
// and the text chosen goes in right after the word.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/services/chooser_services.h"
#include "core/services/desk_window_services.h"
#include "media/chooser_dispatch.h"
#include "media/chooser_frame.h"
#include "tests/frame/dialog_driver.h"
#include "tests/workspace/editor_fixture.h"
#include "workspace/editor_commands.h"

namespace tav::testing {
namespace {

constexpr int kField = 104;

class EditorChoosers : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    InstallChoosers();
  }
  void TearDown() override {
    InstallChooserEntry(nullptr);
    InstallChooserService(nullptr);
    EditorTest::TearDown();
  }
};

// Picks the menu's item of that label once the menu is up; `entries` counts its items.
void PickFromMenu(const QString& label, int* entries, int tries = 400) {
  QTimer::singleShot(5, [label, entries, tries] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
      if (tries > 0) PickFromMenu(label, entries, tries - 1);
      return;
    }
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) ++*entries;
      if (a->text() == label) menu->setActiveAction(a);
    }
    QTest::keyClick(menu, Qt::Key_Return);
  });
}

TEST_F(EditorChoosers, TheWordsChooserInsertsItsTextAfterTheWord) {
  Fill("setpc \n");
  PlaceCaret(0, 6);
  std::string opened;
  bool doIt = true, insert = false;
  WithDialogSteps({[&](LogoDialog& d) {
                    opened = d.TemplateName();
                    doIt = d.View()->ControlEnabled(kChooserDoItButton);
                    insert = d.View()->ControlEnabled(kChooserInsertButton);
                    TypeAndEnter(kField, "5")(d);
                  }},
                  [&] { Command(kCmChooseForWord); });
  EXPECT_EQ(opened, "CHCOLOR");
  EXPECT_FALSE(doIt);
  EXPECT_TRUE(insert);
  EXPECT_EQ(Text(), "setpc 5  \n");
  EXPECT_EQ(Caret(), (EditorPlace{0, 8}));
  EXPECT_TRUE(Editor().IsModified());
  // Cancelled: the text stays as it was.
  WithDialogSteps({Keys(Qt::Key_Escape)}, [&] { Command(kCmChooseForWord); });
  EXPECT_EQ(Text(), "setpc 5  \n");
}

TEST_F(EditorChoosers, TheRightButtonsMenuInsertsThePickedChoosersText) {
  Fill("fd 10 setpensize\n");
  PlaceCaret(0, 16);
  std::string opened;
  int entries = 0;
  PickFromMenu(QString::fromUtf8("Pieštuko storis"), &entries);
  WithDialogSteps({[&](LogoDialog& d) {
                    opened = d.TemplateName();
                    TypeAndEnter(kField, "7")(d);
                  }},
                  [&] {
                    QTest::mouseClick(View(), Qt::RightButton, Qt::NoModifier, PointOf(0, 16));
                    Pump();
                  });
  // An editor's menu has no screen pickers.
  EXPECT_EQ(entries, 9);
  EXPECT_EQ(opened, "CHPENWIDTH");
  EXPECT_EQ(Text(), "fd 10 setpensize 7\n");
  EXPECT_EQ(Caret(), (EditorPlace{0, 18}));
}

}  // namespace
}  // namespace tav::testing
