/*
 * Connects lesson windows to the Logo primitives and to the main window's commands.
 * InstallLessonCommands registers a service for the first and function hooks for the second, and
 * both ways of opening a lesson end in OpenLessonWindow. The Logo side opens without activation
 * and reports failure as a Logo error, while the main window's hook activates the lesson and
 * ignores the result.
 */
#include "frame/lesson_commands.h"

#include "core/codes/error_numbers.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "frame/cascade_positions.h"
#include "frame/lesson_chooser.h"
#include "frame/lesson_window.h"
#include "frame/logo_dialog.h"
#include "frame/main_window_handle.h"
#include "frame/main_window_neighbours.h"
#include "platform/directory_search.h"
#include "platform/metrics.h"

namespace tav {
namespace {

constexpr int kProblemFolderKind = 1;

void ActivateMain() {
  LogoWindow* main = MainWindowBase();
  if (main != nullptr && main->Widget() != nullptr) main->Widget()->activateWindow();
}

void OpenFromLogo(const ByteString& name, const LessonLayout* layout) {
  // A window that is only brought up keeps the activation where it is; a new one hands
  // it back to the main window, so the program's next lines are typed there.
  const bool bringUp = layout == nullptr && FindProblemWindow(MainWindowBase(), name) != nullptr;
  if (!OpenLessonWindow(name, layout, false)) {
    SetError(kErrorCannotOpenFile, MakeWord(name));
    return;
  }
  if (!bringUp) ActivateMain();
}

// A null name goes to CloseProblemWindows and leaves the activation alone. With a name, the main
// window is activated even when no such lesson is open.
void CloseFromLogo(const ByteString* name) {
  if (name == nullptr) {
    CloseProblemWindows(MainWindowBase());
    return;
  }
  if (ProblemWindow* window = FindProblemWindow(MainWindowBase(), *name)) window->CloseWindow();
  ActivateMain();
}

const LessonWindowService kService = {OpenFromLogo, CloseFromLogo};

// The chooser works on a local copy, so `*file` is untouched when the user cancels.
bool ChooseFromList(ByteString* file) {
  ByteString path = ProblemOrDemoFolder(kProblemFolderKind);
  path.appendAscii("\\*.txt");
  if (ChooseLesson(MainWindowBase(), &path) != kIdOk) return false;
  *file = path;
  return true;
}

}  // namespace

bool LessonFilesPresent() {
  return !SearchFolder(HostFolderName(ProblemOrDemoFolder(kProblemFolderKind)), ByteString::Ascii("*.txt"), false)
              .empty();
}

bool OpenLessonWindow(const ByteString& fileName, const LessonLayout* layout, bool activate) {
  if (MainWindowBase() == nullptr) return false;
  ProblemWindow* open = FindProblemWindow(MainWindowBase(), fileName);
  if (open != nullptr && layout == nullptr) {
    open->Show(activate);
    return true;
  }
  // A window still open here means that a layout was given: the old window is closed first, and a
  // new one is then created with that layout.
  if (open != nullptr) open->CloseWindow();
  LessonGeometry geometry;
  if (layout != nullptr) {
    geometry.left = layout->left;
    geometry.top = layout->top;
    geometry.columns = layout->width;
    geometry.rows = layout->height;
    geometry.flags = layout->style;
  }
  // Without a layout a null pointer is passed, not the default-filled geometry, so Create can tell
  // the two cases apart.
  ProblemWindow* window = ProblemWindow::Create(MainWindowBase(), fileName, layout != nullptr ? &geometry : nullptr);
  if (window == nullptr) return false;
  window->Show(activate);
  return true;
}

// The speed bar's height is read once, during this call, so it must be set beforehand. The service
// is registered by address, which stays valid because kService is a static object.
void InstallLessonCommands() {
  InstallLessonWindowService(&kService);
  MainWindowNeighbours& n = Neighbours();
  n.lessonFilesPresent = LessonFilesPresent;
  n.lessonChooser = ChooseFromList;
  n.openLesson = [](const ByteString& file) { OpenLessonWindow(file, nullptr, true); };
  BuildCascadeTable(platform::metrics::ScreenWidth(), platform::metrics::ScreenHeight(), MainFrame.SpeedBarHeight);
}

}  // namespace tav
