/* A library that adds three primitives, in English and Lithuanian, through the services
   of names, words and memory:
     setpair NAME VALUE     (nustatyk.porą)  a command: the variable NAME gets VALUE
     repeatword WORD COUNT  (kartok.žodį)    the word COUNT times over (short: rw, kž)
     pairof A B             (pora)           the list [A B] */
#include <string.h>

#include "sdk/tavrino_library.h"

/* Stores the host's service functions at start-up and later runs three two-input primitives
   through them. LOGODLLINIT keeps the services in the file's statics and claims the codes 400 to
   402; DOIT then picks a handler by code and ignores the copies passed to it, so LOGODLLINIT has
   to run first. Every handler pops its inputs, registers them as roots, does its work and releases
   the roots before it returns. The functions that hand over names and descriptors need none of the
   statics. */
enum { SET_PAIR = 400, REPEAT_WORD = 401, PAIR_OF = 402 };
enum { NOT_A_WORD = 2050, NOT_A_NUMBER = 0x1002 };

static TavNameService names;
static TavMemoryService memory;
static TavWordService words;
static TavEnvironmentService environment;

static const TavPrimitiveDescriptor descriptors[] = {
    {SET_PAIR, 2, TAV_KIND_FIXED, TAV_NO_CHOOSER},
    {REPEAT_WORD, 2, TAV_KIND_FIXED, TAV_NO_CHOOSER},
    {PAIR_OF, 2, TAV_KIND_FIXED, TAV_NO_CHOOSER},
};
#define DESCRIPTOR_COUNT (sizeof descriptors / sizeof descriptors[0])

/* Inputs come off in reverse: for setpair NAME VALUE the first Pop gives VALUE and the second
   NAME. A handler must pop as many as its descriptor states, two here. */
static TavValue Pop(void) {
  TavMemoryServiceRecord r;
  memset(&r, 0, sizeof r);
  r.service = TAV_MEMORY_POP_OPERAND;
  memory(&r);
  return r.result;
}

/* Registers the variable's address, not its value, so the variable must stay in scope until
   Release; the handlers pass the addresses of their own locals. */
static void Keep(TavValue* variable) {
  TavMemoryServiceRecord r;
  memset(&r, 0, sizeof r);
  r.service = TAV_MEMORY_REGISTER_ROOT;
  r.args.root = variable;
  memory(&r);
}

static void Release(uint16_t count) {
  TavMemoryServiceRecord r;
  memset(&r, 0, sizeof r);
  r.service = TAV_MEMORY_RELEASE_ROOTS;
  r.args.count = count;
  memory(&r);
}

static TavValue ListCell(TavValue element, TavValue next) {
  TavMemoryServiceRecord r;
  memset(&r, 0, sizeof r);
  r.service = TAV_MEMORY_NEW_LIST_CELL;
  r.args.listCell.element = element;
  r.args.listCell.next = next;
  memory(&r);
  return r.result;
}

/* Records the error and comes back; the handler still goes on to Release and returns 0. */
static void Fail(uint16_t code, TavValue datum) {
  TavEnvironmentServiceRecord r;
  memset(&r, 0, sizeof r);
  r.service = TAV_ENVIRONMENT_SET_ERROR;
  r.args.error.code = code;
  r.args.error.datum = datum;
  environment(&r);
}

/* The tag of a cell, read through the environment's peek. */
static uint8_t TagOf(TavValue cell) {
  TavEnvironmentServiceRecord r;
  /* 0 stands for the empty list, so there is no cell to peek at, and IsWord refuses it. */
  if (cell == 0) return TAV_TAG_LIST;
  memset(&r, 0, sizeof r);
  r.service = TAV_ENVIRONMENT_PEEK;
  r.args.peek.address = cell;
  r.args.peek.count = 1;
  environment(&r);
  return r.bytes[0];
}

static int IsWord(TavValue v) {
  uint8_t tag = TagOf(v);
  return tag == TAV_TAG_WORD || tag == TAV_TAG_JOINED_WORD || tag == TAV_TAG_NAME_RECORD;
}

static TavValue SetPair(void) {
  TavValue value = Pop();
  TavValue name = Pop();
  Keep(&value);
  Keep(&name);
  if (!IsWord(name)) {
    Fail(NOT_A_WORD, name);
  } else {
    TavWordServiceRecord w;
    TavNameServiceRecord n;
    memset(&w, 0, sizeof w);
    w.service = TAV_WORD_TEXT;
    w.first = name;
    words(&w);
    memset(&n, 0, sizeof n);
    n.service = TAV_NAME_SET_VARIABLE;
    /* Byte 0 of the text is its length, as RepeatWord reads it, so the copy takes the length along
       with the letters. */
    memcpy(n.name, w.resultText, sizeof n.name);
    n.value = value;
    names(&n);
  }
  Release(2);
  return 0;
}

static TavValue RepeatWord(void) {
  TavValue count = Pop();
  TavValue word = Pop();
  TavValue result = 0;
  TavWordServiceRecord w;
  int32_t times;
  uint8_t bytes[255];
  size_t length = 0;
  Keep(&count);
  Keep(&word);
  memset(&w, 0, sizeof w);
  w.service = TAV_WORD_TO_NUMBER;
  w.first = count;
  words(&w);
  /* The count is checked before the word, so with both wrong the error is about the count. */
  if (!w.booleanResult || w.numberResult.kind != 1) {
    Fail(NOT_A_NUMBER, count);
  } else if (!IsWord(word)) {
    Fail(NOT_A_WORD, word);
  } else {
    memcpy(&times, w.numberResult.bytes, sizeof times);
    w.service = TAV_WORD_TEXT;
    w.first = word;
    words(&w);
    /* Stops before a copy that would overrun the 255 bytes: a word of 100 bytes with COUNT 5 gives
       200, since a third copy would reach 300. A COUNT of 0 or less makes the empty word. */
    for (; times > 0 && length + w.resultText[0] <= sizeof bytes; --times) {
      memcpy(bytes + length, w.resultText + 1, w.resultText[0]);
      length += w.resultText[0];
    }
    w.service = TAV_WORD_MAKE;
    w.firstBuffer = bytes;
    w.length = (uint16_t)length;
    words(&w);
    result = w.result;
  }
  Release(2);
  return result;
}

static TavValue PairOf(void) {
  TavValue second = Pop();
  TavValue first = Pop();
  TavValue tail;
  TavValue list;
  Keep(&second);
  Keep(&first);
  tail = ListCell(second, 0);
  /* The new cell is in no list and no registered variable yet, so it is registered before the next
     cell is made. That makes three roots, which Release(3) matches. */
  Keep(&tail);
  list = ListCell(first, tail);
  Release(3);
  return list;
}

TAV_EXPORT TavBool LOGODLLINIT(uint16_t* firstCode, uint16_t* lastCode, TavCallPrimitiveService c,
                               TavNameService d, TavMemoryService e, TavWordService f, TavEnvironmentService g) {
  (void)c;
  *firstCode = SET_PAIR;
  *lastCode = PAIR_OF;
  names = d;
  memory = e;
  words = f;
  environment = g;
  return 1;
}

TAV_EXPORT TavValue DOIT(uint16_t code, uint8_t inputCount, TavCallPrimitiveService c, TavNameService d,
                         TavMemoryService e, TavWordService f, TavEnvironmentService g) {
  (void)inputCount, (void)c, (void)d, (void)e, (void)f, (void)g;
  switch (code) {
    case SET_PAIR: return SetPair();
    case REPEAT_WORD: return RepeatWord();
    case PAIR_OF: return PairOf();
    default: return 0;
  }
}

static void EnglishNames(TavNameEntry* entry) {
  memset(entry, 0, sizeof *entry);
  TavAddName(entry, SET_PAIR, "setpair");
  TavAddName(entry, REPEAT_WORD, "repeatword");
  TavAddName(entry, REPEAT_WORD, "rw");
  TavAddName(entry, PAIR_OF, "pairof");
}

/* Windows-1257: a-ogonek is 0xE0, i-ogonek 0xE1, z-caron 0xFE. */
static void LithuanianNames(TavNameEntry* entry) {
  memset(entry, 0, sizeof *entry);
  TavAddName(entry, SET_PAIR, "nustatyk.por\xE0");
  /* A hex escape takes in all hex digits that follow it; \xFE ends here because o is none. A
     letter from a to f in that place would need a split literal. */
  TavAddName(entry, REPEAT_WORD, "kartok.\xFEod\xE1");
  TavAddName(entry, REPEAT_WORD, "k\xFE");
  TavAddName(entry, PAIR_OF, "pora");
}

TAV_EXPORT void INITTABLE(TavDefineNamesService a) {
  TavNameEntry entry;
  EnglishNames(&entry);
  a(&entry, 1, TAV_ENGLISH, descriptors, DESCRIPTOR_COUNT);
}

TAV_EXPORT void INITTABLESECOND(TavDefineNamesService a) {
  TavNameEntry entry;
  LithuanianNames(&entry);
  a(&entry, 1, TAV_LITHUANIAN, descriptors, DESCRIPTOR_COUNT);
}

/* Checks the same entry that INITTABLESECOND defines, as both build it with LithuanianNames. */
TAV_EXPORT TavBool INITTABLETEST(TavCheckNamesService b) {
  TavNameEntry entry;
  LithuanianNames(&entry);
  return b(&entry, 1, descriptors, DESCRIPTOR_COUNT);
}

