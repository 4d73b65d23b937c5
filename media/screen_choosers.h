#pragma once
// The choosers behind the main window's drawing and demonstration commands: the screen
// file dialogs (screen_file_dialogs.h) and the demonstrations' list (demo_list.h),
// installed as the service of core/services/screen_chooser_services.h.

namespace tav {

void InstallScreenChoosers();

}  // namespace tav
