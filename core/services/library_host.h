#pragma once
// What the extension libraries' unit asks of the environment around the interpreter:
// 16-bit handles for the program's windows (a library only ever sees handles and hands
// them back), the main window, the memory window and the application as opaque objects,
// and the modal lock; and, of the turtle graphics, where its turtles are.
//
// The frame installs its services when the main window exists; until then, and in the
// core's own tests, there are no windows: every handle is 0, every object null and the
// lock does nothing.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

class LogoWindow;

class LibraryHost {
 public:
  virtual ~LibraryHost() = default;

  // The handle of a window (never 0 for a window), and the window of a handle; null for 0,
  // an unknown handle and a window that was destroyed.
  virtual uint16_t WindowHandle(LogoWindow* window) { (void)window; return 0; }
  virtual LogoWindow* WindowOfHandle(uint16_t handle) { (void)handle; return nullptr; }
  virtual LogoWindow* MainWindowObject() { return nullptr; }
  // 0 while there is no memory window.
  virtual uint16_t MemoryWindowHandle() { return 0; }
  virtual void* ApplicationObject() { return nullptr; }
  // Disables the other top-level windows except `keep`; the result is the list that
  // undoes it, or null when nothing was locked.
  virtual void* ModalLockOn(LogoWindow* keep) { (void)keep; return nullptr; }
  virtual void ModalLockOff(void* list) { (void)list; }
};

// Installs the environment's services and answers the ones they replace; null stands for
// the defaults both ways.
LibraryHost* SetLibraryHost(LibraryHost* host);
LibraryHost& CurrentLibraryHost();

// Where the turtle graphics keeps the turtles: the variables of the first turtle, of the
// first told turtle and of the template every new turtle copies, and a new turtle copied
// from the template (allocates). The turtle graphics installs them when it installs
// itself; before, and in the core's own tests, there are no turtles: every variable is
// null and no turtle is made.
struct LibraryTurtles {
  Value* turtleList;
  Value* activeChain;
  Value* defaultTurtle;
  Value (*copyDefaultTurtle)();
};
void InstallLibraryTurtles(const LibraryTurtles* turtles);
const LibraryTurtles& CurrentLibraryTurtles();

}  // namespace tav
