// Every hint the status line can show fits its pane whole, in the pane's own font: a
// hint cut short tells a child half of what to do.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "imageeditor/editor_dialogs.h"
#include "imageeditor/paint_texts.h"
#include "platform/text_codec.h"
#include "paint_test_support.h"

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

}  // namespace
}  // namespace tav::paint
