// The shape chooser on the program's own image folder: the turtle shapes that come with
// the program are listed with their pictures under their Lithuanian names, and choosing
// one writes the plain name of its file.

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/services/image_chooser_services.h"
#include "frame/dialog_control_ids.h"
#include "graphics/frame_pictures.h"
#include "media/image_choosers.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

class ShippedShapesChooserTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    InstallFramePictures();
    InstallImageChoosers();
  }
  void TearDown() override {
    InstallImageChooserService(nullptr);
    InterpreterFrameTest::TearDown();
  }
};

TEST_F(ShippedShapesChooserTest, TheShapesAreListedWithPicturesUnderTheirNames) {
  std::vector<std::string> labels;
  std::vector<bool> pictures;
  int dogAt = -1;
  ImageFileRequest request;
  request.primitive = 173;  // setshape
  request.folder = DosName(std::string(TAV_PROGRAM_DIR) + "/image");
  request.doItAllowed = true;
  request.insertAllowed = true;
  ByteString name;
  PhaseSet phases;
  int code = 0;
  WithDialogSteps({[&](LogoDialog& d) {
                     auto* list = qobject_cast<QListWidget*>(d.View()->Control(kIdFiles));
                     ASSERT_NE(list, nullptr);
                     for (int i = 0; i < list->count(); ++i) {
                       labels.push_back(list->item(i)->data(Qt::UserRole + 2).toString().toStdString());
                       pictures.push_back(!list->item(i)->data(Qt::UserRole + 1).value<QImage>().isNull());
                       if (labels.back() == "šuo") dogAt = i;
                     }
                     ASSERT_GE(dogAt, 0);
                     list->scrollToItem(list->item(dogAt));
                     QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                       list->visualItemRect(list->item(dogAt)).center());
                   },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(ToUtf8(d.View()->ControlText(kIdImageChoice)), "\"šuo");
                     ClickControl(d, kIdImageInsert);
                   }},
                  [&] { code = OpenLogoImageFile(nullptr, &name, request, &phases); });
  // Each under its shape's name with its picture, in the order of the files' names (a
  // file of the user's own in the folder may stand between them).
  const std::vector<std::string> shipped = {"kamuolys", "katinas", "laivas", "lėktuvas",
                                            "mašina",   "paukštis", "šuo",   "žuvis"};
  size_t from = 0;
  for (const std::string& label : shipped) {
    const auto at = std::find(labels.begin() + static_cast<std::ptrdiff_t>(from), labels.end(), label);
    ASSERT_NE(at, labels.end()) << label << " is not listed after " << (from ? labels[from - 1] : "the start");
    from = static_cast<size_t>(at - labels.begin()) + 1;
    EXPECT_TRUE(pictures[from - 1]) << label;
  }
  EXPECT_EQ(code, kImageChosenInsert);
  EXPECT_EQ(HostPath(name), std::string(TAV_PROGRAM_DIR) + "/image/šuo.lgw");
}

}  // namespace
}  // namespace tav::testing
