/* The exports a test library answers idly: no menu of its own, no messages taken, no
   choosers (with LEAVE_OUT_CHOOSERS not even the export, as a library the program must
   pass over), and with IDLE_NAMES no Lithuanian names and every check of them passed.
   Compiled into each library beside its own source. */
#include "sdk/tavrino_library.h"

#ifdef IDLE_NAMES
TAV_EXPORT void INITTABLESECOND(TavDefineNamesService a) { (void)a; }
TAV_EXPORT TavBool INITTABLETEST(TavCheckNamesService b) {
  (void)b;
  return 1;
}
#endif

TAV_EXPORT void INITMENU(uint16_t menu) { (void)menu; }

TAV_EXPORT TavBool REACTMESSAGE(TavMessage* message) {
  (void)message;
  return 0;
}

#ifndef LEAVE_OUT_CHOOSERS
TAV_EXPORT uint16_t CHOOSERS(uint16_t window, uint16_t code, char* text, uint8_t commandListAllowed,
                             uint8_t appendReturn, uint8_t doItAllowed, uint8_t insertAllowed, uint8_t noPickers,
                             TavBool* handled) {
  (void)window, (void)code, (void)text, (void)commandListAllowed, (void)appendReturn, (void)doItAllowed;
  (void)insertAllowed, (void)noPickers, (void)handled;
  return 0;
}
#endif
