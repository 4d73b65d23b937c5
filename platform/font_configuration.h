#pragma once
// The font configuration that Qt's font database reads, loaded before the application
// exists. Fontconfig's own first use loads the configuration and then also reads every
// file of its folder of optional configurations, only for the descriptions that its
// listing tool shows: at start-up that is most of the library's work. Loading the
// configuration here (the file FONTCONFIG_FILE names, else the system's) and making it
// the current one gives the same fonts and the same matching rules without that reading.
// When the configuration does not load, or names no cache folder (where fontconfig's
// own start adds one), nothing is set and fontconfig starts as it would.

namespace tav::platform {

// Once in the process, before the first font is made.
void LoadFontConfiguration();

}  // namespace tav::platform
