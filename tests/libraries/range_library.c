/* A library that owns the codes FIRST to LAST and answers each call with the word
   TAG followed by the code, e.g. "a601". It adds no names: tests call its codes
   directly. Built several times with different TAG, FIRST and LAST. */
#include <stdio.h>

#include "sdk/tavrino_library.h"
#include "tests/libraries/fixture_words.h"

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
  (void)inputCount, (void)c, (void)d, (void)e, (void)f, (void)g;
  snprintf(text, sizeof text, "%s%u", TAG, (unsigned)code);
  return FixtureWord(words, text);
}

TAV_EXPORT void INITTABLE(TavDefineNamesService a) { (void)a; }
