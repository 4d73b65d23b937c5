/*
 * Answers questions about the main window through whichever host is installed at the moment of the
 * call. No pointer is cached, so the answers change as soon as the host is installed or taken
 * away, and without a host each function returns a null or empty value or does nothing.
 */
#include "frame/main_window_handle.h"

#include <QWidget>

#include "frame/logo_window.h"
#include "frame/main_window_host.h"

namespace tav {

MainFrameState MainFrame;

LogoWindow* MainWindowBase() {
  MainWindowHost* host = TheMainWindowHost();
  return host != nullptr ? host->Window() : nullptr;
}

// Differs from MainWindowBase only while the host is still installed but already being destroyed.
LogoWindow* LiveMainWindow() {
  MainWindowHost* host = TheMainWindowHost();
  return host != nullptr && !host->Destroyed() ? host->Window() : nullptr;
}

GraphicsArea* MainGraphicsArea() {
  MainWindowHost* host = TheMainWindowHost();
  return host != nullptr ? host->GraphWindow() : nullptr;
}

std::string MainWindowHelpFile() {
  MainWindowHost* host = TheMainWindowHost();
  return host != nullptr ? host->CurrentHelpFile() : std::string();
}

ByteString MainWindowProjectFileName() {
  MainWindowHost* host = TheMainWindowHost();
  return host != nullptr ? host->ProjectFileName : ByteString();
}

void CheckMainMenuItem(int command, bool checked) {
  if (MainWindowHost* host = TheMainWindowHost()) host->CheckMainMenuItem(command, checked);
}

void EnableMainMenuItem(int command, bool enabled) {
  if (MainWindowHost* host = TheMainWindowHost()) host->EnableMainMenuItem(command, enabled);
}

void MainWindowWaitForTimer(uint32_t ms) {
  if (MainWindowHost* host = TheMainWindowHost()) host->WaitForTimer(ms);
}

QPoint BelowMainWindowBars() {
  MainWindowHost* host = TheMainWindowHost();
  QWidget* client = host != nullptr ? host->Window()->ClientWidget() : nullptr;
  if (client == nullptr) return QPoint(0, 0);
  // With the client's corner at (100, 80) on the screen and a bar height of 40 this gives (100,
  // 120).
  return client->mapToGlobal(QPoint(0, MainFrame.SpeedBarHeight));
}

}  // namespace tav
