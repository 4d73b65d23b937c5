#pragma once
// One screenshot of the whole screen through the desktop's screenshot portal, for the
// window systems on which a program may not read the screen itself (Wayland).
//
// The portal is asked on the session bus, without its dialog, and answers later with a
// signal on a request object of its own that names the file it wrote. Only an answer from
// the connection that owns the portal's name counts. The file is read as untrusted: a
// plain file, of bounded size, whose picture has bounded dimensions. It stays where the
// portal put it: it is the user's file, not ours, and the portal never hands it over as
// a temporary one.
//
// The wait runs the program's pump and ends with the answer, after the timeout, or when
// Escape is pressed in any window of ours; a request given up is closed on the portal.

#include <QImage>
#include <QString>

namespace tav::paint {

enum class PortalOutcome { kTaken, kNoPortal, kRefused, kGivenUp, kBadFile };

struct PortalScreenshot {
  PortalOutcome outcome = PortalOutcome::kNoPortal;
  QImage image;  // RGB32, only with kTaken
};

constexpr int kPortalTimeoutMs = 30000;

PortalScreenshot TakePortalScreenshot(int timeoutMs = kPortalTimeoutMs);

// The picture of a file the portal named by its URI: only a local plain file, at most
// 256 MiB, at most 16384 pixels along each side; a null image for anything else.
QImage ReadPortalFile(const QString& uri);

}  // namespace tav::paint
