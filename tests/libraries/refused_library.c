/* A library that the program must pass over, in three builds: without the export
   CHOOSERS (LEAVE_OUT_CHOOSERS), with a LOGODLLINIT that refuses (REFUSE), or complete,
   for tests that make the file itself untrusted. Were it loaded, it would add the
   primitive NAME (code 450), which outputs the word "loaded". */
#include <string.h>

#include "sdk/tavrino_library.h"
#include "tests/libraries/fixture_words.h"

static TavWordService words;
static const TavPrimitiveDescriptor descriptor = {450, 0, TAV_KIND_FIXED, TAV_NO_CHOOSER};

TAV_EXPORT TavBool LOGODLLINIT(uint16_t* firstCode, uint16_t* lastCode, TavCallPrimitiveService c,
                               TavNameService d, TavMemoryService e, TavWordService f, TavEnvironmentService g) {
  (void)c, (void)d, (void)e, (void)g;
  *firstCode = 450;
  *lastCode = 450;
  words = f;
#ifdef REFUSE
  return 0;
#else
  return 1;
#endif
}

TAV_EXPORT TavValue DOIT(uint16_t code, uint8_t inputCount, TavCallPrimitiveService c, TavNameService d,
                         TavMemoryService e, TavWordService f, TavEnvironmentService g) {
  (void)code, (void)inputCount, (void)c, (void)d, (void)e, (void)f, (void)g;
  return FixtureWord(words, "loaded");
}

TAV_EXPORT void INITTABLE(TavDefineNamesService a) {
  TavNameEntry entry;
  memset(&entry, 0, sizeof entry);
  TavAddName(&entry, 450, NAME);
  a(&entry, 1, TAV_ENGLISH, &descriptor, 1);
}
