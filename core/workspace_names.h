#pragma once
// Names and variables of the workspace as every part of the interpreter uses them, and
// the change protocol that tells the memory window what changed. For each kind of item
// (value 0x01 with 0x10, procedure 0x02 with 0x20, property list 0x04 with 0x40):
// making an item that did not exist sets both bits, changing one sets the change bit,
// and every setting of a bit sets `MemoryWindowDirty`.

#include <cstdint>

#include "core/value.h"
#include "platform/byte_string.h"

namespace tav {

enum ChangeFlags : uint16_t {
  kValueChanged = 0x01,
  kProcedureChanged = 0x02,
  kPropertiesChanged = 0x04,
  kKeepVariableListed = 0x08,
  kNewVariable = 0x10,
  kNewProcedure = 0x20,
  kNewProperties = 0x40,
};

extern bool MemoryWindowDirty;
extern bool MemoryWindowRepaint;

// Finds or makes the record of a name. Allocates.
Value InternName(const ByteString& name);
// The record of a word (a record gives itself); an image is error 1794 at once, through
// the catch point. Allocates.
Value InternWord(Value word);
// The record of a word, null when there is none.
Value FindNameOfValue(Value word);

uint16_t ChangeFlagsOf(Value record);
void SetChangeFlags(Value record, uint16_t flags);
// Sets bits and marks the memory window dirty.
void MarkChanged(Value record, uint16_t bits);

// Gives the variable a value with the change bits of the protocol, and refreshes boxes
// that show it.
void SetVariableRecord(Value record, Value v);
void SetVariable(const ByteString& name, Value v);

}  // namespace tav
