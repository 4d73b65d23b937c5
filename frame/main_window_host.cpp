/*
 * Holds the one main window host as a bare pointer, without owning it.
 */
#include "frame/main_window_host.h"

namespace tav {
namespace {

MainWindowHost* gHost = nullptr;

}  // namespace

MainWindowHost* TheMainWindowHost() { return gHost; }

void InstallMainWindowHost(MainWindowHost* host) { gHost = host; }

}  // namespace tav
