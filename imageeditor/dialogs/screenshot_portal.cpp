#include "imageeditor/dialogs/screenshot_portal.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>
#include <vector>

#include "imageeditor/dialogs/portal_request.h"
#include "platform/file_bytes.h"
#include "platform/pump.h"

namespace tav::paint {
namespace {

constexpr char kService[] = "org.freedesktop.portal.Desktop";
constexpr char kObject[] = "/org/freedesktop/portal/desktop";
constexpr char kScreenshot[] = "org.freedesktop.portal.Screenshot";
constexpr char kRequest[] = "org.freedesktop.portal.Request";
constexpr size_t kLargestFile = size_t{256} << 20;
constexpr int kLargestSide = 16384;

// The portal makes the request object at a path built from our connection's name and
// the token we choose, so the answer can be listened for before the call goes out.
QString RequestPath(const QDBusConnection& bus, const QString& token) {
  const QString sender = bus.baseService().mid(1).replace('.', '_');
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// Escape in any window of ours gives the wait up.
class EscapeWatch : public QObject {
 public:
  bool Pressed() const { return pressed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      pressed_ = true;
      return true;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  bool pressed_ = false;
};

// The bus connection of one request, closed when the request ends. The session bus is
// the one the environment names now (the bus library keeps the first address it saw).
QDBusConnection ConnectSessionBus(const QString& name) {
  const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty()) return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
  return QDBusConnection::connectToBus(QString::fromUtf8(address), name);
}

class OwnConnection {
 public:
  explicit OwnConnection(const QString& name) : name_(name), bus_(ConnectSessionBus(name)) {}
  ~OwnConnection() { QDBusConnection::disconnectFromBus(name_); }
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;
  QDBusConnection& Bus() { return bus_; }

 private:
  QString name_;
  QDBusConnection bus_;
};

bool Listen(QDBusConnection& bus, const QString& path, PortalRequest* request) {
  // Naming the portal's service makes the bus library take the signal only from the
  // connection that owns that name.
  return bus.connect(kService, path, kRequest, QStringLiteral("Response"), request,
                     SLOT(Response(uint, QVariantMap)));
}

void Unlisten(QDBusConnection& bus, const QString& path, PortalRequest* request) {
  bus.disconnect(kService, path, kRequest, QStringLiteral("Response"), request, SLOT(Response(uint, QVariantMap)));
}

}  // namespace

QImage ReadPortalFile(const QString& uri) {
  const QUrl url(uri, QUrl::StrictMode);
  if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty()) return QImage();
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(QFile::encodeName(url.toLocalFile()).toStdString(), &bytes, kLargestFile)) return QImage();
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return QImage();
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > kLargestSide || size.height() > kLargestSide)
    return QImage();
  QImage image;
  if (!reader.read(&image) || image.size() != size) return QImage();
  return image.convertToFormat(QImage::Format_RGB32);
}

PortalScreenshot TakePortalScreenshot(int timeoutMs) {
  static int serial = 0;
  ++serial;
  PortalScreenshot result;
  OwnConnection connection(QStringLiteral("tavpaint-screenshot-%1").arg(serial));
  QDBusConnection& bus = connection.Bus();
  if (!bus.isConnected()) return result;

  const QString token = QStringLiteral("tavpaint%1_%2").arg(QCoreApplication::applicationPid()).arg(serial);
  PortalRequest request;
  QString path = RequestPath(bus, token);
  if (!Listen(bus, path, &request)) return result;

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenshot, QStringLiteral("Screenshot"));
  call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
  bool failed = false, timedOut = false;
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<QDBusObjectPath> reply = *w;
    if (reply.isError()) {
      failed = true;
      const QDBusError::ErrorType type = reply.error().type();
      result.outcome = type == QDBusError::ServiceUnknown || type == QDBusError::UnknownObject ||
                               type == QDBusError::UnknownInterface || type == QDBusError::UnknownMethod
                           ? PortalOutcome::kNoPortal
                           : PortalOutcome::kRefused;
      return;
    }
    // Older portals chose the path themselves: listen there instead.
    const QString given = reply.value().path();
    if (given != path && !request.Answered()) {
      Unlisten(bus, path, &request);
      path = given;
      Listen(bus, path, &request);
    }
  });
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] { timedOut = true; });
  timer.start(timeoutMs);
  EscapeWatch escape;
  QCoreApplication::instance()->installEventFilter(&escape);
  while (!request.Answered() && !failed && !timedOut && !escape.Pressed()) platform::pump(platform::PumpWait::kWait);
  QCoreApplication::instance()->removeEventFilter(&escape);
  Unlisten(bus, path, &request);

  if (!request.Answered()) {
    if (failed) return result;
    // Given up before the portal's reply came: the request lives at the path that our
    // token names, and the portal reads the Close after the call that made it.
    bus.call(QDBusMessage::createMethodCall(kService, path, kRequest, QStringLiteral("Close")), QDBus::NoBlock);
    result.outcome = PortalOutcome::kGivenUp;
    return result;
  }
  if (request.Code() != 0) {
    result.outcome = request.Code() == 1 ? PortalOutcome::kGivenUp : PortalOutcome::kRefused;
    return result;
  }
  result.image = ReadPortalFile(request.Results().value(QStringLiteral("uri")).toString());
  result.outcome = result.image.isNull() ? PortalOutcome::kBadFile : PortalOutcome::kTaken;
  return result;
}

}  // namespace tav::paint
