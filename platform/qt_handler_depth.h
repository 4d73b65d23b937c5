#pragma once
// The depth of Qt event handlers on the stack. The interpreter owns the one thread: the
// program's own handlers, the cell allocator and every jump to a catch point run in the
// interpreter's frames, never under a Qt handler, where an exception or a moved cell would
// corrupt Qt's state. A Qt handler only translates its event (into our message queue or
// the text window's key buffer). The host application counts the depth around every event
// it delivers; code that must run outside Qt handlers checks it is 0.
//
// No Qt header here, so the interpreter core can check the depth too.

namespace tav::platform {

int QtHandlerDepth();
// Ends the program with a message naming `where` when a Qt handler is running: such a
// call is a fault of the program, and going on would corrupt state.
void CheckOutsideQtHandlers(const char* where);

// Counts one Qt handler for its lifetime; used only where events are delivered.
class QtHandlerScope {
 public:
  QtHandlerScope();
  ~QtHandlerScope();
  QtHandlerScope(const QtHandlerScope&) = delete;
  QtHandlerScope& operator=(const QtHandlerScope&) = delete;
};

}  // namespace tav::platform
