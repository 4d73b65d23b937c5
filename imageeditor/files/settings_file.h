#pragma once
// The editor's settings file.
//
// The settings live in TAVPAINT.ini in the user's configuration folder (the program
// folder may be shared or read-only), read once before the main window exists and
// written once when it goes. Writing keeps the file small: a key is written only when
// its value differs from its default and is deleted otherwise; a section none of whose
// keys is written is deleted whole; a file left empty is deleted. With SaveSettings off
// only that key is handled, so [Settings] goes and [Load] stays as it was.

#include <string>

#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/paint_settings.h"

namespace tav::paint {

// The settings file: TAVPAINT.ini in the user's configuration folder.
std::string SettingsFilePath();

// Reads the file into `settings`, makes LastDir (a host folder; the image folder when
// the file names none) the current folder when it exists, and sets up the colours.
void ReadSettings(const std::string& path, const std::string& imageFolder, PaintSettings& settings,
                  ColourModel& colours);
// Writes `settings` by the rules above; `currentFolder` is compared with the image
// folder for LastDir. False when the file could not be written.
bool WriteSettings(const std::string& path, const std::string& imageFolder, const std::string& currentFolder,
                   const PaintSettings& settings);

}  // namespace tav::paint
