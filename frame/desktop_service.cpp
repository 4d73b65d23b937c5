/*
 * Answers the interpreter's desktop questions through one constant table of functions. Installing
 * hands over the table's address, and removing installs null in its place. The functions keep no
 * state: each call reads the text window, the main frame or the clipboard as it is then.
 */
#include "frame/desktop_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/services/desktop_services.h"
#include "frame/main_window_handle.h"
#include "frame/text_window.h"
#include "platform/clipboard_data.h"
#include "platform/metrics.h"

namespace tav {
namespace {

constexpr uint16_t kTextFormat = 1;
constexpr uint16_t kPictureFormat = 2;

void FixedFontCell(int& width, int& height) {
  width = 8;
  height = 15;
  // Width and height are replaced separately, so a window that reports a width of 9 but no height
  // yet gives 9 by 15.
  if (const LogoTextWindow* window = TheTextWindow()) {
    if (window->CharWidth() > 0) width = window->CharWidth();
    if (window->LineHeight() > 0) height = window->LineHeight();
  }
}

int ShownSpeedBarHeight() { return MainFrame.SpeedBarHeight; }

// The clipboard's types in the order it gives them, each format once; types the
// program has no format for are left out.
bool ClipboardFormats(std::vector<ClipboardFormat>& formats) {
  // Without an application object the list stays as the caller gave it; a clipboard without data
  // empties it and still answers true.
  if (QGuiApplication::instance() == nullptr) return false;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  formats.clear();
  if (data == nullptr) return true;
  // Number and name together identify an entry: "lgw" and "LOGOPROJECT" share number 0, while
  // "text/plain" and "text/plain;charset=utf-8" become one text entry.
  auto add = [&formats](uint16_t number, const char* name) {
    ClipboardFormat format{number, ByteString::Ascii(name)};
    for (const ClipboardFormat& f : formats)
      if (f.number == format.number && f.name == format.name) return;
    formats.push_back(std::move(format));
  };
  for (const QString& type : data->formats()) {
    if (type == QLatin1String(kLgwMimeType)) add(0, "lgw");
    else if (type == QLatin1String(kProjectMimeType)) add(0, "LOGOPROJECT");
    else if (type.startsWith(QLatin1String("text/plain"))) add(kTextFormat, "");
    else if (type.startsWith(QLatin1String("image/")) || type == QLatin1String("application/x-qt-image")) add(kPictureFormat, "");
  }
  if (data->hasImage()) add(kPictureFormat, "");
  return true;
}

const DesktopService kFrameDesktop = {platform::metrics::SystemMetric, FixedFontCell, ShownSpeedBarHeight,
                                      ClipboardFormats};

}  // namespace

void InstallFrameDesktop() { InstallDesktopService(&kFrameDesktop); }

void RemoveFrameDesktop() { InstallDesktopService(nullptr); }

}  // namespace tav
