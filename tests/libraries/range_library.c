/* A library that owns the codes FIRST to LAST and answers each call with the word
   TAG followed by the code, e.g. "a601". It adds no names: tests call its codes
   directly. Built several times with different TAG, FIRST and LAST. */
#include <stdio.h>
#include <string.h>

#include "sdk/tavrino_library.h"

static TavWordService words;

TAV_EXPORT TavBool LOGODLLINIT(uint16_t* firstCode, uint16_t* lastCode, TavCallPrimitiveService c,
                               TavNameService d, TavMemoryService e, TavWordService f, TavEnvironmentService g) {
  (void)c, (void)d, (void)e, (void)g;
  *firstCode = FIRST;
  *lastCode = LAST;
  words = f;
  return 1;
}

TAV_EXPORT TavValue DOIT(uint16_t code, uint8_t inputCount, TavCallPrimitiveService c, TavNameService d,
                         TavMemoryService e, TavWordService f, TavEnvironmentService g) {
  char text[32];
  TavWordServiceRecord w;
  (void)inputCount, (void)c, (void)d, (void)e, (void)f, (void)g;
  snprintf(text, sizeof text, "%s%u", TAG, (unsigned)code);
  memset(&w, 0, sizeof w);
  w.service = TAV_WORD_MAKE;
  w.firstBuffer = (const uint8_t*)text;
  w.length = (uint16_t)strlen(text);
  words(&w);
  return w.result;
}

TAV_EXPORT void INITTABLE(TavDefineNamesService a) { (void)a; }
TAV_EXPORT void INITTABLESECOND(TavDefineNamesService a) { (void)a; }
TAV_EXPORT TavBool INITTABLETEST(TavCheckNamesService b) {
  (void)b;
  return 1;
}
TAV_EXPORT void INITMENU(uint16_t menu) { (void)menu; }
TAV_EXPORT TavBool REACTMESSAGE(TavMessage* message) {
  (void)message;
  return 0;
}
TAV_EXPORT uint16_t CHOOSERS(uint16_t window, uint16_t code, char* text, uint8_t commandListAllowed,
                             uint8_t appendReturn, uint8_t doItAllowed, uint8_t insertAllowed, uint8_t noPickers,
                             TavBool* handled) {
  (void)window, (void)code, (void)text, (void)commandListAllowed, (void)appendReturn, (void)doItAllowed;
  (void)insertAllowed, (void)noPickers, (void)handled;
  return 0;
}
