#pragma once
// The facts of the first told turtle that the choosers start from
// (core/services/chooser_services.h): what a chooser shows first when it opens from the
// text window.

namespace tav {

void InstallTurtleFactsForChoosers();

}  // namespace tav
