/*
 * tavrino_library.h: the interface between Tavrelius Logo (tavrino) and its extension
 * libraries. Usable from C and C++.
 *
 * An extension library is a shared object "NAME.so" placed directly in the folder of the
 * tavrino executable. At start the program loads every such file (in the order of their
 * names, at most 20), binds the exports below by name and calls LOGODLLINIT. A library
 * is loaded only when it is a regular file (not a link) owned by the user who runs the
 * program or by root, and neither it nor the folder can be written by other users; a
 * library that lacks one of the required exports, or whose LOGODLLINIT answers false, is
 * unloaded again and ignored.
 *
 * Texts are bytes of Windows-1257. "Length-prefixed" texts hold their length in the first
 * byte and at most 255 characters after it; other texts end with a 0 byte.
 *
 * Values. A TavValue is a reference to a cell of the program's heap: a 16-bit region
 * selector in the high half and a 16-bit offset in the low half. 0 stands for the empty
 * list. The collector moves cells whenever it runs, and it may run in any service call
 * that makes a value (and in calls that run Logo code): a value that a library keeps in a
 * variable across such a call must be registered as a root first (memory service
 * TAV_MEMORY_REGISTER_ROOT) and released afterwards (TAV_MEMORY_RELEASE_ROOTS), newest
 * first. Roots registered during one call of the program must be released before that
 * call returns; roots registered in LOGODLLINIT may stay for the whole run.
 *
 * The fields of a cell are read with the environment service TAV_ENVIRONMENT_PEEK, whose
 * address is a TavValue plus the offset of the field (TAV_LIST_ELEMENT and so on below).
 *
 * Errors. A primitive that fails sets the error through TAV_ENVIRONMENT_SET_ERROR and
 * returns; the program reports it. Some service calls do not return to the library:
 * running out of memory, a stop request and the end of the program leave every library
 * call at once, by a C++ exception that passes through the library's frames. Build
 * libraries with unwind tables (the default of GCC and Clang on x86-64, or -fexceptions),
 * and do not catch or stop exceptions that are not your own.
 *
 * Every call from the program into a library, and every service, runs on the program's
 * one thread.
 */
#ifndef TAVRINO_LIBRARY_H
#define TAVRINO_LIBRARY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TAV_EXPORT __attribute__((visibility("default")))
#else
#define TAV_EXPORT
#endif

typedef uint32_t TavValue;
typedef uint8_t TavBool; /* 0 false, 1 true */

/* What the environment service TAV_ENVIRONMENT_INTERFACE_VERSION answers. */
#define TAV_INTERFACE_VERSION 4

/* The built-in primitives have codes 3 to 327; the libraries' codes are from 328 up (up
   to 511 for a primitive with a name). A code belongs to the first library (in load
   order) whose range holds it. */
#define TAV_FIRST_LIBRARY_CODE 328

/* ---- Cells ------------------------------------------------------------------------ */

/* The first byte of every cell. */
#define TAV_TAG_LIST 0
#define TAV_TAG_WORD 1
#define TAV_TAG_JOINED_WORD 2
#define TAV_TAG_NAME_RECORD 4
#define TAV_TAG_TURTLE 8
#define TAV_TAG_PHASE 9

/* A list cell: the layout byte (1 when a line break follows the element), the element
   and the next cell (0 at the end). */
#define TAV_LIST_LAYOUT 1
#define TAV_LIST_ELEMENT 2
#define TAV_LIST_NEXT 6

/* A name record: its name word, value, procedure text and property list. */
#define TAV_NAME_CODE 2
#define TAV_NAME_NAME 14
#define TAV_NAME_VALUE 18
#define TAV_NAME_PROCEDURE 22
#define TAV_NAME_PROPERTIES 26

/* A turtle is a cell of this many bytes. */
#define TAV_TURTLE_SIZE 176

/* ---- Primitive names ---------------------------------------------------------------- */

/* One entry of a name table: length-prefixed, at most 123 bytes. An entry is a run of
   names, each its code (one byte, or a 0 byte and a byte b for code 256 + b), its
   characters and one blank. A name whose code equals the code of the name before it in
   the same table is an abbreviation of that name, and only codes up to 511 can have
   names. TavAddName writes one name. */
typedef struct TavNameEntry {
  uint8_t length;
  uint8_t text[123];
} TavNameEntry;

#define TAV_ENGLISH 0
#define TAV_LITHUANIAN 1

#define TAV_KIND_KEYWORD 0  /* a name only, never called */
#define TAV_KIND_FIXED 1    /* a fixed number of inputs */
#define TAV_KIND_VARIABLE 2 /* any number of inputs when the call is in parentheses */

#define TAV_OPTIONAL_INPUTS 254 /* the default input count of an optional-inputs call */
#define TAV_NO_CHOOSER 0xFF

typedef struct TavPrimitiveDescriptor {
  uint16_t code;
  uint8_t defaultInputs;
  uint8_t kind;       /* TAV_KIND_... */
  uint8_t inputKinds; /* TAV_NO_CHOOSER, or the chooser labels of the first two inputs */
} TavPrimitiveDescriptor;

/* Appends one name of `code` to the entry; 0 when it does not fit or the code can have
   no name. */
static inline int TavAddName(TavNameEntry* entry, uint16_t code, const char* name) {
  size_t n = 0;
  while (name[n]) ++n;
  size_t need = (code > 255 ? 2 : 1) + n + 1;
  if (code == 0 || code > 511 || entry->length + need > sizeof entry->text) return 0;
  uint8_t* p = entry->text + entry->length;
  if (code > 255) {
    *p++ = 0;
    *p++ = (uint8_t)(code - 256);
  } else {
    *p++ = (uint8_t)code;
  }
  for (size_t i = 0; i < n; ++i) *p++ = (uint8_t)name[i];
  *p = ' ';
  entry->length = (uint8_t)(entry->length + need);
  return 1;
}

/* ---- Services A to C ------------------------------------------------------------------ */

/* A: enters the names of the entries in the language, with the descriptors of their
   codes; a name of a code without a descriptor is ignored. */
typedef void (*TavDefineNamesService)(const TavNameEntry* entries, uint16_t entryCount, uint8_t language,
                                      const TavPrimitiveDescriptor* descriptors, uint16_t descriptorCount);
/* B: false when a name of the entries (other than a keyword's) already names a user
   procedure. */
typedef TavBool (*TavCheckNamesService)(const TavNameEntry* entries, uint16_t entryCount,
                                        const TavPrimitiveDescriptor* descriptors, uint16_t descriptorCount);
/* C: runs primitive `code` with its inputs already on the operand stack (the last on
   top); its output, or 0 for none. Check the error afterwards. */
typedef TavValue (*TavCallPrimitiveService)(uint16_t code, uint8_t inputCount);

/* ---- Service D: names ---------------------------------------------------------------- */

/* An operation of TAV_NAME_FOR_EACH_NAMED_ITEM: the bare name, length-prefixed. */
typedef void (*TavItemOperation)(const uint8_t* name);

enum {
  TAV_NAME_FIND_NAME = 0,          /* value -> result: its name record, 0 when none */
  TAV_NAME_INTERN_WORD = 1,        /* value -> result: its record, made when missing */
  TAV_NAME_FIND_BY_STRING = 2,     /* name -> result */
  TAV_NAME_FIND_BY_PCHAR = 3,      /* cName -> result */
  TAV_NAME_INTERN_NAME = 4,        /* name -> result, made when missing */
  TAV_NAME_SET_VARIABLE = 5,       /* name, value -> result: the record */
  TAV_NAME_FOR_EACH_NAMED_ITEM = 6,/* args.items: the top `count` operands */
  TAV_NAME_RESET_SYSTEM = 7,       /* the whole system, as `erall` */
  TAV_NAME_WORKSPACE_EMPTY = 8,    /* -> booleanResult */
  TAV_NAME_PRIMITIVE_RECORD = 9,   /* args.primitive -> result */
  TAV_NAME_IS_PRIMITIVE_WORD = 10, /* value, args.primitive.code -> booleanResult */
  TAV_NAME_PRIMITIVE_TEXT = 11,    /* args.primitive -> resultText */
  TAV_NAME_REFRESH_MEMORY_WINDOW = 12
};

/* A variant: bit 0 the second language, bit 1 an abbreviation. */
typedef struct TavNameServiceRecord {
  TavValue result;          /* a name record or a value */
  uint8_t resultText[256];  /* length-prefixed */
  TavBool booleanResult;
  TavValue value;
  uint8_t name[256];        /* length-prefixed */
  const char* cName;
  uint8_t service;          /* TAV_NAME_... */
  union {
    struct {
      uint16_t code;
      uint8_t variant;
    } primitive;
    struct {
      /* Each operand is a word or a list of words: a plain name is a procedure, a name
         with a leading colon a variable, one with a leading quote a property list.
         With printNonWords an item that is no word is printed; otherwise it is error
         2050. The operands are dropped afterwards. */
      uint8_t count;
      TavItemOperation procedure;
      TavItemOperation variable;
      TavItemOperation properties;
      TavBool printNonWords;
    } items;
  } args;
} TavNameServiceRecord;

typedef void (*TavNameService)(TavNameServiceRecord* record);

/* ---- Service E: memory and stacks ------------------------------------------------------ */

enum {
  TAV_MEMORY_INTERNAL_ERROR = 0,  /* args.number: ends the program */
  TAV_MEMORY_REGISTER_ROOT = 1,   /* args.root */
  TAV_MEMORY_RELEASE_ROOTS = 2,   /* args.count */
  TAV_MEMORY_FATAL_ERROR = 3,     /* ends the program */
  TAV_MEMORY_PUSH_OPERAND = 4,    /* args.value */
  TAV_MEMORY_POP_OPERAND = 5,     /* -> result */
  TAV_MEMORY_PICK_OPERAND = 6,    /* args.depth (0 the top) -> result */
  TAV_MEMORY_PUSH_OPERATOR = 7,   /* args.frame */
  TAV_MEMORY_DROP_OPERATOR = 8,
  TAV_MEMORY_PUSH_OPERATOR_FULL = 9, /* args.fullFrame */
  TAV_MEMORY_FULL_COLLECTION = 10,
  TAV_MEMORY_NEW_SAVED_BINDING = 11, /* args.binding -> result */
  TAV_MEMORY_NEW_LIST_CELL = 12,  /* args.listCell -> result */
  TAV_MEMORY_NEW_WORD_NODE = 13,  /* args.wordNode -> result */
  TAV_MEMORY_NEW_JOINED_WORD = 14,/* args.joinedWord -> result */
  TAV_MEMORY_COPY_DEFAULT_TURTLE = 15, /* -> result */
  TAV_MEMORY_NEW_PHASE = 16,      /* args.phase -> result */
  TAV_MEMORY_NEW_NAME_RECORD = 17 /* -> result */
};

typedef struct TavMemoryServiceRecord {
  TavValue result;
  uint8_t service; /* TAV_MEMORY_... */
  union {
    uint16_t number;
    TavValue* root; /* a variable of the library that holds a value */
    uint16_t count;
    TavValue value;
    uint16_t depth;
    struct {
      uint16_t code;
      uint8_t frameClass;
      uint8_t inputs;
      uint8_t gathered;
      TavValue subject;
    } frame;
    struct {
      uint16_t code;
      uint8_t frameClass;
      uint8_t wanted;
      uint8_t gathered;
      TavValue subject;
      TavValue savedLines;
      TavValue bindings;
      int32_t count;
      int32_t counter;
      uint8_t savedPreviousClass;
      uint16_t savedCode;
      uint8_t savedClass;
      uint8_t savedInputs;
      TavValue savedStack;
      TavValue savedValue;
    } fullFrame;
    struct {
      uint8_t flags;
      TavValue nameRecord;
      TavValue oldValue;
      TavValue next;
    } binding;
    struct {
      uint8_t layout;
      TavValue element;
      TavValue next;
    } listCell;
    struct {
      uint16_t capacity; /* the word's length; its bytes start as zeros */
      uint8_t subtype;   /* 0 text, 1 whole number, 2 real number */
    } wordNode;
    struct {
      TavValue rest;
      uint8_t lead;      /* a leading character, 0 for none */
      uint16_t length;   /* the whole length, the leading character included */
    } joinedWord;
    struct {
      uint16_t colourBitmap;
      uint16_t maskBitmap;
    } phase;
  } args;
} TavMemoryServiceRecord;

typedef void (*TavMemoryService)(TavMemoryServiceRecord* record);

/* ---- Service F: words and numbers ------------------------------------------------------ */

/* A number: the kind (1 whole, 2 real), then 10 bytes: a whole number's 4 bytes
   (little-endian) and zeros, or an 80-bit extended real (the x87 format, low byte
   first; a `long double` on x86-64). */
typedef struct TavNumber {
  uint8_t kind;
  uint8_t bytes[10];
} TavNumber;

enum {
  TAV_WORD_FOLD_CHAR = 0,        /* args.character -> foldedChar */
  TAV_WORD_COMPARE_EXACT = 1,    /* first, second -> comparison */
  TAV_WORD_COMPARE = 2,          /* first, second, folded -> comparison */
  TAV_WORD_COMPARE_TEXTS_OF = 3, /* first, second: their first 255 characters, folded */
  TAV_WORD_COMPARE_TEXT_WORD = 4,/* firstText, second */
  TAV_WORD_COMPARE_WORD_TEXT = 5,/* first, secondText */
  TAV_WORD_COMPARE_TEXTS = 6,    /* firstText, secondText, folded */
  TAV_WORD_COMPARE_BUFFERS = 7,  /* firstBuffer of args.firstLength bytes, secondBuffer of length */
  TAV_WORD_SUBSTRING = 8,        /* first, args.start (from 0), length, keepLead -> result */
  TAV_WORD_FIRST_CHAR = 9,       /* first -> charResult */
  TAV_WORD_BUT_FIRST = 10,       /* first -> result */
  TAV_WORD_HEAD = 11,            /* first, length -> result: the first `length` characters */
  TAV_WORD_LENGTH = 12,          /* first -> lengthResult */
  TAV_WORD_TEXT = 13,            /* first -> resultText: its first 255 characters */
  TAV_WORD_MAKE = 14,            /* firstBuffer, length -> result: a new text word */
  TAV_WORD_TO_NUMBER = 15,       /* first -> booleanResult, numberResult */
  TAV_WORD_NUMBER_WORD = 16,     /* args.number -> result */
  TAV_WORD_BOOLEAN_WORD = 17,    /* args.boolean -> result: the word true or false */
  TAV_WORD_READ_BOOLEAN = 18,    /* first -> booleanResult (anything else: error 10) */
  TAV_WORD_IS_NUMBER = 19,       /* first -> booleanResult */
  TAV_WORD_NUMBER_TO_INTEGER = 20, /* args.number -> integerResult, truncated (error 27 outside) */
  TAV_WORD_NUMBER_TEXT = 21      /* first, args.boolean (full precision) -> resultText */
};

typedef struct TavWordServiceRecord {
  TavValue result;
  uint8_t charResult;
  int16_t comparison; /* -1, 0 or 1 */
  TavBool booleanResult;
  uint8_t resultText[256]; /* length-prefixed */
  uint8_t foldedChar;
  int32_t integerResult;
  uint16_t lengthResult;
  TavNumber numberResult;
  TavValue first;
  TavValue second;
  uint8_t firstText[256];  /* length-prefixed */
  uint8_t secondText[256]; /* length-prefixed */
  const uint8_t* firstBuffer;
  const uint8_t* secondBuffer;
  uint8_t service; /* TAV_WORD_... */
  union {
    uint8_t character;
    TavBool boolean;
    uint16_t start;
    uint16_t firstLength;
    TavNumber number;
  } args;
  uint16_t length;
  TavBool keepLead;
} TavWordServiceRecord;

typedef void (*TavWordService)(TavWordServiceRecord* record);

/* ---- Service G: the environment --------------------------------------------------------- */

enum {
  TAV_ENVIRONMENT_TOP_FRAME = 0,         /* -> result: the top of the operator stack */
  TAV_ENVIRONMENT_DATA_SEGMENT = 1,      /* -> wordResult: always 0 here */
  TAV_ENVIRONMENT_MAIN_WINDOW = 2,       /* -> pointerResult: the main window object */
  TAV_ENVIRONMENT_MAIN_WINDOW_HANDLE = 3,/* -> handleResult */
  TAV_ENVIRONMENT_MEMORY_WINDOW_HANDLE = 4, /* -> handleResult, 0 while there is none */
  TAV_ENVIRONMENT_GET_ERROR = 5,         /* -> wordResult: the error code */
  TAV_ENVIRONMENT_SET_ERROR = 6,         /* args.error */
  TAV_ENVIRONMENT_PEEK = 7,              /* args.peek: count bytes at address -> bytes */
  TAV_ENVIRONMENT_POKE = 8,              /* args.peek: count bytes of args.peek.bytes */
  TAV_ENVIRONMENT_MODAL_LOCK_ON = 9,     /* args.keepWindow -> lockList */
  TAV_ENVIRONMENT_MODAL_LOCK_OFF = 10,   /* args.lockList */
  TAV_ENVIRONMENT_INTERFACE_VERSION = 11,/* -> wordResult */
  TAV_ENVIRONMENT_LET_MESSAGES_THROUGH = 12,
  TAV_ENVIRONMENT_APPLICATION = 13,      /* -> pointerResult: the application object */
  TAV_ENVIRONMENT_GET_ERROR_PRIMITIVE = 14, /* -> args.primitive */
  TAV_ENVIRONMENT_SET_ERROR_PRIMITIVE = 15, /* args.primitive */
  TAV_ENVIRONMENT_RUN_LIST = 16,         /* args.run */
  TAV_ENVIRONMENT_TURTLE_LIST = 17,      /* -> pointerResult: where the first turtle is */
  TAV_ENVIRONMENT_ACTIVE_TURTLES = 18,   /* -> pointerResult: the chain of told turtles */
  TAV_ENVIRONMENT_DEFAULT_TURTLE = 19,   /* -> pointerResult */
  TAV_ENVIRONMENT_NAME_TREE = 20,        /* -> pointerResult: the root record */
  TAV_ENVIRONMENT_ERROR_BLOCK = 21,      /* -> pointerResult: the error block, below */
  TAV_ENVIRONMENT_VERSION_TEXT = 22,     /* -> pointerResult: "3.0.053" */
  TAV_ENVIRONMENT_LANGUAGE_TAG = 23,     /* -> wordResult */
  TAV_ENVIRONMENT_REPORT_ERROR = 24,     /* args.report */
  TAV_ENVIRONMENT_ERROR_RECORD = 25,     /* args.errorRecord */
  TAV_ENVIRONMENT_ERROR_TITLE = 26       /* args.errorTitle */
};

/* The results of services 17 to 20 point at a 32-bit TavValue in the program's memory:
   read it at the moment of need, and never write it.

   The error block of service 21 is the error state as the library sees it during a
   call; what a library writes into it is taken back when the call returns or calls a
   service. Little-endian; values are TavValues; texts length-prefixed. */
#define TAV_ERROR_CODE 0            /* 16-bit */
#define TAV_ERROR_DATUM 2
#define TAV_ERROR_TEXT 6            /* 81 bytes */
#define TAV_LAST_ERROR_CODE 88      /* 16-bit */
#define TAV_LAST_ERROR_DATUM 90
#define TAV_ERROR_PROCEDURE 94
#define TAV_LAST_ERROR_TEXT 98      /* 81 bytes */
#define TAV_ERROR_LINE 180          /* 16-bit */
#define TAV_ERROR_PRIMITIVE 182     /* 16-bit */
#define TAV_MAKE_ERROR_MESSAGE 184
#define TAV_EMPTY_LIST 188
#define TAV_EMPTY_IMAGE 192
#define TAV_LIBRARY_ERROR_TEXT 196  /* 81 bytes: the message of error 41 */
#define TAV_ERROR_BLOCK_SIZE 277

/* Error destinations of TAV_ENVIRONMENT_REPORT_ERROR and SAYERROR. */
#define TAV_REPORT_TO_TEXT_WINDOW 0
#define TAV_REPORT_TO_MAIN_WINDOW 1
#define TAV_REPORT_TO_MEMORY_WINDOW 2
#define TAV_REPORT_TO_WINDOW 3
#define TAV_REPORT_NOWHERE 4

typedef struct TavEnvironmentServiceRecord {
  TavValue result;
  uint16_t handleResult;
  void* pointerResult;
  void* lockList;
  uint8_t bytes[4];
  uint16_t wordResult;
  uint8_t service; /* TAV_ENVIRONMENT_... */
  union {
    struct {
      uint16_t code;
      TavValue datum;
    } error;
    struct {
      TavValue address; /* a cell and the offset of a field in it */
      uint8_t bytes[4];
      uint8_t count;    /* at most 4 */
    } peek;
    uint16_t keepWindow;
    void* lockList;
    uint16_t primitive;
    struct {
      uint8_t kind;     /* 5: as a typed instruction list */
      TavValue list;
    } run;
    struct {
      uint8_t destination; /* TAV_REPORT_... */
      uint16_t error;
      uint8_t kind;        /* the message kind, 0 to let the program choose */
      uint16_t primitive;
      void* window;        /* for TAV_REPORT_TO_WINDOW: a window object */
    } report;
    struct {
      uint16_t code;
      const char* message; /* valid until the next call of this service */
      const char* detail;  /* 0 when the error has none */
    } errorRecord;
    struct {
      uint16_t number;
      const char* title;
    } errorTitle;
  } args;
} TavEnvironmentServiceRecord;

typedef void (*TavEnvironmentService)(TavEnvironmentServiceRecord* record);

/* ---- What the program hands to the hooks ------------------------------------------------ */

/* A window message: a command from a menu item has message 0x0111 and the command number
   in wParam. */
#define TAV_WM_COMMAND 0x0111
typedef struct TavMessage {
  uint16_t window; /* handle of the window the message came to */
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  intptr_t result;
} TavMessage;

/* The commands that library menu items may carry. */
#define TAV_FIRST_LIBRARY_COMMAND 2000
#define TAV_LAST_LIBRARY_COMMAND 2009

/* The texts of an error: its message template and its detail text (0 for none). */
typedef struct TavErrorRecord {
  const char* message;
  const char* detail;
} TavErrorRecord;

/* The chooser's text buffer holds this many bytes, its terminating 0 included. */
#define TAV_CHOOSER_TEXT_SIZE 256

/* ---- The exports -------------------------------------------------------------------------
   Required: LOGODLLINIT, DOIT, INITTABLE, INITTABLESECOND, INITTABLETEST, INITMENU,
   REACTMESSAGE and CHOOSERS. Optional: NEWCHOOSERS, HELP, SAYERROR, GETERRORREC,
   GETERRORTITLE, FINDLINE and HISTLINE. Declare them with TAV_EXPORT. */

/* Sets the library's range of primitive codes; true accepts the library. */
typedef TavBool (*TavLogoDllInit)(uint16_t* firstCode, uint16_t* lastCode, TavCallPrimitiveService c,
                                  TavNameService d, TavMemoryService e, TavWordService f,
                                  TavEnvironmentService g);
/* Runs primitive `code`: takes its inputs off the operand stack (the last on top) and
   answers its output, or 0 for none. To output the empty list, answer the value at
   TAV_EMPTY_LIST of the error block. */
typedef TavValue (*TavDoIt)(uint16_t code, uint8_t inputCount, TavCallPrimitiveService c, TavNameService d,
                            TavMemoryService e, TavWordService f, TavEnvironmentService g);
/* The English names are entered (at start and whenever the second language is switched
   off): enter the library's English names through `a`. */
typedef void (*TavInitTable)(TavDefineNamesService a);
/* The second language is switched on: enter the Lithuanian names through `a`. */
typedef void (*TavInitTableSecond)(TavDefineNamesService a);
/* Before the Lithuanian names are entered: false when they may not be (check them
   through `b`); the user is then asked whether procedures of those names may go. */
typedef TavBool (*TavInitTableTest)(TavCheckNamesService b);
/* The main menu was made again: the library may add its items (commands 2000 to 2009)
   with TavAppendMenu. The handle is valid during this call only. */
typedef void (*TavInitMenu)(uint16_t menu);
/* A command 2000 to 2009 from the main window or the memory window; true when handled. */
typedef TavBool (*TavReactMessage)(TavMessage* message);
/* The chooser for the inputs of primitive `code` (0: the procedure named in `text`).
   The flags: a command list is allowed, a carriage return is appended, run and insert
   are offered, the screen pickers are left out. Set *handled to take the request: `text`
   then receives the chosen Logo text, and the answer is the chooser's end code. */
typedef uint16_t (*TavChoosers)(uint16_t window, uint16_t code, char* text, uint8_t commandListAllowed,
                                uint8_t appendReturn, uint8_t doItAllowed, uint8_t insertAllowed,
                                uint8_t noPickers, TavBool* handled);
/* The same with the initial value of the `chooser` primitive (0 for none). */
typedef uint16_t (*TavNewChoosers)(uint16_t window, uint16_t code, char* text, uint8_t commandListAllowed,
                                   uint8_t appendReturn, uint8_t doItAllowed, uint8_t insertAllowed,
                                   uint8_t noPickers, TavValue initial, TavBool* handled);
/* A help request for the context; true when the library showed the help. */
typedef TavBool (*TavHelp)(uint16_t window, uint32_t context);
/* An error is about to be reported; true when the library reported it itself. `window`
   is the window object of TAV_REPORT_TO_WINDOW. */
typedef TavBool (*TavSayError)(uint8_t errorsInDialogs, uint8_t destination, void* window,
                               uint16_t windowHandle, uint16_t error, uint8_t kind, uint16_t primitive);
/* The texts of error `code` (low byte the class, high byte the detail); true when the
   library filled the record. The texts must stay valid until the next call. */
typedef TavBool (*TavGetErrorRec)(TavErrorRecord* record, uint16_t code);
/* The title of message kind `number`; true when the library set *text. */
typedef TavBool (*TavGetErrorTitle)(const char** text, uint8_t number);
/* The line of an error inside a procedure: with `skipOne` the innermost procedure is
   passed over; the evaluator's previous token class, the cell of the current element,
   the cell whose element is the next line, the cell of the element read last, the top
   frame, and the evaluator's mode. Set *handled to answer with the line number. */
typedef uint16_t (*TavFindLine)(uint8_t skipOne, uint8_t previousClass, TavValue position, TavValue lines,
                                TavValue lastCell, TavValue topFrame, uint8_t mode, TavBool* handled);
/* A command line the user entered. */
typedef void (*TavHistLine)(const char* line);

/* ---- Menus -------------------------------------------------------------------------------
   Provided by the program; a library that uses them is loaded only by a program that has
   them. They work on the menu handed to INITMENU, during that call. */

#define TAV_MF_STRING 0x0000
#define TAV_MF_GRAYED 0x0001
#define TAV_MF_DISABLED 0x0002
#define TAV_MF_CHECKED 0x0008
#define TAV_MF_SEPARATOR 0x0800

/* Appends an item (a command with its text, or a separator) to the menu; 0 when the
   handle is no menu, or the command is not one of 2000 to 2009. */
int TavAppendMenu(uint16_t menu, uint16_t flags, uint16_t command, const char* text);
/* The handle of the submenu at the position (from 0), 0 when there is none. */
uint16_t TavGetSubMenu(uint16_t menu, int position);
/* The number of items of the menu, -1 when the handle is no menu. */
int TavGetMenuItemCount(uint16_t menu);

#ifdef __cplusplus
}
#endif

#endif /* TAVRINO_LIBRARY_H */
