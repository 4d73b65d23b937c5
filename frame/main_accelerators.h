#pragma once
// The main window's three accelerator tables, by the names the run state asks for:
//   "Logo"     while a line is awaited;
//   "LogoRun"  while a program runs with option fkeys 1: the help, layout, chooser,
//              buttons, stop, turtle, clipboard and history keys keep their commands;
//   "LogoRun0" while a program runs otherwise: only the next-window keys and F10, so the
//              program receives the other function keys.
// Keys that no active table takes reach the text window.

#include <string_view>

#include "frame/accelerator_table.h"

namespace tav {

// Null for a name that is no table of the program.
const AcceleratorTable* LoadAccelerators(std::string_view name);

}  // namespace tav
