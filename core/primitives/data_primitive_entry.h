#pragma once
// One row of a primitive table of the data group: the group's handler (data_primitives)
// gathers the tables of its parts (words and lists, arithmetic, dates) by these rows.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// One primitive of the group: its code and the routine that runs it with the number of
// inputs it was given.
struct DataPrimitiveEntry {
  uint16_t code;
  Value (*run)(int inputs);
};

}  // namespace tav
