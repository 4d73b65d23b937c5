/* The word a test library gives back: `text` made a word through the program's word
   service. */
#pragma once

#include <string.h>

#include "sdk/tavrino_library.h"

static inline TavValue FixtureWord(TavWordService words, const char* text) {
  TavWordServiceRecord w;
  memset(&w, 0, sizeof w);
  w.service = TAV_WORD_MAKE;
  w.firstBuffer = (const uint8_t*)text;
  w.length = (uint16_t)strlen(text);
  words(&w);
  return w.result;
}
