#pragma once
// The word, list and logic primitives of the data group (first, item, member, replace,
// shuffle, and, equal? and their relatives). They never change a list or word they are
// given: every changed result is built of new cells and may share the unchanged tail of
// a list input. A word result that begins with a quote or a colon keeps that character
// as the leading character of a joined word, so that it prints and runs as a quoted
// word or a variable reference again.

#include <span>

#include "core/heap/value.h"
#include "core/primitives/data_primitive_entry.h"

namespace tav {


std::span<const DataPrimitiveEntry> WordListPrimitiveTable();

}  // namespace tav
