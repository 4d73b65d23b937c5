// The editor's clipboard against the main program's side of it (the same type of block,
// read and written by the shared image reader and writer, on the offscreen platform): what
// a copy puts there, images written by the main program, picture fallbacks and bad data.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "graphics/pictures/lgw_format.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/binary_file.h"
#include "platform/clipboard_data.h"
#include "tests/pictures/lgw_samples.h"

namespace tav::paint {
namespace {

using test_support::Mask;
using test_support::Picture;
using test_support::SamePixels;

class Clipboard : public test_support::EmptyClipboardTest {
 protected:
  void TearDown() override { FreePhaseTable(doc_.clipboard); }
  // The phases in working form, as the tools leave them in the buffer.
  void FillBuffer(std::initializer_list<std::pair<int, int>> sizes, bool maskFirst) {
    int i = 0;
    for (auto [w, h] : sizes) {
      PhaseRecord& r = doc_.clipboard[++i];
      r.width = w;
      r.height = h;
      r.hotX = i;
      r.hotY = -i;
      r.working = Picture(w, h, i);
      if (i == 1 && maskFirst) r.mask = Mask(w, h);
    }
    doc_.clipboard.count = i;
  }
  ImageDocument& doc_ = session_.document;
};

TEST_F(Clipboard, ACopyPutsTheWholeImageAndAPictureOfItsFirstPhase) {
  FillBuffer({{5, 4}, {7, 3}, {2, 9}}, true);
  auto first = doc_.clipboard[1].working->Clone();
  ASSERT_TRUE(CopyImageToClipboard(doc_));
  EXPECT_EQ(doc_.clipboard.count, 0) << "the copy consumes the buffer";
  // The main program reads the block as it reads an image file.
  std::optional<std::vector<uint8_t>> block = ClipboardBlock(kLgwMimeType);
  ASSERT_TRUE(block.has_value());
  BinaryFile file{std::vector<uint8_t>(*block)};
  LgwReader reader(file, PaintBmpReadOptions());
  uint16_t count = 0;
  ASSERT_TRUE(reader.ReadCount(&count));
  ASSERT_EQ(count, 3);
  const int widths[] = {5, 7, 2};
  for (int i = 0; i < 3; ++i) {
    LgwPhase phase;
    ASSERT_TRUE(reader.ReadPhase(&phase));
    EXPECT_EQ(phase.width, widths[i]);
    EXPECT_EQ(phase.hotX, i + 1);
    EXPECT_EQ(phase.hotY, -(i + 1));
    EXPECT_EQ(phase.mask != nullptr, i == 0);
  }
  EXPECT_EQ(reader.Place(), file.Size()) << "no shape name behind the records";
  const QImage picture = ClipboardPicture();
  ASSERT_EQ(picture.size(), QSize(5, 4));
  EXPECT_EQ(picture.pixel(3, 2) & 0xFFFFFF, first->ToImage().pixel(3, 2) & 0xFFFFFF);
  // And the editor pastes it back as it was.
  ASSERT_EQ(LoadFromClipboard(doc_, 350), kPasteImage);
  ASSERT_EQ(doc_.clipboard.count, 3);
  ASSERT_TRUE(doc_.clipboard[1].working && doc_.clipboard[1].mask);
  EXPECT_TRUE(SamePixels(*doc_.clipboard[1].working, *first)) << "the working form comes back";
  EXPECT_FALSE(doc_.clipboard[2].stored) << "pasted phases are in working form";
  EXPECT_EQ(doc_.clipboard[3].height, 9);
}

TEST_F(Clipboard, AnImageOfTheMainProgramWithAWideMarkPastesUpToTheGreatestCount) {
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  ASSERT_TRUE(writer.Begin(file));
  auto small = Picture(4, 4, 1);
  ASSERT_TRUE(writer.AppendPhase(0, 0, 4, 4, small.get(), nullptr, 24, PaintBmpWriteOptions()));
  ASSERT_TRUE(writer.MarkWide());
  auto big = Picture(3, 2, 2);
  auto mask = Mask(3, 2);
  ASSERT_TRUE(writer.AppendPhase(300, 0, 3, 2, big.get(), mask.get(), 24, PaintBmpWriteOptions()));
  ASSERT_TRUE(writer.AppendPhase(1, 1, 4, 4, small.get(), nullptr, 24, PaintBmpWriteOptions()));
  ASSERT_TRUE(writer.Commit());
  std::vector<uint8_t> bytes = file.TakeBytes();
  bytes.push_back(0x55);  // a block may be longer than its image
  ASSERT_TRUE(SetClipboardBlock(kLgwMimeType, bytes, true));
  EXPECT_TRUE(ClipboardHasImage());
  ASSERT_EQ(LoadFromClipboard(doc_, 350), kPasteImage);
  ASSERT_EQ(doc_.clipboard.count, 3);
  EXPECT_EQ(doc_.clipboard[2].hotX, 300);
  EXPECT_TRUE(doc_.clipboard[2].mask != nullptr);
  EXPECT_TRUE(SamePixels(*doc_.clipboard[1].working, *small));
  ASSERT_EQ(LoadFromClipboard(doc_, 2), kPasteImage);
  EXPECT_EQ(doc_.clipboard.count, 2);
}

TEST_F(Clipboard, APictureAloneBecomesOnePhaseCutTo255) {
  struct Row {
    int w, h;
    int result;
    QSize phase;
  };
  for (Row r : {Row{300, 200, kPasteCutPicture, {255, 200}}, Row{10, 400, kPasteCutPicture, {10, 255}},
                Row{255, 255, kPasteImage, {255, 255}}}) {
    QImage picture(r.w, r.h, QImage::Format_RGB32);
    picture.fill(0xFF112233);
    picture.setPixel(0, 0, 0xFF00FF00);
    ASSERT_TRUE(SetClipboardPicture(picture));
    ASSERT_EQ(LoadFromClipboard(doc_, 10), r.result) << r.w << "x" << r.h;
    ASSERT_EQ(doc_.clipboard.count, 1);
    const PhaseRecord& p = doc_.clipboard[1];
    EXPECT_EQ(QSize(p.width, p.height), r.phase);
    EXPECT_EQ(p.hotX, 0);
    EXPECT_FALSE(p.mask);
    ASSERT_TRUE(p.working);
    EXPECT_EQ(p.working->Pixel(0, 0), Rgb(0, 255, 0)) << "the top left part";
  }
}

TEST_F(Clipboard, BadOrMissingDataPastesNothing) {
  EXPECT_FALSE(ClipboardHasImage());
  EXPECT_EQ(LoadFromClipboard(doc_, 10), kPasteNothing);
  for (std::vector<uint8_t> bad : {std::vector<uint8_t>{5}, std::vector<uint8_t>{2, 0, 0xFF, 0xFF, 0xFF, 0x7F},
                                   std::vector<uint8_t>{}}) {
    auto* data = new QMimeData;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(0xFF000000);
    data->setImageData(picture);
    data->setData(kLgwMimeType, QByteArray(reinterpret_cast<const char*>(bad.data()), bad.size()));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(LoadFromClipboard(doc_, 10), kPasteNothing) << "a broken image is not replaced by the picture";
    EXPECT_EQ(doc_.clipboard.count, 0);
  }
  EXPECT_FALSE(CopyImageToClipboard(doc_)) << "an empty buffer copies nothing";
}

// The block's slack earns its picture nothing: a picture of 4096 x 4096 pixels whose codes
// end at once is refused, as the main program refuses it, however long the block is.
TEST_F(Clipboard, APictureOfFewBytesIsRefusedWhateverFollowsIt) {
  const std::vector<uint8_t> few = lgw_samples::EndingPicturesFile(4096, {0, 0, 256 * 1024});
  auto* data = new QMimeData;
  data->setData(kLgwMimeType, QByteArray(reinterpret_cast<const char*>(few.data()), static_cast<qsizetype>(few.size())));
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_EQ(LoadFromClipboard(doc_, 10), kPasteNothing);
  EXPECT_EQ(doc_.clipboard.count, 0);
}

}  // namespace
}  // namespace tav::paint
