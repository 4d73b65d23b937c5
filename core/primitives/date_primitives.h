#pragma once
// `date`, `time`, `dateword` and `timeword`: today's date and the time of day as lists
// of numbers, or written after a picture. The default pictures come from the section
// "intl" of WIN.INI, read at every call ("sLongDate" and "sShortDate", default
// "dd.mm.yyyy"; "iTime" 1 for the 24-hour clock, "sTime" ":", "s1159" and "s2359" empty,
// "iTLZero" 1), so every machine answers alike until a user sets them.
//
// Contract: each takes exactly its inputs from the operand stack; errors are 17 (more
// than two inputs), 1538 (a date or time that is no list), 3074 (a bad picture, date or
// time list) and 6 (an item out of its range).

#include <span>

#include "core/primitives/data_primitive_entry.h"
#include "platform/byte_string.h"

namespace tav {

// Codes 147 to 150, for the table of the data group.
std::span<const DataPrimitiveEntry> DatePrimitiveTable();

// A date and a time of day written as the default pictures of WIN.INI write them: the
// short date, and hours and minutes (as `timeword` writes them with no picture).
ByteString ShortDateText(int day, int month, int year);
ByteString HoursAndMinutesText(int hour, int minute);

}  // namespace tav
