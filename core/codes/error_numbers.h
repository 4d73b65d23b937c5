#pragma once
// Every error number the interpreter reports, by name, and the numbers of its internal
// errors.
//
// An error number is its class in the low byte, which chooses the message template, and
// its detail in the high byte, which chooses the detail text of the class's record
// ("error C.D" in resources/numbered_texts.txt); detail 0 is the class itself. Numbers
// from 100 up that `makeerror` makes carry a message of the program's own. The comments
// give the sense of each message.

#include <cstdint>

namespace tav {

constexpr uint16_t ErrorWithDetail(uint8_t errorClass, uint8_t detail) {
  return static_cast<uint16_t>(errorClass | detail << 8);
}

enum ErrorNumber : uint16_t {
  kErrorNothingToDo = 1,  // nothing says what to do with the value
  kErrorBadInput = 2,     // the primitive cannot work with the value
  kErrorNeedsWord = ErrorWithDetail(2, 1),
  kErrorTooManyPhases = ErrorWithDetail(2, 2),  // more than 250
  kErrorEmptyList = ErrorWithDetail(2, 3),
  kErrorEmptyWord = ErrorWithDetail(2, 4),
  kErrorMorePointsThanPhases = ErrorWithDetail(2, 5),
  kErrorNeedsList = ErrorWithDetail(2, 6),
  kErrorNeedsImage = ErrorWithDetail(2, 7),
  kErrorNeedsPlainWord = ErrorWithDetail(2, 8),  // a word, not an image or a list
  kErrorNeedsPositive = ErrorWithDetail(2, 9),
  kErrorNeedsNonNegative = ErrorWithDetail(2, 10),
  kErrorBadWord = ErrorWithDetail(2, 11),      // a word that does not fit here
  kErrorBadListItem = ErrorWithDetail(2, 12),  // a list with an item that does not fit
  kErrorNoSuchPhase = ErrorWithDetail(2, 13),
  kErrorNoSuchCharacter = ErrorWithDetail(2, 14),
  kErrorNoSuchItem = ErrorWithDetail(2, 15),
  kErrorNeedsNumber = ErrorWithDetail(2, 16),
  kErrorNeedsPair = ErrorWithDetail(2, 17),
  kErrorNeedsFourItems = ErrorWithDetail(2, 18),
  kErrorNoSuchFile = ErrorWithDetail(2, 19),
  kErrorBadTextLength = ErrorWithDetail(2, 20),  // too long, or of a wrong length
  kErrorNoSuchOption = ErrorWithDetail(2, 21),
  kErrorNoChooser = ErrorWithDetail(2, 21),  // the same text: no chooser for the name
  kErrorBadColour = ErrorWithDetail(2, 22),
  kErrorBadItemCount = ErrorWithDetail(2, 23),
  kErrorEmptyImage = ErrorWithDetail(2, 24),
  kErrorNoValue = 3,
  kErrorNoProcedure = 4,  // nothing is known of how to do it
  kErrorCannotDo = 5,     // the primitive could not be carried out: memory or resources
  kErrorCannotCopyImageOrPlay = ErrorWithDetail(5, 1),
  kErrorCannotMakeTempFile = ErrorWithDetail(5, 2),
  kErrorCannotStartImageEditor = ErrorWithDetail(5, 3),
  kErrorImageEditorSilent = ErrorWithDetail(5, 4),
  kErrorCannotOpenEditor = ErrorWithDetail(5, 5),
  kErrorNoMemoryForPolygon = ErrorWithDetail(5, 6),
  kErrorNoMemoryForPicture = ErrorWithDetail(5, 7),
  kErrorSystemFault = ErrorWithDetail(5, 8),
  kErrorCannotMakeClipboardFile = ErrorWithDetail(5, 9),
  kErrorOutOfRange = 6,  // a number outside the range the primitive takes
  kErrorTooFewInputs = 7,
  kErrorPropertyWithoutValue = ErrorWithDetail(7, 1),
  kErrorStrayCloseParen = 8,
  kErrorOutOfMemory = 9,
  kErrorNeedsBoolean = 10,
  kErrorIsPrimitive = 11,  // a primitive cannot be changed
  kErrorPrimitiveHasNoText = ErrorWithDetail(11, 1),
  kErrorMissingCloseParen = 12,
  kErrorBadSyntax = 13,
  kErrorDivisionByZero = 14,
  kErrorNoOutput = 15,  // a call gave no value where one was wanted
  kErrorNotHere = 16,   // not here: only inside a procedure
  kErrorTellInsideAsk = ErrorWithDetail(16, 1),
  kErrorEditWhileLoading = ErrorWithDetail(16, 2),
  kErrorLoadWhileLoading = ErrorWithDetail(16, 3),
  kErrorEndOutsideDefinition = ErrorWithDetail(16, 4),
  kErrorToInList = ErrorWithDetail(16, 5),
  kErrorAlreadyDebugging = ErrorWithDetail(16, 6),
  kErrorRepcountOutsideRepeat = ErrorWithDetail(16, 7),
  kErrorDebugInProcedure = ErrorWithDetail(16, 8),
  kErrorTooManyInputs = 17,
  kErrorWordTooLong = 18,
  kErrorNotATitle = 19,  // procedure text must begin with `to`
  kErrorUsedWithout = 20,  // a primitive used without the one it needs (iftrue, test)
  kErrorNoCatch = 21,
  kErrorTooManyInParentheses = 22,
  kErrorTooManyInputNames = 23,  // more than 255
  kErrorProcedureExists = 24,
  kErrorStop = 25,
  kErrorFile = 26,
  kErrorCannotCreateFile = ErrorWithDetail(26, 1),
  kErrorCannotLoadPicture = ErrorWithDetail(26, 2),
  kErrorCannotSavePicture = ErrorWithDetail(26, 3),
  kErrorCannotOpenFile = ErrorWithDetail(26, 4),
  kErrorNoSuchFilePhase = ErrorWithDetail(26, 5),
  kErrorHelpFileMissing = ErrorWithDetail(26, 6),  // the help file is not installed
  kErrorNumberTooLarge = 27,
  kErrorFloatingPoint = 28,
  kErrorCannotEdit = 29,
  kErrorEditHoldsImage = ErrorWithDetail(29, 1),   // a value with an image inside
  kErrorEditLineTooLong = ErrorWithDetail(29, 2),  // a printed line past column 254
  kErrorCannotPrepareImage = ErrorWithDetail(29, 3),
  kErrorEditProcedureExists = ErrorWithDetail(29, 4),
  kErrorEditVariableExists = ErrorWithDetail(29, 5),
  kErrorEditPropertyListExists = ErrorWithDetail(29, 6),
  kErrorEditNoValue = ErrorWithDetail(29, 7),  // a variable without a value
  kErrorEditProcedureRunning = ErrorWithDetail(29, 8),
  kErrorTooManyTurtles = 30,  // more than 4000
  kErrorNoSuchTurtle = 31,
  kErrorNobodyTold = 32,
  kErrorNoPropertyList = 34,
  kErrorNestedTooDeep = 35,
  kErrorImagesMixedWithWords = 36,
  kErrorCannotMakePaper = 37,
  kErrorNoSuchFolder = 38,
  kErrorNoLessons = 39,
  kErrorNoDemonstrations = 40,
  kErrorLibrary = 41,  // the message is the library's own text
  kErrorSavingOff = ErrorWithDetail(41, 1),
  kErrorImageSavingOff = ErrorWithDetail(41, 3),  // saveimage
  kErrorSavingSourceOff = ErrorWithDetail(41, 5),  // save, savelibrary
  kErrorBadName = 42,
  kErrorCannotErase = 43,  // a variable without value
  kErrorEraseRunningProcedure = ErrorWithDetail(43, 1),
  kErrorEraseUnknownProcedure = ErrorWithDetail(43, 2),
  kErrorErasePrimitive = ErrorWithDetail(43, 3),
  kErrorStrayCloseBracket = 44,
  kErrorNoMemoryForEditor = 46,
  kErrorNoMemoryForUndo = 47,
  kErrorDevice = 48,  // the device's own message, its escapes not cut
  kErrorMadeError = 100,  // the first number `makeerror` gives its own message
};

// Internal errors: faults of the program itself (core/heap/internal_error.h).
enum InternalErrorNumber : int {
  kInternalBadCellTag = 1,
  kInternalRootStackOverflow = 4,
  kInternalRootsOutOfOrder = 5,
  kInternalStackEmpty = 6,
  kInternalInlineCalled = 25,
  kInternalNoCatchPoint = 99,
  kInternalNotAWord = 101,
  kInternalBadWordCell = 102,
  kInternalBadItemCell = 103,
  kInternalBadWordTag = 106,
  kInternalNameNotText = 697,
  kInternalOperandChainBroken = 991,
  kInternalFrameChainBroken = 992,
  kInternalBadListCell = 1001,
  kInternalOutOfMemoryAtStart = 1024,
  kInternalBadReference = 9100,
  kInternalStaleReference = 9101,
  kInternalHeapCheckFailed = 9102,
  kInternalHostMemoryExhausted = 9103,  // the host refused memory with none held back left
  kInternalJumpAtStart = 9999,
};

}  // namespace tav
