/*
 * Answers the interpreter's requests for the source file name, the main window's place and
 * clipboard data. Constant tables of plain functions are handed over on install and withdrawn on
 * removal. The functions that need the window reach it through gWindow, and do nothing or return
 * an empty value while it is null. The clipboard functions do not use the window at all.
 */
#include "frame/file_services.h"

#include <optional>
#include <vector>

#include "core/services/clipboard_data.h"
#include "core/services/source_file_services.h"
#include "core/services/window_place_services.h"
#include "frame/main_window_host.h"
#include "platform/clipboard_data.h"

namespace tav {
namespace {

MainWindowHost* gWindow = nullptr;

// ---- The source file -----------------------------------------------------------------------

ByteString SourceName() { return gWindow != nullptr ? gWindow->SourceFileName : ByteString(); }
void SetSourceName(const ByteString& name) {
  if (gWindow != nullptr) gWindow->SourceFileName = name;
}
void UpdateCaption() {
  if (gWindow != nullptr) gWindow->UpdateMainCaption();
}

const SourceFileServices kSourceFiles = {SourceName, SetSourceName, UpdateCaption, UpdateCaption};

// ---- The main window's place -----------------------------------------------------------------

WindowPlace Place() {
  WindowPlace place;
  if (gWindow == nullptr) return place;
  MainWindowPlacement p = gWindow->GetMainWindowPlacement();
  place.left = p.x;
  place.top = p.y;
  place.width = p.width;
  place.height = p.height;
  // State 2 is minimised and 3 maximised; any other number, such as 0 or 1, is reported as
  // kShowNormal.
  place.showCommand = p.showState == 2 ? kShowMinimized : p.showState == 3 ? kShowMaximized : kShowNormal;
  place.hasTitle = true;
  place.title = p.caption;
  return place;
}

void SetPlace(const WindowPlace& place) {
  if (gWindow == nullptr) return;
  MainWindowPlacement p;
  p.x = place.left;
  p.y = place.top;
  p.width = place.width;
  p.height = place.height;
  p.caption = place.title;
  switch (place.showCommand) {
    // Two commands share state 2, so a place given as kShowMinNoActivate is read back from that
    // state by Place as kShowMinimized.
    case kShowMinimized: case kShowMinNoActivate: p.showState = 2; break;
    case kShowMaximized: p.showState = 3; break;
    default: p.showState = 1; break;
  }
  // The flag goes along so that a place without a title can be told from one whose title is empty.
  gWindow->SetMainWindowPlacement(p, place.hasTitle);
}

void Maximize() {
  if (gWindow != nullptr) gWindow->MaximizeMainWindow();
}

const MainWindowPlaceService kPlace = {Place, SetPlace, Maximize};

// ---- The clipboard's formats ----------------------------------------------------------------

const char* MimeTypeOf(ClipboardFormat format) {
  return format == ClipboardFormat::kImageFile ? kLgwMimeType : kProjectMimeType;
}

bool ReadData(ClipboardFormat format, ByteString* bytes) {
  std::optional<std::vector<uint8_t>> block = ClipboardBlock(MimeTypeOf(format));
  // Without a block the caller's string stays as it was; a block that is there but empty still
  // counts as read and gives an empty string.
  if (!block) return false;
  *bytes = ByteString(block->data(), block->size());
  return true;
}

bool WriteData(ClipboardFormat format, const ByteString& bytes, bool emptyFirst) {
  return SetClipboardBlock(MimeTypeOf(format), std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size()),
                           emptyFirst);
}

const ClipboardDataService kClipboard = {ReadData, WriteData};

}  // namespace

void InstallFrameFileServices(MainWindowHost* window) {
  // Set before the tables go in, so that a call through them finds the window at once.
  gWindow = window;
  InstallSourceFileServices(&kSourceFiles);
  InstallMainWindowPlaceService(&kPlace);
  InstallClipboardDataService(&kClipboard);
}

void RemoveFrameFileServices(MainWindowHost* window) {
  // A window that is no longer the current one removes nothing: if B was installed after A, a late
  // removal of A leaves B's services in place.
  if (gWindow != window) return;
  gWindow = nullptr;
  InstallSourceFileServices(nullptr);
  InstallMainWindowPlaceService(nullptr);
  InstallClipboardDataService(nullptr);
}

}  // namespace tav
