#pragma once
// What the main window's drawing and demonstration commands ask of the choosers: the
// dialogs that pick a file to load the drawing from or to save it into, and the list of
// the demonstration projects. The choosers install their service; until then every
// dialog answers "cancelled" at once (nothing is chosen, nothing changes) and there is
// no demonstration to choose.
//
// Names are full names in the program's form. A screen dialog answers 1 (Insert), 107
// (Do it) or 2 (cancelled, the name empty); a project file chosen for its screen comes
// back as "#" followed by its name.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

inline constexpr int kScreenChosen = 1;
inline constexpr int kScreenDoIt = 107;
inline constexpr int kScreenCancelled = 2;

struct ScreenChooserService {
  // Both start in `folder` (a folder in the program's form).
  int (*loadScreenDialog)(LogoWindow* owner, ByteString* name, const ByteString& folder);
  int (*saveScreenDialog)(LogoWindow* owner, ByteString* name, const ByteString& folder);
  // `name` holds the demonstration folder (ending in "\") on entry, and after a choice
  // the chosen project relative to it, without ".lgp" ("Games\Robot"). True when one was
  // chosen.
  bool (*chooseDemo)(LogoWindow* owner, ByteString* name);
};

// Null puts the stand-in back.
void InstallScreenChooserService(const ScreenChooserService* service);

int LoadScreenDialog(LogoWindow* owner, ByteString* name, const ByteString& folder);
int SaveScreenDialog(LogoWindow* owner, ByteString* name, const ByteString& folder);
bool ChooseDemo(LogoWindow* owner, ByteString* name);

}  // namespace tav
