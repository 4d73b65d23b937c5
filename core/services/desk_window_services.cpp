#include "core/services/desk_window_services.h"

#include "core/heap/stacks.h"
#include "core/data/values.h"

namespace tav {
namespace {

WindowPlace gButtonsPlace;

// The inputs are taken off the operand stack even though nothing is done with them, as the
// service's contract demands.
void NoButtons(int inputs) { DropOperands(inputs); }
Value NoButtonList(int inputs) {
  DropOperands(inputs);
  return EmptyList;
}
void NoShow(bool) {}
void KeepButtonsPlace(const WindowPlace* place) { gButtonsPlace = place ? *place : WindowPlace{}; }
WindowPlace KeptButtonsPlace() { return gButtonsPlace; }
const ButtonsWindowService kNoButtonsWindow = {NoButtons,        NoButtonList, NoShow, KeepButtonsPlace,
                                               KeptButtonsPlace, nullptr,      nullptr, nullptr};

void NoLesson(const ByteString&, const LessonLayout*) {}
void NoLessons(const ByteString*) {}
const LessonWindowService kNoLessons = {NoLesson, NoLessons};

void NoDebug(Value) {}
void NoPause() {}
const DebuggerService kNoDebugger = {NoDebug, NoPause};

void NoFileWindow(const ByteString&) {}
ByteString NoDefaultFile() { return ByteString(); }
const FileEditorService kNoFileEditor = {NoFileWindow, NoDefaultFile};

Value Cancelled(int) { return EmptyList; }
const ChooserService kNoChooser = {Cancelled};

const ButtonsWindowService* gButtons = &kNoButtonsWindow;
const LessonWindowService* gLessons = &kNoLessons;
const DebuggerService* gDebugger = &kNoDebugger;
const FileEditorService* gFileEditor = &kNoFileEditor;
const ChooserService* gChooser = &kNoChooser;

}  // namespace

void InstallButtonsWindowService(const ButtonsWindowService* s) { gButtons = s ? s : &kNoButtonsWindow; }
void InstallLessonWindowService(const LessonWindowService* s) { gLessons = s ? s : &kNoLessons; }
void InstallDebuggerService(const DebuggerService* s) { gDebugger = s ? s : &kNoDebugger; }
void InstallFileEditorService(const FileEditorService* s) { gFileEditor = s ? s : &kNoFileEditor; }
void InstallChooserService(const ChooserService* s) { gChooser = s ? s : &kNoChooser; }

const ButtonsWindowService& ButtonsWindow() { return *gButtons; }
// A missing entry answers true here but false in the two queries below, so together they describe
// an untouched, hidden window.
bool ButtonsAllDefault() { return gButtons->allDefault == nullptr || gButtons->allDefault(); }
bool ButtonsWindowShown() { return gButtons->shown != nullptr && gButtons->shown(); }
bool ButtonsPlacementSet() { return gButtons->placementSet != nullptr && gButtons->placementSet(); }
const LessonWindowService& LessonWindows() { return *gLessons; }
const DebuggerService& Debugger() { return *gDebugger; }
const FileEditorService& FileEditor() { return *gFileEditor; }
const ChooserService& Chooser() { return *gChooser; }

}  // namespace tav
