/*
 * One constant table holds the three chooser functions; the service receives its address, so it
 * has static lifetime.
 */
#include "media/screen_choosers.h"

#include "core/services/screen_chooser_services.h"
#include "media/demo_list.h"
#include "media/screen_file_dialogs.h"

namespace tav {
namespace {

const ScreenChooserService kService = {RunLoadScreenDialog, RunSaveScreenDialog, ChooseDemoProject};

}  // namespace

void InstallScreenChoosers() { InstallScreenChooserService(&kService); }

}  // namespace tav
