// The photo tool where the screenshot comes from the desktop's portal (Wayland): the whole
// command through the main window's dispatcher, on the offscreen platform told to take
// the portal's road, against a portal of our own on a private session bus. The picture
// taken, a refusing portal, no portal, a forged answer, a file that is no picture, and a
// wait given up.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imageeditor/app/paint_window.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/dialogs/screen_capture.h"
#include "imageeditor/dialogs/screenshot_portal.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/tools/tool_engine.h"
#include "paint_pixels.h"
#include "paint_test_support.h"
#include "platform/beep.h"

namespace tav::paint {
namespace {

// The screen as the portal's file shows it: every pixel tells where it is.
QRgb ScreenPixel(int x, int y) { return qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4 | (y >> 8)) & 0xFF); }

// Each test first writes its picture files, then starts the fake portal with a mode and file
// addresses, and then runs the photo tool through the real window. SetUp has the private bus
// running before all that, and the Expect methods compare the outcome with the picture from
// ScreenPixel or with the document SetUp drew.
class PortalCapture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_support::StartQtOnce(); }

  void SetUp() override {
    daemon_ = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // The skip leaves SetUp at once, but TearDown still runs, so it has to cope with no window, no
    // running processes and an empty folder_.
    if (daemon_.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed (tools/packages.txt lists it)";
    char pattern[] = "/tmp/paint_portal_XXXXXX";
    folder_ = QString::fromLocal8Bit(mkdtemp(pattern));
    // Settings looked up under the user's configuration folder now land in the temporary one,
    // which keeps the run apart from the machine's own settings.
    setenv("XDG_CONFIG_HOME", qPrintable(folder_), 1);
    StartBus();
    LoadStringTables();
    // A dialog that opens unexpectedly is cancelled at once; otherwise it would wait for a user
    // who is not there and hang the test.
    EditorDialog::SetDriver([](EditorDialog& d) { d.Press(kIdCancel); });
    window_ = std::make_unique<PaintWindow>(session_);
    SetDialogParent(window_.get());
    window_->Setup({});
    test_support::SetPhase(session_.document.work, {"r#..", "#...", "...b"});
    SetCapturePlatformForTest(QStringLiteral("wayland"));
  }

  void TearDown() override {
    SetCapturePlatformForTest(QString());
    window_.reset();
    SetDialogParent(nullptr);
    EditorDialog::SetDriver(nullptr);
    // The portal goes before the bus it is connected to, and both have ended before their folder
    // is removed.
    for (QProcess* p : {&portal_, &bus_}) {
      p->kill();
      p->waitForFinished(2000);
    }
    unsetenv("XDG_CONFIG_HOME");
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
  }

  // A session bus of the test's own, which starts no services of the machine's.
  void StartBus() {
    const QString config = folder_ + "/bus.conf";
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:path=%1/bus</listen>"
                              "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/><allow eavesdrop=\"true\"/>"
                              "<allow own=\"*\"/></policy></busconfig>")
                   .arg(folder_)
                   .toUtf8());
    file.close();
    // --nofork keeps the daemon the direct child of bus_, so that kill() in TearDown reaches it.
    // --print-address writes the address to standard output, and its arrival also tells that the
    // bus is up.
    bus_.start(daemon_, {"--config-file=" + config, "--nofork", "--print-address"});
    ASSERT_TRUE(bus_.waitForReadyRead(5000)) << bus_.readAllStandardError().toStdString();
    const QByteArray address = bus_.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    // Child processes inherit this variable, so the fake portal finds the private bus only if it
    // is started after this point.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
  }

  // The first argument is the portal's mode (answer, forge, refuse or silent), and file addresses
  // follow where the mode needs them. Waiting for "ready" keeps the photo tool from asking before
  // the portal can answer.
  void StartPortal(const QStringList& args) {
    portal_.start(QStringLiteral(TAV_FAKE_PORTAL), args);
    ASSERT_TRUE(portal_.waitForReadyRead(5000)) << portal_.readAllStandardError().toStdString();
    ASSERT_EQ(portal_.readLine().trimmed(), "ready");
  }

  // PNG loses nothing, so the pixels pasted later can be compared exactly. The answer is a file:
  // address, the form in which the portal hands over its picture.
  QString Fixture(const char* name, const QImage& image) {
    const QString path = folder_ + "/" + name;
    EXPECT_TRUE(image.save(path, "PNG"));
    return QUrl::fromLocalFile(path).toString();
  }

  QImage ScreenPicture() {
    // The picture is as large as the screen, so a point on the frozen screen is the same point in
    // the picture.
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, ScreenPixel(x, y));
    return image;
  }

  // Runs the photo tool; `onScreen` acts on the frozen screen once it shows. Answers
  // whether it showed.
  bool RunPhotoTool(const std::function<void(QWidget*)>& onScreen) {
    bool shown = false;
    QTimer driver;
    // The command below does not return until the photo tool is done, so the keys must come from a
    // timer that fires in the event loop running meanwhile. `shown` is set before onScreen is
    // called, so that a later tick does not act a second time.
    QObject::connect(&driver, &QTimer::timeout, [&] {
      if (shown) return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window_.get() && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
          shown = true;
          onScreen(w);
          return;
        }
    });
    driver.start(5);
    window_->Command(kPaintScreenCapture);
    return shown;
  }

  static void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // sendEvent delivers the key straight to the widget before it returns, so neither the keyboard
    // focus nor the window system plays a part.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(w, &press);
  }

  // Enter at (30, 40), 17 to the right (Ctrl and one), 16 down (Ctrl), Enter.
  static void TakeByKeyboard(QWidget* w) {
    // No button is held: the move only places the cursor, and the Enter that follows fixes the
    // band's corner there.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), QPointF(30, 40), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    Key(w, Qt::Key_Return);
    Key(w, Qt::Key_Right, Qt::ControlModifier);
    Key(w, Qt::Key_Right);
    Key(w, Qt::Key_Down, Qt::ControlModifier);
    Key(w, Qt::Key_Return);
  }

  // The floating selection holds the screen's pixels from (30, 40), 17 x 16.
  void ExpectPastedFromScreen() {
    FloatingSelection& selection = session_.tools.Selection();
    ASSERT_EQ(session_.tools.Tool(), kToolSelection);
    ASSERT_TRUE(selection.Floating());
    ASSERT_EQ(selection.Width(), 17);
    ASSERT_EQ(selection.Height(), 16);
    std::unique_ptr<Bitmap> colour, mask;
    selection.CopyPixels(session_.document.work, &colour, &mask);
    ASSERT_TRUE(colour);
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 17; ++x) {
        // The pixel at (0, 0) must be the screen's (30, 40), that is red 30, green 40, blue 0. A
        // band off by a single pixel changes red or green and shows up here.
        const QRgb want = ScreenPixel(30 + x, 40 + y);
        // A set mask bit marks a transparent pixel. A piece of the screen has none, so a set bit
        // is as wrong as a wrong colour.
        const bool bad = colour->Pixel(x, y) != Rgb(qRed(want), qGreen(want), qBlue(want)) || MaskBitAt(mask.get(), x, y);
        // Only the first three wrong pixels are reported one by one, as a shifted picture would
        // give 272 messages; the count below still covers them all.
        if (bad && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << colour->Pixel(x, y);
      }
    EXPECT_EQ(wrong, 0);
  }

  void ExpectNothingPasted() {
    EXPECT_FALSE(session_.tools.Selection().Floating());
    // These are the rows SetUp drew, so the document itself must be untouched as well.
    EXPECT_EQ(test_support::Rows(session_.document.work), (std::vector<std::string>{"r#..", "#...", "...b"}));
  }

  QString daemon_, folder_;
  QProcess bus_, portal_;
  // Declared before window_, which is built on it, so the session is destroyed after the window.
  PaintSession session_;
  std::unique_ptr<PaintWindow> window_;
};

TEST_F(PortalCapture, ThePortalsPictureIsShownAndTheRectanglePickedOnItPastes) {
  const QString uri = Fixture("screen.png", ScreenPicture());
  StartPortal({"answer", uri});
  EXPECT_TRUE(RunPhotoTool(TakeByKeyboard));
  ExpectPastedFromScreen();
  EXPECT_TRUE(QFile::exists(QUrl(uri).toLocalFile())) << "the portal's file is the user's: it stays";
  EXPECT_TRUE(window_->isVisible()) << "the editor comes back";
}

TEST_F(PortalCapture, AnAnswerFromAnyoneButThePortalIsNotTaken) {
  QImage red(ScreenPicture().size(), QImage::Format_RGB32);
  red.fill(Qt::red);
  // The portal gets the forged picture first and the true one second. Both have the screen's size,
  // so only the pixels tell which was taken: the forged one would paste plain red.
  StartPortal({"forge", Fixture("forged.png", red), Fixture("screen.png", ScreenPicture())});
  EXPECT_TRUE(RunPhotoTool(TakeByKeyboard));
  ExpectPastedFromScreen();
}

TEST_F(PortalCapture, WithoutAPictureTheToolBeepsAndPastesNothing) {
  struct Case {
    const char* what;
    QStringList portal;  // empty: no portal on the bus
  };
  const QString text = folder_ + "/text.png";
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("no picture at all");
  file.close();
  const QString fifo = folder_ + "/fifo.png";
  // Opening a FIFO for reading normally blocks until somebody writes to it, and nobody does here,
  // so a reader that simply opened it would hang the test.
  ASSERT_EQ(mkfifo(qPrintable(fifo), 0600), 0);
  const Case cases[] = {
      {"no portal", {}},
      {"a refusing portal", {"refuse"}},
      {"a file that is no picture", {"answer", QUrl::fromLocalFile(text).toString()}},
      {"a FIFO (never waited on)", {"answer", QUrl::fromLocalFile(fifo).toString()}},
      {"no local file", {"answer", "https://example.invalid/screen.png"}},
      {"a missing file", {"answer", QUrl::fromLocalFile(folder_ + "/gone.png").toString()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.portal.isEmpty()) StartPortal(c.portal);
    const int beeps = platform::SystemBeepCount();
    EXPECT_FALSE(RunPhotoTool([](QWidget*) {}));
    // The count runs on through the whole process, hence the comparison with the value taken
    // before the command: exactly one beep for each failed try.
    EXPECT_EQ(platform::SystemBeepCount(), beeps + 1);
    ExpectNothingPasted();
    EXPECT_TRUE(window_->isVisible());
    // portal_ is used again by the next case, and a QProcess cannot be started while its last
    // program still runs. In the case without a portal there is nothing to stop.
    portal_.kill();
    portal_.waitForFinished(2000);
  }
}

TEST_F(PortalCapture, EscapeGivesTheWaitUpAndClosesTheRequest) {
  StartPortal({"silent"});
  // Escape, pressed again and again in a window of ours, reaches the wait for the answer
  // long before its timeout.
  QTimer escape;
  QObject::connect(&escape, &QTimer::timeout, [this] { Key(window_.get(), Qt::Key_Escape); });
  escape.start(20);
  QElapsedTimer clock;
  clock.start();
  const int beeps = platform::SystemBeepCount();
  EXPECT_FALSE(RunPhotoTool([](QWidget*) {}));
  // The timeout ends the wait with no picture too, so the time tells the two apart: under half of
  // it, only Escape can have ended the wait.
  EXPECT_LT(clock.elapsed(), kPortalTimeoutMs / 2);
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 1);
  ExpectNothingPasted();
  // The silent portal prints a line when its request is closed, which shows that giving up also
  // tells the portal and does not merely stop listening.
  ASSERT_TRUE(portal_.waitForReadyRead(5000));
  EXPECT_TRUE(portal_.readLine().startsWith("closed /org/freedesktop/portal/desktop/request/"));
}

TEST_F(PortalCapture, ASilentPortalIsGivenUpAfterTheTimeout) {
  StartPortal({"silent"});
  // Called directly with 200 ms, so that the test need not sit through the full timeout of the
  // command.
  const PortalScreenshot shot = TakePortalScreenshot(200);
  EXPECT_EQ(shot.outcome, PortalOutcome::kGivenUp);
  EXPECT_TRUE(shot.image.isNull());
  ASSERT_TRUE(portal_.waitForReadyRead(5000));
  EXPECT_TRUE(portal_.readLine().startsWith("closed "));
}

TEST_F(PortalCapture, ThePortalsFileIsReadOnlyWithinItsLimits) {
  // One pixel over the limit in width and only one high, so that the width alone can be the reason
  // for refusing it.
  QImage wide(16385, 1, QImage::Format_RGB32);
  wide.fill(Qt::black);
  EXPECT_TRUE(ReadPortalFile(Fixture("wide.png", wide)).isNull()) << "wider than 16384";
  QImage small(3, 2, QImage::Format_ARGB32);
  // The alpha of 40 must not survive: a screenshot is opaque, and the picture comes back as RGB32.
  small.fill(qRgba(10, 20, 30, 40));
  const QImage read = ReadPortalFile(Fixture("small.png", small));
  ASSERT_EQ(read.size(), QSize(3, 2));
  EXPECT_EQ(read.format(), QImage::Format_RGB32);
  // The address names a file without a full path, and such a file is refused.
  EXPECT_TRUE(ReadPortalFile(QStringLiteral("file:relative.png")).isNull());
}

}  // namespace
}  // namespace tav::paint
