#include "core/services/desktop_services.h"

namespace tav {
namespace {

uint16_t NoMetric(int32_t) { return 0; }

void FixedCell(int& width, int& height) {
  width = 8;
  height = 15;
}

int HiddenSpeedBar() { return 0; }

// False means the clipboard could not be opened; the vector is left as it came.
bool ClosedClipboard(std::vector<ClipboardFormat>&) { return false; }

const DesktopService kStandIn = {NoMetric, FixedCell, HiddenSpeedBar, ClosedClipboard};
const DesktopService* gService = &kStandIn;

}  // namespace

void InstallDesktopService(const DesktopService* service) { gService = service ? service : &kStandIn; }

const DesktopService& Desktop() { return *gService; }

}  // namespace tav
