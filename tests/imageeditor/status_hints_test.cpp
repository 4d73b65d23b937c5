// Every hint the status line can show fits its pane whole, in the pane's own font, and
// every letter shows whole in the status bar's fields: a hint cut short tells a child half
// of what to do, and a capital without its caron is another letter.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/commands/command_bars.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/commands/status_hints.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/views/tool_bar.h"
#include "paint_test_support.h"
#include "platform/text_codec.h"

namespace tav::paint {
namespace {

// The status bar's hint field: Liberation Sans at 11 pixels, 290 pixels less its
// sunken edges.
constexpr int kPaneWidth = 288;

TEST(StatusHints, EveryHintFitsThePane) {
  test_support::StartQtOnce();
  LoadStringTables();
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  for (int command = 0; command < 1000; ++command) {
    for (int cell = -2; cell <= 16; ++cell) {
      const QString text = ToQString(HintText(command, cell));
      EXPECT_LE(metrics.horizontalAdvance(text), kPaneWidth) << command << " " << cell << ": " << text.toStdString();
      if (command != 101 && command != 102) break;  // only the colour cells' hints hang on the cell
    }
  }
}

// The black pixels of a picture within `area`.
int BlackPixels(const QImage& picture, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += qGray(picture.pixel(x, y)) < 64;
  return n;
}

// The text drawn alone, with room all round: every pixel of every letter.
int BlackPixelsOfText(const QFont& font, const QString& text) {
  QImage picture(400, 60, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(10, 30, text);
  p.end();
  return BlackPixels(picture, picture.rect());
}

TEST(StatusHints, CaronsOgoneksAndDotsShowWholeInTheStatusFields) {
  test_support::StartQtOnce();
  QWidget parent;
  parent.resize(640, 480);
  const ColourModel colours;
  PaintBars bars = MakeToolBars(&parent, colours, false);
  ToolBar& status = *bars.status;
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  font.setStyleStrategy(QFont::NoAntialias);
  struct Row {
    int field;
    const char* text;
  };
  const Row rows[] = {
      {kFieldHint, "Čia piešk"}, {kFieldHint, "Šios fazės numeris"}, {kFieldHint, "ĄČĘĖĮŠŲŪŽ ąčęėįšųūž"},
      {kFieldHint, "Žąsis įgijo ųgį"},  {kFieldImageSize, "ŠųČ"},     {kFieldShapeSize, "ŽąĖ"},
      {kFieldPosition, "ĮęŪ"},          {kFieldHotSpot, "ČįŠ"},
  };
  for (const Row& r : rows) {
    const QString text = QString::fromUtf8(r.text);
    status.SetItemText(r.field, FromUtf8(r.text));
    status.UpdateNow();
    const int scale = status.Scale();
    ASSERT_EQ(scale, 1) << "the test screen is at 96 dpi";
    // Inside the field's sunken edges.
    const QRect inside = status.ItemRect(r.field).adjusted(1, 1, -1, -1);
    EXPECT_EQ(BlackPixels(status.Backing(), inside), BlackPixelsOfText(font, text)) << r.text << " is cut";
  }
}

}  // namespace
}  // namespace tav::paint
