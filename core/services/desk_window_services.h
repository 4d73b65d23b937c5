#pragma once
// What the file and system primitives hand on to the environment's own windows: the
// window of user buttons, the lesson windows, the debugger, the file editor and the
// chooser. Each owner installs its own service when its window exists. Until then the
// stand-ins act as a program without that window: the buttons window keeps the place
// and title it is given and holds no buttons, no lesson, debugger or file editor opens,
// and the chooser is cancelled at once.

#include <cstdint>

#include "core/heap/value.h"
#include "core/services/window_place_services.h"
#include "platform/byte_string.h"

namespace tav {

struct ButtonsWindowService {
  // `setbuttons` and `buttons` with their inputs on the operand stack (taken): the user
  // buttons from their list form, and back. Errors in the error state.
  void (*setButtons)(int inputs);
  Value (*buttons)(int inputs);
  void (*show)(bool show);
  // Null: the default place.
  void (*setPlace)(const WindowPlace* place);
  WindowPlace (*place)();
  // What a project keeps of the window (null answers as the stand-in does: every button
  // at its default, hidden, at its default place): whether no button differs from its
  // default, whether the window is shown, and whether its place, size or title was set.
  bool (*allDefault)();
  bool (*shown)();
  bool (*placementSet)();
};

struct LessonLayout {
  int left = 0, top = 0, width = 0, height = 0;
  uint8_t style = 0;  // 0 to 3
};

struct LessonWindowService {
  // A lesson window on the file (a full name), laid out as given or by default; when
  // one is open on it already, it comes to the top (laid out again when a layout is
  // given).
  void (*open)(const ByteString& name, const LessonLayout* layout);
  // The lesson window of the file, or every one (null), closed.
  void (*close)(const ByteString* name);
};

struct DebuggerService {
  void (*debug)(Value input);
  void (*pause)();
};

struct FileEditorService {
  // A file editor window on the file (empty: an untitled one).
  void (*open)(const ByteString& name);
  // The name the file editor proposes for its default file; empty at first.
  ByteString (*defaultFileName)();
};

struct ChooserService {
  // The `chooser` primitive: its inputs stay on the operand stack for the caller to
  // drop; the chosen text as a list, the empty list when cancelled.
  Value (*choose)(int inputs);
};

// Null puts the stand-in back.
void InstallButtonsWindowService(const ButtonsWindowService* service);
void InstallLessonWindowService(const LessonWindowService* service);
void InstallDebuggerService(const DebuggerService* service);
void InstallFileEditorService(const FileEditorService* service);
void InstallChooserService(const ChooserService* service);

const ButtonsWindowService& ButtonsWindow();
bool ButtonsAllDefault();
bool ButtonsWindowShown();
bool ButtonsPlacementSet();
const LessonWindowService& LessonWindows();
const DebuggerService& Debugger();
const FileEditorService& FileEditor();
const ChooserService& Chooser();

}  // namespace tav
