#pragma once
// Procedures, variables and property lists printed as Logo source: what `po` and `pots`
// show on the text window and what saving writes into a file. Everything goes through
// the printer (core/syntax/printer.h) to the destination `PrintFlags` chooses; at the save-file
// destination words are quoted, so reading the text back gives the same items.
//
// Invariants:
// - A procedure prints as a title line (the current name of `to`, the name, ":" and each
//   input name), each body line after one blank with the line breaks the reader recorded
//   ("~" and the indentation of the continued line), and the current name of `end`
//   followed by an empty line; read back through `to`, it gives the same procedure text.
// - Nothing here allocates except where an image inside a value has to be looked for,
//   and no walk depends on the name tree staying unchanged while its items print.

#include <cstdint>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {


// How much of a procedure `PrintProcedure` prints.
enum PrintModeCode : uint8_t {
  kPrintWholeProcedure = 0,
  kPrintAlsoNewTitle = 1,  // a name without a procedure yet prints its title line
  kPrintTitleOnly = 2,
  kPrintWithoutEnd = 3,    // title and lines, no closing line
};
// The mode in force, which this unit keeps: whole procedures, unless a listing
// primitive or an item view sets another for what it prints.
void SetPrintMode(uint8_t mode);
uint8_t CurrentPrintMode();

// The procedure of a name (a word or a name record). Error 267 for a reserved name, 4 for
// a name without a procedure (unless the print mode prints the title of a new one).
void PrintProcedure(Value name);
// The same for a name given as text, with the mode; for the item views. Allocates.
void PrintProcedureNamed(const ByteString& name, uint8_t mode);
// A variable: on the text window ":name is value"; elsewhere the instruction that makes
// it again. Error 3 for a name without a value. At the save file an image value goes to
// the companion image file and the line loads it from there; a value that holds an image
// inside a list is left out. Allocates.
void PrintVariable(Value name);
// The pairs of a property list: on the text window "name property is value", elsewhere
// the instructions that put them back (pairs whose value holds an image are left out).
// A property without its value ends the listing with a message. Allocates.
void PrintPropertyDefinitions(Value name, Value plist);
// The property list of a name; nothing when it has none. Allocates.
void PrintPropertyListNamed(Value name);

// Takes `count` values from the operand stack and prints what they name, in the order
// given: a plain name its procedure, a name with a leading colon its variable, a name
// with a leading quote its property list; a list does so for each of its words and
// prints any other item as it is, followed by a line break. Stops at the first error.
// The body of `po`, and of saving named items. Allocates.
void PrintNamedItems(int count);

// The records whose items a listing of the whole workspace shows, in name order:
// procedures (not secret), variables with a value, property lists; buried ones only
// while buried items are shown.
std::vector<Value> ListedProcedures();
std::vector<Value> ListedVariables();
std::vector<Value> ListedPropertyLists();

}  // namespace tav
