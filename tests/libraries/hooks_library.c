/* A library that answers the program's questions, so that tests can see each hook:
     failwith CODE (suklysk)  a command that sets error CODE with CODE as its datum
   - its menu item is command 2000, "Library command", at the end of the menu bar, and a
     separator and command 2001 at the end of the first popup; command 2000 sets the
     variable "librarycommand" to 2000;
   - the chooser of `failwith` answers "250" with end code 1 (NEWCHOOSERS), CHOOSERS
     answers "old";
   - help for context 4242 is its own;
   - error 250 has its own message, its own title at the top level, and its own line
     (77) in a procedure; error 251 it reports itself,
     setting the variable "saidby" to its TAG;
   - each command line goes into the variable TAG + "line", e.g. "hooksline".
   TAG (a string) names the build, so that tests with two copies tell which answered. */
#include <string.h>

#include "sdk/tavrino_library.h"
#include "tests/libraries/fixture_words.h"

#ifndef TAG
#define TAG "hooks"
#endif

enum { FAIL_WITH = 500 };
enum { OWN_ERROR = 250, SAID_ERROR = 251, HELP_CONTEXT = 4242, OWN_LINE = 77, TOP_LEVEL_ERROR = 4 };

static TavNameService names;
static TavWordService words;
static TavEnvironmentService environment;

static const TavPrimitiveDescriptor descriptors[] = {{FAIL_WITH, 1, TAV_KIND_FIXED, TAV_NO_CHOOSER}};

static TavValue MakeWord(const char* text) { return FixtureWord(words, text); }

static void SetVariable(const char* name, TavValue value) {
  TavNameServiceRecord n;
  memset(&n, 0, sizeof n);
  n.service = TAV_NAME_SET_VARIABLE;
  n.name[0] = (uint8_t)strlen(name);
  memcpy(n.name + 1, name, n.name[0]);
  n.value = value;
  names(&n);
}

static uint16_t CurrentError(void) {
  TavEnvironmentServiceRecord r;
  memset(&r, 0, sizeof r);
  r.service = TAV_ENVIRONMENT_GET_ERROR;
  environment(&r);
  return r.wordResult;
}

/* The error the error path is handling, read from the error block. */
static uint16_t LastError(void) {
  TavEnvironmentServiceRecord r;
  const uint8_t* block;
  memset(&r, 0, sizeof r);
  r.service = TAV_ENVIRONMENT_ERROR_BLOCK;
  environment(&r);
  block = (const uint8_t*)r.pointerResult;
  return (uint16_t)(block[TAV_LAST_ERROR_CODE] | block[TAV_LAST_ERROR_CODE + 1] << 8);
}

TAV_EXPORT TavBool LOGODLLINIT(uint16_t* firstCode, uint16_t* lastCode, TavCallPrimitiveService c,
                               TavNameService d, TavMemoryService e, TavWordService f, TavEnvironmentService g) {
  (void)c;
  *firstCode = FAIL_WITH;
  *lastCode = FAIL_WITH;
  (void)e;
  names = d;
  words = f;
  environment = g;
  return 1;
}

TAV_EXPORT TavValue DOIT(uint16_t code, uint8_t inputCount, TavCallPrimitiveService c, TavNameService d,
                         TavMemoryService e, TavWordService f, TavEnvironmentService g) {
  TavMemoryServiceRecord m;
  TavWordServiceRecord w;
  TavEnvironmentServiceRecord r;
  int32_t number = 0;
  (void)inputCount, (void)c, (void)d, (void)f;
  if (code != FAIL_WITH) return 0;
  memset(&m, 0, sizeof m);
  m.service = TAV_MEMORY_POP_OPERAND;
  e(&m);
  memset(&w, 0, sizeof w);
  w.service = TAV_WORD_TO_NUMBER;
  w.first = m.result;
  words(&w);
  if (w.booleanResult && w.numberResult.kind == 1) memcpy(&number, w.numberResult.bytes, sizeof number);
  memset(&r, 0, sizeof r);
  r.service = TAV_ENVIRONMENT_SET_ERROR;
  r.args.error.code = (uint16_t)number;
  r.args.error.datum = m.result;
  g(&r);
  return 0;
}

static void Names(TavDefineNamesService a, uint8_t language, const char* name) {
  TavNameEntry entry;
  memset(&entry, 0, sizeof entry);
  TavAddName(&entry, FAIL_WITH, name);
  a(&entry, 1, language, descriptors, 1);
}

TAV_EXPORT void INITTABLE(TavDefineNamesService a) { Names(a, TAV_ENGLISH, "failwith"); }
TAV_EXPORT void INITTABLESECOND(TavDefineNamesService a) { Names(a, TAV_LITHUANIAN, "suklysk"); }

TAV_EXPORT TavBool INITTABLETEST(TavCheckNamesService b) {
  TavNameEntry entry;
  memset(&entry, 0, sizeof entry);
  TavAddName(&entry, FAIL_WITH, "suklysk");
  return b(&entry, 1, descriptors, 1);
}

TAV_EXPORT void INITMENU(uint16_t menu) {
  uint16_t first = TavGetSubMenu(menu, 0);
  TavAppendMenu(menu, TAV_MF_STRING, 2000, "Library command");
  if (first != 0) {
    TavAppendMenu(first, TAV_MF_SEPARATOR, 0, 0);
    TavAppendMenu(first, TAV_MF_CHECKED, 2001, "Library option");
  }
}

TAV_EXPORT TavBool REACTMESSAGE(TavMessage* message) {
  TavWordServiceRecord w;
  if (message->message != TAV_WM_COMMAND || message->wParam != 2000) return 0;
  memset(&w, 0, sizeof w);
  w.service = TAV_WORD_NUMBER_WORD;
  w.args.number.kind = 1;
  w.args.number.bytes[0] = 2000 & 0xFF;
  w.args.number.bytes[1] = 2000 >> 8;
  words(&w);
  SetVariable("librarycommand", w.result);
  return 1;
}

TAV_EXPORT uint16_t CHOOSERS(uint16_t window, uint16_t code, char* text, uint8_t commandListAllowed,
                             uint8_t appendReturn, uint8_t doItAllowed, uint8_t insertAllowed, uint8_t noPickers,
                             TavBool* handled) {
  (void)window, (void)commandListAllowed, (void)appendReturn, (void)doItAllowed, (void)insertAllowed;
  (void)noPickers;
  if (code != FAIL_WITH) return 0;
  strcpy(text, "old");
  *handled = 1;
  return 1;
}

TAV_EXPORT uint16_t NEWCHOOSERS(uint16_t window, uint16_t code, char* text, uint8_t commandListAllowed,
                                uint8_t appendReturn, uint8_t doItAllowed, uint8_t insertAllowed,
                                uint8_t noPickers, TavValue initial, TavBool* handled) {
  (void)window, (void)commandListAllowed, (void)doItAllowed, (void)insertAllowed, (void)noPickers, (void)initial;
  if (code != FAIL_WITH) return 0;
  strcpy(text, appendReturn ? "250\r" : "250");
  *handled = 1;
  return 1;
}

TAV_EXPORT TavBool HELP(uint16_t window, uint32_t context) {
  (void)window;
  return context == HELP_CONTEXT;
}

TAV_EXPORT TavBool SAYERROR(uint8_t errorsInDialogs, uint8_t destination, void* window, uint16_t windowHandle,
                            uint16_t error, uint8_t kind, uint16_t primitive) {
  (void)errorsInDialogs, (void)destination, (void)window, (void)windowHandle, (void)kind, (void)primitive;
  if ((error ? error : CurrentError()) != SAID_ERROR) return 0;
  SetVariable("saidby", MakeWord(TAG));
  return 1;
}

TAV_EXPORT TavBool GETERRORREC(TavErrorRecord* record, uint16_t code) {
  if ((code & 0xFF) != OWN_ERROR) return 0;
  record->message = TAG " failed with #H";
  record->detail = 0;
  return 1;
}

TAV_EXPORT TavBool GETERRORTITLE(const char** text, uint8_t number) {
  if (number != TOP_LEVEL_ERROR || CurrentError() != OWN_ERROR) return 0;
  *text = "Library trouble: ";
  return 1;
}

TAV_EXPORT uint16_t FINDLINE(uint8_t skipOne, uint8_t previousClass, TavValue position, TavValue lines,
                             TavValue lastCell, TavValue topFrame, uint8_t mode, TavBool* handled) {
  (void)skipOne, (void)previousClass, (void)position, (void)lines, (void)lastCell, (void)topFrame, (void)mode;
  if (LastError() != OWN_ERROR) return 0;
  *handled = 1;
  return OWN_LINE;
}

TAV_EXPORT void HISTLINE(const char* line) { SetVariable(TAG "line", MakeWord(line)); }
